// The limits on logins and password recovery seen from outside: a qtr50d
// hosting two shops, each synchronised by its own account, with requests
// sent from loopback addresses of their own (127.0.0.2 is another visitor
// to the server) and IPv6 visitors brought by a trusted proxy. A stranger's
// failures slow the stranger, never the account's owner elsewhere.
#include "server/host/testing/CHostTestShop.h"
#include "server/host/testing/CHttpTestClient.h"
#include "server/host/testing/CQtr50dProcess.h"
#include "platform/password/CPasswordHash.h"
#include "platform/testing/PgTestCluster.h"
#include "platform/testing/TempFolder.h"
#include "platform/utilities/QtrCipher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <QUrlQuery>

#include <functional>
#include <ostream>
#include <thread>
#include <vector>

namespace {

// The members' pages as the shop's own call the class, printing what the
// call answered and the refusal's text.
const QByteArray kSessione = R"(<% Session.DbPath = Server.MapPath("/db"); Session.ShareConn = false;
Session.CodiceLingua = "it"; Session.CodiceLinguaPredefinita = "it"; Session.EmailInfo = "info@rosa.test";
var area = Server.CreateObject("QTR50.AreaRiservata"); %>)";
const QByteArray kAccesso = kSessione
    + R"(<% var ok = area.ValidazioneUtente(); var errore = String(area.Errore); area.Free(); %>[<%= ok %>|<%= errore %>])";
const QByteArray kRecupero = kSessione
    + R"(<% var ok = area.RecuperoPassword(); var errore = String(area.Errore); area.Free(); %>[<%= ok %>|<%= errore %>])";

const QByteArray kProxy = "127.0.0.9";
// Each login costs a password hash of 64 MiB: on a busy machine one reply
// may take seconds, and a missing reply must not pass for a refusal.
constexpr int kAttesaRisposta = 60000;
const QByteArray kSospeso = "Troppi tentativi";

struct Membro
{
    int id;
    const char* user;
    const char* password;
};
const Membro kMembri[] = {{1001, "anna", "Lago-2024"}, {1002, "bruno", "Como-1987"}, {1003, "carla", "Riva-7"},
                          {1004, "dario", "Porto-3"}, {1005, "elena", "Isola-11"}};

enum class ShopEngine { SQLite, PostgreSQL };

void PrintTo(ShopEngine engine, std::ostream* out) { *out << (engine == ShopEngine::SQLite ? "SQLite" : "PostgreSQL"); }

class HostLoginLimits : public ::testing::TestWithParam<ShopEngine>
{
protected:
    // extra: sections of the configuration that the test sets; sql: more
    // statements on rosa's database, after its members are in.
    void Start(const QByteArray& extra = {}, const QStringList& sql = {})
    {
        for (const char* shop : {"rosa", "verde"}) {
            QDir().mkpath(temp.FilePath(QStringLiteral("archivi/%1/db").arg(shop)));
            const QString db = temp.FilePath(QStringLiteral("archivi/%1/db/database.mdb").arg(shop));
            ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/db/database.mdb", db));
            QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
            temp.WriteFile(QStringLiteral("archivi/%1/accesso.asp").arg(shop), kAccesso);
            temp.WriteFile(QStringLiteral("archivi/%1/recupero.asp").arg(shop), kRecupero);
        }
        QStringList clienti;
        for (const Membro& m : kMembri)
            clienti << QString("INSERT INTO Clienti (ID, UserID, Password, Email, Cognome, TipoUtente, IDAgente, "
                               "IDGruppo, IDListino) VALUES (%1, '%2', '%3', '%2@casa.test', '%2', 1, 0, 0, 0)")
                           .arg(m.id)
                           .arg(m.user, CPasswordHash::Hash(m.password));
        CHostTestShop::RunSql(temp.FilePath("archivi/rosa/db/database.mdb"), clienti + sql);
        CHostTestShop::WriteHostAccounts(temp.FilePath("host/db"), {{"r1", "rosa"}, {"v1", "verde"}}, "giusta");
        // Mails stay in the queue: nothing listens at the relay's port.
        temp.WriteFile("qtr50d.ini", "[server]\nport=0\nthreads=4\ntrusted_proxies=" + kProxy
                                         + "\n[archives]\npath=archivi\ndb=host/db\n[hosts]\nrosa=www.rosa.test\n"
                                           "verde=www.verde.test\n[mail]\nserver=127.0.0.1\nport=9\nqueue=posta\n"
                                           "[logs]\nerror=error.log\n"
                                         + extra);
        if (GetParam() == ShopEngine::PostgreSQL)
            MoveRosaToPostgres();
        ASSERT_TRUE(server.Start(temp.FilePath("qtr50d.ini")));
    }

