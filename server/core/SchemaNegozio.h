#pragma once

#include <QString>

class CAdoConnection;
class IQtrSqlSession;

// A shop database made by an earlier release lacks the columns added since:
// they are added, with the definition a new table gives them, the first
// time this process opens that database, before any page or the
// synchronisation reads or writes them. Rows already there keep their
// values; a new column that may hold NULL holds it for them ("not set").
// The index of the keyword search is added then too, filled from the rows
// there; on PostgreSQL, a user that may not create pg_trgm gets a line in
// the error log and the search without the index.
// The indexes over several columns made since (a chat room's lines, the
// paged lists of products) are added the same way; one
// that the database user may not add is logged and left out.
class SchemaNegozio
{
public:
    SchemaNegozio() = delete;

    static void AggiungiColonneMancanti(CAdoConnection& conn);

private:
    static void AggiungiIndice(IQtrSqlSession& sessione, const QString& istruzione);
};
