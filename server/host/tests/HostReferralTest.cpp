// "Segnala a un amico" under qtr50d: the mailed link points at the shop's
// own address, never at the host a stranger's request names.
#include "platform/mail/tests/SmtpTestServer.h"
#include "platform/testing/CTestDatabaseFile.h"
#include "server/host/testing/CHostTestShop.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QUrlQuery>

#include <ostream>

namespace {

const QByteArray kSegnala = R"(<%
var c = Server.CreateObject("QTR50.Contenuti");
var inviato = c.SegnalazioneArticolo();
var errore = c.Errore;
c.Free();
%>inviato=<%= inviato %>;errore=<%= errore %>;)";

struct ReferralCase
{
    const char* name;
    const char* url;       // [shop] url of qtr50d.ini; empty: none
    const char* urlSito;   // the merchant's URLSito
    const char* link;      // the link the friend gets; empty: none
};

void PrintTo(const ReferralCase& c, std::ostream* os) { *os << c.name; }

class HostReferral : public testing::TestWithParam<ReferralCase>
{
};

// A stranger names his own host; the shop answers any host name, as a
// single shop does by default.
TEST_P(HostReferral, TheLinkPointsOnlyAtTheShopsOwnAddress)
{
    const ReferralCase& c = GetParam();
    SmtpTestServer smtp;
    ASSERT_EQ(smtp.Start(), "");
    CHostTestShop shop;
    shop.WriteFile("/segnala.asp", kSegnala);
    shop.Set("mail/server", "127.0.0.1");
    shop.Set("mail/port", QString::number(smtp.Port()));
    if (*c.url)
        shop.Set("shop/url", c.url);
    const QString database = shop.SiteFolder() + "/db/database.mdb";
    CTestDatabaseFile::FirstValue(database, "DELETE FROM Configurazione");
    CTestDatabaseFile::FirstValue(database, "INSERT INTO Configurazione (ID, URLSito) VALUES (1, ?)", {c.urlSito});
    ASSERT_EQ(CTestDatabaseFile::FirstValue(database, "SELECT URLSito FROM Configurazione").toString(), c.urlSito);
    ASSERT_TRUE(shop.Start()) << shop.Server().StandardError().constData();

    QUrlQuery form;
    form.addQueryItem("Mittente", "Ugo");
    form.addQueryItem("EmailMittente", "ugo@cliente.test");
    form.addQueryItem("EmailDestinatario", "eva@amica.test");
    form.addQueryItem("URL", "/articolo.asp?IDArticolo=5");
    const QByteArray body = form.toString(QUrl::FullyEncoded).toUtf8();
    const CHttpTestReply reply = shop.Visitor().Raw(
        "POST /segnala.asp HTTP/1.1\r\nHost: male.test\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    ASSERT_EQ(reply.status, 200) << shop.ErrorLog().constData();
    ASSERT_TRUE(reply.body.contains("inviato=true;")) << reply.body.constData();

    const QList<QJsonObject> mails = smtp.WaitForMessages(1);
    ASSERT_EQ(mails.size(), 1);
    const QString text = mails[0]["body"].toString();
    EXPECT_FALSE(text.contains("male.test")) << text.toStdString();
    if (*c.link) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.link) + "\r\n")) << text.toStdString();
    } else {
        EXPECT_FALSE(text.contains("://")) << text.toStdString();
        EXPECT_TRUE(shop.ErrorLog().contains("Segnala a un amico")) << shop.ErrorLog().constData();
    }
}

const ReferralCase kReferralCases[] = {
    // A new project's URLSito names only a scheme: no address, no link.
    {"NoAddressMailsNoLink", "", "https://", ""},
    // The operator's address, plain http as the shop is served.
    {"ConfiguredAddress", "http://negozio.test:8080", "https://", "http://negozio.test:8080/articolo.asp?IDArticolo=5"},
    {"ConfiguredAddressWinsOverUrlSito", "https://negozio.test", "https://altro.test",
     "https://negozio.test/articolo.asp?IDArticolo=5"},
    {"CompleteUrlSito", "", "https://www.bottega.test/", "https://www.bottega.test/articolo.asp?IDArticolo=5"},
    // Without a scheme: the one the page was served on.
    {"UrlSitoWithoutScheme", "", "www.bottega.test", "http://www.bottega.test/articolo.asp?IDArticolo=5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostReferral, testing::ValuesIn(kReferralCases),
                         [](const testing::TestParamInfo<ReferralCase>& info) { return std::string(info.param.name); });

} // namespace