    // rosa's tables made in a database of its own and its rows copied
    // there, by qtr50d's own commands: the shop then reads and writes there.
    void MoveRosaToPostgres()
    {
        PgTestCluster& cluster = PgTestCluster::Instance();
        ASSERT_TRUE(cluster.IsRunning()) << cluster.Error().toStdString();
        const QString database = cluster.CreateDatabase(QStringLiteral("rosa"));
        temp.WriteFile("archivi/rosa/db/sqlserver.ini", cluster.ConnectionString(database).toUtf8() + "\n");
        const QString config = temp.FilePath("qtr50d.ini");
        QByteArray said;
        ASSERT_EQ(CQtr50dProcess::Run({"--config", config, "--create-schema", "rosa"}, &said), 0) << said.constData();
        const QString rows = temp.FilePath("rosa.mdb");
        ASSERT_TRUE(QFile::rename(temp.FilePath("archivi/rosa/db/database.mdb"), rows));
        ASSERT_EQ(CQtr50dProcess::Run({"--config", config, "--load-shop", "rosa", rows}, &said), 0) << said.constData();
    }

    void TearDown() override { EXPECT_EQ(server.Terminate(), 0); }

    // A form posted to rosa's page from the address; an IPv6 visitor
    // comes through the proxy, which names him.
    QByteArray Post(const QByteArray& from, const QByteArray& page, const QList<QPair<QString, QString>>& form)
    {
        QUrlQuery query;
        for (const auto& [name, value] : form)
            query.addQueryItem(name, QString::fromUtf8(QUrl::toPercentEncoding(value)));
        const QByteArray body = query.query(QUrl::FullyEncoded).toUtf8();
        const bool ipv6 = from.contains(':');
        QByteArray request = "POST " + page + " HTTP/1.1\r\nHost: www.rosa.test\r\nConnection: close\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\n";
        if (ipv6)
            request += "X-Forwarded-For: " + from + "\r\n";
        CHttpTestClient client(server.Port(), QString::fromLatin1(ipv6 ? kProxy : from));
        const CHttpTestReply reply = client.Raw(request + "\r\n" + body, kAttesaRisposta);
        EXPECT_EQ(reply.status, 200) << reply.body.constData();
        return reply.body;
    }

    QByteArray Accesso(const QByteArray& from, const QString& user, const QString& password)
    {
        return Post(from, "/accesso.asp", {{"UserID", user}, {"Password", password}});
    }

    QByteArray Recupero(const QByteArray& from, const QString& email)
    {
        return Post(from, "/recupero.asp", {{"Email", email}});
    }

    // A synchronisation request of the desktop, as the order download
    // sends it; its reply.
    QByteArray Sincronizza(const QByteArray& from, const QString& code, const QString& password)
    {
        return Post(from, "/notifydelrec50.asp", {{"PF_UserCode", code}, {"PF_Password", password}, {"PF_FromID", ""}});
    }

    static bool Servito(const QByteArray& reply) { return reply == "EOF" || reply.startsWith("OK"); }

    // The bodies of the mails queued for the address.
    QStringList Posta(const QString& to)
    {
        QStringList bodies;
        const QDir folder(temp.FilePath("posta"));
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject mail = QJsonDocument::fromJson(file.readAll()).object();
            if (mail.value("to").toArray().contains(to))
                bodies << mail.value("body").toString();
        }
        return bodies;
    }

    TempFolder temp;
    CQtr50dProcess server;
};

// Five wrong passwords for the merchant's account from one address: the
// sixth attempt from there is refused unchecked, saying it is a pause (not
// that the password is wrong), while the merchant's desktop, from his own
// address or a new one, and the other shop's account, are served.
TEST_P(HostLoginLimits, AStrangersWrongPasswordsLeaveTheMerchantsSynchronisationServed)
{
    Start("[login]\nfirst_pause=30\n");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Sincronizza("127.0.0.2", "r1", "no"), "Password errata!") << i;
    const QByteArray sospeso = Sincronizza("127.0.0.2", "r1", "giusta");
    EXPECT_TRUE(sospeso.startsWith(kSospeso)) << sospeso.constData();
    EXPECT_TRUE(sospeso.contains("30 s")) << sospeso.constData();
    EXPECT_TRUE(Servito(Sincronizza("127.0.0.1", "r1", "giusta")));
    EXPECT_TRUE(Servito(Sincronizza("127.0.0.3", "r1", "giusta")));
    EXPECT_TRUE(Servito(Sincronizza("127.0.0.2", "v1", "giusta")));
}

