/*
 * Builds the category editor widget by handing the generic tree editor view a CCategorieViewCore
 * and the category screen's Italian texts.
 */
#include "desktop/catalogue/CCategorieView.h"

namespace {

// Title, hint and picture captions of the screen, with the letters-and-digits option for the code
// turned on.
CTreeEditView::Look CategoryLook()
{
    CTreeEditView::Look look;
    look.strTitle = QStringLiteral("Categorie prodotti");
    look.strHint = QStringLiteral(" Seleziona la categoria per inserire una\n sottocategoria.\n\n Fai click sulla "
                                  "categoria selezionata per\n modificarla o cancellarla.");
    look.strPictureBox = QStringLiteral("Icona Categoria");
    look.strPictureTip = QStringLiteral("Immagine");
    look.bLettersAndDigitsCode = true;
    return look;
}

} // namespace

// The core is created here and passed to the base view; Core() in the header casts back to it.
CCategorieView::CCategorieView(CDaoDatabase& database, const QString& projectFolder, const QString& currentLanguage,
                               const QString& defaultLanguage, QWidget* parent)
    : CTreeEditView(std::make_unique<CCategorieViewCore>(database, projectFolder), CategoryLook(), currentLanguage,
                    defaultLanguage, parent)
{
}
