#pragma once

#include "platform/ado/CAdoRecordset.h"

class AreaRiservata;

// An agent's customers, filtered and a page at a time, and a customer's
// consignees, each read one row at a time into the area's properties.
class AreaRiservataElenchi
{
public:
    explicit AreaRiservataElenchi(AreaRiservata& area) : m_area(area) {}

    // The agent's filters the Session kept from an earlier page.
    void CaricaFiltri();
    void Chiudi();

    bool ApriElencoClientiAgente();
    bool LeggiClienteAgenteSuccessivo();
    void ChiudiElencoClientiAgente();
    bool ControlloUltimaPaginaElencoClienti();

    bool ApriElencoDestinatariCliente();
    bool LeggiDestinatarioClienteSuccessivo();
    void ChiudiElencoDestinatariCliente();

private:
    void CaricaClienteAgente();
    void CaricaDestinatario();

    AreaRiservata& m_area;
    CAdoRecordset m_rsClientiAgente;
    CAdoRecordset m_rsDestinatari;
};
