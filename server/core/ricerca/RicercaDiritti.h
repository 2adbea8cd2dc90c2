#pragma once

#include "server/core/catalogo/CatalogoSql.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// What the Permessi rows hide from the visitor, for a record named by a
// kind and an ID column: a category (kind 0) or a section (kind 2) by a
// right on itself, a product (kind 1) by a right on itself or on any of
// its categories, an article (kind 3) by a right on itself or on any of
// its sections; a banner (kind 4) is never hidden. A right names the
// visitor's group or the visitor; the two are bound, and a missing one
// (null) matches no row.
class CAdoConnection;

class RicercaDiritti
{
public:
    RicercaDiritti() = delete;

    // " AND NOT EXISTS (...)" over the columns tipo and id; the group and
    // the user are appended to parametri.
    static QString Clausola(const QString& tipo, const QString& id, const QVariant& idGruppo, const QVariant& idUtente,
                            QVariantList& parametri);

    // The same from the visitor's own rights, read first (a handful): the
    // IDs they name are bound in place of a lookup of Permessi for every
    // record, so a search over the whole catalogue costs no more than the
    // rights hide. Past a few hundred of them, Clausola.
    static CatalogoSql Filtro(CAdoConnection* connessione, const QString& tipo, const QString& id,
                              const QVariant& idGruppo, const QVariant& idUtente);
};
