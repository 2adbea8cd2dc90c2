#pragma once

#include "platform/ado/CAdoRecordset.h"

#include <QString>
#include <QVariant>

class AreaRiservata;

// The list of interests a page shows, one at a time in the visitor's
// language, and whether the member's box of the current one is ticked.
class AreaRiservataInteressi
{
public:
    explicit AreaRiservataInteressi(AreaRiservata& area) : m_area(area) {}

    // The Session key of an interest's box: "INT" and its ID.
    static QString Chiave(const QVariant& id);

    bool ApriElencoInteressi();
    bool LeggiInteresseSuccessivo();
    void ChiudiElencoInteressi();
    bool ControlloCheckModuloInteressi();

private:
    void CaricaInteresse();

    AreaRiservata& m_area;
    CAdoRecordset m_rsInteressi;
};
