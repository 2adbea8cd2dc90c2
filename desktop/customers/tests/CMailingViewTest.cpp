// The mailing view: recipients chosen by interests and kinds with the
// checked IDs bound, labels, the promoted products' text, the checks
// before a run, texts kept per language, mailing.ini, and one run through
// the window on its worker to a real SMTP server.

#include "desktop/customers/CMailingView.h"
#include "desktop/customers/CMailingViewCore.h"
#include "desktop/customers/IMailingSms.h"
#include "desktop/customers/testing/ScriptedSmsShop.h"
#include "desktop/customers/tests/CustomersFixture.h"
#include "desktop/shell/controls/CMessageBoxScript.h"
#include "desktop/shell/controls/tests/SetRows.h"
#include "platform/mail/tests/SmtpTestServer.h"
#include "platform/utilities/QtrCipher.h"
#include "recordset/CProdottiLingueSet.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Fixture: interests 5 (Vini) and 9 (Formaggi), and four customers of kinds 0, 1, 3 and 2. The
// links put users 1, 3 and 4 on Vini and users 1 and 2 on Formaggi. Only user 2 has a mobile, and
// only user 1 has English as language.
class Mailing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shop.AddInterest(5, 1);
        shop.AddInterest(9, 2);
        shop.AddInterestText(1, 5, "it", "Vini");
        shop.AddInterestText(2, 9, "it", "Formaggi");
        shop.AddCustomer(1, "Enoteca Bassi", "Bassi", "Bruno", 0, {{"Email", "b@bassi.it"}, {"CodiceLingua", "en"}});
        shop.AddCustomer(2, "", "Neri", "Ada", 1, {{"Email", "ada@neri.it"}, {"Cellulare", "333 1"}});
        shop.AddCustomer(3, "Agenzia", "", "", 3, {{"Email", "agenzia@example.com"}});
        shop.AddCustomer(4, "Mail", "Mori", "Mia", 2, {{"Email", "m@mori.it"}});
        int row = 1;
        for (const auto& [user, interest] : {std::pair{1, 5}, {1, 9}, {2, 9}, {3, 5}, {4, 5}})
            shop.Row("InteressiUtenti", {{"ID", row++}, {"IDUtente", user}, {"IDInteresse", interest}});
    }

    // Sets each entry's check from its nID: checked when listed, cleared otherwise, so an empty
    // list unchecks them all.
    static void Check(QList<CMailingViewCore::Check>& checks, std::initializer_list<qint32> ids)
    {
        for (auto& check : checks)
            check.bChecked = std::find(ids.begin(), ids.end(), check.nID) != ids.end();
    }

    CustomersFixture shop;
    // Records the message boxes the code shows, so tests can read their text, caption and icon.
    CMessageBoxScript boxes;
};

TEST_F(Mailing, RecipientsHaveACheckedInterestAndACheckedKind)
{
    CMailingViewCore core(shop.Db(), shop.Folder(), "it", "it");
    // Vini and Formaggi with kinds 0 and 3 select user 1 (kind 0, both interests) and user 3 (kind
    // 3, Vini). Users 2 and 4 fall out on kind.
    Check(core.Interests(), {5, 9});
    Check(core.Kinds(), {0, 3});
    QVariantList values;
    const QString sql = core.BuildRecipientsSql(values);
    // Bound values come interests first, then kinds, matching the order of the two IN lists.
    EXPECT_EQ(values, (QVariantList{5, 9, 0, 3}));
    EXPECT_TRUE(sql.contains("IN (?,?) AND Clienti.TipoUtente IN (?,?)"));
    const QList<MailingRecipient> recipients = core.Recipients();
    ASSERT_EQ(recipients.size(), 2);   // one row per user, however many interests
    EXPECT_EQ(recipients.at(0).strLabel, QStringLiteral("Enoteca Bassi (Bruno Bassi) : b@bassi.it"));
    EXPECT_EQ(recipients.at(0).strLingua, QStringLiteral("en"));
    EXPECT_EQ(recipients.at(1).strLabel, QStringLiteral("Agenzia : agenzia@example.com"));
    // User 3 has no language of its own and gets the view's default, it.
    EXPECT_EQ(recipients.at(1).strLingua, QStringLiteral("it"));

    // Kind 2 is only user 4, who has no Formaggi link, so no one is left and the box says so.
    Check(core.Kinds(), {2});
    Check(core.Interests(), {9});
    EXPECT_TRUE(core.ShowRecipients().isEmpty());
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Nessun utente selezionato."));
}

