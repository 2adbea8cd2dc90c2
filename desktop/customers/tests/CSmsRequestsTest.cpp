/*
 * Tests the SMS credit and send checks in three layers. First, table cases feed reply strings
 * through CSmsRequests::IsCredit, IsSent and CCreditoSMSCore::TextOf. Second, a fixture writes a
 * Configurazione row with an encrypted password into ShopTestDb and checks LoadSmsSettings, Send's
 * refusal and SenderName's dictionary lookup. Third, dialog tests run CCreditoSMSDlg against a
 * ScriptedSmsShop on a local port, waiting on the Answered signal. They check the text, which
 * buttons show, and that leaving the dialog ends a request that is still waiting.
 */
#include "desktop/customers/CCreditoSMSCore.h"
#include "desktop/customers/CCreditoSMSDlg.h"
#include "desktop/customers/CSmsRequests.h"
#include "desktop/customers/testing/ScriptedSmsShop.h"
#include "desktop/shell/controls/tests/ShopTestDb.h"
#include "platform/utilities/QtrCipher.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

// One reply and what each of the three judgments must make of it; contacted false stands for a
// server that was never reached.
struct ReplyCase
{
    const char* name;
    bool contacted;
    const char* reply;
    bool credit;          // IsCredit
    qint64 number;        // the credit read
    bool sent;            // IsSent
    const char* line;     // what the credit dialog shows
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class SmsReply : public testing::TestWithParam<ReplyCase>
{
};

// The credit reply is judged on its first two characters, a send reply as
// a whole.
TEST_P(SmsReply, IsJudgedByItsRule)
{
    const ReplyCase& c = GetParam();
    // Starts at -1 so a credit reply that never writes the number fails, even when 0 is expected.
    qint64 number = -1;
    EXPECT_EQ(CSmsRequests::IsCredit(c.reply, &number), c.credit);
    // The number is checked only for credit replies; for the others its value is left open.
    if (c.credit) {
        EXPECT_EQ(number, c.number);
    }
    EXPECT_EQ(CSmsRequests::IsSent(c.reply), c.sent);
    EXPECT_EQ(CCreditoSMSCore::TextOf({c.contacted, QString::fromUtf8(c.reply)}), QString::fromUtf8(c.line));
}

// "OK" is the only case that is both credit (number 0) and sent, so the two checks are not
// exclusive. "OK12abc" reads 12, yet the line shows the whole tail after OK, so "OK " yields three
// blanks around nothing. "ok5" matches neither, and an unreached server shows its own line
// whatever the reply. Each case's name becomes its test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmsReply,
    testing::Values(ReplyCase{"Credit", true, "OK250", true, 250, false, "Credito disponibile: 250 SMS"},
                    ReplyCase{"CreditWithoutNumber", true, "OK", true, 0, true, "Credito disponibile:  SMS"},
                    ReplyCase{"OkAndABlank", true, "OK ", true, 0, false, "Credito disponibile:   SMS"},
                    ReplyCase{"DigitsThenText", true, "OK12abc", true, 12, false, "Credito disponibile: 12abc SMS"},
                    ReplyCase{"Refusal", true, "Password errata!", false, 0, false, "Password errata!"},
                    ReplyCase{"LowerCase", true, "ok5", false, 0, false, "ok5"},
                    ReplyCase{"Unreachable", false, "", false, 0, false, "Impossibile contattare il server."}),
    [](const auto& info) { return std::string(info.param.name); });

class SmsSettingsLoad : public testing::Test
{
protected:
    void Settings(const QString& user, const QString& password, const QString& site)
    {
        shop.Row("Configurazione", {{"ID", 1}, {"CodiceUtente", user}, {"Password", Encrypt(password)},
                                    {"URLSito", site}, {"PortaHttp", 8123}});
    }
    ShopTestDb shop;
};

