/*
 * Drives the Aggiornamento synchronisation endpoint end to end as the desktop would, with posted
 * forms on a test shop page, on both SQLite and PostgreSQL. The SyncEndpoint fixture builds a host
 * database holding one shop account and links the shop's database folder under an archives folder.
 * Post sends one named method with the login fields plus extra fields or a raw body, and returns
 * the page's output. Each test then checks the reply text and the shop's rows, search index, cache
 * or files. Covered are row upload and deletion, refused logins and hostile requests, the download
 * and confirmation cycle with row versions, upload conflicts, deletion notices and files sent in
 * pieces.
 */
#include "platform/ado/CAdoConnection.h"
#include "platform/ado/CAdoRecordset.h"
#include "platform/password/CPasswordHash.h"
#include "recordset/schema/QtrIndiceRicerca.h"
#include "recordset/schema/ShopSchemaDdl.h"
#include "recordset/sync/CSyncFileBody.h"
#include "recordset/sync/CSyncTags.h"
#include "platform/testing/QtPrinters.h"
#include "server/core/CacheNegozio.h"
#include "server/core/testing/CQtrTestShop.h"
#include "server/sync/Aggiornamento.h"
#include "server/sync/AggiornamentoAccesso.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace {

using Fields = QList<QPair<QString, QString>>;

// A host with one shop account ("negozio", folder "negozio" under the
// archives) whose database is the test shop's, on either engine.
class SyncEndpoint : public testing::TestWithParam<CAdoConnection::Engine>
{
protected:
    // Both databases follow the engine of the test instance. The host schema is created from the
    // statements for that engine before any row is inserted.
    SyncEndpoint() : m_shop(GetParam()), m_hostDb(GetParam())
    {
        m_hostDb.Execute(GetParam() == CAdoConnection::SQLite ? ShopSchemaDdl::SqliteStatements(QtrDbFile::Host)
                                                              : ShopSchemaDdl::PostgresStatements(QtrDbFile::Host));
        // The host database is reached through the /db virtual folder of the test host.
        m_shop.Host().AddVirtualFolder("/db", m_hostDb.Folder());
        QDir().mkpath(m_archives.FilePath("negozio"));
        // The account folder's db entry is a link to the shop's database folder, so the account's
        // Directory "negozio" leads to the test shop's data.
        QFile::link(m_shop.DbFolder(), m_archives.FilePath("negozio/db"));
        // The password is stored only as a hash; requests send it in clear and must match exactly.
        m_hostDb.Connect()->Execute("INSERT INTO Utenti (CodiceUtente, Password, Directory) VALUES (?,?,?)",
                                    {"negozio", CPasswordHash::Hash("pa&ss=1"), "negozio"});
        // Called after the account row is in place and before any request of the test.
        AggiornamentoAccesso::Dimentica();
    }

    // Every request carries the account code and password as form fields, even when the body
    // carries its own login, as the file upload does. The method is invoked by name through Qt's
    // meta-object system, so it must be invokable; an unknown name fails the EXPECT_TRUE.
    QString Post(const char* method, const Fields& fields, const QByteArray& body = {}, const QString& password = "pa&ss=1")
    {
        auto page = m_shop.NewPage();
        page->TestRequest().SetMethod("POST");
        page->TestRequest().AddForm("PF_UserCode", "negozio");
        page->TestRequest().AddForm("PF_Password", password);
        for (const auto& [name, value] : fields)
            page->TestRequest().AddForm(name, value);
        page->TestRequest().SetBody(body);
        auto* endpoint = page->Create<Aggiornamento>("QTR50.Aggiornamento");
        // The archives path must be set before the method runs, since the account folder is
        // resolved below it.
        endpoint->ImpostaPercorsoArchivi(m_archives.Path());
        EXPECT_TRUE(QMetaObject::invokeMethod(endpoint, method));
        endpoint->Free();
        return page->TestResponse().Output();
    }

    // Returns the first column of the first row, or an invalid QVariant when no row matches; tests
    // use isValid() to check that a row is absent.
    QVariant Value(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery query = m_shop.Db().Run(sql, params);
        return query.next() ? query.value(0) : QVariant();
    }