TEST_F(Mailing, ALabelIsMadeOfWhatTheUserHas)
{
    // Label rule: the company, then first and last name in parentheses when given, then " : " and
    // the email. With nothing but an email, the label is the email alone.
    EXPECT_EQ(CMailingViewCore::Label("Rossi Srl", "", "", "r@x.it"), QStringLiteral("Rossi Srl : r@x.it"));
    EXPECT_EQ(CMailingViewCore::Label("Rossi Srl", "Mario", "Rossi", "r@x.it"),
              QStringLiteral("Rossi Srl (Mario Rossi) : r@x.it"));
    EXPECT_EQ(CMailingViewCore::Label("", "Mario", "Rossi", ""), QStringLiteral("Mario Rossi : "));
    EXPECT_EQ(CMailingViewCore::Label("", "", "", "r@x.it"), QStringLiteral("r@x.it"));
}

TEST_F(Mailing, TheChecksComeInTheirOrder)
{
    CMailingViewCore core(shop.Db(), shop.Folder(), "it", "it");
    // Validate stops at the first check that fails and shows its text. The steps below fill one
    // field at a time to walk the order: message kind, subject, server, SMS text, interest,
    // recipient kind.
    EXPECT_FALSE(core.Validate(false, false));
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Selezionare l'invio di almeno un tipo di messaggio!"));
    core.Message().strSender = "negozio@example.com";
    EXPECT_FALSE(core.Validate(true, false));
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Specificare l'oggetto del messaggio!"));
    core.Message().strSubject = "Saldi";
    EXPECT_FALSE(core.Validate(true, false));
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Specificare il server STMP!"));
    core.Message().strServer = "127.0.0.1";
    core.Message().strBody = "Testo";
    // Asking for mail and SMS with an empty SMS edit stops at the SMS text. Asking for mail only
    // passes that check and reaches the interests.
    EXPECT_FALSE(core.Validate(true, true));
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Il contenuto del messaggio SMS è vuoto!"));
    EXPECT_FALSE(core.Validate(true, false));
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Specificare almeno una categoria di interesse!"));
    Check(core.Interests(), {5});
    // An interest alone is not enough: with every kind cleared, the kind check fails.
    Check(core.Kinds(), {});
    EXPECT_FALSE(core.Validate(true, false));
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Specificare almeno un tipo di destinatario!"));
    Check(core.Kinds(), {0});
    EXPECT_TRUE(core.Validate(true, false));
}

