// Shows each view of the customers desk on a sample project and saves a
// picture of it: customers_screenshots <output folder>.

#include "desktop/customers/CCreditoSMSDlg.h"
#include "desktop/customers/CGruppiView.h"
#include "desktop/customers/CInteressiView.h"
#include "desktop/customers/CMailingView.h"
#include "desktop/customers/CPermessiView.h"
#include "desktop/customers/CSSpedizioneView.h"
#include "desktop/customers/CUtentiView.h"
#include "desktop/customers/testing/ScriptedSmsShop.h"
#include "desktop/customers/tests/CustomersFixture.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/controls/tests/SetRows.h"
#include "platform/utilities/QtrCipher.h"
#include "recordset/CCategorieLinSet.h"
#include "recordset/CProdottiLingueSet.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QEventLoop>
#include <QRadioButton>
#include <QTimer>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Loads the sample project every view is shot from. IDs are written explicitly so that later steps
// can refer to them, such as the user view stepping to customer 1 and the groups view selecting
// group 1.
void Fill(CustomersFixture& shop)
{
    shop.AddCustomer(0, QString(), QStringLiteral("Visitatore anonimo"), QString(), 1);
    // Customer 1 carries nearly every field, so the user view's tabs have values to show in their
    // pictures.
    shop.AddCustomer(1, QStringLiteral("Enoteca Bassi Srl"), QStringLiteral("Bassi"), QStringLiteral("Bruno"), 0,
                     {{"UserID", "bbassi"}, {"Indirizzo", "Via Roma 12"}, {"Cap", "27029"}, {"Localita", "Vigevano"},
                      {"Provincia", "PV"}, {"Stato", "Italia"}, {"Telefono", "0381 123456"},
                      {"Cellulare", "333 1234567"}, {"CFPI", "01234567890"}, {"Email", "ordini@enotecabassi.it"},
                      {"Web", "www.enotecabassi.it"}, {"IDGruppo", 1}, {"IDAgente", 3}, {"IDListino", 2},
                      {"CodiceLingua", "it"}, {"ScontoPredefinito", "10+5"}, {"Pagamento", "Bonifico 30 gg"},
                      {"Fido", 5000}, {"FidoResiduo", 3250.5}});
    shop.AddCustomer(2, QString(), QStringLiteral("Neri"), QStringLiteral("Ada"), 1,
                     {{"Email", "ada.neri@example.com"}, {"UserID", "aneri"}});
    shop.AddCustomer(3, QStringLiteral("Agenzia Lombarda"), QStringLiteral("Galli"), QStringLiteral("Gino"), 3);
    // IDCliente ties this row to customer 1.
    shop.AddCustomer(4, QStringLiteral("Magazzino Bassi"), QStringLiteral("Bassi"), QString(), 4, {{"IDCliente", 1}});
    shop.AddCustomer(5, QStringLiteral("Deposito Vigevano"), QStringLiteral("Conti"), QString(), 4);
    shop.AddCustomer(6, QStringLiteral("Trattoria Mori"), QStringLiteral("Mori"), QStringLiteral("Mia"), 0,
                     {{"Email", "mia@trattoriamori.it"}});
    shop.AddGroup(1, QStringLiteral("Rivenditori"));
    shop.AddGroup(2, QStringLiteral("Ristoranti"));
    // Gives group 1 a default discount and a price list, which show on the groups view's second
    // tab shot in main.
    shop.Value("UPDATE Gruppi SET ScontoPredefinito='15', IDListino=1 WHERE ID=1");
    const char* interests[] = {"Vini rossi", "Vini bianchi", "Formaggi", "Offerte e saldi"};
    for (int i = 0; i < 4; ++i) {
        shop.AddInterest(i + 1, i + 1);
        // Interest IDs and text IDs both run from 1 to 4. The description is built from the
        // lowercased name, so "Vini rossi" gets "Novità e offerte su vini rossi".
        shop.AddInterestText(i + 1, i + 1, "it", QString::fromUtf8(interests[i]),
                             QStringLiteral("Novità e offerte su %1").arg(QString::fromUtf8(interests[i]).toLower()));
    }
    int row = 1;
    // Each pair is user, interest: customer 1 follows interests 1 and 3, customer 2 follows
    // interest 4, and customer 6 follows interest 1. Row IDs count up from 1.
    for (const auto& [user, interest] : {std::pair{1, 1}, {1, 3}, {2, 4}, {6, 1}})
        shop.Row("InteressiUtenti", {{"ID", row++}, {"IDUtente", user}, {"IDInteresse", interest}});
    const char* categories[] = {"Vini", "Rossi", "Bianchi", "Formaggi", "Stagionati"};
    // Parent of each category by position, with 0 for the top level. So Rossi and Bianchi sit
    // under Vini (ID 1) and Stagionati under Formaggi (ID 4).
    const int parents[] = {0, 1, 1, 0, 4};
    for (int i = 0; i < 5; ++i) {
        shop.Row("Categorie", {{"ID", i + 1}, {"IDCategoriaPadre", parents[i]}, {"Ordine", i + 1}});
    }
    for (int i = 0; i < 5; ++i) {
        // Category names go in through the recordset, one Italian row per category, with the same
        // ID as the category.
        AddSetRow<CCategorieLinSet>(shop.Db(), [&](CCategorieLinSet& names) {
            names.m_ID = i + 1;
            names.m_IDCategoria = i + 1;
            names.m_CodiceLingua = "it";
            names.m_Nome = QString::fromUtf8(categories[i]);
        });
    }
    shop.AddRight(1, 1, -1, 0, 5);
    shop.AddRight(2, 1, -1, 1, 2);
    const char* products[] = {"Barolo DOCG 2019", "Gavi di Gavi", "Gorgonzola piccante", "Grana stagionato"};
    for (int i = 0; i < 4; ++i) {
        // Mailing is i % 2, so only ART2 and ART4 (the second and fourth names) are flagged for
        // the promo text built in main.
        shop.Row("Prodotti", {{"ID", i + 1}, {"Codice", QStringLiteral("ART%1").arg(i + 1)}, {"Mailing", i % 2},
                              {"Ordine", i + 1}});
        AddSetRow<CProdottiLingueSet>(shop.Db(), [&](CProdottiLingueSet& texts) {
            texts.m_ID = i + 1;
            texts.m_IDProdotto = i + 1;
            texts.m_CodiceLingua = "it";
            texts.m_Nome = QString::fromUtf8(products[i]);
        });
    }
    // Shipping settings read beside the zone rows for the costs view's picture.
    shop.Value("UPDATE Configurazione SET IVASpedizioni=22, PesoImballo=0.5, TipoPesoImballo=0");
    shop.Row("SpeseSpedizione", {{"ID", 1}, {"Descrizione", "Italia"}, {"Limite1", 5}, {"Prezzo1", 7.9},
                                 {"Limite2", 20}, {"Prezzo2", 12.5}, {"Prezzo3", 19}});
    shop.Row("SpeseSpedizione", {{"ID", 2}, {"Descrizione", "Europa"}, {"Limite1", 5}, {"Prezzo1", 18},
                                 {"Prezzo2", 29}});
    // The third zone is VAT-exempt and has only a first price.
    shop.Row("SpeseSpedizione", {{"ID", 3}, {"Descrizione", "Svizzera"}, {"EsenzioneIVA", 1}, {"Prezzo1", 35}});
}

