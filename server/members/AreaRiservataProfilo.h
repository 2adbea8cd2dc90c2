#pragma once

#include <QtGlobal>

class AreaRiservata;
class CAdoRecordset;

// The member's data in the members' area's properties: his customer row,
// his group's name and discounts and his interest boxes, reloaded at every
// page start; an anonymous visitor's typed data from the Session.
class AreaRiservataProfilo
{
public:
    explicit AreaRiservataProfilo(AreaRiservata& area) : m_area(area) {}

    void CaricaDatiUtente();
    // A mailing-only member has no conditions of his own nor his group's.
    void CaricaRiga(const CAdoRecordset& cliente, bool condizioni);
    void CaricaInteressi(qint32 idUtente);
    // Empties what a refused login could have shown.
    void Rifiuta();
    void AzzeraDatiUtente();

private:
    void CaricaGruppo(const CAdoRecordset& cliente, bool condizioni);

    AreaRiservata& m_area;
};
