#include "recordset/schema/QtrIndiceRicerca.h"

namespace {

// The searched column of each table that has an index for substrings.
struct Cercata
{
    const char* table;
    const char* column;
};
const Cercata kCercate[] = {{"ParoleChiave", "Keywords"}};

const Cercata* CercataDi(const QString& table)
{
    for (const Cercata& c : kCercate)
        if (table == QLatin1String(c.table))
            return &c;
    return nullptr;
}

QStringList Sqlite(const QString& tabella, const QString& colonna)
{
    const QString fts = QtrIndiceRicerca::Tabella();
    const QString inserisci =
        QStringLiteral("INSERT INTO \"%1\"(rowid, \"%2\") VALUES (new.\"ID\", new.\"%2\");").arg(fts, colonna);
    const QString togli = QStringLiteral("INSERT INTO \"%1\"(\"%1\", rowid, \"%2\") VALUES ('delete', old.\"ID\", old.\"%2\");")
                              .arg(fts, colonna);
    // detail=none: the index answers which rows hold every piece, not
    // where; LIKE then tests the few rows it names.
    return {
        QStringLiteral("CREATE VIRTUAL TABLE \"%1\" USING fts5(\"%2\", content='%3', content_rowid='ID', "
                       "tokenize='trigram', detail='none')")
            .arg(fts, colonna, tabella),
        QStringLiteral("CREATE TRIGGER \"%1_ai\" AFTER INSERT ON \"%2\" BEGIN %3 END").arg(fts, tabella, inserisci),
        QStringLiteral("CREATE TRIGGER \"%1_ad\" AFTER DELETE ON \"%2\" BEGIN %3 END").arg(fts, tabella, togli),
        // Only a change of what is indexed rewrites it: the flags the
        // synchronisation clears leave it alone.
        QStringLiteral("CREATE TRIGGER \"%1_au\" AFTER UPDATE OF \"ID\", \"%3\" ON \"%2\" BEGIN %4 %5 END")
            .arg(fts, tabella, colonna, togli, inserisci),
    };
}

QString IndicePostgres(const QString& tabella, const QString& colonna)
{
    return QStringLiteral("ix_%1_%2_trgm").arg(tabella, colonna).toLower();
}

QStringList Postgres(const QString& tabella, const QString& colonna)
{
    return {
        QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"),
        QStringLiteral("CREATE INDEX \"%1\" ON \"%2\" USING gin (\"%3\" gin_trgm_ops)")
            .arg(IndicePostgres(tabella, colonna), tabella.toLower(), colonna.toLower()),
    };
}

// The results are listed by record: an index in that order lets a page of
// a search that finds most rows stop at its last row.
QString NomeOrdine(bool postgres)
{
    const QString nome = QStringLiteral("ix_ParoleChiave_Ordine");
    return postgres ? nome.toLower() : nome;
}

QString Ordine(bool postgres)
{
    const QString nome = NomeOrdine(postgres);
    return postgres ? QStringLiteral("CREATE INDEX \"%1\" ON \"parolechiave\" (\"tipo\", \"idrecord\", \"id\")").arg(nome)
                    : QStringLiteral("CREATE INDEX \"%1\" ON \"ParoleChiave\" (\"Tipo\", \"IDRecord\", \"ID\")").arg(nome);
}

bool Esiste(IQtrSqlSession& database, const QString& sql, const QString& nome)
{
    QSqlQuery query = database.Exec(sql, {nome});
    const bool esiste = query.next() && query.value(0).toLongLong() > 0;
    // The statement is kept prepared on the connection: left on its row it
    // would hold the database, and a checkpoint or a file copy after the
    // opening would find it locked.
    query.finish();
    return esiste;
}

} // namespace

QStringList QtrIndiceRicerca::Statements(const QtrTableDef& table, bool postgres)
{
    const Cercata* c = CercataDi(table.Name());
    if (!c)
        return {};
    return (postgres ? Postgres(table.Name(), QLatin1String(c->column)) : Sqlite(table.Name(), QLatin1String(c->column)))
        << Ordine(postgres);
}

void QtrIndiceRicerca::Assicura(IQtrSqlSession& database)
{
    const bool postgres = database.IsPostgres();
    const QString tabelle = postgres ? QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE tablename=?")
                                     : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?");
    const QString indici = postgres ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname=?")
                                    : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name=?");
    for (const Cercata& c : kCercate) {
        const QString tabella = QLatin1String(c.table);
        const QString colonna = QLatin1String(c.column);
        if (!Esiste(database, tabelle, postgres ? tabella.toLower() : tabella))
            continue;
        QStringList mancanti;
        if (!Esiste(database, indici, postgres ? IndicePostgres(tabella, colonna) : Tabella())) {
            mancanti << (postgres ? Postgres(tabella, colonna) : Sqlite(tabella, colonna));
            if (!postgres)
                mancanti << QStringLiteral("INSERT INTO \"%1\"(\"%1\") VALUES ('rebuild')").arg(Tabella());
        }
        if (!Esiste(database, indici, NomeOrdine(postgres)))
            mancanti << Ordine(postgres);
        if (mancanti.isEmpty())
            continue;
        database.Begin();
        try {
            for (const QString& statement : mancanti)
                database.Exec(statement);
            database.Commit();
        } catch (...) {
            database.Rollback();
            throw;
        }
    }
}

QString QtrIndiceRicerca::Trigrammi(const QString& parola, int massimo)
{
    const QList<uint> caratteri = parola.toUcs4();
    const qsizetype pezzi = caratteri.size() - 2;
    if (pezzi < 1 || massimo < 1)
        return QString();
    const qsizetype presi = qMin<qsizetype>(pezzi, massimo);
    QStringList termini;
    for (qsizetype i = 0; i < presi; ++i) {
        // Spread over the whole word when it has more pieces than are taken.
        const qsizetype inizio = presi == 1 ? 0 : i * (pezzi - 1) / (presi - 1);
        QString pezzo = QString::fromUcs4(reinterpret_cast<const char32_t*>(caratteri.constData() + inizio), 3);
        termini << QLatin1Char('"') + pezzo.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    return termini.join(QStringLiteral(" AND "));
}
