#include "server/core/CAdoSqlSession.h"
#include "server/core/CacheNegozio.h"
#include "server/core/Funzioni.h"
#include "server/core/ricerca/Banner.h"
#include "server/core/ricerca/Correlazioni.h"
#include "server/core/ricerca/Ricerca.h"
#include "server/core/ricerca/RicercaDiritti.h"
#include "server/core/testing/CQtrTestShop.h"

#include "platform/ado/CAdoRecordset.h"
#include "platform/sql/CJetSql.h"
#include "recordset/schema/QtrDataGeneration.h"
#include "recordset/schema/QtrIndiceRicerca.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

QString Giorno(int giorni)
{
    return QDate::currentDate().addDays(giorni).toString("yyyy-MM-dd 00:00:00");
}

// Products 1-3 (product 3 in category 30, hidden from group 4), articles
// 5 and 6 (article 6 in section 60, hidden from group 4); the visitor is in
// group 4.
class RicercaDb : public ::testing::TestWithParam<CAdoConnection::Engine>
{
protected:
    void SetUp() override
    {
        m_shop = std::make_unique<CQtrTestShop>(GetParam());
        m_shop->Insert("CategorieProdotti", {{"ID", 1}, {"IDProdotto", 3}, {"IDCategoria", 30}});
        m_shop->Insert("SezioniArticoli", {{"ID", 1}, {"IDArticolo", 6}, {"IDSezione", 60}});
        m_shop->Insert("Permessi", {{"ID", 1}, {"Tipo", 0}, {"IDRecord", 30}, {"IDGruppo", 4}});
        m_shop->Insert("Permessi", {{"ID", 2}, {"Tipo", 2}, {"IDRecord", 60}, {"IDGruppo", 4}});
        auto& s = m_shop->Host().Session();
        s.SetValue("DbPath", m_shop->DbFolder());
        s.SetValue("ShareConn", false);
        s.SetValue("CodiceLingua", "it");
        s.SetValue("IDGruppo", 4);
        s.SetValue("IDUtente", 9);
        s.SetValue("SearchPageSize", 10);
    }

    void Parole(int tipo, int id, const QString& parole, QVariantMap altro = {})
    {
        altro.insert("ID", ++m_parole);
        altro.insert("Tipo", tipo);
        altro.insert("IDRecord", id);
        altro.insert("Keywords", parole);
        if (!altro.contains("CodiceLingua"))
            altro.insert("CodiceLingua", "it");
        if (!altro.contains("Attivo"))
            altro.insert("Attivo", 1);
        m_shop->Insert("ParoleChiave", altro);
    }

    template <class T>
    T* Crea(const char* progId, const QList<QPair<QString, QString>>& query = {})
    {
        m_page = m_shop->NewPage();
        for (const auto& [k, v] : query)
            m_page->TestRequest().AddQueryString(k, v);
        return m_page->Create<T>(progId);
    }

    // Every result of the search from the page asked for: "tipo:id".
    QStringList Cerca(const QList<QPair<QString, QString>>& query, Ricerca** ricerca = nullptr)
    {
        Ricerca* r = Crea<Ricerca>("QTR50.Ricerca", query);
        QStringList trovati;
        for (bool ok = r->ApriPaginaRisultati(); ok; ok = r->LeggiRisultatoSuccessivo())
            trovati << QString("%1:%2").arg(r->TipoRecord).arg(r->IDRecord);
        if (ricerca)
            *ricerca = r;
        return trovati;
    }

    std::unique_ptr<CQtrTestShop> m_shop;
    std::unique_ptr<CAspTestPage> m_page;
    int m_parole = 0;
};

using Query = QList<QPair<QString, QString>>;

// ------------------------------------------------------------ search

TEST_P(RicercaDb, EveryWordMustBeFoundWithoutRegardToCase)
{
    Parole(1, 1, "Camicia di lino bianca");
    Parole(1, 2, "camicia rossa");
    Parole(3, 5, "LINO e cotone: guida");
    Parole(1, 1, "shirt linen", {{"CodiceLingua", "en"}});
    Parole(1, 2, "camicia lino", {{"Attivo", 0}});
    EXPECT_EQ(Cerca({{"Action", "I"}, {"ParoleChiave", "lino  CAMICIA"}}), QStringList{"1:1"});
    // The stored words serve the next pages.
    EXPECT_EQ(Cerca({}), QStringList{"1:1"});
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "lino"}}), (QStringList{"1:1", "3:5"}));
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", ""}}), (QStringList{"1:1", "1:2", "3:5"}));
}