TEST_F(Mailing, TextsAreKeptPerLanguageAndTheSettingsInMailingIni)
{
    {
        CMailingViewCore core(shop.Db(), shop.Folder(), "it", "it");
        core.Message().strSubject = "Oggetto";
        core.Message().strSender = "negozio@example.com";
        core.Message().strServer = "smtp.example.com";
        core.ProductUrl() = "https://negozio.example.com/scheda.asp";
        // Switching language keeps the current texts under the old language and shows the new
        // one's texts.
        core.RefreshLanguage("en");
        // No English subject yet: the default language's is shown.
        EXPECT_EQ(core.Message().strSubject, QStringLiteral("Oggetto"));
        core.Message().strSubject = "Subject";
        core.RefreshLanguage("it");
        EXPECT_EQ(core.Message().strSubject, QStringLiteral("Oggetto"));
        core.RefreshLanguage("en");
        EXPECT_EQ(core.Message().strSubject, QStringLiteral("Subject"));
        // WriteIni writes the sender, server and product URL, one per line; the subject is not
        // among them.
        core.WriteIni();
    }
    QFile ini(shop.Folder() + "mailing.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Line ends are normalised, so the comparison holds whichever ending the file uses.
    EXPECT_EQ(ini.readAll().replace("\r\n", "\n"),
              QByteArray("negozio@example.com\nsmtp.example.com\nhttps://negozio.example.com/scheda.asp\n"));
    // A new core over the same folder reads mailing.ini back when it is built.
    CMailingViewCore again(shop.Db(), shop.Folder(), "it", "it");
    EXPECT_EQ(again.Message().strServer, QStringLiteral("smtp.example.com"));
    EXPECT_EQ(again.ProductUrl(), QStringLiteral("https://negozio.example.com/scheda.asp"));
}

TEST_F(Mailing, ThePromoTextListsTheFlaggedProducts)
{
    // Products 1 and 2 are flagged and ordered 2 then 1 by Ordine. Product 3 is not flagged and
    // stays out of the text.
    shop.Row("Prodotti", {{"ID", 1}, {"Codice", "VIN01"}, {"Mailing", 1}, {"Ordine", 2}});
    shop.Row("Prodotti", {{"ID", 2}, {"Codice", "FOR01"}, {"Mailing", 1}, {"Ordine", 1}});
    shop.Row("Prodotti", {{"ID", 3}, {"Codice", "NO"}, {"Mailing", 0}, {"Ordine", 3}});
    for (const auto& [id, name] : {std::pair{1, "Barolo"}, {2, "Gorgonzola"}}) {
        AddSetRow<CProdottiLingueSet>(shop.Db(), [&, id = id, name = name](CProdottiLingueSet& texts) {
            texts.m_ID = id;
            texts.m_IDProdotto = id;
            texts.m_CodiceLingua = "it";
            texts.m_Nome = QString::fromUtf8(name);
        });
    }
    CMailingViewCore core(shop.Db(), shop.Folder(), "it", "it");
    core.ProductUrl() = "https://n.example.com/p.asp";
    // With fields 1, 2 and 6, each product gets "code - name", then the product URL with the
    // language and product ID as parameters, then a blank line.
    Check(core.Fields(), {1, 2, 6});
    // Names exist only in it, yet they show when en is asked; en goes only into the URL.
    EXPECT_EQ(core.BuildPromoText("en"),
              QStringLiteral("FOR01 - Gorgonzola\r\nhttps://n.example.com/p.asp?CodiceLingua=en&IDProdotto=2\r\n\r\n"
                             "VIN01 - Barolo\r\nhttps://n.example.com/p.asp?CodiceLingua=en&IDProdotto=1\r\n\r\n"));
    Check(core.Fields(), {2});
    // Field 2 alone leaves just the name, followed by the blank line.
    EXPECT_EQ(core.BuildPromoText(), QStringLiteral("Gorgonzola\r\n\r\nBarolo\r\n\r\n"));
}

TEST_F(Mailing, TheViewRunsTheMailingOnItsWorkerAndShowsTheLog)
{
    // A local SMTP server takes the messages; Start returns an empty text when it is listening.
    SmtpTestServer server;
    ASSERT_TRUE(server.Start().isEmpty());
    CMailingView view(shop.Db(), shop.Folder(), "it", "it");
    QString shownLog;
    // The log goes to a local string instead of a window.
    view.m_showLog = [&](const QString& log) { shownLog = log; };
    view.Edit(CMailingView::EditSender)->setText("negozio@example.com");
    // Host and port go into the server edit as host:port.
    view.Edit(CMailingView::EditServer)->setText(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    view.Edit(CMailingView::EditSubject)->setText(QStringLiteral("Novità"));
    view.BodyEdit()->setPlainText(QStringLiteral("Riga uno\nRiga due"));
    view.InterestList()->item(0)->setCheckState(Qt::Checked);   // Vini: users 1, 3 and 4
    QSignalSpy finished(&view, &CMailingView::SendFinished);
    // OnInvio returns at once; the run goes on the worker, and SendFinished marks its end.
    view.OnInvio();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(view.LastOutcome().state, CMailingInvio::Completed);
    // One report per recipient: users 1, 3 and 4, each with an email.
    EXPECT_EQ(view.LastOutcome().reports.size(), 3);
    EXPECT_EQ(shownLog, QStringLiteral("Nessun errore"));
    EXPECT_EQ(server.WaitForMessages(3).size(), 3);
}

// An SMS service that fails in a way the run does not expect.
class BrokenSms : public IMailingSms
{
public:
    // LoadSettings succeeds, so the run goes on to the credit check, where the throw happens; Send
    // throws the same way.
    bool LoadSettings() override { return true; }
    Reply CheckCredit() override { throw std::runtime_error("Servizio SMS guasto"); }
    Reply Send(const QString&, const QString&, const QString&) override { return CheckCredit(); }
};

// What the run throws is caught on its worker; the view tells it in its
// box and ends the run as after any other.
TEST_F(Mailing, AnErrorThrownByTheRunIsToldAndTheViewGoesOn)
{
    // The factory is set before the view is built so that the view uses it. It is cleared before
    // the assertions, so an early ASSERT failure does not leave it for later tests.
    CMailingView::SetSmsFactory([] { return std::make_unique<BrokenSms>(); });
    CMailingView view(shop.Db(), shop.Folder(), "it", "it");
    view.m_showLog = [](const QString&) {};
    // SMS only, so the run reaches the SMS service.
    view.MailBox()->setChecked(false);
    view.SmsBox()->setChecked(true);
    view.Edit(CMailingView::EditSms)->setText(QStringLiteral("Offerta"));
    view.InterestList()->item(0)->setCheckState(Qt::Checked);
    QSignalSpy finished(&view, &CMailingView::SendFinished);
    view.OnInvio();
    const bool ended = finished.wait(30000);
    CMailingView::SetSmsFactory({});
    ASSERT_TRUE(ended);
    ASSERT_FALSE(boxes.Shown().isEmpty());
    EXPECT_EQ(boxes.Shown().last().text, QStringLiteral("Servizio SMS guasto"));
    EXPECT_EQ(boxes.Shown().last().caption, QStringLiteral("Invio mailing list"));
    // The thrown text becomes the box's text, under the view's caption and with the stop icon.
    EXPECT_EQ(boxes.Shown().last().icon, CMessageBox::Stop);
}

// An SMS-only run to the Formaggi users (1 and 2; only 2 has a mobile)
// through the shop at the scripted address.
void SmsOnlyTo(CMailingView& view, CustomersFixture& shop, const ScriptedSmsShop& server)
{
    // The only configuration row points at the scripted server, with the password passed through
    // Encrypt. A local http address passes the plain-http refusal.
    shop.Db().Execute("DELETE FROM Configurazione");
    shop.Row("Configurazione", {{"ID", 1}, {"CodiceUtente", "negozio"}, {"Password", Encrypt("segreta")},
                                {"URLSito", QStringLiteral("http://127.0.0.1:%1").arg(server.Port())}});
    view.MailBox()->setChecked(false);
    view.SmsBox()->setChecked(true);
    view.Edit(CMailingView::EditSms)->setText(QStringLiteral("Offerta"));
    // The second interest item is Formaggi.
    view.InterestList()->item(1)->setCheckState(Qt::Checked);
}

// The shop grants the credit and then keeps silent on the SMS it is asked
// to send. "Annulla" aborts that request at once: the run ends within
// seconds, not at the request's minute, with the recipient counted as not
// reached and no "server unreachable" message for a cut the merchant asked.
TEST_F(Mailing, AnnullaAbortsAnSmsTheShopNeverAnswers)
{
    // One reply only: the credit request gets "OK100". The send is the second request, finds the
    // list run out, and gets no answer.
    ScriptedSmsShop silentOnSend({"OK100"});
    CMailingView view(shop.Db(), shop.Folder(), "it", "it");
    QString shownLog;
    view.m_showLog = [&](const QString& log) { shownLog = log; };
    SmsOnlyTo(view, shop, silentOnSend);
    // Annulla is enabled only while a run is on.
    EXPECT_FALSE(view.CancelButton()->isEnabled());
    QSignalSpy finished(&view, &CMailingView::SendFinished);
    view.OnInvio();
    ASSERT_TRUE(view.CancelButton()->isEnabled());
    // Waits until the send's text has reached the server, so the cancel hits a request in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return silentOnSend.Received().contains("messagetext=Offerta"); }, 20000));
    EXPECT_FALSE(finished.wait(300));   // the shop is silent: the send waits
    QElapsedTimer clock;
    clock.start();
    // A real click goes through the button's signal, so it tests the wiring as well as OnAnnulla.
    QTest::mouseClick(view.CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(10000));
    // Well under the 60-second request timeout, so the request was aborted rather than timed out.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(view.LastOutcome().state, CMailingInvio::Stopped);
    EXPECT_EQ(view.LastOutcome().reports.size(), 1);   // user 1, who has no mobile
    EXPECT_EQ(shownLog, QStringLiteral("Invio annullato: 1 destinatari su 2 non raggiunti.\r\n"));
    // A cancelled request raises no box, unlike an unreachable server.
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // After the run the two buttons swap back.
    EXPECT_TRUE(view.SendButton()->isEnabled());
    EXPECT_FALSE(view.CancelButton()->isEnabled());
}

// Closing the view while the shop keeps an SMS waiting cancels the run and
// aborts the request: the view goes within seconds.
TEST_F(Mailing, ClosingTheViewAbortsAnSmsTheShopNeverAnswers)
{
    ScriptedSmsShop silentOnSend({"OK100"});
    // Held in a unique_ptr so that the test can destroy the view at a chosen moment while the run
    // waits.
    auto view = std::make_unique<CMailingView>(shop.Db(), shop.Folder(), "it", "it");
    view->m_showLog = [](const QString&) {};
    SmsOnlyTo(*view, shop, silentOnSend);
    view->OnInvio();
    ASSERT_TRUE(QTest::qWaitFor([&] { return silentOnSend.Received().contains("messagetext=Offerta"); }, 20000));
    QElapsedTimer clock;
    clock.start();
    // Destroying the view cancels the run; the clock shows this returns within seconds, even
    // though the shop never answers.
    view.reset();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

} // namespace
