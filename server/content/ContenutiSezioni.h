#pragma once

#include "platform/ado/CAdoRecordset.h"

#include <QString>
#include <QVariant>

#include <optional>

class Contenuti;

// The shop's sections: one by its ID or code, a level of them page by
// page, their texts in the visitor's language, their path, picture and
// count of articles, and whether one lies below another.
class ContenutiSezioni
{
public:
    explicit ContenutiSezioni(Contenuti& contenuti) : m_contenuti(contenuti) {}

    bool LeggiSezione(const QVariant& sezione);
    // The level below a section (the top one for 0); IDSez takes the
    // section a code named.
    bool ApriPaginaSezioni(const QVariant& sezione);
    bool LeggiSezioneSuccessiva();
    void ChiudiPaginaSezioni();
    bool ControlloSezionePadre(const QVariant& IDTestSez, const QVariant& IDParentSez);
    bool ControlloFotoSezione();

    // A section's ID from its ID or its code.
    std::optional<qint32> IdSezionePerCodice(const QVariant& sezione);
    void LeggiDatiSezione(const CAdoRecordset& rs, bool sottoSezioni, bool flagData = false);
    QString CalcolaPercorsoSezioni(qint32 id);

private:
    void LeggiTestiSezione(qint32 id);
    bool ControlloSottoSezioni(qint32 id);
    qint32 ContaArticoliSezione(qint32 id);

    Contenuti& m_contenuti;
    CAdoRecordset m_rsSezioni;
};
