/*
 * Fills the article properties of Contenuti: a section's articles page by page, one article by ID
 * or code, and the fields of whichever row is current. Both paths go through LeggiDatiArticolo,
 * which also resolves the print, referral and vote switches against the article's sections, loads
 * the template code, opens the form when there is one and reads the texts in the visitor's
 * language. m_rsArticoli holds the open list between ApriPaginaArticoli and the Leggi and
 * Controllo calls, and ChiudiPaginaArticoli releases it.
 */
#include "server/content/ContenutiArticoli.h"

#include "platform/asp/IAspRequest.h"
#include "server/content/Contenuti.h"
#include "server/content/ContenutiAllegati.h"
#include "server/content/ContenutiFiltri.h"
#include "server/content/ContenutiTesti.h"
#include "server/core/catalogo/CatalogoSql.h"
#include "server/core/catalogo/CatalogoValori.h"

#include <cmath>

namespace {

// One decimal, as the page shows it.
float UnDecimale(double valore) { return static_cast<float>(std::round(valore * 10.0) / 10.0); }

} // namespace

// Gives the section's active articles that the visitor's group and user may see, filtered on the
// session's novelty flag and on the publication window around Oggi. perData orders newest first,
// with the ID breaking ties; otherwise the order is m_ordinamento, declared as Articoli.Ordine.
CatalogoSql ContenutiArticoli::QueryArticoliSezione(qint32 idSezione, bool perData) const
{
    const Contenuti& c = m_contenuti;
    CatalogoSql sql(QStringLiteral("SELECT * FROM Articoli WHERE Articoli.Attivo=1"));
    ContenutiFiltri::Articolo(sql, c.Gruppo(), c.Utente());
    sql.Aggiungi(QStringLiteral(" AND EXISTS (SELECT IDArticolo FROM SezioniArticoli WHERE "
                                "IDArticolo=Articoli.ID AND IDSezione=?)"),
                 {idSezione});
    ContenutiFiltri::Novita(sql, c.FlagNovitaSessione());
    ContenutiFiltri::Pubblicazione(sql, c.Oggi());
    sql.Aggiungi(QStringLiteral(" ORDER BY ")
                 + (perData ? QStringLiteral("Articoli.DataPubblicazione DESC, Articoli.ID DESC") : c.m_ordinamento));
    return sql;
}

bool ContenutiArticoli::ApriPaginaArticoli(const QVariant& Pag, const QVariant& IDSezPar)
{
    Contenuti& c = m_contenuti;
    QVariant sezione = IDSezPar;
    QVariant pagina = Pag;
    // With no section argument, both the section and the page come from the request, so a Pag
    // passed with a zero section is ignored.
    if (Contenuti::Zero(IDSezPar)) {
        sezione = c.Request()->Item(QStringLiteral("IDSezione"));
        pagina = c.Request()->Item(QStringLiteral("Page"));
    }
    if (CatalogoValori::Vuoto(sezione))
        return false;
    const auto id = c.m_sezioni.IdSezionePerCodice(sezione);
    if (!id)
        return false;
    CAdoRecordset rs;
    rs.Open(QStringLiteral("SELECT DataPubblicazione FROM Sezioni WHERE ID=?"), c.Connection(), {*id});
    if (rs.IsEOF())
        return false;
    // A page that is no whole number shows nothing.
    const auto numeroPagina =
        CatalogoValori::Vuoto(pagina) ? std::optional<qint32>(1) : CatalogoValori::Numero(pagina);
    // An empty page value was already taken as page 1, so only a value that is no number arrives
    // here empty.
    if (!numeroPagina)
        return false;
    c.FlagDataPubblicazioneArticolo = rs.Field(QStringLiteral("DataPubblicazione")).toInt() != 0;
    c.SetSession(QStringLiteral("IDSezioneArticoli"), *id);
    const CatalogoSql sql = QueryArticoliSezione(*id, c.FlagDataPubblicazioneArticolo);
    m_rsArticoli.Open(sql.Testo(), c.Connection(), sql.Parametri());
    if (m_rsArticoli.IsEOF())
        return false;
    // Page size comes from the session's ArticlePageSize, 10 when missing or not positive, and is
    // cut to the row count. With 23 rows and size 10 there are 3 pages, and page 4 returns false.
    // With 3 rows the size becomes 3, giving a single page.
    qint32 lunghezza = CatalogoValori::Numero(c.SessionValue(QStringLiteral("ArticlePageSize"))).value_or(0);
    if (lunghezza <= 0)
        lunghezza = 10;
    lunghezza = qMin(lunghezza, m_rsArticoli.RecordCount());
    m_rsArticoli.SetPageSize(lunghezza);
    // A page past either end shows nothing rather than failing.
    if (*numeroPagina < 1 || *numeroPagina > m_rsArticoli.PageCount())
        return false;
    // The page is positioned before LunghezzaPaginaArticoli is set and the row is read, so the
    // properties describe that page's first article.
    m_rsArticoli.SetAbsolutePage(*numeroPagina);
    c.LunghezzaPaginaArticoli = static_cast<qint16>(lunghezza);
    LeggiDatiArticolo(m_rsArticoli);
    c.PaginaCorrenteArticoli = *numeroPagina;
    c.TotalePagineArticoli = m_rsArticoli.PageCount();
    return true;
}