// A search looks for the first eight different words, however many are
// typed: each further word would cost the database another scan.
TEST_P(RicercaDb, OnlyTheFirstEightDifferentWordsAreLookedFor)
{
    Parole(1, 1, "uno due tre quattro cinque sei sette otto");
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "uno UNO due tre quattro cinque sei sette otto nove"}}),
              QStringList{"1:1"});
    QString molte;
    for (int i = 0; i < 5000; ++i)
        molte += QStringLiteral(" uno x%1").arg(i);
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "due" + molte}}), QStringList{});
    // Only what is looked for is kept for the next pages.
    EXPECT_EQ(m_shop->Host().Session().Value("TestoRicerca").toString(), "due uno x0 x1 x2 x3 x4 x5");
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "nove uno"}}), QStringList{});
}

// Words are plain text: quotes, LIKE wildcards and SQL stay what they are.
TEST_P(RicercaDb, WordsAreBoundAndTheirWildcardsAreLiteral)
{
    Parole(1, 1, "sconto 100% dell'anno");
    Parole(1, 2, "sconto 1000 anni");
    Parole(1, 3, "a_b");
    Parole(3, 5, "axb");
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "100%"}}), QStringList{"1:1"});
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "dell'anno"}}), QStringList{"1:1"});
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "a_b"}}), QStringList{});   // product 3 is hidden
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "_"}}), QStringList{});
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "' OR '1'='1"}}), QStringList{});
    CAdoRecordset rs;
    rs.Open("SELECT COUNT(*) AS N FROM ParoleChiave", &m_shop->Db());
    EXPECT_EQ(rs.Field("N").toInt(), 4);
}

TEST_P(RicercaDb, HiddenRecordsAndDatesLeaveTheResults)
{
    Parole(1, 1, "tela");
    Parole(1, 3, "tela");                                  // in a hidden category
    Parole(3, 5, "tela");
    Parole(3, 6, "tela");                                  // in a hidden section
    Parole(1, 2, "tela", {{"AllaData", Giorno(-1)}});      // over yesterday
    Parole(0, 8, "tela", {{"DallaData", Giorno(0)}});      // a category, from today
    Parole(2, 9, "tela", {{"DallaData", Giorno(1)}});      // a section, from tomorrow
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "tela"}}), (QStringList{"0:8", "1:1", "3:5"}));
    // Another group sees them.
    m_shop->Host().Session().SetValue("IDGruppo", 5);
    EXPECT_EQ(Cerca({}), (QStringList{"0:8", "1:1", "1:3", "3:5", "3:6"}));
}

TEST_P(RicercaDb, ResultsComeAPageAtATime)
{
    for (int id = 1; id <= 25; ++id)
        Parole(3, 100 + id, "guida");
    Ricerca* r = nullptr;
    Cerca({{"Action", "i"}, {"ParoleChiave", "guida"}, {"Page", "3"}}, &r);
    EXPECT_EQ(r->NumeroRisultati, 25);
    EXPECT_EQ(r->LunghezzaPagina, 10);
    EXPECT_EQ(r->TotalePagine, 3);
    EXPECT_EQ(r->PaginaCorrente, 3);
    EXPECT_FALSE(r->ControlloPrimaPagina());
    EXPECT_TRUE(r->ControlloUltimaPagina());

    const QStringList primi = Cerca({{"Page", "1"}}, &r);
    EXPECT_EQ(primi.first(), "3:101");
    EXPECT_TRUE(r->ControlloPrimaPagina());
    EXPECT_FALSE(r->ControlloUltimaPagina());

    m_shop->Host().Session().SetValue("SearchPageSize", 30);
    Cerca({}, &r);
    EXPECT_EQ(r->LunghezzaPagina, 25);
    EXPECT_EQ(r->TotalePagine, 1);
    EXPECT_TRUE(r->ControlloPrimaPagina());
    EXPECT_TRUE(r->ControlloUltimaPagina());
}

