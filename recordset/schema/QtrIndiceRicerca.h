#pragma once

#include "recordset/schema/IQtrSqlSession.h"
#include "recordset/schema/ShopSchema.h"

#include <QStringList>

// The index the shop's keyword search reads: every piece of three
// characters of ParoleChiave.Keywords, so that "LIKE '%word%'" is answered
// without reading every keyword list.
//
// On SQLite an FTS5 table with the trigram tokenizer over the rows of
// ParoleChiave (its rowid is the row's ID), kept by triggers on the table:
// whatever writes ParoleChiave (the product card, the imports, the
// synchronisation, an upgrade copying rows) keeps the index in step in
// the same transaction. The index only narrows the rows: it folds case
// for every letter while LIKE folds it for ASCII only, so the search
// still tests LIKE on the rows it gives, and finds exactly what the scan
// finds. On PostgreSQL a GIN index of pg_trgm on the column, which
// ILIKE uses as it stands (pg_trgm is a trusted extension: the database's
// owner creates it). On both, an index in the order the results are
// listed (Tipo, IDRecord, ID).
class QtrIndiceRicerca
{
public:
    // The FTS5 table of ParoleChiave on SQLite.
    static QString Tabella() { return QStringLiteral("ParoleChiaveRicerca"); }

    // The statements that make the index of a table just created (none for
    // the tables without one).
    static QStringList Statements(const QtrTableDef& table, bool postgres);

    // Adds the index to a database made before it existed, filling it from
    // the rows there, all or nothing; nothing when it is there already or
    // the database has no ParoleChiave.
    static void Assicura(IQtrSqlSession& database);

    // The pieces of three characters of a word as a MATCH expression of the
    // FTS5 table, every one required, no more than `massimo` of them
    // (fewer narrow less, never wrongly); empty for a word under three
    // characters, which the index cannot serve.
    static QString Trigrammi(const QString& parola, int massimo = 12);
};
