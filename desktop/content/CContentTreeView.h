#pragma once

#include "desktop/content/CContentTreeCore.h"
#include "desktop/shell/app/ITindaView.h"
#include "desktop/shell/controls/CTreeEditView.h"

// The tree editor of the site's content: for sections with the five
// switches and the icon. CSezioniView and CArgomentiView are this widget
// on their kind. The frame closes without questions: unsaved values are
// dropped, as the help text says.
class CContentTreeView : public CTreeEditView, public ITindaView
{
    Q_OBJECT
public:
    CContentTreeView(CDaoDatabase& database, CContentTreeCore::Kind kind, const QString& projectFolder,
                     const QString& currentLanguage, const QString& defaultLanguage, QWidget* parent = nullptr);

    CContentTreeCore& Core() { return static_cast<CContentTreeCore&>(CTreeEditView::Core()); }
    void RefreshLanguage() override { ChangeLanguage(); }
};
