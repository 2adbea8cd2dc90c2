/*
 * Walks the current article's sections, links and files as three separate cursors. Each cursor is
 * a recordset member that a first call opens through ApriElenco and a next call moves through
 * AvanzaElenco. Each row is copied into shared Contenuti fields, so those fields keep the last row
 * read until the next call. Link and file texts come from per-language tables opened for each row.
 * LeggiFileArticolo reuses m_rsFile for a single lookup and closes it, so calling it inside a file
 * loop ends that loop's cursor.
 */
#include "server/content/ContenutiElenchiArticolo.h"

#include "platform/asp/IAspServer.h"
#include "server/content/Contenuti.h"
#include "server/content/ContenutiAllegati.h"
#include "server/content/ContenutiTesti.h"
#include "server/core/CursoreRighe.h"
#include "server/core/catalogo/CatalogoValori.h"

// The article's sections, links and files are read one row at a time by
// a page's "first"/"next" loop. The list closes itself when it ends, so a
// "next" after the end, or one with no "first" before it, answers false.
bool ContenutiElenchiArticolo::ApriElenco(CAdoRecordset& rs, const QString& sql, const QVariantList& params,
                                          const std::function<bool()>& leggi)
{
    rs.Open(sql, m_contenuti.Connection(), params);
    // An empty result is closed here; with rows, the recordset stays open for the next calls.
    if (rs.IsEOF()) {
        rs.Close();
        return false;
    }
    // The reader's answer becomes the caller's, so a file missing from the disk makes a first call
    // return false even though rows exist.
    return leggi();
}

bool ContenutiElenchiArticolo::AvanzaElenco(CAdoRecordset& rs, const std::function<bool()>& leggi)
{
    // The && means leggi runs only when the cursor reached a row. A reader's false looks to the
    // caller exactly like the end of the list.
    return CursoreRighe::Avanza(rs, true) && leggi();
}

bool ContenutiElenchiArticolo::LeggiSezioneDiArticolo()
{
    Contenuti& c = m_contenuti;
    const qint32 sezione = m_rsSezioniArticolo.Field(QStringLiteral("IDSezione")).toInt();
    c.LeggiSezione(sezione);
    // With FlagCalPerSez on, the path is computed by m_sezioni from this section's own ID.
    if (c.SessioneUno("FlagCalPerSez"))
        c.PercorsoSezioni = c.m_sezioni.CalcolaPercorsoSezioni(sezione);
    return true;
}

bool ContenutiElenchiArticolo::LeggiPrimaSezioneArticolo()
{
    Contenuti& c = m_contenuti;
    return ApriElenco(m_rsSezioniArticolo,
                      QStringLiteral("SELECT * FROM SezioniArticoli WHERE IDArticolo=? ORDER BY ID"), {c.IDArticolo},
                      [this] { return LeggiSezioneDiArticolo(); });
}

bool ContenutiElenchiArticolo::LeggiSezioneArticoloSuccessiva()
{
    return AvanzaElenco(m_rsSezioniArticolo, [this] { return LeggiSezioneDiArticolo(); });
}

// ---------------------------------------------------------------- links and files

void ContenutiElenchiArticolo::LeggiDatiLink()
{
    Contenuti& c = m_contenuti;
    const qint32 id = m_rsLink.Field(QStringLiteral("ID")).toInt();
    c.IDLinkArticolo = id;
    c.URLLinkArticolo = ContenutiTesti::Decifrato(m_rsLink, QStringLiteral("URL"));
    c.FlagEsternoLinkArticolo = m_rsLink.Field(QStringLiteral("Esterno")).toInt() != 0;
    c.VisiteLinkArticolo = m_rsLink.Field(QStringLiteral("Visite")).toInt();
    c.DataUltimaVisitaLinkArticolo = ContenutiAllegati::Data(m_rsLink.Field(QStringLiteral("DataUltimaVisita")));
    CAdoRecordset testi;
    // A fresh local recordset per row reads the texts in the visitor's language, with the default
    // also passed, and leaves m_rsLink where it is.
    ContenutiTesti::ApriInLingua(testi, c.Connection(), QStringLiteral("ArticoliLinkLingue"), QStringLiteral("IDLink"),
                                 id, c.Lingua(), c.Predefinita());
    c.TitoloLinkArticolo = ContenutiTesti::Decifrato(testi, QStringLiteral("Titolo"));
    c.DescrizioneLinkArticolo = ContenutiTesti::Decifrato(testi, QStringLiteral("Descrizione"));
}

