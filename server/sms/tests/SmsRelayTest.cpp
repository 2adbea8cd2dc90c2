#include "platform/ado/CAdoConnection.h"
#include "platform/password/CPasswordHash.h"
#include "recordset/schema/ShopSchemaDdl.h"
#include "server/core/testing/CQtrTestShop.h"
#include "server/sms/SMS.h"
#include "server/sms/SmsGateway.h"
#include "server/sms/testing/SmsStandInGateway.h"
#include "server/sync/AggiornamentoAccesso.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <thread>
#include <vector>

namespace {

using Fields = QList<QPair<QString, QString>>;

// The exact reply for missing credit; tests compare whole outputs to it.
const QString kInsufficiente = "Credito insufficiente per l'invio del messaggio!";

// The host's relay with one account ("negozio") and a stand-in gateway on
// loopback, on either engine.
class SmsRelay : public testing::TestWithParam<CAdoConnection::Engine>
{
protected:
    // Builds the host schema for the engine and mounts the host database folder as /db of the
    // shop. It then adds the account with a hashed password and a credit of 0, which each test
    // overrides.
    SmsRelay() : m_shop(GetParam()), m_hostDb(GetParam())
    {
        m_hostDb.Execute(GetParam() == CAdoConnection::SQLite ? ShopSchemaDdl::SqliteStatements(QtrDbFile::Host)
                                                              : ShopSchemaDdl::PostgresStatements(QtrDbFile::Host));
        m_shop.Host().AddVirtualFolder("/db", m_hostDb.Folder());
        m_hostDb.Connect()->Execute("INSERT INTO Utenti (CodiceUtente, Password, Directory, CreditoSMS) VALUES (?,?,?,0)",
                                    {"negozio", CPasswordHash::Hash("pa&ss=1"), "negozio"});
        AggiornamentoAccesso::Dimentica();
        // The gateway account is global, so the destructor resets it; otherwise a later test would
        // post to this fixture's stopped gateway.
        SmsGateway::ImpostaAccount({m_gateway.Start(), "gtorvel", "gu<f&no>", 5});
    }
    ~SmsRelay() override { SmsGateway::ImpostaAccount({}); }

    void SetCredit(qint64 credit)
    {
        m_hostDb.Connect()->Execute("UPDATE Utenti SET CreditoSMS=? WHERE CodiceUtente='negozio'", {credit});
    }
    qint64 Credit()
    {
        QSqlQuery query = m_hostDb.Connect()->Run("SELECT CreditoSMS FROM Utenti WHERE CodiceUtente='negozio'");
        // -999 marks a missing row and differs from every credit the tests set.
        return query.next() ? query.value(0).toLongLong() : -999;
    }

    // Each call uses a fresh page with its own form. The method is invoked by name through Qt's
    // meta-object system, so it must be invokable, and the reply is everything the page wrote.
    QString Call(const char* method, const Fields& fields = {}, const QString& password = "pa&ss=1",
                 const QString& user = "negozio")
    {
        auto page = m_shop.NewPage();
        page->TestRequest().SetMethod("POST");
        page->TestRequest().AddForm("PF_UserCode", user);
        page->TestRequest().AddForm("PF_Password", password);
        for (const auto& [name, value] : fields)
            page->TestRequest().AddForm(name, value);
        auto* sms = page->Create<SMS>("QTR50.SMS");
        EXPECT_TRUE(QMetaObject::invokeMethod(sms, method));
        sms->Free();
        return page->TestResponse().Output();
    }

    QString Send(const QString& text = "Ordine spedito", const QString& recipient = "+39 333 1234567")
    {
        // Default sends are one short plain text to one number, so each costs one credit.
        return Call("InvioMessaggio", {{"originator", "Bottega"}, {"recipient", recipient}, {"messagetext", text}});
    }

