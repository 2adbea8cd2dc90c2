/*
 * Declares the category editor, a tree editor view that is also an ITindaView so the shell can
 * make it reload in another language.
 */
#pragma once

#include "desktop/catalogue/CCategorieViewCore.h"
#include "desktop/shell/app/ITindaView.h"
#include "desktop/shell/controls/CTreeEditView.h"

// "Categorie prodotti": the tree editor on the categories, with their
// pictures.
class CCategorieView : public CTreeEditView, public ITindaView
{
    Q_OBJECT
public:
    CCategorieView(CDaoDatabase& database, const QString& projectFolder, const QString& currentLanguage,
                   const QString& defaultLanguage, QWidget* parent = nullptr);

    // The cast holds because the constructor always passes a CCategorieViewCore.
    CCategorieViewCore& Core() { return static_cast<CCategorieViewCore&>(CTreeEditView::Core()); }
    void RefreshLanguage() override { ChangeLanguage(); }
};