bool ContenutiArticoli::LeggiArticoloSuccessivo()
{
    // Only the end of the whole list stops this walk, not the end of the page.
    if (!m_rsArticoli.IsOpen() || m_rsArticoli.IsEOF())
        return false;
    m_rsArticoli.MoveNext();
    if (m_rsArticoli.IsEOF())
        return false;
    LeggiDatiArticolo(m_rsArticoli);
    return true;
}

// The first article of the page the list was opened on.
bool ContenutiArticoli::LeggiPrimoArticolo()
{
    Contenuti& c = m_contenuti;
    // Goes back to the start of the current page so it can be walked again. It needs
    // ApriPaginaArticoli to have set PaginaCorrenteArticoli.
    if (!m_rsArticoli.IsOpen() || m_rsArticoli.RecordCount() == 0 || c.PaginaCorrenteArticoli < 1)
        return false;
    m_rsArticoli.SetAbsolutePage(c.PaginaCorrenteArticoli);
    if (m_rsArticoli.IsEOF())
        return false;
    LeggiDatiArticolo(m_rsArticoli);
    return true;
}

void ContenutiArticoli::ChiudiPaginaArticoli()
{
    m_rsArticoli.Close();
}

bool ContenutiArticoli::ControlloUltimaPaginaArticoli()
{
    // False when no list is open. True on the only page of a one-page list.
    return m_rsArticoli.IsOpen() && m_contenuti.PaginaCorrenteArticoli == m_rsArticoli.PageCount();
}

bool ContenutiArticoli::LeggiArticolo(const QVariant& richiesto)
{
    Contenuti& c = m_contenuti;
    const QVariant articolo =
        Contenuti::Zero(richiesto) ? QVariant(c.Request()->Item(QStringLiteral("IDArticolo"))) : richiesto;
    // ID is set before the checks, so the page sees what was asked for even when nothing is found.
    c.ID = articolo;
    if (CatalogoValori::Vuoto(articolo))
        return false;
    CatalogoSql sql(QStringLiteral("SELECT * FROM Articoli WHERE "));
    // A numeric value is taken as the article ID, anything else as its code.
    if (const auto id = CatalogoValori::Numero(articolo))
        sql.Aggiungi(QStringLiteral("Articoli.ID=?"), {*id});
    else
        sql.Aggiungi(QStringLiteral("Articoli.Codice=?"), {articolo.toString()});
    sql.Aggiungi(QStringLiteral(" AND Articoli.Attivo=1"));
    // The visitor's visibility filters apply, so an article the visitor may not see reads as not
    // found.
    c.FiltriArticolo(sql);
    CAdoRecordset rs;
    rs.Open(sql.Testo(), c.Connection(), sql.Parametri());
    if (rs.IsEOF())
        return false;
    LeggiDatiArticolo(rs);
    return true;
}

// A switch 2 follows the article's sections: on when any of them has it
// on. A switch the merchant set to 0 on the article stays off.
void ContenutiArticoli::RisolviInterruttori(qint32 id, int& stampa, int& segnalazione, int& voto)
{
    Contenuti& c = m_contenuti;
    // Without a 2 there is nothing to inherit, and the query is skipped.
    if (stampa != 2 && segnalazione != 2 && voto != 2)
        return;
    const int richiesti[3] = {stampa, segnalazione, voto};
    int* valori[3] = {&stampa, &segnalazione, &voto};
    bool primo = true;
    CAdoRecordset rs;
    for (rs.Open(QStringLiteral("SELECT Sezioni.Stampa, Sezioni.Segnalazione, Sezioni.Voto FROM SezioniArticoli "
                                "INNER JOIN Sezioni ON Sezioni.ID=SezioniArticoli.IDSezione WHERE "
                                "SezioniArticoli.IDArticolo=?"),
                 c.Connection(), {id});
         !rs.IsEOF(); rs.MoveNext()) {
        const int sezione[3] = {rs.Field(QStringLiteral("Stampa")).toInt() != 0 ? 1 : 0,
                                rs.Field(QStringLiteral("Segnalazione")).toInt() != 0 ? 1 : 0,
                                rs.Field(QStringLiteral("Voto")).toInt() != 0 ? 1 : 0};
        // The first section sets each inherited value and later sections can only raise it, so
        // sections with Voto 0 and 1 give 1. An article in no section keeps 2, which
        // LeggiDatiArticolo turns into true.
        for (int i = 0; i < 3; ++i) {
            if (richiesti[i] != 2)
                continue;
            *valori[i] = primo ? sezione[i] : qMax(*valori[i], sezione[i]);
        }
        primo = false;
    }
}

