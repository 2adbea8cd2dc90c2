/*
 * Turns the schema's table definitions into SQL for SQLite or PostgreSQL. Statements builds, per
 * table: the CREATE TABLE from ColumnDefinition, the ID index on SQLite, single-column indexes on
 * references and caseless columns, caseless unique keys, the keyword search index and the ordered
 * indexes. StatementsOf repeats this for every table of a QtrDbFile. CreateTables runs the whole
 * list in one transaction and rolls back and rethrows on any failure, so a database gets all its
 * tables or none. AddColumnStatement and OrderedIndexStatements give single pieces for one column
 * or one table's ordered indexes.
 */
#include "recordset/schema/ShopSchemaDdl.h"

#include "recordset/schema/QtrIndiceRicerca.h"

#include <QSet>

#include <initializer_list>

namespace {

enum class Dialect { Sqlite, Postgres };

QString SqlType(QtrColumnKind kind, Dialect dialect)
{
    const bool pg = dialect == Dialect::Postgres;
    // SQLite gets INTEGER for every whole-number kind and stores dates as TEXT. PostgreSQL gets
    // SMALLINT for Short, Byte and Bool, and TIMESTAMP for dates.
    switch (kind) {
    case QtrColumnKind::Long: return QStringLiteral("INTEGER");
    case QtrColumnKind::Short:
    case QtrColumnKind::Byte:
    case QtrColumnKind::Bool: return pg ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
    case QtrColumnKind::Single:
    case QtrColumnKind::Double: return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case QtrColumnKind::DateTime: return pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT");
    case QtrColumnKind::Text:
    case QtrColumnKind::EText: return QStringLiteral("TEXT");
    }
    // This is reached only for a value outside the enum's cases.
    return QStringLiteral("TEXT");
}

bool IsNumeric(QtrColumnKind kind)
{
    // Everything except dates and text counts as numeric, so Bool columns get DEFAULT 0.
    return kind != QtrColumnKind::DateTime && kind != QtrColumnKind::Text && kind != QtrColumnKind::EText;
}

QString Quote(const QString& name, Dialect dialect)
{
    // On PostgreSQL names are lowered before quoting, so a quoted name equals the unquoted one,
    // which PostgreSQL folds to lower case: "IDRecord" becomes "idrecord".
    return QLatin1Char('"') + (dialect == Dialect::Postgres ? name.toLower() : name) + QLatin1Char('"');
}

// Keys people type to name one row, unique whatever their case (an empty
// one names none): the customers' user IDs.
struct CaselessKey
{
    const char* table;
    const char* column;
};
const CaselessKey kCaselessKeys[] = {{"Clienti", "UserID"}};

QStringList CaselessKeyStatements(const QString& table, Dialect dialect)
{
    QStringList statements;
    for (const CaselessKey& key : kCaselessKeys) {
        if (table != QLatin1String(key.table))
            continue;
        const QString column = Quote(QLatin1String(key.column), dialect);
        // For Clienti this gives CREATE UNIQUE INDEX "ux_Clienti_UserID" ON "Clienti"
        // (LOWER("UserID")) WHERE "UserID" <> ''. The WHERE clause lets any number of rows keep an
        // empty value.
        statements << QStringLiteral("CREATE UNIQUE INDEX ")
                          + Quote(QStringLiteral("ux_%1_%2").arg(table, QLatin1String(key.column)), dialect)
                          + QStringLiteral(" ON ") + Quote(table, dialect) + QStringLiteral(" (LOWER(") + column
                          + QStringLiteral(")) WHERE ") + column + QStringLiteral(" <> ''");
    }
    return statements;
}

// Indexes over several columns, each serving a list read in an order of
// its own, a page at a time: a chat room's newest lines and the lines past
// their lifetime; the merchant's order of the products, and whether a
// product is filed in a category (the category's own rows, and each
// product's).
struct OrderedIndex
{
    const char* table;
    const char* name;
    std::initializer_list<const char*> columns;
};
const OrderedIndex kOrderedIndexes[] = {
    {"InterventiChat", "Stanza", {"IDArgomento", "Data", "Ora", "ID"}},
    {"InterventiChat", "Timeout", {"Timeout"}},
    {"Prodotti", "Ordine_ID", {"Ordine", "ID"}},
    {"CategorieProdotti", "IDCategoria_IDProdotto", {"IDCategoria", "IDProdotto"}},
    {"CategorieProdotti", "IDProdotto_IDCategoria", {"IDProdotto", "IDCategoria"}},
};

bool IsId(const QString& column) { return column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; }

// PostgreSQL compares text by its bytes; this collation makes "art-0001"
// equal "ART-0001" as SQLite's NOCASE does.
const QString kPostgresNoCase = QStringLiteral(
    "CREATE COLLATION IF NOT EXISTS qtr_nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false)");

// Branches are tried in order: the ID column first, then a key, then a nullable column. Only the
// remaining columns get a default.
QString ColumnDefinition(const QtrColumnDef& column, bool noCase, Dialect dialect)
{
    const QString name = QString::fromLatin1(column.name);
    QString text = Quote(name, dialect) + QLatin1Char(' ') + SqlType(column.kind, dialect);
    if (noCase)
        text += dialect == Dialect::Postgres ? QStringLiteral(" COLLATE qtr_nocase") : QStringLiteral(" COLLATE NOCASE");
    // On SQLite, ID is NOT NULL but not a primary key, so it does not become the rowid alias. Its
    // uniqueness comes from the ux_<table>_ID index that Statements adds.
    if (IsId(name))
        text += dialect == Dialect::Postgres ? QStringLiteral(" NOT NULL PRIMARY KEY") : QStringLiteral(" NOT NULL");
    else if (column.key)
        text += QStringLiteral(" NOT NULL PRIMARY KEY");   // not ID: never SQLite's row alias
    else if (column.nullable)
        ;   // NULL stands for "not set"
    else if (IsNumeric(column.kind))
        text += QStringLiteral(" DEFAULT 0");   // what the shop's SQL compares and sums is never NULL
    else if (column.kind == QtrColumnKind::DateTime)
        text += QStringLiteral(" DEFAULT '1899-12-30 00:00:00'");   // a date never set is the zero date
    else
        text += QStringLiteral(" DEFAULT ''");   // nor is the text it compares
    return text;
}

QStringList Statements(const QtrTableDef& table, Dialect dialect)
{
    const QString name = table.Name();
    const QStringList noCase = ShopSchemaDdl::CaseInsensitiveColumns(table);
    QStringList columns;
    for (int i = 0; i < table.columnCount; ++i)
        columns << ColumnDefinition(table.columns[i], noCase.contains(QString::fromLatin1(table.columns[i].name)),
                                    dialect);
    QStringList statements;
    // The collation must exist before CREATE TABLE names it. IF NOT EXISTS lets every table with
    // caseless columns repeat the statement.
    if (dialect == Dialect::Postgres && !noCase.isEmpty())
        statements << kPostgresNoCase;
    statements << QStringLiteral("CREATE TABLE ") + Quote(name, dialect) + QStringLiteral(" (")
                      + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (dialect == Dialect::Sqlite && table.HasId())
        statements << QStringLiteral("CREATE UNIQUE INDEX ") + Quote(QStringLiteral("ux_%1_ID").arg(name), dialect)
                          + QStringLiteral(" ON ") + Quote(name, dialect) + QStringLiteral(" (\"ID\")");
    // Each reference column and each caseless column gets an index named ix_<table>_<column>. For
    // Prodotti the caseless pair gives ix_Prodotti_Codice and ix_Prodotti_IDEsterno.
    for (const QString& column : ShopSchemaDdl::IndexedColumns(table) + noCase)
        statements << QStringLiteral("CREATE INDEX ") + Quote(QStringLiteral("ix_%1_%2").arg(name, column), dialect)
                          + QStringLiteral(" ON ") + Quote(name, dialect) + QStringLiteral(" (")
                          + Quote(column, dialect) + QLatin1Char(')');
    statements << CaselessKeyStatements(name, dialect);
    // The search index and the ordered indexes come after CREATE TABLE, since they need the table
    // to exist.
    statements << QtrIndiceRicerca::Statements(table, dialect == Dialect::Postgres);
    statements << ShopSchemaDdl::OrderedIndexStatements(table, dialect == Dialect::Postgres);
    return statements;
}

QStringList StatementsOf(QtrDbFile file, Dialect dialect)
{
    QStringList statements;
    for (const QtrTableDef* table : ShopSchema::TablesOf(file))
        statements << Statements(*table, dialect);
    return statements;
}

} // namespace

