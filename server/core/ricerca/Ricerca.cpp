#include "server/core/ricerca/Ricerca.h"

#include "platform/asp/CAspObjectRegistry.h"
#include "platform/asp/IAspRequest.h"
#include "platform/asp/IAspSession.h"
#include "platform/sql/CJetSql.h"
#include "recordset/schema/QtrIndiceRicerca.h"
#include "server/core/CacheNegozio.h"
#include "server/core/CursoreRighe.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/catalogo/CatalogoValori.h"
#include "server/core/ricerca/RicercaDiritti.h"

#include <limits>
#include <stdexcept>

QTR_ASP_REGISTER(Ricerca)

namespace {

// The page size when the shop set none.
constexpr qint32 kPaginaPredefinita = 10;
// Each word costs the database a test of every keyword list it has not
// ruled out: a search looks for the first few different words typed, and
// no more.
constexpr int kMassimoParole = 8;
// The index narrows the rows to test when the words are in fewer than one
// row in so many; for words nearly every row holds, reading the rows in
// turn is quicker than going to each through the index.
constexpr qint64 kFrazioneIndice = 8;

QStringList Parole(const QString& testo)
{
    QStringList parole;
    for (const QString& parola : testo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (parole.size() == kMassimoParole)
            break;
        if (!parole.contains(parola, Qt::CaseInsensitive))
            parole << parola;
    }
    return parole;
}

// A word as a LIKE pattern that finds it anywhere, its own "%", "_" and
// "!" taken literally.
QString Modello(const QString& parola)
{
    return QLatin1Char('%') + CJetSql::LikeLiteral(parola.toLower()) + QLatin1Char('%');
}

// Only the synchronisation writes the keyword rows, so a count holds for
// a generation of the shop's data: a search's pages and the visitors who
// look for the same words count once, not on every page (counting every
// row holding a common word reads them all).
qint64 Numero(CAdoConnection* connessione, const QString& sql, const QVariantList& parametri = {})
{
    CAdoRecordset rs;
    CacheNegozio::Apri(rs, sql, connessione, parametri);
    return rs.IsEOF() ? 0 : rs.Field(QStringLiteral("N")).toLongLong();
}

} // namespace

Ricerca::Ricerca(QObject* parent) : CQtrServerObject(parent) {}

Ricerca::~Ricerca() = default;

void Ricerca::SetConn(QObject* Connect)
{
    Guard([&] { UseConnection(Connect); });
}

void Ricerca::ReleaseRecordsets()
{
    m_rs.Close();
}

// A new search ("Action" i) keeps the words it looks for for the pages
// that follow; a page link reuses them.
QString Ricerca::TestoRicerca()
{
    if (Request()->Item(QStringLiteral("Action")).toLower() == QLatin1String("i"))
        SetSession(QStringLiteral("TestoRicerca"),
                   Parole(Request()->Item(QStringLiteral("ParoleChiave"))).join(QLatin1Char(' ')));
    return SessionText(QStringLiteral("TestoRicerca"));
}

// LIKE says which rows hold the words, on both engines, as it always
// did (it ignores case, for ASCII letters on SQLite); PostgreSQL answers
// it from its trigram index by itself. On SQLite the FTS5 index first
// narrows the rows LIKE tests to those holding every piece of three
// characters of the words of three characters or more; a shorter word
// leaves it to LIKE alone.
CatalogoSql Ricerca::Filtro(const QString& testo)
{
    const QDate oggi = m_oggi.isValid() ? m_oggi : QDate::currentDate();
    CatalogoSql filtro(QStringLiteral(" FROM ParoleChiave WHERE ParoleChiave.Attivo=1 AND ParoleChiave.CodiceLingua=?"));
    filtro.Aggiungi(QString(), {SessionText(QStringLiteral("CodiceLingua"))});
    QStringList trigrammi;
    for (const QString& parola : Parole(testo)) {
        filtro.Aggiungi(QStringLiteral(" AND ParoleChiave.Keywords LIKE ?") + QLatin1String(CJetSql::kLikeEscape),
                        {Modello(parola)});
        const QString pezzi = QtrIndiceRicerca::Trigrammi(parola);
        if (!pezzi.isEmpty())
            trigrammi << pezzi;
    }
    const QString match = trigrammi.join(QStringLiteral(" AND "));
    if (!match.isEmpty() && IndiceRestringe(match))
        filtro.Aggiungi(QStringLiteral(" AND ParoleChiave.ID IN (SELECT rowid FROM ") + QtrIndiceRicerca::Tabella()
                            + QStringLiteral(" WHERE ") + QtrIndiceRicerca::Tabella() + QStringLiteral(" MATCH ?)"),
                        {match});
    // Whole days: a row is searchable all day on its first and last day.
    filtro.Aggiungi(QStringLiteral(" AND (ParoleChiave.DallaData IS NULL OR ParoleChiave.DallaData<?)"
                                   " AND (ParoleChiave.AllaData IS NULL OR ParoleChiave.AllaData>=?)"),
                    {oggi.addDays(1), oggi});
    const CatalogoSql diritti = RicercaDiritti::Filtro(Connection(), QStringLiteral("ParoleChiave.Tipo"),
                                                       QStringLiteral("ParoleChiave.IDRecord"),
                                                       QtrVisitatore::Gruppo(*Session()), QtrVisitatore::Utente(*Session()));
    return filtro.Aggiungi(diritti.Testo(), diritti.Parametri());
}

