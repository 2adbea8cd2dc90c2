/*
 * Reads sections into Contenuti's shared fields, either one at a time or as a level walked by
 * ApriPaginaSezioni, LeggiSezioneSuccessiva and ChiudiPaginaSezioni. All of these share
 * m_rsSezioni, so calling LeggiSezione during a level walk replaces the level. The section queries
 * here go through Contenuti::VisibilitaSezione, except the lookups by code and the parent climb.
 * Session flags decide which extras LeggiDatiSezione computes: the subsection check, the path and
 * the article count. IDs and codes are accepted alike through CatalogoValori::Numero.
 */
#include "server/content/ContenutiSezioni.h"

#include "platform/asp/IAspServer.h"
#include "server/content/Contenuti.h"
#include "server/content/ContenutiFiltri.h"
#include "server/content/ContenutiPercorso.h"
#include "server/content/ContenutiTesti.h"
#include "server/core/catalogo/CatalogoSql.h"
#include "server/core/catalogo/CatalogoValori.h"

#include <QFileInfo>
#include <QSet>

namespace {

const QString kCartellaSezioni = QStringLiteral("/images/sezioni/");

} // namespace

std::optional<qint32> ContenutiSezioni::IdSezionePerCodice(const QVariant& sezione)
{
    // A numeric value comes back as the ID without reading the table, so the ID of a missing
    // section is still returned.
    if (const auto id = CatalogoValori::Numero(sezione))
        return id;
    CAdoRecordset rs;
    // Codes are looked up without VisibilitaSezione, unlike in LeggiSezione.
    rs.Open(QStringLiteral("SELECT ID FROM Sezioni WHERE Codice=?"), m_contenuti.Connection(), {sezione.toString()});
    if (rs.IsEOF())
        return std::nullopt;
    return rs.Field(QStringLiteral("ID")).toInt();
}

bool ContenutiSezioni::LeggiSezione(const QVariant& sezione)
{
    CatalogoSql sql(QStringLiteral("SELECT * FROM Sezioni WHERE "));
    if (const auto id = CatalogoValori::Numero(sezione))
        sql.Aggiungi(QStringLiteral("ID=?"), {*id});
    else
        sql.Aggiungi(QStringLiteral("Codice=?"), {sezione.toString()});
    m_contenuti.VisibilitaSezione(sql);
    m_rsSezioni.Open(sql.Testo(), m_contenuti.Connection(), sql.Parametri());
    if (m_rsSezioni.IsEOF())
        return false;
    // flagData is left false here, so FlagDataPubblicazioneArticolo is untouched.
    LeggiDatiSezione(m_rsSezioni, m_contenuti.SessioneUno("FlagSottoSez"));
    return true;
}

bool ContenutiSezioni::ApriPaginaSezioni(const QVariant& sezione)
{
    // A value Contenuti::Zero accepts means the top level, whose sections have IDSezionePadre 0;
    // any other value is resolved as an ID or a code.
    const auto padre = Contenuti::Zero(sezione) ? std::optional<qint32>(0) : IdSezionePerCodice(sezione);
    if (!padre)
        return false;
    // Set before the query, so IDSez names the parent even when the level is empty.
    m_contenuti.IDSez = *padre;
    CatalogoSql sql(QStringLiteral("SELECT * FROM Sezioni WHERE Attivo=1 AND IDSezionePadre=?"));
    // An empty text adds only the parameter, for the ? already in the query.
    sql.Aggiungi(QString(), {*padre});
    m_contenuti.VisibilitaSezione(sql);
    // ORDER BY is added last, after the visibility conditions.
    sql.Aggiungi(QStringLiteral(" ORDER BY Ordine, ID"));
    m_rsSezioni.Open(sql.Testo(), m_contenuti.Connection(), sql.Parametri());
    if (m_rsSezioni.IsEOF())
        return false;
    LeggiDatiSezione(m_rsSezioni, m_contenuti.SessioneUno("FlagSottoSez"));
    return true;
}

bool ContenutiSezioni::LeggiSezioneSuccessiva()
{
    // A call after ChiudiPaginaSezioni, before any open, or past the end answers false without
    // moving the cursor.
    if (!m_rsSezioni.IsOpen() || m_rsSezioni.IsEOF())
        return false;
    m_rsSezioni.MoveNext();
    if (m_rsSezioni.IsEOF())
        return false;
    LeggiDatiSezione(m_rsSezioni, m_contenuti.SessioneUno("FlagSottoSez"));
    return true;
}

void ContenutiSezioni::ChiudiPaginaSezioni()
{
    m_rsSezioni.Close();
}

void ContenutiSezioni::LeggiDatiSezione(const CAdoRecordset& rs, bool sottoSezioni, bool flagData)
{
    Contenuti& c = m_contenuti;
    const qint32 id = rs.Field(QStringLiteral("ID")).toInt();
    if (sottoSezioni)
        c.FlagSottoSezioni = ControlloSottoSezioni(id);
    if (flagData)
        c.FlagDataPubblicazioneArticolo = rs.Field(QStringLiteral("DataPubblicazione")).toInt() != 0;
    c.IDSezione = id;
    c.CodiceSezione = ContenutiTesti::Testo(rs, QStringLiteral("Codice"));
    LeggiTestiSezione(id);
    // The path is computed from the parent's ID, so for a top section it starts from 0.
    if (c.SessioneUno("FlagCalPerSez"))
        c.PercorsoSezioni = CalcolaPercorsoSezioni(rs.Field(QStringLiteral("IDSezionePadre")).toInt());
    if (c.SessioneUno("FlagCalNumArtSez"))
        c.NumeroArticoliSezione = ContaArticoliSezione(id);
}