// Lays the widget out at the given size (900 by 560 by default) and lets pending events run, so it
// is painted before grab reads it.
void Shoot(QWidget& widget, const QString& file, QSize size = QSize(900, 560))
{
    widget.resize(size);
    widget.show();
    QApplication::processEvents();
    widget.grab().save(file);
}

// "Credito SMS" while a silent shop keeps it waiting, and with the answer
// of one that grants 120 messages.
void ShootCreditoSms(CustomersFixture& shop, const QString& out)
{
    // Replaces the configuration row so that the dialog's settings point at a scripted server on
    // this machine. A local plain http address is not refused, unlike a remote one.
    const auto pointAt = [&](quint16 port) {
        shop.Db().Execute("DELETE FROM Configurazione");
        shop.Row("Configurazione", {{"ID", 1}, {"CodiceUtente", "enotecabassi"}, {"Password", Encrypt("segreta")},
                                    {"URLSito", QStringLiteral("http://127.0.0.1:%1").arg(port)}});
    };
    {
        // A server with no replies never answers, so the dialog is shot while it still waits. The
        // block destroys both before the next server starts.
        ScriptedSmsShop silent({});
        pointAt(silent.Port());
        CCreditoSMSDlg dialog(shop.Db());
        Shoot(dialog, out + "/credito-sms-attesa.png", dialog.sizeHint());
        dialog.reject();
    }
    // Its first reply grants a credit of 120, as IsCredit reads "OK120".
    ScriptedSmsShop answering({"OK120"});
    pointAt(answering.Port());
    CCreditoSMSDlg dialog(shop.Db());
    QEventLoop answered;
    QObject::connect(&dialog, &CCreditoSMSDlg::Answered, &answered, &QEventLoop::quit);
    // The loop ends on the dialog's Answered signal or after 10 seconds, whichever comes first, so
    // the shot is still taken if no answer arrives.
    QTimer::singleShot(10000, &answered, &QEventLoop::quit);
    answered.exec();
    Shoot(dialog, out + "/credito-sms.png", dialog.sizeHint());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The output folder is the first argument, else the current directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    CustomersFixture shop;
    Fill(shop);
    {
        CUtentiView view(shop.Db(), "it", "it");
        // Steps forward one record at a time until customer 1, the one with the most fields
        // filled, is current.
        while (view.Core().CurrentID() != 1)
            view.OnViewCommand(ID_RECORD_NEXT);
        Shoot(view, out + "/utenti-generale.png");
        // Tabs 1 to 4 follow the general tab, and each gets its own picture.
        view.Tabs()->setCurrentIndex(1);
        Shoot(view, out + "/utenti-parametri.png");
        view.Tabs()->setCurrentIndex(2);
        Shoot(view, out + "/utenti-relazioni.png");
        view.Tabs()->setCurrentIndex(3);
        Shoot(view, out + "/utenti-interessi.png");
        view.Tabs()->setCurrentIndex(4);
        Shoot(view, out + "/utenti-destinatari.png");
    }
    {
        CGruppiView view(shop.Db());
        view.Core().Select(1);
        view.Tabs()->setCurrentIndex(1);
        Shoot(view, out + "/gruppi.png");
    }
    {
        CPermessiView view(shop.Db(), "it", "it");
        // Switches the list to groups, then selects its second row before both tab pictures.
        view.GroupsButton()->click();
        view.List()->setCurrentRow(1);
        Shoot(view, out + "/permessi-categorie.png");
        view.Tabs()->setCurrentIndex(CPermessiView::TabProdotti);
        Shoot(view, out + "/permessi-prodotti.png");
    }
    {
        CInteressiView view(shop.Db(), "it", "it");
        view.List()->setCurrentRow(2);
        Shoot(view, out + "/interessi.png", QSize(760, 420));
    }
    {
        CSSpedizioneView view(shop.Db());
        Shoot(view, out + "/spese.png", QSize(1000, 360));
    }
    {
        // Fills the message tab with sample texts; nothing is sent, because the view is only
        // shown.
        CMailingView view(shop.Db(), shop.Folder(), "it", "it");
        view.Edit(CMailingView::EditSubject)->setText("Le novità di dicembre");
        view.Edit(CMailingView::EditSender)->setText("negozio@enotecabassi.it");
        view.Edit(CMailingView::EditServer)->setText("smtp.enotecabassi.it");
        view.Edit(CMailingView::EditSignature)->setText("Enoteca Bassi - Vigevano");
        view.Edit(CMailingView::EditSms)->setText("Nuova annata in enoteca: sconto 10% fino a domenica!");
        view.BodyEdit()->setPlainText("Cari clienti,\nsono arrivati i vini della nuova annata.");
        Shoot(view, out + "/mailing-messaggio.png");
        // Checking the first interest gives the recipients tab something to show in the next shot.
        view.InterestList()->item(0)->setCheckState(Qt::Checked);
        view.Tabs()->setCurrentIndex(1);
        Shoot(view, out + "/mailing-interessi.png");
        // The checked fields decide what BuildPromoText writes for each flagged product. The text
        // is put in the promo box before its tab is shot.
        view.FieldList()->item(1)->setCheckState(Qt::Checked);
        view.FieldList()->item(2)->setCheckState(Qt::Checked);
        view.PromoText()->setPlainText(view.Core().BuildPromoText());
        view.Tabs()->setCurrentIndex(2);
        Shoot(view, out + "/mailing-promo.png");
    }
    // pointAt deletes the configuration row that Fill set up, so these shots come after every
    // view.
    ShootCreditoSms(shop, out);
    return 0;
}
