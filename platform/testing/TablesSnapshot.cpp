/*
 * Turns each ordinary table that has rows into text, one line per row with every column's type and
 * quoted value, and compares that text line by line with an expected file. When QTR_WRITE_EXPECTED
 * is set, the file is first rewritten from the snapshot, so that run passes and records the new
 * expectation.
 */
#include "platform/testing/TablesSnapshot.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

QString TablesSnapshot(const QSqlDatabase& db)
{
    QString out;
    QSqlQuery tables(db);
    // An index the database keeps (an FTS5 table and the tables holding
    // it) follows the rows: only the rows are compared.
    tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND sql NOT LIKE 'CREATE VIRTUAL TABLE%' "
                               "AND name NOT IN (SELECT name FROM pragma_table_list WHERE type='shadow') ORDER BY name"));
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    for (const QString& table : names) {
        QSqlQuery columns(db);
        // LIMIT 0 reads no rows, but the record still names the columns.
        columns.exec(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(table));
        const QSqlRecord record = columns.record();
        QStringList quoted;
        for (int c = 0; c < record.count(); ++c)
            quoted << QStringLiteral("'%1='||typeof(\"%1\")||':'||quote(\"%1\")").arg(record.fieldName(c));
        QSqlQuery rows(db);
        rows.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(quoted.join(QStringLiteral("||' '||")), table));
        QStringList lines;
        while (rows.next())
            lines << rows.value(0).toString();
        // A table with no rows writes no heading, so an empty table and an absent one read the
        // same.
        if (!lines.isEmpty())
            out += QStringLiteral("## ") + table + QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return out;
}

void ExpectSnapshot(const QString& snapshot, const QString& expectedFile)
{
    if (qEnvironmentVariableIsSet("QTR_WRITE_EXPECTED")) {
        QFile out(expectedFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << expectedFile.toStdString();
        out.write(snapshot.toUtf8());
    }
    QFile expected(expectedFile);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << expectedFile.toStdString();
    const QStringList want = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'));
    const QStringList got = snapshot.split(QLatin1Char('\n'));
    // Runs to the longer list, with a missing line read as (none), so the first differing line
    // stops the test.
    for (int i = 0; i < qMax(want.size(), got.size()); ++i) {
        const QString w = i < want.size() ? want[i] : QStringLiteral("(none)");
        const QString g = i < got.size() ? got[i] : QStringLiteral("(none)");
        ASSERT_EQ(g.toStdString(), w.toStdString()) << "line " << i + 1 << " of " << expectedFile.toStdString();
    }
}
