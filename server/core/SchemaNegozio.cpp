#include "server/core/SchemaNegozio.h"

#include "platform/ado/CAdoConnection.h"
#include "recordset/schema/QtrIndiceRicerca.h"
#include "recordset/schema/ShopSchema.h"
#include "recordset/schema/ShopSchemaDdl.h"
#include "server/core/CAdoSqlSession.h"
#include "server/core/Funzioni.h"

#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>

#include <exception>

namespace {

QMutex g_mutex;
QSet<QString> g_aggiornati;   // connection strings whose database has every column

} // namespace

// On PostgreSQL only the table's owner may add an index, even one that is
// there already: a shop whose database user owns nothing goes on serving
// without it (slower lists), and the log says so.
void SchemaNegozio::AggiungiIndice(IQtrSqlSession& sessione, const QString& istruzione)
{
    try {
        sessione.Exec(istruzione);
    } catch (const std::exception& errore) {
        if (!sessione.IsPostgres())
            throw;
        Funzioni::RegistraErrore(QStringLiteral("Indice non creato (serve il proprietario delle tabelle, vedi "
                                                "docs/deploy.md): %1 (%2)")
                                     .arg(istruzione, QString::fromUtf8(errore.what()).trimmed()));
    }
}

void SchemaNegozio::AggiungiColonneMancanti(CAdoConnection& conn)
{
    const QString chiave = conn.ConnectionString();
    // One process brings one database up to date once; other processes on
    // the same PostgreSQL database add nothing twice (IF NOT EXISTS).
    QMutexLocker lock(&g_mutex);
    if (g_aggiornati.contains(chiave))
        return;
    CAdoSqlSession sessione(conn);
    const bool postgres = sessione.IsPostgres();
    QSet<QString> tabelle;
    for (const QString& tabella : conn.Database().tables())
        tabelle.insert(tabella.toLower());
    for (const QtrTableDef* tabella : ShopSchema::TablesOf(QtrDbFile::Shop)) {
        if (!tabelle.contains(tabella->Name().toLower()))
            continue;
        const QSqlRecord presenti = conn.Database().record(postgres ? tabella->Name().toLower() : tabella->Name());
        QSet<QString> colonne;
        for (int i = 0; i < presenti.count(); ++i)
            colonne.insert(presenti.fieldName(i).toLower());
        for (int i = 0; i < tabella->columnCount; ++i)
            if (!colonne.contains(QString::fromLatin1(tabella->columns[i].name).toLower()))
                sessione.Exec(ShopSchemaDdl::AddColumnStatement(*tabella, i, postgres));
        for (const QString& indice : ShopSchemaDdl::OrderedIndexStatements(*tabella, postgres))
            AggiungiIndice(sessione, indice);
    }
    try {
        QtrIndiceRicerca::Assicura(sessione);
    } catch (const std::exception& errore) {
        if (!postgres)
            throw;
        // A database user that may not add pg_trgm leaves the search
        // reading every keyword row, as it did before the index: the shop
        // goes on serving, and the log says what to do.
        Funzioni::RegistraErrore(QStringLiteral("Indice della ricerca non creato (serve l'estensione pg_trgm, "
                                                "vedi docs/deploy.md): %1")
                                     .arg(QString::fromUtf8(errore.what())));
    }
    g_aggiornati.insert(chiave);
}
