// The shop's keyword search on a generated catalogue, on SQLite and
// PostgreSQL: one keyword list per product (default 100,000 products,
// about 150 characters each, as the product card writes them), one
// product in 2,000 hidden from the visitor's group. Three searches: a
// word every product holds (its first page, and a page deep in the list)
// and a word ten products hold. Each is timed through QTR50.Ricerca
// (open the page, read its rows, close) against the scan it replaces, the
// same rows counted and paged by the test it made before the index,
// "LOWER(Keywords) LIKE", in SQL; cold (the
// first search of the process) and warm (min / median / max of the runs
// after it). Prints the growth of the process's memory over the searches.
//
//   bench_ricerca [products] [runs]

#include "bench/figures/CBenchFigures.h"
#include "platform/ado/CAdoConnectionPool.h"
#include "platform/asp/CAspObjectRegistry.h"
#include "platform/sql/CJetSql.h"
#include "server/core/CacheNegozio.h"
#include "server/core/ricerca/Ricerca.h"
#include "server/core/ricerca/RicercaDiritti.h"
#include "server/core/testing/CQtrTestShop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kGruppo = 4;
constexpr int kPagina = 10;

struct Caso
{
    const char* nome;
    const char* parola;
    int pagina;
};
const Caso kCasi[] = {
    {"every product, page 1", "prodotto", 1},
    {"every product, page 5000", "prodotto", 5000},
    {"ten products", "rara1234x", 1},
};

