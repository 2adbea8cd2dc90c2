#pragma once

#include "platform/ado/CAdoRecordset.h"

#include <QVariant>

#include <functional>

class Contenuti;

// The current article's lists, read row by row: the sections it stands
// in, its links and its files (a file only when it is on the disk).
class ContenutiElenchiArticolo
{
public:
    explicit ContenutiElenchiArticolo(Contenuti& contenuti) : m_contenuti(contenuti) {}

    bool LeggiPrimaSezioneArticolo();
    bool LeggiSezioneArticoloSuccessiva();
    bool LeggiPrimoLinkArticolo();
    bool LeggiLinkArticoloSuccessivo();
    // One file of the article by its ID or its code.
    bool LeggiFileArticolo(const QVariant& file);
    bool LeggiPrimoFileArticolo();
    bool LeggiFileArticoloSuccessivo();

private:
    bool ApriElenco(CAdoRecordset& rs, const QString& sql, const QVariantList& params,
                    const std::function<bool()>& leggi);
    bool AvanzaElenco(CAdoRecordset& rs, const std::function<bool()>& leggi);
    bool LeggiSezioneDiArticolo();
    void LeggiDatiLink();
    bool LeggiDatiFile();

    Contenuti& m_contenuti;
    CAdoRecordset m_rsSezioniArticolo;
    CAdoRecordset m_rsLink;
    CAdoRecordset m_rsFile;
};