// With the shop's data kept, as on the shop server, a search counts its
// results once for a generation of the data (only an upload writes the
// keyword rows): the next page of the same words takes the kept count, and
// an upload reaches the next search.
TEST_P(RicercaDb, TheCountIsKeptUntilAnUpload)
{
    CacheNegozio::Svuota();
    CacheNegozio::SetEnabled(true);
    for (int id = 1; id <= 5; ++id)
        Parole(3, 100 + id, "guida");
    const auto conta = [&] {
        CacheNegozio::NuovaPagina();
        Ricerca* r = nullptr;
        Cerca({{"Action", "i"}, {"ParoleChiave", "guida"}}, &r);
        return r->NumeroRisultati;
    };
    EXPECT_EQ(conta(), 5);
    for (int id = 6; id <= 8; ++id)
        Parole(3, 100 + id, "guida");
    EXPECT_EQ(conta(), 5);   // written outside an upload: the kept count
    CAdoSqlSession sessione(m_shop->Db());
    QtrDataGeneration::Raise(sessione);
    EXPECT_EQ(conta(), 8);
    CacheNegozio::SetEnabled(false);
    CacheNegozio::Svuota();
}

// A page reads its own rows and no others: rows gone after the page was
// opened are not found by walking on past it.
TEST_P(RicercaDb, APageReadsOnlyItsOwnRows)
{
    for (int id = 1; id <= 25; ++id)
        Parole(3, 100 + id, "guida");
    Ricerca* r = Crea<Ricerca>("QTR50.Ricerca", {{"Action", "i"}, {"ParoleChiave", "guida"}, {"Page", "2"}});
    ASSERT_TRUE(r->ApriPaginaRisultati());
    EXPECT_EQ(r->NumeroRisultati, 25);
    m_shop->Db().Execute("DELETE FROM ParoleChiave WHERE IDRecord>120");
    QStringList trovati;
    for (bool ok = true; ok; ok = r->LeggiRisultatoSuccessivo())
        trovati << QString::number(r->IDRecord);
    EXPECT_EQ(trovati, (QStringList{"111", "112", "113", "114", "115", "116", "117", "118", "119", "120"}));
    EXPECT_FALSE(r->ControlloUltimaPagina());
    // A page that walks on reads the next pages in turn.
    EXPECT_EQ(Cerca({{"Page", "1"}}), QStringList({"3:101", "3:102", "3:103", "3:104", "3:105", "3:106", "3:107",
                                                     "3:108", "3:109", "3:110", "3:111", "3:112", "3:113", "3:114",
                                                     "3:115", "3:116", "3:117", "3:118", "3:119", "3:120"}));
}

