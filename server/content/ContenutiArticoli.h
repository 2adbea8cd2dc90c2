#pragma once

#include "platform/ado/CAdoRecordset.h"

#include <QVariant>

class CatalogoSql;
class Contenuti;

// A section's articles page by page, one article by its ID or code, and
// what an article shows: its switches (print, referral, vote) resolved
// against its sections, its votes, template, form and texts in the
// visitor's language.
class ContenutiArticoli
{
public:
    explicit ContenutiArticoli(Contenuti& contenuti) : m_contenuti(contenuti) {}

    bool ApriPaginaArticoli(const QVariant& Pag, const QVariant& IDSezPar);
    bool LeggiArticoloSuccessivo();
    bool LeggiPrimoArticolo();
    void ChiudiPaginaArticoli();
    bool ControlloUltimaPaginaArticoli();
    // The article the argument names, or the request's; ID takes it.
    bool LeggiArticolo(const QVariant& richiesto);

    // The section's articles the visitor may read, in the page's order or
    // by publication date.
    CatalogoSql QueryArticoliSezione(qint32 idSezione, bool perData) const;
    void LeggiDatiArticolo(const CAdoRecordset& rs);
    // Each switch as the article has it: 0 off, 1 on, 2 as its sections.
    void RisolviInterruttori(qint32 id, int& stampa, int& segnalazione, int& voto);

private:
    Contenuti& m_contenuti;
    CAdoRecordset m_rsArticoli;
};