// SQLite's ADD COLUMN has no IF NOT EXISTS, so there the column must not exist yet. The
// definition, caseless collation included, matches what CREATE TABLE would give it.
QString ShopSchemaDdl::AddColumnStatement(const QtrTableDef& table, int column, bool postgres)
{
    const Dialect dialect = postgres ? Dialect::Postgres : Dialect::Sqlite;
    const QtrColumnDef& def = table.columns[column];
    const bool noCase = CaseInsensitiveColumns(table).contains(QString::fromLatin1(def.name));
    return QStringLiteral("ALTER TABLE ") + Quote(table.Name(), dialect)
           + (postgres ? QStringLiteral(" ADD COLUMN IF NOT EXISTS ") : QStringLiteral(" ADD COLUMN "))
           + ColumnDefinition(def, noCase, dialect);
}

QStringList ShopSchemaDdl::OrderedIndexStatements(const QtrTableDef& table, bool postgres)
{
    const Dialect dialect = postgres ? Dialect::Postgres : Dialect::Sqlite;
    const QString name = table.Name();
    QStringList statements;
    // CategorieProdotti, for example, yields two statements:
    // ix_CategorieProdotti_IDCategoria_IDProdotto on (IDCategoria, IDProdotto), and its reverse.
    // IF NOT EXISTS lets them run again on a database that already has them.
    for (const OrderedIndex& index : kOrderedIndexes) {
        if (name != QLatin1String(index.table))
            continue;
        QStringList columns;
        for (const char* column : index.columns)
            columns << Quote(QLatin1String(column), dialect);
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS ")
                          + Quote(QStringLiteral("ix_%1_%2").arg(name, QLatin1String(index.name)), dialect)
                          + QStringLiteral(" ON ") + Quote(name, dialect) + QStringLiteral(" (")
                          + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return statements;
}

QStringList ShopSchemaDdl::IndexedColumns(const QtrTableDef& table)
{
    // References nobody looks rows up by; an index would only slow saves.
    static const QSet<QString> unsearched = {
        QStringLiteral("IDListino"), QStringLiteral("IDUltimoBanner"), QStringLiteral("IDStatoEvaso"),
        QStringLiteral("IDStatoRicevuto"), QStringLiteral("IDModello"), QStringLiteral("IDAttributo"),
        QStringLiteral("IDColore"), QStringLiteral("IDDestinatario"), QStringLiteral("IDValuta"),
        QStringLiteral("IDTabellaTaglie"),
    };
    QStringList columns;
    for (int i = 0; i < table.columnCount; ++i) {
        const QString name = QString::fromLatin1(table.columns[i].name);
        // Only Long columns whose name starts with "ID", case-sensitively, are kept, excluding ID
        // itself and the unsearched names. IDCategoria qualifies; IDValuta does not, and neither
        // would a text IDEsterno.
        if (table.columns[i].kind == QtrColumnKind::Long && name.startsWith(QLatin1String("ID")) && !IsId(name)
            && !unsearched.contains(name))
            columns << name;
    }
    return columns;
}

QStringList ShopSchemaDdl::CaseInsensitiveColumns(const QtrTableDef& table)
{
    const QString name = table.Name();
    // Only these two tables have caseless columns. The comparison is case-sensitive, so the table
    // name must match exactly.
    if (name == QLatin1String("Prodotti") || name == QLatin1String("Categorie"))
        return {QStringLiteral("Codice"), QStringLiteral("IDEsterno")};
    return {};
}

QStringList ShopSchemaDdl::SqliteStatements(const QtrTableDef& table) { return Statements(table, Dialect::Sqlite); }

QStringList ShopSchemaDdl::SqliteStatements(QtrDbFile file) { return StatementsOf(file, Dialect::Sqlite); }

QStringList ShopSchemaDdl::PostgresStatements(const QtrTableDef& table) { return Statements(table, Dialect::Postgres); }

QStringList ShopSchemaDdl::PostgresStatements(QtrDbFile file) { return StatementsOf(file, Dialect::Postgres); }

void ShopSchemaDdl::CreateTables(IQtrSqlSession& database, QtrDbFile file)
{
    const QStringList statements = database.IsPostgres() ? PostgresStatements(file) : SqliteStatements(file);
    database.Begin();
    try {
        for (const QString& statement : statements)
            database.Exec(statement);
        database.Commit();
    } catch (...) {
        // Rolling back before rethrowing leaves no partial schema, and the caller still sees the
        // original exception.
        database.Rollback();
        throw;
    }
}