// The search finds exactly what a scan of every keyword list with LIKE
// finds, whether the index narrows the rows or not: letters with accents in
// either case, upper case, words under three characters, words inside
// others, wildcards, and several words at once.
TEST_P(RicercaDb, FindsExactlyWhatTheScanFinds)
{
    const QStringList elenchi = {
        "Èra città vecchia", "era CITTÀ", "àncora", "ÀNCORA nave", "perché", "PERCHÉ no", "caffè", "Caffè",
        "CAFFÈ ristretto", "té verde", "TE", "ab", "Ab cd", "x", "camicia", "camicie", "camiciola", "micia",
        "cami", "CAMICIA LINO", "sconto 100%", "a_b", "dell'anno", "naïve", "ß strasse", "İstanbul", "ﬁne",
        "日本語テキスト", "ride 😀 ride", "say \"ciao\"", "ab!cd",
    };
    int id = 0;
    for (const QString& parole : elenchi)
        Parole(1, 1000 + ++id, parole);
    // Many rows that hold none of the words: the index narrows the rows the
    // words are tested on.
    for (int i = 0; i < 150; ++i)
        Parole(3, 5000 + i, QString("riempitivo %1 tela").arg(i));
    m_shop->Host().Session().SetValue("IDGruppo", 5);
    m_shop->Host().Session().SetValue("SearchPageSize", 1000);
    const QStringList ricerche = {
        "è", "È", "era", "ÈRA", "Èra", "città", "CITTÀ", "ttà", "àn", "ncora", "ANCORA", "àncora", "ÀNCORA",
        "perché", "PERCHÉ", "ché", "caffè", "CAFFÈ", "ffè", "té", "TÉ", "te", "ab", "AB", "a", "x", "cd",
        "camicia", "CAMIC", "mici", "cami camicia", "micia cami", "camicia lino", "100%", "a_b", "_", "%", "!",
        "ab!cd", "b!c", "dell'", "naïve", "NAÏVE", "İst", "ist", "STRASSE", "ß", "fine", "ﬁne", "日本", "本語テ",
        "😀", "e 😀 r", "\"ciao\"", "say \"", "riempitivo 1", "riempitivo 12", "tela", "nessuno",
    };
    for (const QString& ricerca : ricerche) {
        SCOPED_TRACE(ricerca.toStdString());
        QString sql = "SELECT Tipo, IDRecord FROM ParoleChiave WHERE Attivo=1 AND CodiceLingua='it'";
        QVariantList modelli;
        for (const QString& parola : ricerca.split(' ', Qt::SkipEmptyParts)) {
            sql += " AND LOWER(Keywords) LIKE ? ESCAPE '!'";
            modelli << "%" + CJetSql::LikeLiteral(parola.toLower()) + "%";
        }
        CAdoRecordset scan;
        scan.Open(sql + " ORDER BY Tipo, IDRecord, ID", &m_shop->Db(), modelli);
        QStringList attesi;
        for (; !scan.IsEOF(); scan.MoveNext())
            attesi << QString("%1:%2").arg(scan.Field("Tipo").toInt()).arg(scan.Field("IDRecord").toInt());
        EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", ricerca}}), attesi);
    }
}

// The visitor's rights are read first and their IDs bound: the search
// hides exactly what the lookup of Permessi for every record hides, for
// rights of the group or the user on every kind, and past the most IDs
// one statement binds.
TEST_P(RicercaDb, RightsHideWhatTheLookupHides)
{
    // Products 1-3 and 201-260, articles 5-6 and 301-330, categories 30 and
    // 40, sections 60 and 70, a banner.
    for (const auto& [tipo, id] : QList<QPair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {3, 5}, {3, 6}, {0, 30}, {0, 40},
                                                         {2, 60}, {2, 70}, {4, 2}})
        Parole(tipo, id, "tela");
    for (int i = 0; i < 60; ++i) {
        Parole(1, 201 + i, "tela");
        m_shop->Insert("CategorieProdotti", {{"ID", 100 + i}, {"IDProdotto", 201 + i}, {"IDCategoria", 40 + i % 3}});
    }
    for (int i = 0; i < 30; ++i) {
        Parole(3, 301 + i, "tela");
        m_shop->Insert("SezioniArticoli", {{"ID", 100 + i}, {"IDArticolo", 301 + i}, {"IDSezione", 70 + i % 2}});
    }
    int permesso = 10;
    const auto nega = [&](int tipo, int id, const QVariant& gruppo, const QVariant& utente) {
        m_shop->Insert("Permessi", {{"ID", ++permesso}, {"Tipo", tipo}, {"IDRecord", id}, {"IDGruppo", gruppo},
                                    {"IDUtente", utente}});
    };
    nega(1, 2, 4, -1);      // a product, to the group
    nega(3, 5, -1, 9);      // an article, to the user
    nega(0, 41, -1, 9);     // a category of some products, to the user
    nega(2, 71, 4, -1);     // a section of some articles, to the group
    nega(0, 40, 7, -1);     // another group's
    nega(2, 60, 4, -1);     // a section with no articles, itself
    const auto perLookup = [&] {
        QVariantList parametri = {"%tela%"};
        const QString clausola = RicercaDiritti::Clausola("ParoleChiave.Tipo", "ParoleChiave.IDRecord", 4, 9, parametri);
        CAdoRecordset rs;
        rs.Open("SELECT Tipo, IDRecord FROM ParoleChiave WHERE Keywords LIKE ?" + clausola
                    + " ORDER BY Tipo, IDRecord, ID",
                &m_shop->Db(), parametri);
        QStringList righe;
        for (; !rs.IsEOF(); rs.MoveNext())
            righe << QString("%1:%2").arg(rs.Field("Tipo").toInt()).arg(rs.Field("IDRecord").toInt());
        return righe;
    };
    m_shop->Host().Session().SetValue("SearchPageSize", 1000);
    const QStringList attesi = perLookup();
    // Hidden: category 30, product 3 in it, section 60, article 6 in it (the
    // fixture's), product 2, article 5, the 20 products of category 41 and
    // the 15 articles of section 71.
    EXPECT_EQ(attesi.size(), 100 - 6 - 20 - 15);
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "tela"}}), attesi);
    // More hidden products than one statement binds.
    for (int i = 0; i < 600; ++i)
        nega(1, 5000 + i, 4, -1);
    nega(1, 204, -1, 9);
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "tela"}}), perLookup());
    EXPECT_EQ(perLookup().size(), attesi.size() - 1);
}

