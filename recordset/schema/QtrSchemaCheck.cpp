/*
 * Checks a database against the schema's tables for one QtrDbFile. Missing reads the table names
 * and each table's columns from an open connection and lists what the schema names but the
 * database lacks. MissingInFile wraps it in a private read-only SQLite connection that it opens,
 * probes and removes again.
 */
#include "recordset/schema/QtrSchemaCheck.h"

#include <QAtomicInteger>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QStringList QtrSchemaCheck::Missing(const QSqlDatabase& database, QtrDbFile file)
{
    // Names are case-folded so that "clienti" in the file matches the schema's "Clienti".
    QSet<QString> tables;
    for (const QString& table : database.tables())
        tables.insert(table.toCaseFolded());
    QStringList missing;
    for (const QtrTableDef* table : ShopSchema::TablesOf(file)) {
        if (!tables.contains(table->Name().toCaseFolded())) {
            missing << table->Name();
            // A missing table is reported once, not column by column.
            continue;
        }
        const QSqlRecord record = database.record(table->Name());
        QSet<QString> columns;
        for (int i = 0; i < record.count(); ++i)
            columns.insert(record.fieldName(i).toCaseFolded());
        for (const QString& column : table->ColumnNames()) {
            if (!columns.contains(column.toCaseFolded()))
                missing << table->Name() + QLatin1Char('.') + column;
        }
    }
    return missing;
}

bool QtrSchemaCheck::MissingInFile(const QString& path, QtrDbFile file, QStringList* missing, QString* error)
{
    // Each call needs its own connection name, and the atomic counter keeps names distinct across
    // threads.
    static QAtomicInteger<quint64> counter;
    const QString name = QStringLiteral("qtrschemacheck-%1").arg(++counter);
    bool readable = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (database.open()) {
            // SQLite reads the file only at the first statement: a file that
            // merely starts like a database fails here.
            QSqlQuery probe(database);
            readable = probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
            if (readable)
                *missing = Missing(database, file);
            else if (error)
                *error = probe.lastError().databaseText();
        } else if (error) {
            *error = database.lastError().databaseText();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return readable;
}
