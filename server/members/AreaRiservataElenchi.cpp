/*
 * Builds the two lists a member's page walks through. One is an agent's customers, narrowed by
 * five prefix filters and split into pages; the other is the logged-in customer's consignees. Each
 * Apri method opens a recordset held as a member and loads its first row into AreaRiservata's
 * properties. Each Leggi...Successivo method moves one row and loads it, and returns false at the
 * end. The filters live both in the Session and in properties: a POST writes both, and
 * CaricaFiltri restores the properties at every page start.
 */
#include "server/members/AreaRiservataElenchi.h"

#include "platform/asp/IAspRequest.h"
#include "platform/sql/CJetSql.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/catalogo/CatalogoValori.h"
#include "server/members/AreaRiservata.h"

#include <algorithm>

namespace {

// Each posted filter is cut to this many characters before it is stored or searched.
const int kLunghezzaFiltro = 80;
// The page size used when the Session holds no positive LunghezzaElencoClientiAgente.
const int kClientiPerPagina = 10;

// Each entry is at once a column of Clienti and, with "Filtro" in front, a property, a Session key
// and a form field, so a name must exist in all four.
const char* const kFiltri[] = {"RagioneSociale", "Cap", "Localita", "Provincia", "Telefono"};

} // namespace

void AreaRiservataElenchi::CaricaFiltri()
{
    for (const char* filtro : kFiltri) {
        const QString nome = QStringLiteral("Filtro") + QLatin1String(filtro);
        m_area.setProperty(nome.toLatin1().constData(), m_area.SessionText(nome));
    }
}

void AreaRiservataElenchi::Chiudi()
{
    m_rsClientiAgente.Close();
    m_rsDestinatari.Close();
}

// ---------------------------------------------------------------- an agent's customers

void AreaRiservataElenchi::CaricaClienteAgente()
{
    m_area.IDUtente = m_rsClientiAgente.Field(QStringLiteral("ID")).toInt();
    m_area.CaricaCampi(m_rsClientiAgente, QString());
}

// A posted filter holds for the rest of the visit; each is a prefix of its
// column, whatever its case and whatever wildcards it holds.
bool AreaRiservataElenchi::ApriElencoClientiAgente()
{
    AreaRiservata& a = m_area;
    const qint32 agente = QtrVisitatore::Agente(*a.Session());
    if (agente == 0)
        return false;
    a.IDClientiAgente = agente;
    const bool post = a.Request()->ServerVariable(QStringLiteral("REQUEST_METHOD"))
                          .compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0;
    // TipoUtente<2 leaves out mailing-only members (2) and agents (3).
    QString sql = QStringLiteral("SELECT * FROM Clienti WHERE TipoUtente<2 AND IDAgente=?");
    QVariantList valori{agente};
    for (const char* colonna : kFiltri) {
        const QString nome = QStringLiteral("Filtro") + QLatin1String(colonna);
        if (post) {
            // A filter posted empty clears the stored one too.
            const QString filtro = a.Request()->Form(nome).left(kLunghezzaFiltro);
            a.setProperty(nome.toLatin1().constData(), filtro);
            a.SetSession(nome, filtro);
        }
        const QString filtro = a.property(nome.toLatin1().constData()).toString();
        if (filtro.isEmpty())
            continue;
        // CJetSql::LikeLiteral escapes the filter's own wildcards, and the trailing '%' makes it a
        // prefix. For example, "Ro" searches for "Ro%".
        sql += QStringLiteral(" AND %1 LIKE ?").arg(QLatin1String(colonna)) + QLatin1String(CJetSql::kLikeEscape);
        valori << CJetSql::LikeLiteral(filtro) + QLatin1Char('%');
    }
    sql += QStringLiteral(" ORDER BY RagioneSociale, Cognome, ID");
    // The query string wins. Only when it has no Page at all (null, not merely empty) is the form
    // read. An unreadable page or a page below 1 becomes 1.
    QString richiesta = a.Request()->QueryString(QStringLiteral("Page"));
    if (richiesta.isNull())
        richiesta = a.Request()->Form(QStringLiteral("Page"));
    const qint32 pagina = std::max(1, CatalogoValori::Numero(richiesta).value_or(1));

    m_rsClientiAgente.Open(sql, a.Connection(), valori);
    if (m_rsClientiAgente.IsEOF())
        return false;
    a.NumeroClienti = m_rsClientiAgente.RecordCount();
    int lunghezza = a.SessionValue(QStringLiteral("LunghezzaElencoClientiAgente")).toInt();
    if (lunghezza <= 0)
        lunghezza = kClientiPerPagina;
    // The page size never exceeds the row count. For example, 3 customers with a length of 10 give
    // a page size of 3 and a single page.
    a.LunghezzaElencoClienti = std::min(lunghezza, a.NumeroClienti);
    m_rsClientiAgente.SetPageSize(a.LunghezzaElencoClienti);
    // A page past the end is clamped. For example, 25 customers at 10 a page give 3 pages, so
    // Page=7 shows page 3.
    a.PaginaCorrente = std::min(pagina, m_rsClientiAgente.PageCount());
    m_rsClientiAgente.SetAbsolutePage(a.PaginaCorrente);
    a.TotalePagine = m_rsClientiAgente.PageCount();
    // SetAbsolutePage leaves the recordset on the first row of that page, which is loaded here.
    CaricaClienteAgente();
    return true;
}

bool AreaRiservataElenchi::LeggiClienteAgenteSuccessivo()
{
    // Only the recordset's end makes this return false. The page itself decides when a page is
    // full, using LunghezzaElencoClienti.
    m_rsClientiAgente.MoveNext();
    if (m_rsClientiAgente.IsEOF())
        return false;
    CaricaClienteAgente();
    return true;
}

void AreaRiservataElenchi::ChiudiElencoClientiAgente()
{
    m_rsClientiAgente.Close();
}

bool AreaRiservataElenchi::ControlloUltimaPaginaElencoClienti()
{
    // True when the current page is the last of the recordset's pages, counted with the page size
    // set at opening.
    return m_area.PaginaCorrente == m_rsClientiAgente.PageCount();
}

// ---------------------------------------------------------------- a customer's consignees

void AreaRiservataElenchi::CaricaDestinatario()
{
    // The consignee goes into the properties with the Destinatario suffix, so the logged-in
    // customer's own IDUtente and fields stay as they are.
    m_area.IDUtenteDestinatario = m_rsDestinatari.Field(QStringLiteral("ID")).toInt();
    m_area.CaricaCampi(m_rsDestinatari, QStringLiteral("Destinatario"));
}

bool AreaRiservataElenchi::ApriElencoDestinatariCliente()
{
    const qint32 cliente = QtrVisitatore::Cliente(*m_area.Session());
    if (cliente == 0)
        return false;
    // A consignee is a Clienti row whose IDCliente is the logged-in customer.
    m_rsDestinatari.Open(QStringLiteral("SELECT * FROM Clienti WHERE IDCliente=? ORDER BY RagioneSociale, Cognome, Nome, ID"),
                         m_area.Connection(), {cliente});
    if (m_rsDestinatari.IsEOF())
        return false;
    m_area.NumeroDestinatari = m_rsDestinatari.RecordCount();
    CaricaDestinatario();
    return true;
}

bool AreaRiservataElenchi::LeggiDestinatarioClienteSuccessivo()
{
    m_rsDestinatari.MoveNext();
    if (m_rsDestinatari.IsEOF())
        return false;
    CaricaDestinatario();
    return true;
}

void AreaRiservataElenchi::ChiudiElencoDestinatariCliente()
{
    m_rsDestinatari.Close();
}
