#pragma once

#include "server/core/catalogo/CatalogoSql.h"

#include <optional>

class CAdoConnection;
class CAdoRecordset;

// The clauses from FROM on of a list, and, for a category's list, the same
// rows asked from the category's own rows: that form counts the list, and
// reads its pages when the list is short.
struct CatalogoElenco
{
    CatalogoSql scorrendo;
    std::optional<CatalogoSql> perCategoria;
};

// A list of products read a page at a time: the page's rows and the one
// after it, by LIMIT and OFFSET in the list's order (which an index
// serves), and the number of rows in the whole list, counted once for the
// shop's data as they stand; a walk past them reads the rest of the list.
// A category of thousands costs a page what a category of twenty does.
class CatalogoFinestra
{
public:
    // Opens rs on the first row of page `pagina` (a page beyond the last
    // is the last) of the rows of "SELECT " + colonne and the list's
    // clauses from FROM on, in the given order, `lunghezza` rows to a
    // page; false when the query has no rows.
    bool Apri(CAdoRecordset& rs, CAdoConnection* connection, const QString& colonne, const CatalogoElenco& elenco,
              const QString& ordine, qint32 lunghezza, qint32 pagina);

    // A list of up to so many rows is read from its category's rows and
    // sorted: cheaper than walking the catalogue's order to find them.
    static constexpr qint64 kElencoBreve = 2000;
    // rs stands at the end of what was read: reads the rest of the list,
    // rs then on its first row. False when nothing is left to read.
    bool LeggiResto(CAdoRecordset& rs);
    // Reads page `pagina` of the same list (past the last: no rows), rs on
    // its first row.
    void VaiAPagina(CAdoRecordset& rs, qint32 pagina);
    void Chiudi();

    // The page length (no more than the rows there are), the page shown and
    // how many there are.
    qint32 Lunghezza() const { return m_lunghezza; }
    qint32 Pagina() const { return m_pagina; }
    qint32 Pagine() const { return m_pagine; }

private:
    void LeggiPagina(CAdoRecordset& rs);
    qint64 Conta() const;
    QString Righe() const;
    // The form of the list that its pages are read by.
    const CatalogoSql& Lettura() const;

    CAdoConnection* m_connessione = nullptr;
    QString m_colonne;
    CatalogoElenco m_elenco;
    QString m_ordine;
    qint64 m_totale = 0;
    qint64 m_inizio = 0;   // the page's first row in the list, from 0
    bool m_resto = false;  // rows after those read
    qint32 m_lunghezza = 0;
    qint32 m_pagina = 0;
    qint32 m_pagine = 0;
};