// On SQLite the rows a word of three characters or more is tested on come
// from the index: emptied, the search finds nothing; filled again from the
// rows, it finds them.
TEST_P(RicercaDb, TheIndexNarrowsTheRowsOnSqlite)
{
    if (GetParam() != CAdoConnection::SQLite)
        GTEST_SKIP() << "PostgreSQL tests LIKE on the rows its own index gives";
    Parole(1, 1, "camicia di lino");
    for (int i = 0; i < 50; ++i)
        Parole(3, 100 + i, QString("guida %1").arg(i));
    const QString fts = QtrIndiceRicerca::Tabella();
    m_shop->Db().Execute(QString("INSERT INTO %1(%1) VALUES ('delete-all')").arg(fts));
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "lino"}}), QStringList{});
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "di"}}), QStringList{"1:1"});   // under three: LIKE alone
    m_shop->Db().Execute(QString("INSERT INTO %1(%1) VALUES ('rebuild')").arg(fts));
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "lino"}}), QStringList{"1:1"});
    // A word nearly every row holds is tested on every row: a row the
    // index lost is found all the same.
    m_shop->Db().Execute(QString("INSERT INTO %1(%1, rowid, Keywords) VALUES ('delete', 2, 'guida 0')").arg(fts));
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "guida"}}).size(), 50);
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "lino"}}), QStringList{"1:1"});
}

// A shop database made before the search had its index gets it when the
// server first opens it, filled from the rows there.
TEST_P(RicercaDb, ADatabaseMadeBeforeTheIndexGetsItWhenOpened)
{
    const bool sqlite = GetParam() == CAdoConnection::SQLite;
    const QString fts = QtrIndiceRicerca::Tabella();
    const QStringList togli =
        sqlite ? QStringList{QString("DROP TRIGGER %1_ai").arg(fts), QString("DROP TRIGGER %1_ad").arg(fts),
                             QString("DROP TRIGGER %1_au").arg(fts), QString("DROP TABLE %1").arg(fts),
                             "DROP INDEX ix_ParoleChiave_Ordine"}
               : QStringList{"DROP INDEX ix_parolechiave_keywords_trgm", "DROP INDEX ix_parolechiave_ordine"};
    for (const QString& sql : togli)
        m_shop->Db().Execute(sql);
    Parole(1, 1, "camicia di lino");
    Parole(1, 2, "camicia rossa");
    const QString indici = sqlite ? "SELECT COUNT(*) AS N FROM sqlite_master WHERE name IN (?, 'ix_ParoleChiave_Ordine')"
                                  : "SELECT COUNT(*) AS N FROM pg_indexes WHERE indexname IN "
                                    "('ix_parolechiave_keywords_trgm', 'ix_parolechiave_ordine')";
    const auto quanti = [&] {
        CAdoRecordset rs;
        rs.Open(indici, &m_shop->Db(), sqlite ? QVariantList{fts} : QVariantList{});
        return rs.Field("N").toInt();
    };
    ASSERT_EQ(quanti(), 0);
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "lino"}}), QStringList{"1:1"});
    EXPECT_EQ(quanti(), 2);
    if (sqlite)
        m_shop->Db().Execute(QString("INSERT INTO %1(%1, rank) VALUES ('integrity-check', 1)").arg(fts));
    // The triggers keep it from now on.
    Parole(1, 4, "lino grezzo");
    EXPECT_EQ(Cerca({{"Action", "i"}, {"ParoleChiave", "lino"}}), (QStringList{"1:1", "1:4"}));
}