TEST_F(SmsSettingsLoad, TheAccountAndServerComeFromTheShopsSettings)
{
    SmsSettings settings;
    // With no Configurazione row, loading fails.
    EXPECT_FALSE(CSmsRequests::LoadSmsSettings(shop.Db(), settings));
    // The & and = in the password check that it comes back unchanged.
    Settings("negozio", "pa&ss=1", "https://negozio.example");
    ASSERT_TRUE(CSmsRequests::LoadSmsSettings(shop.Db(), settings));
    EXPECT_EQ(settings.strUserCode, "negozio");
    EXPECT_EQ(settings.strPassword, "pa&ss=1");
    EXPECT_EQ(settings.strServer, "https://negozio.example");
    EXPECT_EQ(settings.nPort, 8123);
}

TEST_F(SmsSettingsLoad, AMissingAccountSendsNothingAndTheDialogStaysEmpty)
{
    // Each tuple blanks one of user, password or site; each alone must make loading fail.
    for (const auto& [user, password, site] :
         std::vector<std::tuple<QString, QString, QString>>{{"", "x", "127.0.0.1"}, {"negozio", "", "127.0.0.1"},
                                                            {"negozio", "x", ""}}) {
        // Clears the row first, because Settings always inserts ID 1.
        shop.Db().Execute("DELETE FROM Configurazione");
        Settings(user, password, site);
        SmsSettings settings;
        EXPECT_FALSE(CSmsRequests::LoadSmsSettings(shop.Db(), settings));
        CCreditoSMSDlg dialog(shop.Db());
        QSignalSpy answered(&dialog, &CCreditoSMSDlg::Answered);
        // Nothing is sent, so no answer may arrive within 300 ms and the line stays empty.
        EXPECT_FALSE(answered.wait(300));
        EXPECT_EQ(dialog.Text(), "");
    }
}

// The password never travels readable to another machine: no request is
// made, and the reason is the reply.
TEST_F(SmsSettingsLoad, APlainHttpShopElsewhereGetsNoPassword)
{
    // A site with no scheme on a host that is not local.
    Settings("negozio", "pa&ss=1", "negozio.example");
    CCreditoSMSCore core;
    ASSERT_TRUE(core.Load(shop.Db()));
    const CSmsRequests::Reply reply = CSmsRequests::Send(core.Settings(), "Bottega", "333", "x");
    EXPECT_FALSE(CSmsRequests::IsSent(reply.strReply));
    EXPECT_TRUE(reply.strReply.contains("https://")) << reply.strReply.toStdString();
}

TEST_F(SmsSettingsLoad, TheSenderNameIsTheDictionarysTextInTheLanguageAskedFirst)
{
    EXPECT_EQ(CSmsRequests::SenderName(shop.Db(), "en", "it", "NotificaSMS"), "NotificaSMS");
    // Dictionary code ID 7 is what the DizionarioLingue rows reference through IDCodice; their
    // Testo is encrypted too.
    shop.Row("Dizionario", {{"ID", 7}, {"Codice", "PMTINTESTAZIONESMS"}});
    shop.Row("DizionarioLingue", {{"ID", 1}, {"IDCodice", 7}, {"CodiceLingua", "it"}, {"Testo", Encrypt("Bottega")}});
    // With only the "it" text present, the second language asked is used.
    EXPECT_EQ(CSmsRequests::SenderName(shop.Db(), "en", "it", "NotificaSMS"), "Bottega");
    shop.Row("DizionarioLingue", {{"ID", 2}, {"IDCodice", 7}, {"CodiceLingua", "en"}, {"Testo", Encrypt("Shop")}});
    // Once an "en" text exists it wins, since "en" is asked first; with "de" and an empty second
    // language, the fallback comes back.
    EXPECT_EQ(CSmsRequests::SenderName(shop.Db(), "en", "it", "NotificaSMS"), "Shop");
    EXPECT_EQ(CSmsRequests::SenderName(shop.Db(), "de", "", "QTRList"), "QTRList");
}

// "Credito SMS" as a long job on its worker.
class CreditoSmsDialog : public SmsSettingsLoad
{
protected:
    void ShopAt(quint16 port) { Settings("negozio", "segreta", QStringLiteral("http://127.0.0.1:%1").arg(port)); }
};