double RssMib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& riga : status.readAll().split('\n'))
        if (riga.startsWith("VmRSS:"))
            return riga.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void Esegui(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

// The rows are made by the engine itself: a million rows load in seconds.
void Genera(CQtrTestShop& shop, int prodotti)
{
    QSqlDatabase db = shop.Db().Database();
    const bool pg = shop.Db().GetEngine() == CAdoConnection::PostgreSQL;
    const QString testo = QStringLiteral(
        "'p' || %1 || '/prodotto ' || %1 || ' camicia di cotone pettinato ' || (%1 % 97) || ' colore blu taglia "
        "media descrizione estesa del capo con parole varie lavaggio a mano codice rara' || (%1 / 10) || 'x'");
    db.transaction();
    if (pg) {
        Esegui(db, QStringLiteral("INSERT INTO ParoleChiave (ID, Tipo, IDRecord, CodiceLingua, Keywords, Attivo) "
                                  "SELECT i, 1, i, 'it', %1, 1 FROM generate_series(1, %2) AS i")
                       .arg(testo.arg("i"), QString::number(prodotti)));
        Esegui(db, QStringLiteral("INSERT INTO CategorieProdotti (ID, IDProdotto, IDCategoria) "
                                  "SELECT i, i, 21 + i % 180 FROM generate_series(1, %1) AS i")
                       .arg(prodotti));
    } else {
        const QString serie = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                  .arg(prodotti);
        Esegui(db, serie + QStringLiteral("INSERT INTO ParoleChiave (ID, Tipo, IDRecord, CodiceLingua, Keywords, Attivo) "
                                          "SELECT i, 1, i, 'it', %1, 1 FROM n")
                               .arg(testo.arg("i")));
        Esegui(db, serie + QStringLiteral("INSERT INTO CategorieProdotti (ID, IDProdotto, IDCategoria) "
                                          "SELECT i, i, 21 + i % 180 FROM n"));
    }
    for (int id = 1; id <= prodotti / 2000; ++id)
        shop.Insert("Permessi", {{"ID", id}, {"Tipo", 1}, {"IDRecord", id * 1999}, {"IDGruppo", id % 2 ? kGruppo : 5},
                                 {"IDUtente", -1}});
    db.commit();
    Esegui(db, QStringLiteral("ANALYZE"));
}

// One search as the page makes it.
int Cerca(CQtrTestShop& shop, const Caso& caso)
{
    auto pagina = shop.NewPage();
    pagina->TestRequest().AddQueryString("Action", "i");
    pagina->TestRequest().AddQueryString("ParoleChiave", caso.parola);
    pagina->TestRequest().AddQueryString("Page", QString::number(caso.pagina));
    CacheNegozio::NuovaPagina();
    auto* ricerca = pagina->Create<Ricerca>("QTR50.Ricerca");
    ricerca->SetConn(&shop.Db());
    int righe = 0;
    for (bool ok = ricerca->ApriPaginaRisultati(); ok && righe < ricerca->LunghezzaPagina;
         ok = ricerca->LeggiRisultatoSuccessivo())
        ++righe;
    ricerca->ChiudiPaginaRisultati();
    ricerca->Free();
    return righe;
}

// The scan the index replaces: the test the search made before it,
// "LOWER(Keywords) LIKE", which no index serves, with the same rights bound
// and counted and paged in SQL all the same.
int Scansione(CQtrTestShop& shop, const Caso& caso)
{
    const CatalogoSql diritti =
        RicercaDiritti::Filtro(&shop.Db(), "ParoleChiave.Tipo", "ParoleChiave.IDRecord", kGruppo, 9);
    const QVariantList parametri =
        QVariantList{"it", "%" + CJetSql::LikeLiteral(QString::fromUtf8(caso.parola)) + "%"} + diritti.Parametri();
    const QString filtro = " FROM ParoleChiave WHERE Attivo=1 AND CodiceLingua=? AND LOWER(Keywords) LIKE ?"
                           + QLatin1String(CJetSql::kLikeEscape) + diritti.Testo();
    QSqlQuery conta = shop.Db().Run("SELECT COUNT(*)" + filtro, parametri);
    conta.next();
    const qint64 totale = conta.value(0).toLongLong();
    QSqlQuery pagina = shop.Db().Run("SELECT Tipo, IDRecord" + filtro + " ORDER BY Tipo, IDRecord, ID LIMIT ? OFFSET ?",
                                     parametri + QVariantList{kPagina, qMin<qint64>(caso.pagina - 1, totale / kPagina) * kPagina});
    int righe = 0;
    while (pagina.next())
        ++righe;
    return righe;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CAdoConnectionPool::SetEnabled(true);
    CacheNegozio::SetEnabled(true);
    const int prodotti = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int giri = argc > 2 ? std::atoi(argv[2]) : 15;
    CBenchFigures cifre;
    for (const auto engine : {CAdoConnection::SQLite, CAdoConnection::PostgreSQL}) {
        const std::string motore = CAdoTestDatabase::EngineName(engine);
        CQtrTestShop shop(engine);
        QElapsedTimer carico;
        carico.start();
        Genera(shop, prodotti);
        std::printf("%s: %d products loaded in %.1f s\n", motore.c_str(), prodotti, carico.elapsed() / 1000.0);
        auto& s = shop.Host().Session();
        s.SetValue("DbPath", shop.DbFolder());
        s.SetValue("ShareConn", true);
        s.SetValue("CodiceLingua", "it");
        s.SetValue("IDGruppo", kGruppo);
        s.SetValue("IDUtente", 9);
        s.SetValue("SearchPageSize", kPagina);
        const double rssPrima = RssMib();
        double rssMassima = rssPrima;
        for (const Caso& caso : kCasi) {
            const std::string nostra = motore + " " + caso.nome;
            for (int giro = 0; giro < giri; ++giro) {
                QElapsedTimer t;
                t.start();
                const int righe = Cerca(shop, caso);
                cifre.Add(nostra, t.nsecsElapsed() / 1e6);
                rssMassima = qMax(rssMassima, RssMib());
                t.restart();
                const int attese = Scansione(shop, caso);
                cifre.Add(nostra + " scan", t.nsecsElapsed() / 1e6);
                if (righe != attese)
                    throw std::runtime_error("the search and the scan disagree on " + nostra);
            }
        }
        for (const Caso& caso : kCasi) {
            const std::string nostra = motore + " " + caso.nome;
            cifre.PrintColdWarm(nostra + ", search", nostra, "%.1f", "ms");
            cifre.PrintColdWarm(nostra + ", scan", nostra + " scan", "%.1f", "ms");
            cifre.PrintRatio(nostra + ", search : scan", nostra, nostra + " scan");
        }
        std::printf("%s: memory grew %.1f MiB over the searches (%.1f -> %.1f MiB)\n\n", motore.c_str(),
                    rssMassima - rssPrima, rssPrima, rssMassima);
    }
    return 0;
}