// A database user that may not add pg_trgm: the shop goes on serving, the
// search finds what it always found, and the error log says why.
TEST_P(RicercaDb, WithoutTheRightToAddPgTrgmTheSearchStillFindsAndTheLogSaysWhy)
{
    if (GetParam() != CAdoConnection::PostgreSQL)
        GTEST_SKIP() << "SQLite has FTS5 built in";
    const QString ini = m_shop->DbFolder() + "/sqlserver.ini";
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString connessione = QString::fromUtf8(file.readAll()).trimmed();
    file.close();
    const QString database = connessione.section("dbname=", 1).section(' ', 0, 0);
    const QString ruolo = "ospite_" + database;
    auto& db = m_shop->Db();
    for (const QString& sql : {QString("DROP INDEX ix_parolechiave_keywords_trgm"), QString("DROP INDEX ix_parolechiave_ordine"),
                               QString("DROP EXTENSION pg_trgm"), "CREATE ROLE " + ruolo + " LOGIN",
                               "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + ruolo})
        db.Execute(sql);
    Parole(1, 1, "camicia di lino");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QString(connessione).replace("user=postgres", "user=" + ruolo).toUtf8() + "\r\n");
    file.close();
    QStringList registro;
    Funzioni::ImpostaRegistroErrori([&](const QString& riga) { registro << riga; });
    const QStringList trovati = Cerca({{"Action", "i"}, {"ParoleChiave", "lino"}});
    m_page.reset();
    Funzioni::ImpostaRegistroErrori(nullptr);
    db.Execute("DROP OWNED BY " + ruolo);
    db.Execute("DROP ROLE " + ruolo);
    EXPECT_EQ(trovati, QStringList{"1:1"});
    // The user owns no table either, so the ordered indexes an older
    // database lacks are logged too; the shop serves all the same.
    ASSERT_EQ(registro.filter("Indice della ricerca non creato (serve l'estensione pg_trgm").size(), 1)
        << registro.join('\n').toStdString();
    for (const QString& riga : registro)
        EXPECT_TRUE(riga.startsWith("Indice della ricerca non creato") || riga.startsWith("Indice non creato"))
            << riga.toStdString();
}

// ------------------------------------------------------------ related items

TEST_P(RicercaDb, LinksAreListedFromEitherEnd)
{
    int id = 0;
    const auto link = [&](int t1, int i1, int t2, int i2) {
        m_shop->Insert("Correlazioni", {{"ID", ++id}, {"Tipo1", t1}, {"ID1", i1}, {"Tipo2", t2}, {"ID2", i2}});
    };
    link(3, 5, 1, 9);   // article 5 - product 9
    link(1, 9, 4, 2);   // product 9 - banner 2
    link(1, 9, 3, 6);   // product 9 - article 6, in a hidden section
    link(0, 30, 1, 9);  // a hidden category - product 9
    link(1, 9, 1, 9);   // product 9 with itself
    const auto elenco = [&](const QVariant& tipo, const QVariant& idr, const QVariant& modo) {
        Correlazioni* c = Crea<Correlazioni>("QTR50.Correlazioni");
        QStringList trovati;
        for (bool ok = c->ApriPaginaRisultati(tipo, idr, modo); ok; ok = c->LeggiRisultatoSuccessivo())
            trovati << QString("%1:%2").arg(c->TipoRecord).arg(c->IDRecord);
        return trovati;
    };
    EXPECT_EQ(elenco(1, 9, QVariant()), (QStringList{"3:5", "4:2", "1:9"}));
    EXPECT_EQ(elenco(3, 5, -1), QStringList{"1:9"});
    EXPECT_EQ(elenco(1, 9, 3), QStringList{"3:5"});
    EXPECT_EQ(elenco(1, 8, -1), QStringList{});
    m_shop->Host().Session().SetValue("IDGruppo", 5);
    EXPECT_EQ(elenco(1, 9, 3), (QStringList{"3:5", "3:6"}));
}

// ------------------------------------------------------------ banners

class BannerDb : public RicercaDb
{
protected:
    void Tipo(int id, const QString& codice, const QVariant& ultimo)
    {
        m_shop->Insert("TipoBanner", {{"ID", id}, {"Codice", codice}, {"IDUltimoBanner", ultimo}});
    }
    void Un(int id, int tipo, QVariantMap altro = {})
    {
        altro.insert("ID", id);
        altro.insert("Tipo", tipo);
        if (!altro.contains("ComparsePreviste"))
            altro.insert("ComparsePreviste", 0);
        altro.insert("Link", QString("http://esempio.it/%1").arg(id));
        m_shop->Insert("Banner", altro);
        m_shop->WriteSiteFile(QString("/images/banner/%1.gif").arg(id));
    }
    QString Seleziona(const QString& codice)
    {
        Banner* b = Crea<Banner>("QTR50.Banner");
        return b->Seleziona(codice) ? b->Percorso : QString("-");
    }
    QVariant Colonna(const char* sql)
    {
        CAdoRecordset rs;
        rs.Open(sql, &m_shop->Db());
        return rs.Field("V");
    }
};

TEST_P(BannerDb, BannersTakeTurnsWithinTheirWindow)
{
    Tipo(1, "TESTA", 7);
    Un(3, 1);
    Un(9, 1, {{"Esterno", 1}});
    Un(5, 1, {{"AllaData", Giorno(-1)}});
    Un(6, 2);
    Banner* b = Crea<Banner>("QTR50.Banner");
    ASSERT_TRUE(b->Seleziona("TESTA"));
    EXPECT_EQ(b->Percorso, "/images/banner/9.gif");
    EXPECT_EQ(b->Link, "http://esempio.it/9");
    EXPECT_TRUE(b->FlagEsterno);
    EXPECT_EQ(Seleziona("TESTA"), "/images/banner/3.gif");
    EXPECT_EQ(Seleziona("TESTA"), "/images/banner/9.gif");
    EXPECT_EQ(Seleziona("NESSUNO"), "-");
    EXPECT_EQ(Seleziona("' OR '1'='1"), "-");
    EXPECT_EQ(Colonna("SELECT ComparseEffettuate AS V FROM Banner WHERE ID=9").toInt(), 0);   // unlimited
}

TEST_P(BannerDb, PlannedAppearancesAreCountedAndEnd)
{
    Tipo(1, "LATO", QVariant());            // never shown: starts from the first
    Un(4, 1, {{"ComparsePreviste", 2}, {"ComparseEffettuate", 1}});
    Un(8, 1, {{"ComparsePreviste", 1}});   // a counter never written counts as 0
    EXPECT_EQ(Seleziona("LATO"), "/images/banner/4.gif");
    EXPECT_EQ(Colonna("SELECT ComparseEffettuate AS V FROM Banner WHERE ID=4").toInt(), 2);
    EXPECT_EQ(Colonna("SELECT Modificato AS V FROM Banner WHERE ID=4").toInt(), 1);
    EXPECT_EQ(Seleziona("LATO"), "/images/banner/8.gif");
    EXPECT_EQ(Colonna("SELECT ComparseEffettuate AS V FROM Banner WHERE ID=8").toInt(), 1);
    EXPECT_EQ(Seleziona("LATO"), "-");
}

TEST_P(BannerDb, ABannerWithoutItsFileKeepsItsTurn)
{
    Tipo(1, "TESTA", 0);
    m_shop->Insert("Banner", {{"ID", 2}, {"Tipo", 1}, {"ComparsePreviste", 0}});
    Banner* b = Crea<Banner>("QTR50.Banner");
    EXPECT_FALSE(b->Seleziona("TESTA"));
    EXPECT_EQ(b->Percorso, "");
    EXPECT_EQ(Colonna("SELECT IDUltimoBanner AS V FROM TipoBanner WHERE ID=1").toInt(), 0);
    m_shop->WriteSiteFile("/images/banner/2.swf");
    EXPECT_EQ(Seleziona("TESTA"), "/images/banner/2.swf");
    EXPECT_EQ(Colonna("SELECT IDUltimoBanner AS V FROM TipoBanner WHERE ID=1").toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, RicercaDb, ::testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });
INSTANTIATE_TEST_SUITE_P(Engines, BannerDb, ::testing::Values(CAdoConnection::SQLite, CAdoConnection::PostgreSQL),
                         [](const auto& info) { return CAdoTestDatabase::EngineName(info.param); });

} // namespace