void ContenutiSezioni::LeggiTestiSezione(qint32 id)
{
    Contenuti& c = m_contenuti;
    CAdoRecordset rs;
    ContenutiTesti::ApriInLingua(rs, c.Connection(), QStringLiteral("SezioniLingue"), QStringLiteral("IDSezione"), id,
                                 c.Lingua(), c.Predefinita());
    c.NomeSezione = ContenutiTesti::Decifrato(rs, QStringLiteral("Nome"));
    c.DescrizioneSezione = ContenutiTesti::Decifrato(rs, QStringLiteral("Descrizione"));
}

bool ContenutiSezioni::ControlloSottoSezioni(qint32 id)
{
    CatalogoSql sql(QStringLiteral("SELECT ID FROM Sezioni WHERE Attivo=1 AND IDSezionePadre=?"));
    sql.Aggiungi(QString(), {id});
    m_contenuti.VisibilitaSezione(sql);
    CAdoRecordset rs;
    rs.Open(sql.Testo(), m_contenuti.Connection(), sql.Parametri());
    return !rs.IsEOF();
}

QString ContenutiSezioni::CalcolaPercorsoSezioni(qint32 id)
{
    // A function-local static, built once and shared by every call.
    static const ContenutiPercorso sezioni{QStringLiteral("Sezioni"), QStringLiteral("IDSezionePadre"),
                                           QStringLiteral("SezioniLingue"), QStringLiteral("IDSezione"),
                                           QStringLiteral("IDSezione")};
    const Contenuti& c = m_contenuti;
    return sezioni.Calcola(c.Connection(), id, c.SessionText(QStringLiteral("URLPaginaSezioni")), c.Lingua(),
                           c.Predefinita());
}

qint32 ContenutiSezioni::ContaArticoliSezione(qint32 id)
{
    CatalogoSql sql(QStringLiteral("SELECT DISTINCT Articoli.ID FROM Articoli INNER JOIN SezioniArticoli ON "
                                   "Articoli.ID = SezioniArticoli.IDArticolo WHERE Articoli.Attivo=1 AND "
                                   "SezioniArticoli.IDSezione"));
    // Counts articles in this section and in every section Discendenti returns, after the article
    // filters and the novelty flag. DISTINCT makes an article filed in two of those sections count
    // once.
    ContenutiFiltri::In(sql, ContenutiFiltri::Discendenti(m_contenuti.Connection(), QStringLiteral("Sezioni"),
                                                          QStringLiteral("IDSezionePadre"), id));
    m_contenuti.FiltriArticolo(sql);
    ContenutiFiltri::Novita(sql, m_contenuti.FlagNovitaSessione());
    CAdoRecordset rs;
    rs.Open(sql.Testo(), m_contenuti.Connection(), sql.Parametri());
    return rs.RecordCount();
}

bool ContenutiSezioni::ControlloSezionePadre(const QVariant& IDTestSez, const QVariant& IDParentSez)
{
    const auto provata = IdSezionePerCodice(IDTestSez);
    if (!provata)
        return false;
    // 0 as the parent means the current section, IDSezione.
    const auto antenato = Contenuti::Zero(IDParentSez) ? std::optional<qint32>(m_contenuti.IDSezione)
                                                       : IdSezionePerCodice(IDParentSez);
    if (!antenato)
        return false;
    QSet<qint32> visti;
    // Climbs from the tested section's parent; the tested section is never compared with itself.
    // The set stops a loop in the parent links, and 0 ends the climb. Example: test 7 with parent
    // 3, antenato 3: the first read gives 3, so the answer is true.
    for (qint32 corrente = *provata; corrente != 0 && !visti.contains(corrente);) {
        visti.insert(corrente);
        CAdoRecordset rs;
        rs.Open(QStringLiteral("SELECT IDSezionePadre FROM Sezioni WHERE ID=?"), m_contenuti.Connection(), {corrente});
        // A section missing on the way up ends the climb with false.
        if (rs.IsEOF())
            return false;
        corrente = rs.Field(QStringLiteral("IDSezionePadre")).toInt();
        if (corrente == *antenato)
            return true;
    }
    return false;
}

bool ContenutiSezioni::ControlloFotoSezione()
{
    Contenuti& c = m_contenuti;
    // Cleared first, so a failed search leaves it empty rather than showing the previous section's
    // picture.
    c.PercorsoFotoSezione.clear();
    // The visitor's language is tried before the default, and .jpg before .gif; for "it" and
    // section 12, the first try is /images/sezioni/it/12.jpg.
    for (const QString& lingua : {c.Lingua(), c.Predefinita()}) {
        // An empty language, or one holding '/' or '.', is skipped rather than put into the path.
        if (lingua.isEmpty() || lingua.contains(QLatin1Char('/')) || lingua.contains(QLatin1Char('.')))
            continue;
        for (const char* estensione : {".jpg", ".gif"}) {
            const QString percorso = kCartellaSezioni + lingua + QLatin1Char('/') + QString::number(c.IDSezione)
                                     + QLatin1String(estensione);
            if (QFileInfo::exists(c.Server()->MapPath(percorso))) {
                c.PercorsoFotoSezione = percorso;
                return true;
            }
        }
    }
    return false;
}
