#pragma once

#include "recordset/schema/ShopSchema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Whether a database made elsewhere is one of the system's database files:
// it must hold every table the schema places in that file, each with every
// column the schema gives it (more tables or columns do no harm). Names
// are compared without regard to case, as SQLite and the table classes do.
class QtrSchemaCheck
{
public:
    // What the open database lacks, as "Table" for a missing table and
    // "Table.Column" for a missing column; empty when nothing is missing.
    static QStringList Missing(const QSqlDatabase& database, QtrDbFile file);

    // The same for the SQLite file at path, opened read-only on a
    // connection of its own, so the file is neither changed nor kept open.
    // False, with the engine's message in error, when the file is not a
    // database SQLite can read.
    static bool MissingInFile(const QString& path, QtrDbFile file, QStringList* missing, QString* error);
};