void ContenutiArticoli::LeggiDatiArticolo(const CAdoRecordset& rs)
{
    Contenuti& c = m_contenuti;
    const qint32 id = rs.Field(QStringLiteral("ID")).toInt();
    c.IDArticolo = id;
    c.Attivo = rs.Field(QStringLiteral("Attivo")).toInt() != 0;
    c.Novita = rs.Field(QStringLiteral("Novita")).toInt() != 0;
    int stampa = rs.Field(QStringLiteral("FlagStampa")).toInt();
    int segnalazione = rs.Field(QStringLiteral("FlagSegnalazione")).toInt();
    int voto = rs.Field(QStringLiteral("FlagVoto")).toInt();
    RisolviInterruttori(id, stampa, segnalazione, voto);
    c.FlagStampaArticolo = stampa != 0;
    c.FlagSegnalazioneArticolo = segnalazione != 0;
    c.FlagVotoArticolo = voto != 0;
    c.NumeroVotantiArticolo = rs.Field(QStringLiteral("NumeroVotanti")).toInt();
    c.VotiArticolo = rs.Field(QStringLiteral("Voti")).toInt();
    c.SegnalazioniArticolo = rs.Field(QStringLiteral("Segnalazioni")).toInt();
    // The average has one decimal: 17 votes from 4 voters give 4.25, rounded to 4.3. No voters
    // gives 0 instead of a division by zero.
    c.VotoMedioArticolo =
        c.NumeroVotantiArticolo > 0 ? UnDecimale(double(c.VotiArticolo) / c.NumeroVotantiArticolo) : 0;

    c.CodiceModelloArticolo.clear();
    CAdoRecordset modello;
    modello.Open(QStringLiteral("SELECT Codice FROM Template WHERE ID=?"), c.Connection(),
                 {rs.Field(QStringLiteral("IDTemplate")).toInt()});
    c.CodiceModelloArticolo = ContenutiTesti::Testo(modello, QStringLiteral("Codice"));

    c.IDModulo = rs.Field(QStringLiteral("IDModulo")).toInt();
    c.IDArticoloRispostaModulo = rs.Field(QStringLiteral("IDArticoloRispostaModulo")).toInt();
    c.FlagModulo = c.IDModulo > 0;
    if (c.FlagModulo)
        c.m_modulo.Apri();

    c.CodiceArticolo = ContenutiTesti::Testo(rs, QStringLiteral("Codice"));
    c.DataPubblicazioneArticolo = ContenutiAllegati::Data(rs.Field(QStringLiteral("DataPubblicazione")));
    c.PubblicazioneDallaDataArticolo = ContenutiAllegati::Data(rs.Field(QStringLiteral("PubblicazioneDallaData")));
    c.PubblicazioneAllaDataArticolo = ContenutiAllegati::Data(rs.Field(QStringLiteral("PubblicazioneAllaData")));

    CAdoRecordset testi;
    // Texts come from ArticoliLingue for the visitor's language, with the default language passed
    // as well.
    ContenutiTesti::ApriInLingua(testi, c.Connection(), QStringLiteral("ArticoliLingue"), QStringLiteral("IDArticolo"),
                                 id, c.Lingua(), c.Predefinita());
    c.TitoloArticolo = ContenutiTesti::Decifrato(testi, QStringLiteral("Titolo"));
    c.SottotitoloArticolo = ContenutiTesti::Decifrato(testi, QStringLiteral("Sottotitolo"));
    c.TestoArticolo = ContenutiTesti::Decifrato(testi, QStringLiteral("Testo"));
    c.AutoreArticolo = ContenutiTesti::Decifrato(testi, QStringLiteral("Autore"));
    // With no text row, the visit count is 0.
    c.VisiteArticolo = testi.IsEOF() ? 0 : testi.Field(QStringLiteral("Visite")).toInt();
    // The extract is built from the full decrypted text with m_lunghezzaEstratto, declared as 50,
    // so it must follow TestoArticolo.
    c.EstrattoArticolo = ContenutiTesti::Estratto(c.TestoArticolo, c.m_lunghezzaEstratto);
}