    // Paths are relative to the account folder; "../fuori.txt" lands beside it in the archives.
    QString ShopFile(const QString& relative) const { return m_archives.FilePath("negozio/" + relative); }
    void WriteShopFile(const QString& relative, const QByteArray& content = "x")
    {
        QDir().mkpath(QFileInfo(ShopFile(relative)).path());
        QFile file(ShopFile(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Built before m_hostDb; the constructor body uses both along with m_archives.
    CQtrTestShop m_shop;
    CAdoTestDatabase m_hostDb;
    TempFolder m_archives;
};

TEST_P(SyncEndpoint, AnUploadedRowIsStoredWithExactValuesAndNotFlagged)
{
    // Values travel as text. "0,1" with a decimal comma is stored as 0.1, "TRUE" as 1, the
    // dd/mm/yyyy date as 2026-03-07 and the empty string as NULL. Modificato is posted TRUE but
    // must be stored as 0, so an uploaded row is not sent back down.
    const QString reply = Post("AggiornaDatiDaClient", {{"PF_TableName", "Prodotti"},
                                                         {"ID", "12"},
                                                         {"Codice", "A<1>&b"},
                                                         {"IVA", "22"},
                                                         {"Peso", "0,1"},
                                                         {"Attivo", "TRUE"},
                                                         {"ValiditaScontoDal", "07/03/2026 14:05:09"},
                                                         {"CodiceABarre", ""},
                                                         {"Modificato", "TRUE"}});
    ASSERT_EQ(reply, "OK");
    EXPECT_EQ(Value("SELECT Codice FROM Prodotti WHERE ID=12").toString(), "A<1>&b");
    EXPECT_EQ(Value("SELECT Peso FROM Prodotti WHERE ID=12").toDouble(), 0.1);
    EXPECT_EQ(Value("SELECT Attivo FROM Prodotti WHERE ID=12").toInt(), 1);
    EXPECT_EQ(Value("SELECT Modificato FROM Prodotti WHERE ID=12").toInt(), 0);
    EXPECT_TRUE(Value("SELECT CodiceABarre FROM Prodotti WHERE ID=12").isNull());
    EXPECT_TRUE(Value("SELECT ValiditaScontoDal FROM Prodotti WHERE ID=12").toString().startsWith("2026-03-07"));

    // A second upload changes only what it posts.
    ASSERT_EQ(Post("AggiornaDatiDaClient", {{"PF_TableName", "Prodotti"}, {"ID", "12"}, {"IVA", "10"}}), "OK");
    EXPECT_EQ(Value("SELECT Codice FROM Prodotti WHERE ID=12").toString(), "A<1>&b");
    EXPECT_EQ(Value("SELECT IVA FROM Prodotti WHERE ID=12").toDouble(), 10.0);
}

// The shop search's index follows the keyword rows the desktop uploads,
// rewrites and deletes. On PostgreSQL the rows are read through the index
// (no table scan allowed).
TEST_P(SyncEndpoint, TheSearchIndexFollowsUploadedAndDeletedKeywords)
{
    // On SQLite the count comes from the full-text table matched on the word's trigrams. On
    // PostgreSQL sequential scans are switched off before the LIKE.
    const auto indicizzate = [&](const QString& parola) {
        if (GetParam() == CAdoConnection::SQLite)
            return Value(QString("SELECT COUNT(*) FROM %1 WHERE %1 MATCH ?").arg(QtrIndiceRicerca::Tabella()),
                         {QtrIndiceRicerca::Trigrammi(parola)}).toInt();
        m_shop.Db().Execute("SET enable_seqscan = off");
        return Value("SELECT COUNT(*) FROM ParoleChiave WHERE Keywords LIKE ?", {"%" + parola + "%"}).toInt();
    };
    // The row the later posts rewrite and delete, with its keywords under ID 7.
    const Fields riga = {{"PF_TableName", "ParoleChiave"}, {"ID", "7"}, {"Tipo", "1"}, {"IDRecord", "70"},
                         {"CodiceLingua", "it"}, {"Keywords", "p70/camicia di lino"}, {"Attivo", "TRUE"}};
    ASSERT_EQ(Post("AggiornaDatiDaClient", riga), "OK");
    EXPECT_EQ(indicizzate("lino"), 1);
    ASSERT_EQ(Post("AggiornaDatiDaClient", {{"PF_TableName", "ParoleChiave"}, {"ID", "7"}, {"Keywords", "p70/camicia di cotone"}}),
              "OK");
    // The old words must leave the index when the keywords are rewritten, not only the new ones
    // arrive.
    EXPECT_EQ(indicizzate("lino"), 0);
    EXPECT_EQ(indicizzate("cotone"), 1);
    // The flags the synchronisation clears leave the index as it is.
    ASSERT_EQ(Post("AggiornaDatiDaClient", {{"PF_TableName", "ParoleChiave"}, {"ID", "7"}, {"Attivo", "FALSE"}}), "OK");
    EXPECT_EQ(indicizzate("cotone"), 1);
    ASSERT_EQ(Post("EliminaDatiDaClient", {{"PF_TableName", "ParoleChiave"}, {"ID", "7"}}), "OK");
    EXPECT_EQ(indicizzate("cotone"), 0);
    EXPECT_EQ(indicizzate("camicia"), 0);
    // FTS5's integrity-check command verifies that the index still agrees with its content after
    // the writes and the deletion.
    if (GetParam() == CAdoConnection::SQLite)
        m_shop.Db().Execute(QString("INSERT INTO %1(%1, rank) VALUES ('integrity-check', 1)").arg(QtrIndiceRicerca::Tabella()));
}

TEST_P(SyncEndpoint, AWrongPasswordIsRefusedWithTheShopsTextAndChangesNothing)
{
    // Besides refusing, the reply carries the shop's own wording, and row 5 is not created.
    EXPECT_EQ(Post("AggiornaDatiDaClient", {{"PF_TableName", "Prodotti"}, {"ID", "5"}}, {}, "sbagliata"),
              "Password errata!");
    EXPECT_FALSE(Value("SELECT ID FROM Prodotti WHERE ID=5").isValid());
    // The right password after a cached login still must match exactly.
    ASSERT_EQ(Post("AggiornaDatiDaClient", {{"PF_TableName", "Prodotti"}, {"ID", "5"}}), "OK");
    // Differs from the stored password by one character and must be refused even though the same
    // account has just logged in.
    EXPECT_EQ(Post("EliminaDatiDaClient", {{"PF_TableName", "Prodotti"}, {"ID", "5"}}, {}, "pa&ss=2"),
              "Password errata!");
    EXPECT_TRUE(Value("SELECT ID FROM Prodotti WHERE ID=5").isValid());
}

// One request that must be refused: a label, the method to invoke and its form fields.
struct HostileCase
{
    const char* name;
    const char* method;
    Fields fields;
};

// Lets SCOPED_TRACE and gtest output name a case.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Requests that do not fit are answered with a reason, never "OK", and
// leave the shop as it was: no row, no file, no table touched.
const std::vector<HostileCase>& HostileCases()
{
    // The cases cover SQL in a table name, id, starting id or value, a table outside those the
    // endpoint serves, a column the table lacks and a row in the server's ID range that the shop
    // holds flagged. They also cover a parent step, an absolute path, a separator in a file name,
    // a traversal in an upload path and a flag that is not a number.
    static const std::vector<HostileCase> cases{
        {"SqlInTableName", "AggiornaDatiDaClient", {{"PF_TableName", "Prodotti; DROP TABLE Prodotti"}, {"ID", "1"}}},
        {"UnknownTable", "ScaricaDati", {{"PF_TableName", "Utenti"}, {"PF_FromID", "0"}}},
        {"SqlInId", "EliminaDatiDaClient", {{"PF_TableName", "Prodotti"}, {"ID", "1 OR 1=1"}}},
        {"SqlInFromId", "ScaricaDati", {{"PF_TableName", "Prodotti"}, {"PF_FromID", "0 OR 1=1"}}},
        {"SqlInValue", "AggiornaDatiDaClient", {{"PF_TableName", "Prodotti"}, {"ID", "1"}, {"IVA", "1; DELETE FROM Prodotti"}}},
        {"UnknownColumn", "AggiornaDatiDaClient", {{"PF_TableName", "Prodotti"}, {"ID", "1"}, {"Nome) VALUES (1);--", "x"}}},
        {"ServerRangeRowTheShopOwns", "AggiornaDatiDaClient", {{"PF_TableName", "Ordini"}, {"ID", "1000000001"}, {"Note", "dal desktop"}}},
        {"TraversalInPath", "EliminaFile", {{"PF_Path", "..\\..\\etc"}, {"PF_FileName", "*"}}},
        {"AbsolutePath", "SvuotaHome", {{"PF_Path", "/etc"}}},
        {"SeparatorInFileName", "EliminaFile", {{"PF_Path", "images"}, {"PF_FileName", "..\\db\\database.mdb"}}},
        {"TraversalInUploadPath", "AggiornaFileDaClient", {{"PF_Path", "images\\..\\.."}, {"PF_FileName", "x.asp"}, {"PF_FlagFirst", "1"}, {"PF_NumBytes", "1"}, {"PF_Bytes", "QQ=="}}},
        {"NumberThatIsNot", "AggiornaFileDaClient", {{"PF_Path", "images"}, {"PF_FileName", "x.jpg"}, {"PF_FlagFirst", "uno"}, {"PF_NumBytes", "1"}, {"PF_Bytes", "QQ=="}}},
    };
    return cases;
}

TEST_P(SyncEndpoint, HostileRequestsAreRefusedAndChangeNothing)
{
    // The rows and files set up here are the ones the cases would reach if they were accepted.
    m_shop.Insert("Prodotti", {{"ID", 1}, {"Codice", "UNO"}, {"Modificato", 0}});
    m_shop.Insert("Ordini", {{"ID", 1000000001}, {"Note", "dal negozio"}, {"Modificato", 1}});
    WriteShopFile("images/prodotti/1.jpg");
    // Sits in the archives beside the account folder, outside the shop's reach.
    WriteShopFile("../fuori.txt");
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        const QString reply = Post(c.method, c.fields);
        // A refusal must carry a reason: neither "OK" nor an empty reply is accepted.
        EXPECT_NE(reply, "OK");
        EXPECT_FALSE(reply.isEmpty());
    }
    // Checked once after all the cases, so no case may leave any trace that a later one hides.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Prodotti").toInt(), 1);
    EXPECT_EQ(Value("SELECT Codice FROM Prodotti WHERE ID=1").toString(), "UNO");
    EXPECT_EQ(Value("SELECT Note FROM Ordini WHERE ID=1000000001").toString(), "dal negozio");
    EXPECT_TRUE(QFile::exists(ShopFile("images/prodotti/1.jpg")));
    EXPECT_TRUE(QFile::exists(ShopFile("../fuori.txt")));
}

// What the shop servers keep of the shop's data (settings, languages,
// dictionary) is read anew by the first page after each written or deleted
// row.
TEST_P(SyncEndpoint, AnUploadedOrDeletedRowReachesTheNextPageOfAServerThatKeepsTheShopsData)
{
    // The cache is global state; it is cleared and enabled here and disabled and cleared at the
    // end so that other tests do not read it.
    CacheNegozio::Svuota();
    CacheNegozio::SetEnabled(true);
    // Each call starts a new page and reads currency 2 through the cache, giving an invalid value
    // when the row is absent.
    const auto cambio = [&] {
        CacheNegozio::NuovaPagina();
        CAdoRecordset valuta;
        CacheNegozio::Apri(valuta, "SELECT * FROM Valute WHERE ID=?", &m_shop.Db(), {2});
        return valuta.IsEOF() ? QVariant() : valuta.Field("Cambio");
    };
    EXPECT_FALSE(cambio().isValid());
    // "1,5" with a decimal comma must read back as 1.5 on the very next page.
    ASSERT_EQ(Post("AggiornaDatiDaClient", {{"PF_TableName", "Valute"}, {"ID", "2"}, {"Cambio", "1,5"}}), "OK");
    EXPECT_EQ(cambio().toDouble(), 1.5);
    ASSERT_EQ(Post("AggiornaDatiDaClient", {{"PF_TableName", "Valute"}, {"ID", "2"}, {"Cambio", "2,5"}}), "OK");
    EXPECT_EQ(cambio().toDouble(), 2.5);
    ASSERT_EQ(Post("EliminaDatiDaClient", {{"PF_TableName", "Valute"}, {"ID", "2"}}), "OK");
    EXPECT_FALSE(cambio().isValid());
    CacheNegozio::SetEnabled(false);
    CacheNegozio::Svuota();
}

TEST_P(SyncEndpoint, DeletingAProductTakesItsPicturesAndAttachmentsOnly)
{
    // Product 12 and the files below are the ones the deletion should and should not take.
    m_shop.Insert("Prodotti", {{"ID", 12}, {"Codice", "X"}});
    for (const char* file : {"images/prodotti/12.jpg", "images/prodotti/th/12.jpg", "images/prodotti/123.jpg",
                             "images/prodotti/files/d12_manuale.pdf", "images/prodotti/files/p12_manuale.pdf",
                             "images/prodotti/files/p123_manuale.pdf"})
        WriteShopFile(file);
    // Row 12 takes 12.* in the product and thumbnail folders and its d12_ and p12_ attachments;
    // stem 123 and p123_ must stay.
    ASSERT_EQ(Post("EliminaDatiDaClient", {{"PF_TableName", "Prodotti"}, {"ID", "12"}}), "OK");
    EXPECT_FALSE(Value("SELECT ID FROM Prodotti WHERE ID=12").isValid());
    EXPECT_FALSE(QFile::exists(ShopFile("images/prodotti/12.jpg")));
    EXPECT_FALSE(QFile::exists(ShopFile("images/prodotti/th/12.jpg")));
    EXPECT_FALSE(QFile::exists(ShopFile("images/prodotti/files/d12_manuale.pdf")));
    EXPECT_FALSE(QFile::exists(ShopFile("images/prodotti/files/p12_manuale.pdf")));
    EXPECT_TRUE(QFile::exists(ShopFile("images/prodotti/123.jpg")));
    EXPECT_TRUE(QFile::exists(ShopFile("images/prodotti/files/p123_manuale.pdf")));
    // Absent rows are answered OK too.
    EXPECT_EQ(Post("EliminaDatiDaClient", {{"PF_TableName", "Prodotti"}, {"ID", "12"}}), "OK");
}

TEST_P(SyncEndpoint, DownloadWalksFlaggedRowsInIdOrderUntilConfirmed)
{
    // Two flagged customers and one unflagged, inserted out of ID order.
    m_shop.Insert("Clienti", {{"ID", 5}, {"Cognome", "Rossi"}, {"Modificato", 1}});
    m_shop.Insert("Clienti", {{"ID", 9}, {"Cognome", "O'Brien <x>"}, {"Modificato", 1}});
    m_shop.Insert("Clienti", {{"ID", 7}, {"Cognome", "Fermo"}, {"Modificato", 0}});
    // An empty starting id starts from the beginning. The reply is "OK" followed by tags: NumRec
    // counts the flagged rows from there (2, since 7 is not flagged) and IDRec is the lowest, 5.
    QString reply = Post("ScaricaDati", {{"PF_TableName", "Clienti"}, {"PF_FromID", ""}});
    ASSERT_TRUE(reply.startsWith("OK")) << reply.toStdString();
    QString rest = reply.mid(2);
    QString value;
    ASSERT_TRUE(CSyncTags::GetTagValue(rest, "NumRec", &value));
    EXPECT_EQ(value, "2");
    ASSERT_TRUE(CSyncTags::GetTagValue(rest, "IDRec", &value));
    EXPECT_EQ(value, "5");

    // The starting id is excluded, so from 5 only row 9 is left and NumRec is 1.
    reply = Post("ScaricaDati", {{"PF_TableName", "Clienti"}, {"PF_FromID", "5"}});
    rest = reply.mid(2);
    CSyncTags::GetTagValue(rest, "NumRec", &value);
    EXPECT_EQ(value, "1");
    CSyncTags::GetTagValue(rest, "IDRec", &value);
    EXPECT_EQ(value, "9");
    QString cognome;
    // The loop ends only because each read moves past the tag it found in rest. FieldName and
    // FieldValue come in pairs, and the apostrophe and angle brackets must arrive unchanged.
    while (CSyncTags::GetTagValue(rest, "FieldName", &value)) {
        QString field;
        CSyncTags::GetTagValue(rest, "FieldValue", &field);
        if (value == "Cognome")
            cognome = field;
    }
    EXPECT_EQ(cognome, "O'Brien <x>");

    // Confirming a flagged row answers "OK", an absent row answers empty. With 5 and 9 confirmed,
    // a download from 0 answers "EOF".
    EXPECT_EQ(Post("NotificaScaricamentoDati", {{"PF_TableName", "Clienti"}, {"PF_ID", "5"}}), "OK");
    EXPECT_EQ(Post("NotificaScaricamentoDati", {{"PF_TableName", "Clienti"}, {"PF_ID", "404"}}), "");
    EXPECT_EQ(Post("NotificaScaricamentoDati", {{"PF_TableName", "Clienti"}, {"PF_ID", "9"}}), "OK");
    EXPECT_EQ(Post("ScaricaDati", {{"PF_TableName", "Clienti"}, {"PF_FromID", "0"}}), "EOF");
}

// The version a fetched row came with, from the record reply.
QString FetchedVersion(const QString& reply)
{
    QString rest = reply.mid(2);
    QString version;
    CSyncTags::GetTagValue(rest, "Versione", &version);
    return version;
}

// A card payment lands on the shop between the download of its order and
// the confirmation: the confirmation of the older version leaves the mark,
// so the next download brings the authorisation home.
TEST_P(SyncEndpoint, AConfirmationKeepsTheMarkOfARowTheShopChangedSinceItWasFetched)
{
    m_shop.Insert("Ordini", {{"ID", 1000000011}, {"Cognome", "Rossi"}, {"Modificato", 1}});
    m_shop.Insert("Ordini", {{"ID", 1000000012}, {"Cognome", "Bianchi"}, {"Modificato", 1}});
    const QString first = Post("ScaricaDati", {{"PF_TableName", "Ordini"}, {"PF_FromID", "0"}});
    const QString second = Post("ScaricaDati", {{"PF_TableName", "Ordini"}, {"PF_FromID", "1000000011"}});
    ASSERT_FALSE(FetchedVersion(first).isEmpty()) << first.toStdString();
    // Two different rows must not share a version.
    EXPECT_NE(FetchedVersion(first), FetchedVersion(second));

    // The order changes on the shop after its fetch, as a card payment would change it.
    m_shop.Db().Execute("UPDATE Ordini SET AutorizzazioneCartaCredito='AUT-77', Modificato=1 WHERE ID=1000000011");
    // The confirmation names the version fetched before the change: the reply is still "OK", but
    // the flag must stay 1.
    EXPECT_EQ(Post("NotificaScaricamentoDati",
                   {{"PF_TableName", "Ordini"}, {"PF_ID", "1000000011"}, {"PF_Versione", FetchedVersion(first)}}),
              "OK");
    EXPECT_EQ(Post("NotificaScaricamentoDati",
                   {{"PF_TableName", "Ordini"}, {"PF_ID", "1000000012"}, {"PF_Versione", FetchedVersion(second)}}),
              "OK");
    EXPECT_EQ(Value("SELECT Modificato FROM Ordini WHERE ID=1000000011").toInt(), 1);
    EXPECT_EQ(Value("SELECT Modificato FROM Ordini WHERE ID=1000000012").toInt(), 0);

    // The next download carries the new authorisation with a new version, and confirming that
    // version clears the flag.
    const QString again = Post("ScaricaDati", {{"PF_TableName", "Ordini"}, {"PF_FromID", "0"}});
    EXPECT_TRUE(again.contains("<FieldValue>AUT-77</FieldValue>")) << again.toStdString();
    EXPECT_NE(FetchedVersion(again), FetchedVersion(first));
    EXPECT_EQ(Post("NotificaScaricamentoDati",
                   {{"PF_TableName", "Ordini"}, {"PF_ID", "1000000011"}, {"PF_Versione", FetchedVersion(again)}}),
              "OK");
    EXPECT_EQ(Post("ScaricaDati", {{"PF_TableName", "Ordini"}, {"PF_FromID", "0"}}), "EOF");
}

// One upload against a row in a given state on the shop, and whether it must be refused.
struct ClashCase
{
    const char* name;
    const char* table;
    qint32 id;
    // 0 means the shop holds the row already fetched, 1 that the shop changed it since.
    int flaggedOnShop;   // -1: the shop has no such row
    bool refused;
};

// A row the shop changed and the desktop has not fetched is the shop's
// newer version: its upload is refused with the conflict word and the row
// stays as the shop has it; every other row is written.
TEST_P(SyncEndpoint, AnUploadNeverOverwritesARowTheShopChangedAfterTheDesktopsCopy)
{
    // Flagged rows are refused and already fetched ones written. A shop order with no row on the
    // shop is refused, a new desktop order is written, and a Banner row is written though flagged.
    const ClashCase cases[] = {
        {"ShopOrderChangedOnTheShop", "Ordini", 1000000011, 1, true},
        {"DesktopCustomerChangedOnTheShop", "Clienti", 40, 1, true},
        {"ShopOrderAlreadyFetched", "Ordini", 1000000012, 0, false},
        {"ShopOrderDeletedOnTheShop", "Ordini", 1000000013, -1, true},
        {"DesktopOrderNew", "Ordini", 50, -1, false},
        // The shop counts a banner's showings but never sends them home.
        {"BannerCountedOnTheShop", "Banner", 3, 1, false},
    };
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = c.table;
        // Each table gets a text column it has, so the stored value shows which side won.
        const QString column = table == "Banner" ? "Link" : table == "Clienti" ? "Cognome" : "Note";
        if (c.flaggedOnShop >= 0)
            m_shop.Insert(c.table, {{"ID", c.id}, {column, "dal negozio"}, {"Modificato", c.flaggedOnShop}});
        const QString reply =
            Post("AggiornaDatiDaClient", {{"PF_TableName", c.table}, {"ID", QString::number(c.id)}, {column, "dal desktop"}});
        // For a row the shop does not hold the value is invalid and reads as an empty string,
        // which differs from "dal desktop".
        const QVariant stored = Value(QString("SELECT %1 FROM %2 WHERE ID=?").arg(column, c.table), {c.id});
        if (c.refused) {
            EXPECT_TRUE(reply.startsWith("Conflitto: ")) << reply.toStdString();
            EXPECT_NE(stored.toString(), "dal desktop");
        } else {
            EXPECT_EQ(reply, "OK");
            EXPECT_EQ(stored.toString(), "dal desktop");
        }
    }
    // The refused upload must also leave the order flagged, so the shop's version still goes down.
    EXPECT_EQ(Value("SELECT Modificato FROM Ordini WHERE ID=1000000011").toInt(), 1);
}

// The shop account's password and the proxy the desktop goes out through
// are never stored on the shop; what an older desktop left there goes with
// the next upload of the settings.
TEST_P(SyncEndpoint, TheDesktopsOwnSettingsAreNeverStoredOnTheShop)
{
    // Stands for values an older desktop left on the shop; ServerProxy is posted below though not
    // set here.
    m_shop.Db().Execute("UPDATE Configurazione SET Password='vecchia', UserIDProxy='io', PasswordProxy='px' WHERE ID=1");
    ASSERT_EQ(Post("AggiornaDatiDaClient", {{"PF_TableName", "Configurazione"},
                                            {"ID", "1"},
                                            {"RagioneSociale", "Lago Srl"},
                                            {"Password", "cifrata"},
                                            {"ServerProxy", "proxy.example"},
                                            {"UserIDProxy", "utente"},
                                            {"PasswordProxy", "segreta"}}),
              "OK");
    EXPECT_EQ(Value("SELECT RagioneSociale FROM Configurazione WHERE ID=1").toString(), "Lago Srl");
    // Both the posted values and those already there must end as NULL, while RagioneSociale is
    // stored.
    for (const char* column : {"Password", "ServerProxy", "UserIDProxy", "PasswordProxy"}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(Value(QString("SELECT %1 FROM Configurazione WHERE ID=1").arg(column)).isNull());
    }
}

TEST_P(SyncEndpoint, DeletionNoticesStayUntilTheDesktopConfirmsThem)
{
    m_shop.Insert("RecordsEliminati", {{"NomeTabella", "Clienti"}, {"IDRecord", 1000000002}});
    m_shop.Insert("RecordsEliminati", {{"NomeTabella", "InterventiForum"}, {"IDRecord", 1000000007}});
    // The reply lists the first pending notice as table and id after the count of those pending.
    const QString first = "OK<NumRec>2</NumRec><NomeTabella>Clienti</NomeTabella><IDRec>1000000002</IDRec>";
    EXPECT_EQ(Post("NotificaCancellazioneDati", {{"PF_FromID", ""}}), first);
    // Asked again (a run cut before its swap), the same notice comes back.
    EXPECT_EQ(Post("NotificaCancellazioneDati", {{"PF_FromID", ""}}), first);
    // The starting point is "Table:ID" and the notice named is excluded; past the last one the
    // reply is "EOF".
    EXPECT_EQ(Post("NotificaCancellazioneDati", {{"PF_FromID", "Clienti:1000000002"}}),
              "OK<NumRec>1</NumRec><NomeTabella>InterventiForum</NomeTabella><IDRec>1000000007</IDRec>");
    EXPECT_EQ(Post("NotificaCancellazioneDati", {{"PF_FromID", "InterventiForum:1000000007"}}), "EOF");

    // Confirming the same notice twice answers "OK" both times, and only the confirmed notice
    // leaves the list.
    EXPECT_EQ(Post("ConfermaCancellazioneDati", {{"PF_TableName", "Clienti"}, {"PF_ID", "1000000002"}}), "OK");
    EXPECT_EQ(Post("ConfermaCancellazioneDati", {{"PF_TableName", "Clienti"}, {"PF_ID", "1000000002"}}), "OK");
    EXPECT_EQ(Post("NotificaCancellazioneDati", {{"PF_FromID", ""}}),
              "OK<NumRec>1</NumRec><NomeTabella>InterventiForum</NomeTabella><IDRec>1000000007</IDRec>");
    // A starting point whose id is not a number must not be read as past the end.
    EXPECT_NE(Post("NotificaCancellazioneDati", {{"PF_FromID", "Clienti:1 OR 1=1"}}), "EOF");
}

TEST_P(SyncEndpoint, AFileInPiecesAppearsOnlyWithItsLastPieceAndReplacesOlderVersions)
{
    WriteShopFile("images/prodotti/12.gif", "old");
    const QByteArray content("0123456789");
    // The upload body carries its own login, path, name and total size along with the bytes.
    CSyncFileBody::Header header;
    header.userCode = "negozio";
    header.password = "pa&ss=1";
    header.path = "images\\prodotti\\colori\\th";
    header.fileName = "12.jpg";
    header.totalBytes = content.size();
    header.flagFirst = 1;
    // Four of the ten bytes: the file must not be visible at its name until the total is reached.
    ASSERT_EQ(Post("AggiornaFileDaClient1", {}, CSyncFileBody::Build(header, content.left(4))), "OK");
    EXPECT_FALSE(QFile::exists(ShopFile("images/prodotti/colori/th/12.jpg")));
    header.flagFirst = 0;
    // The remaining six complete the file. The folder listing, hidden files included, must then
    // hold only 12.jpg, so no unfinished piece is left behind.
    ASSERT_EQ(Post("AggiornaFileDaClient1", {}, CSyncFileBody::Build(header, content.mid(4))), "OK");
    QFile written(ShopFile("images/prodotti/colori/th/12.jpg"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), content);
    EXPECT_TRUE(QDir(ShopFile("images/prodotti/colori/th")).entryList(QDir::Files | QDir::Hidden) == QStringList{"12.jpg"});

    header.path = "images\\prodotti";
    header.flagFirst = 1;
    // The whole file in one first piece replaces 12.gif, a picture of the same stem in the same
    // folder.
    ASSERT_EQ(Post("AggiornaFileDaClient1", {}, CSyncFileBody::Build(header, content)), "OK");
    EXPECT_FALSE(QFile::exists(ShopFile("images/prodotti/12.gif")));
    EXPECT_TRUE(QFile::exists(ShopFile("images/prodotti/12.jpg")));

    // An empty body answers a transmission error; a wrong password in the body header answers with
    // the same text the form login uses.
    EXPECT_EQ(Post("AggiornaFileDaClient1", {}, QByteArray()), "Errore di trasmissione.");
    header.password = "sbagliata";
    EXPECT_EQ(Post("AggiornaFileDaClient1", {}, CSyncFileBody::Build(header, content)), "Password errata!");
}

// Every test runs once per engine, named after that engine.
INSTANTIATE_TEST_SUITE_P(Engines, SyncEndpoint,
                         testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });

} // namespace