// Whether the index rules out most rows: it names fewer of them than one
// in kFrazioneIndice of the table (counted no further than that).
bool Ricerca::IndiceRestringe(const QString& trigrammi)
{
    if (Connection()->GetEngine() != CAdoConnection::SQLite)
        return false;
    const qint64 soglia = Numero(Connection(), QStringLiteral("SELECT MAX(rowid) AS N FROM ParoleChiave")) / kFrazioneIndice;
    const qint64 nominate =
        Numero(Connection(),
               QStringLiteral("SELECT COUNT(*) AS N FROM (SELECT rowid FROM ") + QtrIndiceRicerca::Tabella()
                   + QStringLiteral(" WHERE ") + QtrIndiceRicerca::Tabella() + QStringLiteral(" MATCH ? LIMIT ?)"),
               {trigrammi, soglia + 1});
    return nominate <= soglia;
}

qint64 Ricerca::Conta() const
{
    return Numero(Connection(), QStringLiteral("SELECT COUNT(*) AS N") + m_filtro.Testo(), m_filtro.Parametri());
}

// A fixed order, so the pages of one search neither repeat nor skip.
void Ricerca::LeggiPagina(qint32 pagina)
{
    m_paginaLetta = pagina;
    m_rs.Open(QStringLiteral("SELECT ParoleChiave.Tipo, ParoleChiave.IDRecord") + m_filtro.Testo()
                  + QStringLiteral(" ORDER BY ParoleChiave.Tipo, ParoleChiave.IDRecord, ParoleChiave.ID LIMIT ? OFFSET ?"),
              Connection(), m_filtro.Parametri() + QVariantList{LunghezzaPagina, qint64(pagina - 1) * LunghezzaPagina});
}

bool Ricerca::ApriPaginaRisultati()
{
    return Guard([&] {
        m_rs.Close();
        m_paginaLetta = 0;
        const qint32 pagina =
            qMax(1, CatalogoValori::Id(Request()->Item(QStringLiteral("Page")), "Numero di pagina").value_or(1));
        m_filtro = Filtro(TestoRicerca());
        NumeroRisultati = static_cast<qint32>(qMin<qint64>(Conta(), std::numeric_limits<qint32>::max()));
        if (NumeroRisultati == 0)
            return false;
        qint32 lunghezza = CatalogoValori::Intero(SessionValue(QStringLiteral("SearchPageSize")), "SearchPageSize");
        if (lunghezza < 1)
            lunghezza = kPaginaPredefinita;
        LunghezzaPagina = static_cast<qint16>(qMin(qMin(lunghezza, NumeroRisultati), 32767));
        TotalePagine = (NumeroRisultati + LunghezzaPagina - 1) / LunghezzaPagina;
        // A page beyond the last shows the last one.
        PaginaCorrente = qMin(pagina, TotalePagine);
        LeggiPagina(PaginaCorrente);
        // Rows that left between the count and the page: nothing to show.
        if (m_rs.IsEOF())
            return false;
        RigaCorrente();
        return true;
    });
}

void Ricerca::RigaCorrente()
{
    TipoRecord = static_cast<qint16>(m_rs.Field(QStringLiteral("Tipo")).toInt());
    IDRecord = m_rs.Field(QStringLiteral("IDRecord")).toInt();
}

bool Ricerca::LeggiRisultatoSuccessivo()
{
    return Guard([&] {
        if (!CursoreRighe::Avanza(m_rs, false)) {
            if (!m_rs.IsOpen() || m_paginaLetta >= TotalePagine)
                return false;
            LeggiPagina(m_paginaLetta + 1);
            if (m_rs.IsEOF())
                return false;
        }
        RigaCorrente();
        return true;
    });
}

void Ricerca::ChiudiPaginaRisultati()
{
    Guard([&] { m_rs.Close(); });
}

bool Ricerca::ControlloPrimaPagina()
{
    return PaginaCorrente == 1;
}

bool Ricerca::ControlloUltimaPagina()
{
    return Guard([&] {
        if (!m_rs.IsOpen())
            throw std::runtime_error("Nessuna pagina di risultati aperta");
        return PaginaCorrente == TotalePagine;
    });
}