// The same for a member of the shop: his own login elsewhere is taken, the
// stranger's is told how long to wait, in the words of the shop's
// dictionary (here the merchant's own).
TEST_P(HostLoginLimits, AStrangersWrongPasswordsLeaveTheMemberServed)
{
    Start("[login]\nfirst_pause=30\n",
          {"UPDATE DizionarioLingue SET Testo='" + Encrypt("Attendi [SECONDI] s, troppi tentativi.").replace("'", "''")
           + "' WHERE CodiceLingua='it' AND IDCodice=(SELECT ID FROM Dizionario WHERE Codice='ERRTROPPITENTATIVI')"});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Accesso("127.0.0.2", "anna", "no"), "[false|]") << i;
    EXPECT_EQ(Accesso("127.0.0.2", "anna", "Lago-2024"), "[false|Attendi 30 s, troppi tentativi.]");
    EXPECT_EQ(Accesso("127.0.0.1", "anna", "Lago-2024"), "[true|]");
    EXPECT_EQ(Accesso("127.0.0.3", "ANNA", "Lago-2024"), "[true|]");
}

// One address trying many user IDs is paused for them all, except the
// account it signed in to before: its owner behind a shared address keeps
// his login.
TEST_P(HostLoginLimits, AnAddressPausedForItsFailuresStillSignsInToItsOwnAccount)
{
    Start("[login]\nfailures_per_address=6\nfirst_pause=30\n");
    EXPECT_EQ(Accesso("127.0.0.4", "anna", "Lago-2024"), "[true|]");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Accesso("127.0.0.4", QString("ignoto%1").arg(i), "x"), "[false|]") << i;
    EXPECT_TRUE(Accesso("127.0.0.4", "bruno", "Como-1987").startsWith("[false|" + kSospeso));
    EXPECT_EQ(Accesso("127.0.0.4", "anna", "Lago-2024"), "[true|]");
    EXPECT_EQ(Accesso("127.0.0.5", "bruno", "Como-1987"), "[true|]");
}

// One host owns a /64: failures from one of its addresses pause the others
// at once, while the next /64 is another visitor.
TEST_P(HostLoginLimits, IPv6AddressesCountByTheirSlash64)
{
    Start("[login]\nfailures_per_address=4\nfirst_pause=30\n");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Accesso("2001:db8:1:2::10", QString("ignoto%1").arg(i), "x"), "[false|]") << i;
    EXPECT_TRUE(Accesso("2001:db8:1:2::11", "anna", "Lago-2024").startsWith("[false|" + kSospeso));
    EXPECT_TRUE(Accesso("2001:db8:1:2:ffff::1", "anna", "Lago-2024").startsWith("[false|" + kSospeso));
    EXPECT_EQ(Accesso("2001:db8:1:3::10", "anna", "Lago-2024"), "[true|]");
    // The desktop's logins count the same way, in a table of their own.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Sincronizza("2001:db8:5:6::1", "r1", "no"), "Password errata!") << i;
    EXPECT_TRUE(Sincronizza("2001:db8:5:6::2", "r1", "giusta").startsWith(kSospeso));
    EXPECT_TRUE(Servito(Sincronizza("2001:db8:5:7::1", "r1", "giusta")));
}

// A stranger asks three times for the member's address: three mails go
// (each with a new password, as the page promises), and a fourth request,
// from anywhere, is refused with the time to wait. The member's own
// request, from the address he signed in from, is served all the same.
TEST_P(HostLoginLimits, AStrangersRecoveryRequestsLeaveTheMembersOwnServed)
{
    Start();
    EXPECT_EQ(Accesso("127.0.0.5", "anna", "Lago-2024"), "[true|]");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Recupero("127.0.0.2", "anna@casa.test"), "[true|]") << i;
    EXPECT_EQ(Posta("anna@casa.test").size(), 3);
    EXPECT_EQ(Recupero("127.0.0.3", "anna@casa.test"), "[false|Troppi tentativi: riprova tra 60 secondi.]");
    EXPECT_EQ(Recupero("127.0.0.2", "anna@casa.test"), "[false|Troppi tentativi: riprova tra 60 secondi.]");
    EXPECT_EQ(Posta("anna@casa.test").size(), 3);

    EXPECT_EQ(Recupero("127.0.0.5", "anna@casa.test"), "[true|]");
    EXPECT_EQ(Posta("anna@casa.test").size(), 4);
    // Only his first: a second one waits like anyone's.
    EXPECT_TRUE(Recupero("127.0.0.5", "anna@casa.test").startsWith("[false|" + kSospeso));
    EXPECT_EQ(Posta("anna@casa.test").size(), 4);
}

