// The parts of qtr50d that need no running server: its configuration, the
// choice of shop by host name, and the regional settings of formats.
#include "server/host/CConnectionGuard.h"
#include "server/host/CHostConfig.h"
#include "server/host/CHostServer.h"
#include "server/host/CPageMemory.h"
#include "server/host/CSessionStartCache.h"
#include "server/host/CShopSite.h"
#include "server/core/Funzioni.h"
#include "platform/asp/CAspRegionalSettings.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QDate>
#include <QDir>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// One configuration file's text and what loading it must give: whether Load succeeds, and a piece
// of text the error message must contain.
struct ConfigCase
{
    const char* name;
    QByteArray ini;
    bool loads;
    QString errorContains;
};

// Googletest prints a failing parameter through this overload, so a failure shows the case's name
// rather than the bytes of its configuration.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class HostConfigTest : public ::testing::TestWithParam<ConfigCase>
{
};

// Writes the case's text to a fresh folder and loads it. Success must match the case, and the
// error must name the setting or reason, so an operator can tell which line of the file is wrong.
TEST_P(HostConfigTest, LoadsOrSaysWhy)
{
    TempFolder temp;
    temp.WriteFile("qtr50d.ini", GetParam().ini);
    CHostConfig config;
    QString error;
    EXPECT_EQ(config.Load(temp.FilePath("qtr50d.ini"), error), GetParam().loads) << error.toStdString();
    EXPECT_TRUE(error.contains(GetParam().errorContains)) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostConfigTest,
    ::testing::Values(ConfigCase{"OneShop", "[shop]\nfolder=negozio\n", true, ""},
                      ConfigCase{"ArchivesAndHosts",
                                 "[archives]\npath=/srv/archivi\ndb=/srv/host/db\n[hosts]\nrosa=www.rosa.test rosa.test\n",
                                 true, ""},
                      ConfigCase{"NoShop", "[server]\nport=8080\n", false, "Nessun negozio"},
                      ConfigCase{"HostsWithoutArchives", "[hosts]\nrosa=www.rosa.test\n", false, "archives/path"},
                      ConfigCase{"PortNotANumber", "[server]\nport=ottanta\n[shop]\nfolder=a\n", false, "server/port"},
                      ConfigCase{"PortTooHigh", "[server]\nport=70000\n[shop]\nfolder=a\n", false, "server/port"},
                      ConfigCase{"BadListen", "[server]\nlisten=localhostt\n[shop]\nfolder=a\n", false, "server/listen"},
                      ConfigCase{"BadDebug", "[server]\ndebug=forse\n[shop]\nfolder=a\n", false, "server/debug"},
                      ConfigCase{"BadProxy", "[server]\ntrusted_proxies=10.0.0.1, nginx\n[shop]\nfolder=a\n", false,
                                 "trusted_proxies"},
                      ConfigCase{"NegativeLimit", "[limits]\nmax_body_bytes=-1\n[shop]\nfolder=a\n", false,
                                 "limits/max_body_bytes"},
                      ConfigCase{"MailPortTooHigh", "[mail]\nport=70000\n[shop]\nfolder=a\n", false, "mail/port"},
                      ConfigCase{"MailPortNotANumber", "[mail]\nport=venticinque\n[shop]\nfolder=a\n", false,
                                 "mail/port"},
                      ConfigCase{"CardOrdersPerSessionAtLeastOne",
                                 "[payment]\norders_per_session=0\n[shop]\nfolder=a\n", false,
                                 "payment/orders_per_session"},
                      ConfigCase{"LoginPauseAtLeastASecond", "[login]\nfirst_pause=0\n[shop]\nfolder=a\n", false,
                                 "login/first_pause"},
                      ConfigCase{"LoginFailuresNotANumber",
                                 "[login]\nfailures_per_address=molti\n[shop]\nfolder=a\n", false,
                                 "login/failures_per_address"},
                      ConfigCase{"RecoveryMailsAtLeastOne", "[recovery]\nmails_per_email=0\n[shop]\nfolder=a\n",
                                 false, "recovery/mails_per_email"},
                      ConfigCase{"LoginTableOfAtLeastAHundred", "[login]\nentries=10\n[shop]\nfolder=a\n", false,
                                 "login/entries"},
                      ConfigCase{"PasswordWarningNotANumber",
                                 "[payment]\npasswords_warning=poche\n[shop]\nfolder=a\n", false,
                                 "payment/passwords_warning"},
                      ConfigCase{"ShopUrl", "[shop]\nfolder=a\nurl=https://www.rosa.test\n", true, ""},
                      ConfigCase{"ShopUrlNoAddress", "[shop]\nfolder=a\nurl=ftp://rosa.test\n", false, "Indirizzo non valido"},
                      ConfigCase{"ArchiveShopUrlNoAddress",
                                 "[archives]\npath=/srv/archivi\ndb=/srv/host/db\n[hosts]\nrosa=rosa.test\n"
                                 "[urls]\nrosa=https://\n",
                                 false, "rosa"},
                      ConfigCase{"SmsPartsAtLeastOne", "[sms]\nmax_parts=0\n[shop]\nfolder=a\n", false,
                                 "sms/max_parts"},
                      ConfigCase{"MailsPerHourAtLeastOne", "[visitors]\nmails_per_hour=0\n[shop]\nfolder=a\n",
                                 false, "visitors/mails_per_hour"},
                      ConfigCase{"ChatLinesKeptNotANumber", "[visitors]\nchat_lines_kept=molte\n[shop]\nfolder=a\n",
                                 false, "visitors/chat_lines_kept"}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// A file that sets only the shop folder: every other value is the built-in default. The relative
// folder "negozio" is resolved against the ini file's own folder and cleaned, and the mail queue
// defaults to db/posta inside it.
TEST(HostConfigDefaultsTest, AreThoseOfTheExampleFile)
{
    TempFolder temp;
    temp.WriteFile("qtr50d.ini", "[shop]\nfolder=negozio\n");
    CHostConfig config;
    QString error;
    ASSERT_TRUE(config.Load(temp.FilePath("qtr50d.ini"), error));
    EXPECT_EQ(config.listen, "127.0.0.1");
    EXPECT_EQ(config.port, 8080);
    EXPECT_GE(config.WorkerCount(), 1);
    EXPECT_EQ(config.sessionTimeoutMinutes, 20);
    EXPECT_FALSE(config.debug);
    ASSERT_EQ(config.shops.size(), 1);
    EXPECT_EQ(config.shops.first().folder, QDir::cleanPath(temp.FilePath("negozio")));
    EXPECT_EQ(config.shops.first().locale, "it_IT");
    EXPECT_EQ(config.mailServer, "localhost");
    EXPECT_EQ(config.mailPort, 25);
    EXPECT_EQ(config.bankAddress, "");
    EXPECT_EQ(config.cardOrdersPerSession, 3);
    EXPECT_EQ(config.cardOrdersPerAddress, 10);
    EXPECT_EQ(config.cardPasswordsWarning, 20);
    // Queued mail is kept private, beside the shop's database.
    EXPECT_EQ(config.mailQueueFolder, QDir::cleanPath(temp.FilePath("negozio")) + "/db/posta");
}

// Every mail, bank and SMS key is given here. The quoted password keeps its semicolon whole, and
// the relative queue "coda" is resolved against the ini's folder, replacing the default under the
// shop's db.
TEST(HostConfigDefaultsTest, MailBankAndSmsGatewayAreRead)
{
    TempFolder temp;
    temp.WriteFile("qtr50d.ini", "[shop]\nfolder=negozio\n[mail]\nserver=relay.lan\nport=2525\n"
                                 "queue=coda\n[payment]\nbank=https://pagamenti.banca.test\n"
                                 "[sms]\ngateway=https://sms.gateway.test\nuser=host\npassword=\"se;greta\"\ntimeout=12\n");
    CHostConfig config;
    QString error;
    ASSERT_TRUE(config.Load(temp.FilePath("qtr50d.ini"), error)) << error.toStdString();
    EXPECT_EQ(config.mailServer, "relay.lan");
    EXPECT_EQ(config.mailPort, 2525);
    EXPECT_EQ(config.bankAddress, "https://pagamenti.banca.test");
    EXPECT_EQ(config.smsGateway, "https://sms.gateway.test");
    EXPECT_EQ(config.smsUser, "host");
    EXPECT_EQ(config.smsPassword, "se;greta");
    EXPECT_EQ(config.smsTimeoutSeconds, 12);
    EXPECT_EQ(config.mailQueueFolder, QDir::cleanPath(temp.FilePath("coda")));
}

// Compares the rule sets field by field, so a mismatch names the field that differs instead of
// just the type.
void ExpectSameRules(const QtrTentativiAccesso::Regole& read, const QtrTentativiAccesso::Regole& own)
{
    EXPECT_EQ(read.liberiCoppia, own.liberiCoppia);
    EXPECT_EQ(read.liberiIndirizzo, own.liberiIndirizzo);
    EXPECT_EQ(read.liberiConto, own.liberiConto);
    EXPECT_EQ(read.primaPausaMs, own.primaPausaMs);
    EXPECT_EQ(read.pausaMassimaMs, own.pausaMassimaMs);
    EXPECT_EQ(read.oblioMs, own.oblioMs);
    EXPECT_EQ(read.voci, own.voci);
}

// The shipped numbers are the example file's, and each one is read.
TEST(HostConfigDefaultsTest, VisitorsLimitsAndSmsSizesAreRead)
{
    // Loads the example file and pairs each value read from it with a default-built config. Every
    // pair must match, so the example documents exactly the program's own numbers.
    CHostConfig shipped;
    QString error;
    ASSERT_TRUE(shipped.Load(QStringLiteral(QTR_HOST_EXAMPLE_INI), error)) << error.toStdString();
    CHostConfig defaults;
    // Each pair is copied into an initializer list, so the loop compares values, not references
    // into the two configs.
    for (const auto& [letto, predefinito] :
         {std::pair{shipped.mailsPerHour, defaults.mailsPerHour}, {shipped.mailsPerDay, defaults.mailsPerDay},
          {shipped.forumPostsPerMinute, defaults.forumPostsPerMinute},
          {shipped.forumPostsPerDay, defaults.forumPostsPerDay},
          {shipped.chatLinesPerMinute, defaults.chatLinesPerMinute}, {shipped.chatLinesKept, defaults.chatLinesKept},
          {shipped.chatLinesRead, defaults.chatLinesRead}, {shipped.smsMaxParts, defaults.smsMaxParts},
          {shipped.smsMaxRecipients, defaults.smsMaxRecipients}})
        EXPECT_EQ(letto, predefinito);

    // Gives the seven visitor limits the distinct values 1 to 7. A key read into the wrong field
    // then shows up as two numbers swapped rather than passing unnoticed.
    TempFolder temp;
    temp.WriteFile("qtr50d.ini", "[shop]\nfolder=negozio\n[sms]\nmax_parts=4\nmax_recipients=1\n"
                                 "[visitors]\nmails_per_hour=1\nmails_per_day=2\nforum_posts_per_minute=3\n"
                                 "forum_posts_per_day=4\nchat_lines_per_minute=5\nchat_lines_kept=6\n"
                                 "chat_lines_read=7\n");
    CHostConfig config;
    ASSERT_TRUE(config.Load(temp.FilePath("qtr50d.ini"), error)) << error.toStdString();
    EXPECT_EQ(config.smsMaxParts, 4);
    EXPECT_EQ(config.smsMaxRecipients, 1);
    // Comparing the fields as one vector shows all seven in a single failure message.
    EXPECT_EQ((std::vector<int>{config.mailsPerHour, config.mailsPerDay, config.forumPostsPerMinute,
                                config.forumPostsPerDay, config.chatLinesPerMinute, config.chatLinesKept,
                                config.chatLinesRead}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// The example file itself must load and keep its stated listen address, port, paths and header
// limit. Its login and recovery sections must equal the rule objects' own defaults.
TEST(HostConfigDefaultsTest, TheShippedExampleLoads)
{
    CHostConfig config;
    QString error;
    ASSERT_TRUE(config.Load(QStringLiteral(QTR_HOST_EXAMPLE_INI), error)) << error.toStdString();
    EXPECT_EQ(config.listen, "127.0.0.1");
    EXPECT_EQ(config.port, 8080);
    EXPECT_EQ(config.threads, 0);
    EXPECT_EQ(config.maxHeaderBytes, 16384);
    ASSERT_EQ(config.shops.size(), 1);
    EXPECT_EQ(config.shops.first().folder, "/srv/quintaro/negozio");
    EXPECT_EQ(config.shops.first().locale, "it_IT");
    EXPECT_EQ(config.accessLog, "/var/log/quintaro/access.log");
    // The limits it documents are the program's own.
    ExpectSameRules(config.login, QtrTentativiAccesso::Regole{});
    ExpectSameRules(config.recovery, RecuperoCredenziali::RegoleRichieste());
}

// Pauses in the file are seconds and the rules hold milliseconds: first_pause=2 becomes 2000,
// max_pause=60 becomes 60000 and forget_after=120 becomes 120000. The file sets no account limit
// for login, and the test expects 0 there. For recovery, mails_per_email feeds liberiConto and
// requests_per_address feeds liberiIndirizzo, while the unset values must come out as 3 and 60000.
TEST(HostConfigDefaultsTest, LoginAndRecoveryLimitsAreRead)
{
    TempFolder temp;
    temp.WriteFile("qtr50d.ini", "[shop]\nfolder=negozio\n[login]\nfailures_per_account_and_address=3\n"
                                 "failures_per_address=8\nfirst_pause=2\nmax_pause=60\nforget_after=120\n"
                                 "entries=500\n[recovery]\nmails_per_email=2\nrequests_per_address=4\n");
    CHostConfig config;
    QString error;
    ASSERT_TRUE(config.Load(temp.FilePath("qtr50d.ini"), error)) << error.toStdString();
    EXPECT_EQ(config.login.liberiCoppia, 3);
    EXPECT_EQ(config.login.liberiIndirizzo, 8);
    EXPECT_EQ(config.login.liberiConto, 0);
    EXPECT_EQ(config.login.primaPausaMs, 2000);
    EXPECT_EQ(config.login.pausaMassimaMs, 60000);
    EXPECT_EQ(config.login.oblioMs, 120000);
    EXPECT_EQ(config.login.voci, 500);
    EXPECT_EQ(config.recovery.liberiConto, 2);
    EXPECT_EQ(config.recovery.liberiIndirizzo, 4);
    EXPECT_EQ(config.recovery.liberiCoppia, 3);
    EXPECT_EQ(config.recovery.primaPausaMs, 60000);
}

// One IPv6 host owns a /64: its addresses share the connections of one
// address; the next /64, and an IPv4 address, are others.
TEST(ConnectionGuardTest, CountsAnIPv6AddressByItsSlash64)
{
    // With four connections open from one /64, the guard refuses any further address in that /64.
    CConnectionGuard guard(4, {}, 30, 30);
    int connections[5] = {};
    for (int i = 0; i < 4; ++i) {
        // The hexadecimal suffix gives the addresses ::10, ::11, ::12 and ::13, all in
        // 2001:db8:1:2::/64.
        const QHostAddress address(QStringLiteral("2001:db8:1:2::%1").arg(0x10 + i, 0, 16));
        ASSERT_TRUE(guard.MayAccept(address)) << i;
        // Each connection is identified by the address of its own array element, which Closed
        // later uses to find it.
        guard.Opened(&connections[i], -1, address);
    }
    // A different host part in the same /64, including its last address, still counts against the
    // same four.
    EXPECT_FALSE(guard.MayAccept(QHostAddress(QStringLiteral("2001:db8:1:2::99"))));
    EXPECT_FALSE(guard.MayAccept(QHostAddress(QStringLiteral("2001:db8:1:2:ffff:ffff:ffff:ffff"))));
    // Only the fourth group differs, but that makes it the next /64 with a count of its own; an
    // IPv4 address is likewise separate.
    EXPECT_TRUE(guard.MayAccept(QHostAddress(QStringLiteral("2001:db8:1:3::10"))));
    EXPECT_TRUE(guard.MayAccept(QHostAddress(QStringLiteral("192.0.2.1"))));
    // Closing one connection frees a slot for the /64, and opening another from ::99 fills it
    // again.
    guard.Closed(&connections[2]);
    EXPECT_TRUE(guard.MayAccept(QHostAddress(QStringLiteral("2001:db8:1:2::99"))));
    guard.Opened(&connections[4], -1, QHostAddress(QStringLiteral("2001:db8:1:2::99")));
    EXPECT_FALSE(guard.MayAccept(QHostAddress(QStringLiteral("2001:db8:1:2::12"))));
}

// The multi-shop layout: one folder per shop under the archives path,
// chosen by the Host header; a host name nobody serves gets no shop.
TEST(HostShopChoiceTest, GoesByHostName)
{
    // Each shop needs its folder under the archives path before the shops are built.
    TempFolder temp;
    for (const char* shop : {"rosa", "verde"})
        QDir().mkpath(temp.FilePath(QStringLiteral("archivi/%1/db").arg(shop)));
    // A [hosts] line can list several space-separated names for one shop, and [locales] sets a
    // shop's regional settings by its name.
    temp.WriteFile("qtr50d.ini", "[archives]\npath=archivi\n[hosts]\nrosa=www.rosa.test rosa.test\n"
                                 "verde=www.verde.test\n[locales]\nverde=en_US\n");
    CHostConfig config;
    QString error;
    ASSERT_TRUE(config.Load(temp.FilePath("qtr50d.ini"), error)) << error.toStdString();
    CHostServer server(config);
    // MakeShops must run before ShopFor can answer.
    ASSERT_TRUE(server.MakeShops(error)) << error.toStdString();
    ASSERT_NE(server.ShopFor("rosa.test"), nullptr);
    EXPECT_EQ(server.ShopFor("rosa.test")->Name(), "rosa");
    // A shop's folder is the archives path joined with its name.
    EXPECT_EQ(server.ShopFor("www.rosa.test")->Folder(), temp.FilePath("archivi/rosa"));
    EXPECT_EQ(server.ShopFor("www.verde.test")->Name(), "verde");
    EXPECT_EQ(server.ShopFor("www.verde.test")->Locale().name(), "en_US");
    // A host name listed under no shop gets a null pointer, not a default shop.
    EXPECT_EQ(server.ShopFor("www.nero.test"), nullptr);
}

// An amount, the unit it is rounded to, and the text expected under a locale set on the page's own
// thread.
struct FormatCase
{
    const char* name;
    const char* locale;   // nullptr: none set on the thread
    double amount;
    double unit;
    QString expected;
};

// Makes a failing case print its name only.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class ShopFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

// Each on a thread of its own, as pages of different shops run.
TEST_P(ShopFormatTest, FollowsTheShopsRegionalSettingsNotTheProcesss)
{
    const FormatCase& c = GetParam();
    const QLocale before = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QString written;
    // The page runs on a new thread, so any regional setting it makes stays with that thread.
    std::thread page([&] {
        if (c.locale)
            CAspRegionalSettings::Set(QLocale(QString::fromLatin1(c.locale)));
        written = Funzioni::FormattaImporto(c.amount, c.unit);
    });
    // The result is read only after join, and the process default is restored so later tests see
    // the locale they started with.
    page.join();
    QLocale::setDefault(before);
    EXPECT_EQ(written, c.expected);
}

// A unit of 0.01 gives two decimals and a unit of 1 gives none, so 12.0 becomes "12". Thousands
// separators follow the locale: "." in it_IT, "’" in de_CH, "," in en_US. With no locale set, the
// en_US default gives "12.50".
INSTANTIATE_TEST_SUITE_P(
    Amounts, ShopFormatTest,
    ::testing::Values(FormatCase{"ItalianCents", "it_IT", 12.5, 0.01, "12,50"},
                      FormatCase{"ItalianThousands", "it_IT", 1234.5, 0.01, "1.234,50"},
                      FormatCase{"ItalianWholeUnits", "it_IT", 12.0, 1, "12"},
                      FormatCase{"SwissGerman", "de_CH", 1234.5, 0.01, "1’234.50"},
                      FormatCase{"AmericanShop", "en_US", 1234.5, 0.01, "1,234.50"},
                      FormatCase{"NoShopSetTheProcessLocale", nullptr, 12.5, 0.01, "12.50"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// 5 March 2024 at 09:07 under it_IT is written with the Italian month abbreviation "mar" and no
// time.
TEST(ShopDateFormatTest, WritesTheMonthInTheShopsLanguage)
{
    QString written;
    std::thread page([&] {
        CAspRegionalSettings::Set(QLocale(QStringLiteral("it_IT")));
        written = Funzioni::FormattaData(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    });
    page.join();
    EXPECT_EQ(written, "mar 5, 2024");
}

} // namespace

namespace {

// Builds a session's starting values, keyed by lower-case name and holding each value's display
// name and value. Only the shop name and the visitor change between calls, so sessions built here
// differ in few values.
CSessionValues::Values StartOf(const QString& visitor, const QString& shopName)
{
    CSessionValues::Values values;
    values.insert(QStringLiteral("negozio"), {QStringLiteral("Negozio"), shopName});
    values.insert(QStringLiteral("lingua"), {QStringLiteral("Lingua"), QStringLiteral("it")});
    values.insert(QStringLiteral("pagina"), {QStringLiteral("Pagina"), 1});
    values.insert(QStringLiteral("visitatore"), {QStringLiteral("Visitatore"), visitor});
    for (int i = 0; i < 12; ++i)   // the shop's settings, the same for every visitor
        values.insert(QStringLiteral("opzione%1").arg(i), {QStringLiteral("Opzione%1").arg(i), i});
    return values;
}

} // namespace

// Sessions kept as differences from one another come back whole, each its
// own (one that differs in its visitor, one in the shop's name too, one
// that lacks a value the others have); past the capacity the longest idle
// goes.
TEST(SessionStartCacheTest, GivesBackEachSessionAsKeptAndDropsTheLongestIdle)
{
    // Three sessions are kept, so a fourth Keep must drop one of them.
    CSessionStartCache cache(20, 3);
    // This session lacks "lingua", which the other two have. A copy rebuilt from another session
    // must not bring the missing value back.
    CSessionValues::Values lacking = StartOf(QStringLiteral("3"), QStringLiteral("Bottega"));
    lacking.remove(QStringLiteral("lingua"));
    const CSessionValues::Values kept[] = {StartOf(QStringLiteral("1"), QStringLiteral("Bottega")),
                                           StartOf(QStringLiteral("2"), QStringLiteral("Emporio")), lacking};
    for (int i = 0; i < 3; ++i)
        cache.Keep(QString::number(i), kept[i]);
    for (int i = 0; i < 3; ++i) {
        CSessionValues::Values found;
        ASSERT_TRUE(cache.Find(QString::number(i), found)) << i;
        EXPECT_EQ(found, kept[i]) << i;
    }
    CSessionValues::Values found;
    EXPECT_FALSE(cache.Find(QStringLiteral("9"), found));
    // Looking up "0" makes it the most recently used, which leaves "1" the longest idle.
    cache.Find(QStringLiteral("0"), found);   // "1" is now the longest idle
    // This fourth Keep drops "1", while "0", "2" and "3" stay.
    cache.Keep(QStringLiteral("3"), StartOf(QStringLiteral("4"), QStringLiteral("Emporio")));
    EXPECT_EQ(cache.Size(), 3);
    EXPECT_FALSE(cache.Find(QStringLiteral("1"), found));
    EXPECT_TRUE(cache.Find(QStringLiteral("0"), found));
    // Forget removes a session at once, regardless of how recently it was used.
    cache.Forget(QStringLiteral("0"));
    EXPECT_FALSE(cache.Find(QStringLiteral("0"), found));
}

// A burst of heavy pages leaves the allocator holding what they freed;
// the page thread gives it back after its next page, and a page that
// grows nothing gives nothing back.
TEST(PageMemoryTest, AThreadGivesBackWhatABurstLeftFree)
{
    // Starts from a settled state, so the measured resident size is a baseline without earlier
    // garbage.
    CPageMemory::AfterPage(nullptr);
    const qint64 steady = CPageMemory::ResidentKiB();
    // Small blocks, from the allocator's heap rather than their own
    // mappings; the last stays, so the heap cannot shrink by itself.
    std::vector<char*> blocks;
    // 16 KiB blocks numbering three times kGrowthKiB divided by 16, so the burst holds three times
    // the growth threshold.
    const size_t block = 16 * 1024;
    for (size_t i = 0; i < size_t(3) * CPageMemory::kGrowthKiB * 1024 / block; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(block)));
        // Writing one byte in every 4096 makes each page resident, so the blocks count in the
        // resident size.
        for (size_t at = 0; at < block; at += 4096)
            blocks.back()[at] = 1;
    }
    // Frees all but the last block, which pins the top of the heap so it cannot shrink without
    // help.
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        std::free(blocks[i]);
    const qint64 burst = CPageMemory::ResidentKiB();
    // The burst must count as grown before AfterPage is asked to give memory back.
    ASSERT_TRUE(CPageMemory::Grown(burst, steady)) << steady << " KiB, then " << burst;
    CPageMemory::AfterPage(nullptr);
    // After AfterPage, resident memory must be back under the baseline plus one growth step.
    EXPECT_LT(CPageMemory::ResidentKiB(), steady + CPageMemory::kGrowthKiB) << "nothing was given back";
    std::free(blocks.back());

    // Half a growth step above the baseline is not growth, and a baseline of 0 means nothing is
    // known yet, so even ten times more does not count as grown.
    EXPECT_FALSE(CPageMemory::Grown(steady + CPageMemory::kGrowthKiB / 2, steady));
    EXPECT_FALSE(CPageMemory::Grown(steady * 10, 0)) << "no steady size known yet";
}
