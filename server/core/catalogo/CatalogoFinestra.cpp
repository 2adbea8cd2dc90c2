/*
 * Shows one page of a product list and can then read the rest of it. Apri counts the list through
 * the shop's cache and fixes the page's length, the number of pages and the page's first row. It
 * then reads the page with LIMIT and OFFSET. VaiAPagina and LeggiResto reuse the state that Apri
 * keeps, so they need it first.
 */
#include "server/core/catalogo/CatalogoFinestra.h"

#include "platform/ado/CAdoConnection.h"
#include "platform/ado/CAdoRecordset.h"
#include "server/core/CacheNegozio.h"

#include <stdexcept>

namespace {

const QString kRighe = QStringLiteral("RigheElenco");

} // namespace

bool CatalogoFinestra::Apri(CAdoRecordset& rs, CAdoConnection* connection, const QString& colonne,
                            const CatalogoElenco& elenco, const QString& ordine, qint32 lunghezza, qint32 pagina)
{
    Chiudi();
    m_connessione = connection;
    m_colonne = colonne;
    m_elenco = elenco;
    m_ordine = ordine;
    m_totale = Conta();
    if (m_totale == 0)
        return false;
    // The length is kept between 1 and the count. For example, 45 rows in pages of 20 make 3
    // pages; asking for page 7 shows page 3, which starts at row offset 40.
    m_lunghezza = static_cast<qint32>(qMin<qint64>(qMax(lunghezza, 1), m_totale));
    m_pagine = static_cast<qint32>((m_totale + m_lunghezza - 1) / m_lunghezza);
    // A page beyond the last shows the last.
    m_pagina = qBound(1, pagina, m_pagine);
    m_inizio = qint64(m_pagina - 1) * m_lunghezza;
    LeggiPagina(rs);
    // The list changed between the count and the page: nothing to show.
    if (rs.IsEOF())
        return false;
    // True while rows past the ones read remain for LeggiResto.
    m_resto = m_inizio + rs.RecordCount() < m_totale;
    return true;
}

void CatalogoFinestra::VaiAPagina(CAdoRecordset& rs, qint32 pagina)
{
    if (pagina < 1)
        throw std::invalid_argument(QStringLiteral("Numero di pagina non valido: %1").arg(pagina).toStdString());
    // Only pages below 1 are refused; a page past the last reads no rows and leaves nothing to
    // read after it.
    m_pagina = pagina;
    m_inizio = qint64(m_pagina - 1) * m_lunghezza;
    LeggiPagina(rs);
    m_resto = m_inizio + rs.RecordCount() < m_totale;
}

void CatalogoFinestra::LeggiPagina(CAdoRecordset& rs)
{
    // The read query's own parameters come first, then the limit and the offset, in the order of
    // the placeholders that Righe adds last.
    rs.Open(Righe(), m_connessione, Lettura().Parametri() + QVariantList{m_lunghezza + 1, m_inizio});
}

// Counted once for each generation of the shop's data and each list: only
// the synchronisation changes which products a list holds.
qint64 CatalogoFinestra::Conta() const
{
    CAdoRecordset conteggio;
    // The count uses the per-category query whenever the list has one, and that count then decides
    // in Lettura which query reads the rows.
    const CatalogoSql& sql = m_elenco.perCategoria ? *m_elenco.perCategoria : m_elenco.scorrendo;
    CacheNegozio::Apri(conteggio, QStringLiteral("SELECT COUNT(*) AS ") + kRighe + sql.Testo(), m_connessione,
                       sql.Parametri());
    return conteggio.Field(kRighe).toLongLong();
}

bool CatalogoFinestra::LeggiResto(CAdoRecordset& rs)
{
    if (!m_resto)
        return false;
    // Cleared before reading, so the rest is read once. The read asks for up to the whole count,
    // starting after the rows rs already holds, and adds them to it.
    m_resto = false;
    rs.AppendRows(Righe(), Lettura().Parametri() + QVariantList{m_totale, m_inizio + rs.RecordCount()});
    return !rs.IsEOF();
}

void CatalogoFinestra::Chiudi()
{
    m_connessione = nullptr;
    m_colonne.clear();
    m_elenco = CatalogoElenco();
    m_ordine.clear();
    m_totale = m_inizio = 0;
    m_resto = false;
    m_lunghezza = m_pagina = m_pagine = 0;
}

QString CatalogoFinestra::Righe() const
{
    return QStringLiteral("SELECT ") + m_colonne + Lettura().Testo() + m_ordine + QStringLiteral(" LIMIT ? OFFSET ?");
}

const CatalogoSql& CatalogoFinestra::Lettura() const
{
    // The per-category query reads the rows only for a list of at most kElencoBreve rows; it
    // depends on m_totale, so it gives the right query only after Conta's result is stored.
    return m_elenco.perCategoria && m_totale <= kElencoBreve ? *m_elenco.perCategoria : m_elenco.scorrendo;
}
