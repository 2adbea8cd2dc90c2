/*
 * Walks the interests in their Ordine order, loading each one's ID, name and description into the
 * area's properties. The text comes in the Session's language, falling back to the default
 * language. ControlloCheckModuloInteressi reads the box that AreaRiservataProfilo writes into the
 * Session under Chiave.
 */
#include "server/members/AreaRiservataInteressi.h"

#include "server/core/Funzioni.h"
#include "server/members/AreaRiservata.h"

QString AreaRiservataInteressi::Chiave(const QVariant& id)
{
    // For example, ID 7 gives "INT7".
    return QStringLiteral("INT") + id.toString();
}

void AreaRiservataInteressi::CaricaInteresse()
{
    AreaRiservata& a = m_area;
    a.IDInteresse = m_rsInteressi.Field(QStringLiteral("ID")).toInt();
    const QString sql = QStringLiteral("SELECT * FROM InteressiLingue WHERE IDInteresse=? AND CodiceLingua=?");
    CAdoRecordset testo;
    testo.Open(sql, a.Connection(), {a.IDInteresse, a.SessionText(QStringLiteral("CodiceLingua"))});
    if (testo.IsEOF())
        testo.Open(sql, a.Connection(), {a.IDInteresse, a.SessionText(QStringLiteral("CodiceLinguaPredefinita"))});
    // Cleared first so that an interest with no text in either language does not show the previous
    // interest's name.
    a.NomeInteresse.clear();
    a.DescrizioneInteresse.clear();
    if (testo.IsEOF())
        return;
    if (!testo.IsNull(QStringLiteral("Nome")))
        a.NomeInteresse = Funzioni::DecifraTesto(AreaRiservata::Testo(testo, "Nome"));
    if (!testo.IsNull(QStringLiteral("Descrizione")))
        a.DescrizioneInteresse = Funzioni::DecifraTesto(AreaRiservata::Testo(testo, "Descrizione"));
}

bool AreaRiservataInteressi::ApriElencoInteressi()
{
    m_rsInteressi.Open(QStringLiteral("SELECT * FROM Interessi ORDER BY Ordine, ID"), m_area.Connection());
    if (m_rsInteressi.IsEOF())
        return false;
    CaricaInteresse();
    return true;
}

bool AreaRiservataInteressi::LeggiInteresseSuccessivo()
{
    m_rsInteressi.MoveNext();
    if (m_rsInteressi.IsEOF())
        return false;
    CaricaInteresse();
    return true;
}

void AreaRiservataInteressi::ChiudiElencoInteressi()
{
    m_rsInteressi.Close();
}

bool AreaRiservataInteressi::ControlloCheckModuloInteressi()
{
    // Any non-empty value counts as ticked, and AreaRiservataProfilo writes "OK".
    return !m_area.SessionText(Chiave(m_area.IDInteresse)).isEmpty();
}