TEST_F(CreditoSmsDialog, TheShopsAnswerReplacesTheWaitAndOkCloses)
{
    // The shop answers the dialog's request with "OK120".
    ScriptedSmsShop answering({"OK120"});
    ShopAt(answering.Port());
    CCreditoSMSDlg dialog(shop.Db());
    QSignalSpy answered(&dialog, &CCreditoSMSDlg::Answered);
    EXPECT_TRUE(dialog.IsAsking());
    EXPECT_FALSE(dialog.CancelButton()->isHidden());
    EXPECT_TRUE(dialog.OkButton()->isHidden());
    ASSERT_TRUE(answered.wait(20000));
    EXPECT_EQ(dialog.Text(), "Credito disponibile: 120 SMS");
    // The request the shop received carries the user code from the settings.
    EXPECT_TRUE(answering.Received().contains("PF_UserCode=negozio")) << answering.Received().toStdString();
    EXPECT_TRUE(dialog.CancelButton()->isHidden());
    EXPECT_FALSE(dialog.OkButton()->isHidden());
}

// Whatever the request throws is caught on the worker and becomes the
// dialog's line; the program goes on.
TEST_F(CreditoSmsDialog, AnErrorThrownByTheRequestIsShownInTheLine)
{
    // Port 9 is never contacted, because SetRequest replaces the request.
    ShopAt(9);
    // A static hook: the lambda gets the settings and an atomic flag, and here it throws instead
    // of asking.
    CCreditoSMSDlg::SetRequest([](const SmsSettings&, const std::atomic<bool>&) -> QString {
        throw std::runtime_error("Servizio SMS guasto");
    });
    CCreditoSMSDlg dialog(shop.Db());
    QSignalSpy answered(&dialog, &CCreditoSMSDlg::Answered);
    const bool ended = answered.wait(20000);
    // Reset before the assertion, so a failing ASSERT cannot leave the throwing hook in place for
    // later tests.
    CCreditoSMSDlg::SetRequest({});
    ASSERT_TRUE(ended);
    EXPECT_EQ(dialog.Text(), "Servizio SMS guasto");
    EXPECT_FALSE(dialog.OkButton()->isHidden());
}

// The ways the merchant leaves the dialog while the request waits.
struct LeaveCase
{
    const char* name;
    std::function<void(CCreditoSMSDlg&)> leave;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

// Adds the leave cases as parameters on top of the dialog fixture.
class CreditoSmsLeave : public CreditoSmsDialog, public testing::WithParamInterface<LeaveCase>
{
};

// The shop takes the request and keeps silent. The window's timers fire on
// time while the dialog waits, and leaving it aborts the request at once:
// the dialog goes long before the request's own minute is up.
TEST_P(CreditoSmsLeave, AbortsARequestTheShopNeverAnswers)
{
    // An empty script: the shop takes the request and never answers.
    ScriptedSmsShop silent({});
    ShopAt(silent.Port());
    CCreditoSMSDlg dialog(shop.Db());
    QElapsedTimer clock;
    clock.start();
    qint64 tickAt = -1;
    QTimer::singleShot(300, &dialog, [&] { tickAt = clock.elapsed(); });
    qint64 leftAt = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        // The dialog is left once only, after the tick has fired and the shop has seen the
        // /checksms50.asp request.
        if (leftAt >= 0 || tickAt < 0 || !silent.Received().contains("/checksms50.asp"))
            return;
        leftAt = clock.elapsed();
        GetParam().leave(dialog);
    });
    poll.start(20);
    // exec runs the modal loop until one of the leave actions ends it.
    const int result = dialog.exec();
    const qint64 ended = clock.elapsed();

    EXPECT_GE(tickAt, 300);
    EXPECT_LT(tickAt, 1500);   // fired while the request was waiting
    ASSERT_GE(leftAt, 0);
    // The dialog must end within 5 s of leaving, far short of the request's own minute.
    EXPECT_LT(ended - leftAt, 5000);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.IsAsking());
}

// The three ways tested are the Annulla click, Escape and closing the window.
INSTANTIATE_TEST_SUITE_P(
    Ways, CreditoSmsLeave,
    testing::Values(LeaveCase{"Annulla", [](CCreditoSMSDlg& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }},
                    LeaveCase{"Escape", [](CCreditoSMSDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                    LeaveCase{"CloseButton", [](CCreditoSMSDlg& d) { d.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