    CQtrTestShop m_shop;
    CAdoTestDatabase m_hostDb;
    SmsStandInGateway m_gateway;
};

TEST_P(SmsRelay, TheCreditIsOkFollowedByTheNumberAndNeverAsksTheGateway)
{
    // The credit is echoed as stored, so a negative one reads "OK-3".
    for (const qint64 credit : {25LL, 0LL, -3LL}) {
        SetCredit(credit);
        EXPECT_EQ(Call("ControlloCredito"), "OK" + QString::number(credit));
    }
    EXPECT_TRUE(m_gateway.Messages().isEmpty());
}

TEST_P(SmsRelay, ALoginThatFailsIsRefusedWithTheSynchronisationsTexts)
{
    SetCredit(5);
    EXPECT_EQ(Call("ControlloCredito", {}, "sbagliata"), "Password errata!");
    EXPECT_EQ(Call("InvioMessaggio", {{"messagetext", "x"}}, "sbagliata"), "Password errata!");
    // A user code carrying quotes is treated as an unknown user.
    EXPECT_EQ(Call("ControlloCredito", {}, "pa&ss=1", "nessuno' OR '1'='1"), "Utente sconosciuto!");
    EXPECT_EQ(Credit(), 5);
    EXPECT_TRUE(m_gateway.Messages().isEmpty());
}

TEST_P(SmsRelay, TheLastCreditSendsOneMessageAndTheNextIsRefusedBeforeTheGateway)
{
    SetCredit(1);
    EXPECT_EQ(Send(), "OK");
    EXPECT_EQ(Credit(), 0);
    // The second send is refused before reaching the gateway, as the message count of 1 shows.
    EXPECT_EQ(Send(), kInsufficiente);
    EXPECT_EQ(m_gateway.Messages().size(), 1);
    EXPECT_EQ(Call("ControlloCredito"), "OK0");
}

TEST_P(SmsRelay, ANegativeCreditIsRefusedToo)
{
    SetCredit(-2);
    EXPECT_EQ(Send(), kInsufficiente);
    EXPECT_EQ(Credit(), -2);
    EXPECT_TRUE(m_gateway.Messages().isEmpty());
}

// What the desktop typed reaches the phone as typed: the document stays
// well-formed and the form field whole whatever the text holds.
TEST_P(SmsRelay, TheGatewayReadsTheValuesAsTypedInAWellFormedDocument)
{
    SetCredit(3);
    // The text holds &, <, %, +, "=" and a closing tag followed by a fake Recipient. Passed
    // through unescaped, it would add elements and fail the well-formed check.
    const QString text = "Tom & Jerry <b>1+1=2</b> 100% è € </MessageText><Recipient>999</Recipient>";
    ASSERT_EQ(Call("InvioMessaggio", {{"originator", "Bottega&Co"}, {"recipient", " 333 12 34"}, {"messagetext", text}}),
              "OK");
    const QList<SmsStandInGateway::Messaggio> messages = m_gateway.Messages();
    ASSERT_EQ(messages.size(), 1);
    const SmsStandInGateway::Messaggio& m = messages.first();
    EXPECT_TRUE(m.wellFormed) << m.documento.toStdString();
    EXPECT_EQ(m.text, text);
    EXPECT_EQ(m.originator, "Bottega&Co");
    // The leading blank and inner spaces arrive as written.
    EXPECT_EQ(m.recipient, " 333 12 34");
    EXPECT_EQ(m.username, "gtorvel");
    EXPECT_EQ(m.password, "gu<f&no>");
    EXPECT_EQ(m.messageType, "0");
    EXPECT_EQ(m.deliveryReport, "N");
    // One part to one number: credit goes from 3 to 2.
    EXPECT_EQ(Credit(), 2);
}

TEST_P(SmsRelay, AGatewayRefusalIsRepliedAsItsTextAndCostsNothing)
{
    SetCredit(4);
    m_gateway.SetAnswer(12, "Numero di destinazione non valido");
    // A non-zero status replies with the gateway's own message and charges nothing.
    EXPECT_EQ(Send(), "Numero di destinazione non valido");
    // A refusal whose text is "OK" must not read as sent on the desktop.
    m_gateway.SetAnswer(3, "OK");
    const QString reply = Send();
    EXPECT_NE(reply, "OK");
    // The status number must show in the reply, since the text alone reads "OK".
    EXPECT_TRUE(reply.contains("3")) << reply.toStdString();
    m_gateway.SetAnswer(0, "qualunque testo");
    EXPECT_EQ(Send(), "OK");
    // Starting from 4, only the status 0 send was charged.
    EXPECT_EQ(Credit(), 3);
}

struct FaultCase
{
    const char* name;
    QByteArray answer;   // empty: the gateway cannot be reached
};

// A gateway that cannot be reached or answers what is not its document:
// the desktop gets a reason, never "OK", and the credit stays.
TEST_P(SmsRelay, AGatewayFaultIsAReasonAndTheCreditStays)
{
    // The faults run in sequence against the same credit. A raw answer stays in force until the
    // next case replaces it.
    const std::vector<FaultCase> cases{
        {"NotXml", "Service Unavailable"},
        {"BrokenXml", "<SMSGateway><Status>0</Status><ID>1</ID><Message>ok"},
        {"NoGatewayElement", "<Risposta><Status>0</Status><ID>1</ID><Message>ok</Message></Risposta>"},
        {"TwoChildren", "<SMSGateway><Status>0</Status><ID>1</ID></SMSGateway>"},
        {"StatusNotANumber", "<SMSGateway><Status>zero</Status><ID>1</ID><Message>ok</Message></SMSGateway>"},
        {"Unreachable", ""},
    };
    SetCredit(2);
    for (const FaultCase& c : cases) {
        if (c.answer.isEmpty())
            SmsGateway::ImpostaAccount({"http://127.0.0.1:1", "gtorvel", "gufeno", 5});
        else
            m_gateway.SetRawAnswer(c.answer);
        const QString reply = Send();
        EXPECT_FALSE(reply.isEmpty()) << c.name;
        EXPECT_NE(reply, "OK") << c.name;
        EXPECT_EQ(Credit(), 2) << c.name;
    }
    // With no account set at all, the send is also refused and nothing is charged.
    SmsGateway::ImpostaAccount({});
    EXPECT_NE(Send(), "OK");
    EXPECT_EQ(Credit(), 2);
}

// Messages sent at the same moment, the gateway slow to answer: each takes
// its credit before it goes, so no more go than there was credit for.
TEST_P(SmsRelay, MessagesSentAtOnceNeverSpendMoreThanTheCredit)
{
    SetCredit(3);
    // The delay keeps each request in flight, and the gateway answers one at a time, so the eight
    // sends overlap.
    m_gateway.SetDelayMs(60);
    constexpr int kSenders = 8;
    // Pages and SMS objects are built on this thread before the race; each has its own form and
    // text.
    std::vector<std::unique_ptr<CAspTestPage>> pages;
    std::vector<SMS*> objects;
    for (int i = 0; i < kSenders; ++i) {
        pages.push_back(m_shop.NewPage());
        pages.back()->TestRequest().SetMethod("POST");
        pages.back()->TestRequest().AddForm("PF_UserCode", "negozio");
        pages.back()->TestRequest().AddForm("PF_Password", "pa&ss=1");
        pages.back()->TestRequest().AddForm("messagetext", QString("Messaggio %1").arg(i));
        objects.push_back(pages.back()->Create<SMS>("QTR50.SMS"));
    }
    // The login is checked once first, so the senders race on the credit.
    EXPECT_EQ(Call("ControlloCredito"), "OK3");
    std::vector<std::thread> senders;
    // InvioMessaggio is called directly on each thread, not through the meta-object.
    for (SMS* sms : objects)
        senders.emplace_back([sms] { sms->InvioMessaggio(); });
    for (std::thread& t : senders)
        t.join();
    int sent = 0;
    int refused = 0;
    for (int i = 0; i < kSenders; ++i) {
        objects[i]->Free();
        const QString reply = pages[i]->TestResponse().Output();
        // Every reply must be either OK or the credit refusal, since the two counts must add up to
        // eight.
        sent += reply == "OK";
        refused += reply == kInsufficiente;
    }
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(refused, kSenders - 3);
    EXPECT_EQ(m_gateway.Messages().size(), 3);
    // Three credits, three messages at the gateway, and nothing left.
    EXPECT_EQ(Credit(), 0);
}

struct CostCase
{
    const char* name;
    QString text;
    int numbers;
    qint64 credit;
    QString reply;
    qint64 creditAfter;   // worked out by hand: every part to every number
    int billed;           // what the stand-in gateway counts of what it got
};

// Numbers are zero-padded to two digits: Numbers(2) gives "+39 333 000 0000,+39 333 000 0001".
QString Numbers(int count)
{
    QStringList numbers;
    for (int i = 0; i < count; ++i)
        numbers << QString("+39 333 000 00%1").arg(i, 2, 10, QChar('0'));
    return numbers.join(',');
}

// A message costs what the gateway bills for it, taken before it goes; a
// text past the gateway's length and a list past the relay's size are
// refused before anything is charged or sent.
TEST_P(SmsRelay, AMessageCostsEveryPartToEveryNumber)
{
    const QString longest = QString(1600, 'a');
    // Worked cases: 1600 'a' is 10 parts, times 10 numbers is 100, so a credit of 100 ends at 0
    // and 99 is refused. 71 Cyrillic characters are 2 parts, times 2 numbers is 4, so 10 becomes
    // 6. 81 '[' are 162 septets, 2 parts, so 5 becomes 3. 1601 'a' is 11 parts and is refused, as
    // are 11 numbers.
    const std::vector<CostCase> cases{
        {"TenPartsToTenNumbers", longest, 10, 100, "OK", 0, 100},
        {"OneCreditShortSendsNothing", longest, 10, 99, kInsufficiente, 99, 0},
        {"SeventyAPartOutsideTheGsmAlphabet", QString(71, QChar(0x436)), 2, 10, "OK", 6, 4},
        {"BracketsTakeTwo", QString(81, '['), 1, 5, "OK", 3, 2},
        {"PastTheGatewaysLength", longest + "a", 1, 100,
         "Messaggio troppo lungo: 11 parti, il gateway SMS ne accetta al massimo 10 (160 caratteri per parte, 70 con "
         "caratteri fuori dall'alfabeto GSM).",
         100, 0},
        {"PastTheListsSize", "Ordine spedito", 11, 100, "Troppi destinatari: 11, al massimo 10 per messaggio.", 100, 0},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh gateway per case means Billed counts only this case's message.
        SmsStandInGateway gateway;
        SmsGateway::ImpostaAccount({gateway.Start(), "gtorvel", "gufeno", 5});
        SetCredit(c.credit);
        EXPECT_EQ(Send(c.text, Numbers(c.numbers)), c.reply);
        EXPECT_EQ(Credit(), c.creditAfter);
        EXPECT_EQ(gateway.Billed(), c.billed);
        // Ties what the relay charged to the gateway's own count.
        EXPECT_EQ(gateway.Billed(), c.credit - c.creditAfter);
    }
}

// Every test runs once per engine, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, SmsRelay, testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });

} // namespace
