#pragma once

#include "server/core/catalogo/CatalogoSql.h"

#include <QVariant>

class CAdoConnection;
class CAdoRecordset;

// A walk through a list of products in the order of their IDs that starts
// on a row drawn at random, steps on row by row and wraps from the last to
// the first. It reads what it shows: the list's count and every
// kPasso-th key (kept with the shop's data until they change), then a few
// rows at a time from a key, so a draw costs a catalogue of a million what
// it costs one of ten.
class CatalogoEstrazione
{
public:
    // The rows read together.
    static constexpr qint32 kFinestra = 8;
    // One key of every so many rows is kept to start a draw from; a draw
    // steps over fewer than this many rows to reach its own.
    static constexpr qint32 kPasso = 256;

    // Opens rs on a row drawn at random of "SELECT *" + the query's
    // clauses from FROM on (no ORDER BY; the products' table is Prodotti);
    // false when the query has no rows.
    bool Apri(CAdoRecordset& rs, CAdoConnection* connection, const CatalogoSql& daFrom);
    // Moves rs on to the next row of the list, the first after the last.
    // False only when the list has no rows left.
    bool Successivo(CAdoRecordset& rs);
    void Chiudi();

private:
    // Reads kFinestra rows from the first whose ID is at least `daId`
    // (every row when null) past `salto` of them; false when none.
    bool Leggi(CAdoRecordset& rs, const QVariant& daId, qint32 salto, bool dopo = false);

    CAdoConnection* m_connessione = nullptr;
    CatalogoSql m_sql;
};