// One address asking for many e-mail addresses, known or not, is paused
// past its tenth request; another address is not.
TEST_P(HostLoginLimits, ARecoveryAddressIsPausedPastItsRequests)
{
    Start();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Recupero("127.0.0.6", QString("nessuno%1@casa.test").arg(i)),
                  "[false|Nessun utente registrato con questo indirizzo e-mail]")
            << i;
    EXPECT_TRUE(Recupero("127.0.0.6", "bruno@casa.test").startsWith("[false|" + kSospeso));
    EXPECT_TRUE(Posta("bruno@casa.test").isEmpty());
    EXPECT_EQ(Recupero("127.0.0.7", "bruno@casa.test"), "[true|]");
}

// The mail writes the user-name label followed at once by the name, the
// password label followed by ": " and the new password.
TEST_P(HostLoginLimits, TheRecoveryMailWritesTheUserNameRightAfterItsLabel)
{
    Start();
    ASSERT_EQ(Recupero("127.0.0.2", "bruno@casa.test"), "[true|]");
    const QStringList posta = Posta("bruno@casa.test");
    ASSERT_EQ(posta.size(), 1);
    const QRegularExpression righe("\r\nNome utentebruno\r\nPassword: ([a-z]{3}[0-9]{3})\r\n\r\n");
    const QRegularExpressionMatch trovate = righe.match(posta.first());
    ASSERT_TRUE(trovate.hasMatch()) << posta.first().toStdString();
    EXPECT_EQ(Accesso("127.0.0.2", "bruno", trovate.captured(1)), "[true|]");
}

// Runs f(0) .. f(n - 1) each on a thread of its own: the server hashes
// the passwords of several requests at once.
void Insieme(int n, const std::function<void(int)>& f)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back(f, i);
    for (std::thread& t : threads)
        t.join();
}

// Four members each guessed at five times, their pauses over, a fifth and
// sixteen more user IDs guessed at four times, a failure short of a pause;
// then sixty failed logins for new user IDs from new addresses: 162 counts,
// past the 100 the table keeps, so some sixty go. Each guessed account's
// count is still there: one more wrong guess pauses it, and the next
// attempt, the right password included, is refused. The guesses go on
// threads, so the server hashes several at once; the last two of each
// account go one account at a time, well within the two seconds' pause.
TEST_P(HostLoginLimits, AFullTableKeepsTheAccountsUnderAttack)
{
    constexpr int kAltri = 16;
    Start("[login]\nentries=100\nfirst_pause=2\n");
    const auto conto = [](int k) { return k < 5 ? QString(kMembri[k].user) : QString("preso%1").arg(k); };
    const auto da = [](int k) { return "127.0.1." + QByteArray::number(k + 1); };
    Insieme(5 + kAltri, [&](int k) {
        for (int i = 0; i < (k < 4 ? 5 : 4); ++i)
            EXPECT_EQ(Accesso(da(k), conto(k), "no"), "[false|]") << conto(k).toStdString();
    });
    QThread::msleep(2100);   // the first pause is over
    Insieme(6, [&](int t) {
        for (int i = t * 10; i < t * 10 + 10; ++i)
            EXPECT_EQ(Accesso("127.0.2." + QByteArray::number(i + 1), QString("nuovo%1").arg(i), "x"), "[false|]");
    });
    for (int k = 0; k < 5 + kAltri; ++k) {
        EXPECT_EQ(Accesso(da(k), conto(k), "ancora"), "[false|]") << conto(k).toStdString();
        const QString password = k < 5 ? QString(kMembri[k].password) : QStringLiteral("ancora");
        EXPECT_TRUE(Accesso(da(k), conto(k), password).startsWith("[false|" + kSospeso)) << conto(k).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HostLoginLimits, ::testing::Values(ShopEngine::SQLite, ShopEngine::PostgreSQL),
                         [](const auto& info) {
                             return std::string(info.param == ShopEngine::SQLite ? "SQLite" : "PostgreSQL");
                         });

} // namespace