bool ContenutiElenchiArticolo::LeggiPrimoLinkArticolo()
{
    Contenuti& c = m_contenuti;
    // Ordine sorts first and ID breaks ties, so links with equal Ordine keep a stable sequence.
    return ApriElenco(m_rsLink, QStringLiteral("SELECT * FROM ArticoliLink WHERE IDArticolo=? ORDER BY Ordine, ID"),
                      {c.IDArticolo}, [this] { LeggiDatiLink(); return true; });
}

bool ContenutiElenchiArticolo::LeggiLinkArticoloSuccessivo()
{
    return AvanzaElenco(m_rsLink, [this] { LeggiDatiLink(); return true; });
}

bool ContenutiElenchiArticolo::LeggiDatiFile()
{
    Contenuti& c = m_contenuti;
    const qint32 id = m_rsFile.Field(QStringLiteral("ID")).toInt();
    const auto file = ContenutiAllegati::Cerca(c.Server()->MapPath(ContenutiAllegati::kCartella), id);
    // With no match under the attachments folder, false comes back before any field is set, so the
    // file fields still hold the previous file's values.
    if (!file)
        return false;
    c.DimensioneFileArticolo = file->dimensione;
    c.UMDimensioneFileArticolo = file->unita;
    c.PercorsoFileArticolo = file->percorso;
    c.IDFileArticolo = id;
    c.CodiceFileArticolo = ContenutiTesti::Testo(m_rsFile, QStringLiteral("Codice"));
    CAdoRecordset testi;
    ContenutiTesti::ApriInLingua(testi, c.Connection(), QStringLiteral("ArticoliFilesLingue"), QStringLiteral("IDFiles"),
                                 id, c.Lingua(), c.Predefinita());
    c.TitoloFileArticolo = ContenutiTesti::Decifrato(testi, QStringLiteral("Titolo"));
    c.DescrizioneFileArticolo = ContenutiTesti::Decifrato(testi, QStringLiteral("Descrizione"));
    return true;
}

bool ContenutiElenchiArticolo::LeggiFileArticolo(const QVariant& file)
{
    Contenuti& c = m_contenuti;
    // A value Numero reads as a number is a file ID of any article; anything else, e.g. "scheda",
    // is a Codice looked up only among the current article's files.
    if (const auto id = CatalogoValori::Numero(file))
        m_rsFile.Open(QStringLiteral("SELECT * FROM ArticoliFiles WHERE ID=?"), c.Connection(), {*id});
    else
        m_rsFile.Open(QStringLiteral("SELECT * FROM ArticoliFiles WHERE IDArticolo=? AND Codice=?"), c.Connection(),
                      {c.IDArticolo, file.toString()});
    // The EOF test short-circuits, so LeggiDatiFile never reads an empty result; the recordset is
    // closed either way.
    const bool trovato = !m_rsFile.IsEOF() && LeggiDatiFile();
    m_rsFile.Close();
    return trovato;
}

bool ContenutiElenchiArticolo::LeggiPrimoFileArticolo()
{
    Contenuti& c = m_contenuti;
    // If the first file is missing on disk, this returns false and the files after it are not
    // shown either.
    return ApriElenco(m_rsFile, QStringLiteral("SELECT * FROM ArticoliFiles WHERE IDArticolo=? ORDER BY Ordine, ID"),
                      {c.IDArticolo}, [this] { return LeggiDatiFile(); });
}

bool ContenutiElenchiArticolo::LeggiFileArticoloSuccessivo()
{
    return AvanzaElenco(m_rsFile, [this] { return LeggiDatiFile(); });
}
