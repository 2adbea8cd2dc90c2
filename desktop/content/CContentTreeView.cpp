/*
 * Builds the content tree editor as a CTreeEditView on a CContentTreeCore of the requested kind,
 * with labels chosen by ContentLook.
 */
#include "desktop/content/CContentTreeView.h"

namespace {

CTreeEditView::Look ContentLook(CContentTreeCore::Kind kind)
{
    CTreeEditView::Look look;
    // Only sections get the icon box, the five switches and a code limited to letters and digits.
    // Topic trees set only the title and hint and leave the rest of Look as constructed.
    if (kind == CContentTreeCore::Sezioni) {
        look.strTitle = QStringLiteral("Sezioni");
        look.strHint = QStringLiteral(" Seleziona la sezione per inserire una\n sottosezione.\n\n Fai click sulla "
                                      "sezione selezionata per\n modificarla o cancellarla.");
        look.strPictureBox = QStringLiteral("Icona Sezione");
        look.strPictureTip = QStringLiteral("Icona");
        look.bLettersAndDigitsCode = true;
        // These names run in the same order as the flags SezioniTraits::Switch indexes.
        look.switches = {QStringLiteral("Attivo"), QStringLiteral("Data pubblicazione"), QStringLiteral("Stampa"),
                         QStringLiteral("Segnalazione"), QStringLiteral("Voto")};
    } else {
        look.strTitle = kind == CContentTreeCore::ArgomentiChat ? QStringLiteral("Argomenti chat")
                                                                 : QStringLiteral("Argomenti forum");
        look.strHint = QStringLiteral(" Seleziona l'argomento per inserire un sottoargomento.\n\n Fai click "
                                      "sull'argomento selezionato per modificarlo o cancellarlo.");
    }
    return look;
}

} // namespace

// The core is built from the same kind that ContentLook receives, so the core and its labels
// always agree.
CContentTreeView::CContentTreeView(CDaoDatabase& database, CContentTreeCore::Kind kind, const QString& projectFolder,
                                   const QString& currentLanguage, const QString& defaultLanguage, QWidget* parent)
    : CTreeEditView(std::make_unique<CContentTreeCore>(database, kind, projectFolder), ContentLook(kind),
                    currentLanguage, defaultLanguage, parent)
{
}
