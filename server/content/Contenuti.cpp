/*
 * Backs the shop's content pages: each script-facing method runs its work inside Guard and mostly
 * forwards to one helper member (sections, articles, votes, an article's lists, forms, tree,
 * referral). Flags that must last across pages (counts, section path, sub-sections, the news page)
 * are kept in the Session. The excerpt length and the article order are reset by Start on each
 * object. The section and article filters combine the visitor's group and user, and for articles
 * the publication date from Oggi.
 */
#include "server/content/Contenuti.h"

#include "platform/asp/CAspObjectRegistry.h"
#include "server/content/ContenutiFiltri.h"
#include "server/core/QtrValori.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/catalogo/CatalogoSql.h"
#include "server/core/catalogo/CatalogoValori.h"

QTR_ASP_REGISTER(Contenuti)

namespace {

// An empty value gives 0; anything else goes through QtrValori::Intero16.
qint16 Intero16Vuoto(const QVariant& valore)
{
    return CatalogoValori::Vuoto(valore) ? 0 : QtrValori::Intero16(valore);
}

} // namespace

// True for an empty value or a numeric 0; non-numeric text gives no number, and an empty optional
// never equals 0, so "0" is zero but "abc" is not.
bool Contenuti::Zero(const QVariant& valore)
{
    return CatalogoValori::Vuoto(valore) || CatalogoValori::Numero(valore) == 0;
}

Contenuti::Contenuti(QObject* parent) : CQtrServerObject(parent) {}

Contenuti::~Contenuti() = default;

// ---------------------------------------------------------------- frame

void Contenuti::Start()
{
    // Each new object starts with a 50-character excerpt and the custom order, whatever an earlier
    // page chose.
    CQtrServerObject::Start();
    MittenteSegnalazione = SessionText(QStringLiteral("MittenteSegnalazione"));
    EmailMittenteSegnalazione = SessionText(QStringLiteral("EmailMittenteSegnalazione"));
    EmailDestinatarioSegnalazione = SessionText(QStringLiteral("EmailDestinatarioSegnalazione"));
    NoteSegnalazione = SessionText(QStringLiteral("NoteSegnalazione"));
    FlagNovita = Intero16Vuoto(SessionValue(QStringLiteral("SezioniFlagNovita")));
    m_lunghezzaEstratto = 50;
    m_ordinamento = QStringLiteral("Articoli.Ordine");
}

void Contenuti::SetConn(QObject* Connect)
{
    Guard([&] { UseConnection(Connect); });
}

void Contenuti::ImpostaPaginaNovita(const QVariant& N)
{
    Guard([&] {
        // An empty N leaves the stored flag as it was; FlagNovita is reread either way, so it
        // always mirrors the Session.
        if (!N.toString().isEmpty())
            SetSession(QStringLiteral("SezioniFlagNovita"), QtrValori::Intero16(N));
        FlagNovita = Intero16Vuoto(SessionValue(QStringLiteral("SezioniFlagNovita")));
    });
}

void Contenuti::ImpostaCalcoloNumeroArticoliSezione(const QVariant& F)
{
    Guard([&] { SetSession(QStringLiteral("FlagCalNumArtSez"), F); });
}

void Contenuti::ImpostaCalcoloPercorsoSezioni(const QVariant& F)
{
    Guard([&] { SetSession(QStringLiteral("FlagCalPerSez"), F); });
}

void Contenuti::ImpostaTestSottoSezioni(const QVariant& F)
{
    Guard([&] { SetSession(QStringLiteral("FlagSottoSez"), F); });
}

void Contenuti::ImpostaLunghezzaEstrattoArticolo(const QVariant& L)
{
    Guard([&] { m_lunghezzaEstratto = QtrValori::Intero16(L); });
}

void Contenuti::ImpostaOrdinamentoArticoliPerDataPubblicazione()
{
    // ID DESC breaks ties between articles published the same day, so the order stays stable from
    // page to page.
    Guard([&] { m_ordinamento = QStringLiteral("Articoli.DataPubblicazione DESC, Articoli.ID DESC"); });
}

void Contenuti::ImpostaOrdinamentoArticoliCustom()
{
    Guard([&] { m_ordinamento = QStringLiteral("Articoli.Ordine"); });
}

// ---------------------------------------------------------------- visitor

QVariant Contenuti::Gruppo() const { return QtrVisitatore::Gruppo(*Session()); }

QVariant Contenuti::Utente() const { return QtrVisitatore::Utente(*Session()); }

QString Contenuti::Lingua() const { return SessionText(QStringLiteral("CodiceLingua")); }

QString Contenuti::Predefinita() const { return SessionText(QStringLiteral("CodiceLinguaPredefinita")); }

// Reads "FlagNovita", a different Session key from the "SezioniFlagNovita" that Start and
// ImpostaPaginaNovita use.
qint32 Contenuti::FlagNovitaSessione() const
{
    return CatalogoValori::Numero(SessionValue(QStringLiteral("FlagNovita"))).value_or(0);
}

bool Contenuti::SessioneUno(const char* chiave) const
{
    // True only for a numeric 1; a missing or non-numeric value gives false.
    return CatalogoValori::Numero(SessionValue(QString::fromLatin1(chiave))) == 1;
}

// m_oggi, when set, replaces the current date in the publication filter.
QDate Contenuti::Oggi() const { return m_oggi.isValid() ? m_oggi : QDate::currentDate(); }

void Contenuti::VisibilitaSezione(CatalogoSql& sql) const { ContenutiFiltri::Sezione(sql, Gruppo(), Utente()); }

void Contenuti::FiltriArticolo(CatalogoSql& sql) const
{
    ContenutiFiltri::Articolo(sql, Gruppo(), Utente());
    ContenutiFiltri::Pubblicazione(sql, Oggi());
}

// ---------------------------------------------------------------- sections

bool Contenuti::LeggiSezione(const QVariant& IDSez)
{
    return Guard([&] { return m_sezioni.LeggiSezione(IDSez); });
}

bool Contenuti::ApriPaginaSezioni(const QVariant& IDSez)
{
    return Guard([&] { return m_sezioni.ApriPaginaSezioni(IDSez); });
}

bool Contenuti::LeggiSezioneSuccessiva()
{
    return Guard([&] { return m_sezioni.LeggiSezioneSuccessiva(); });
}

void Contenuti::ChiudiPaginaSezioni()
{
    // Closing the section page also closes the article page.
    Guard([&] {
        m_sezioni.ChiudiPaginaSezioni();
        m_articoli.ChiudiPaginaArticoli();
    });
}

bool Contenuti::ControlloSezionePadre(const QVariant& IDTestSez, const QVariant& IDParentSez)
{
    return Guard([&] { return m_sezioni.ControlloSezionePadre(IDTestSez, IDParentSez); });
}

bool Contenuti::ControlloFotoSezione()
{
    return Guard([&] { return m_sezioni.ControlloFotoSezione(); });
}

// ---------------------------------------------------------------- articles

bool Contenuti::ApriPaginaArticoli(const QVariant& Pag, const QVariant& IDSezPar)
{
    return Guard([&] { return m_articoli.ApriPaginaArticoli(Pag, IDSezPar); });
}

bool Contenuti::LeggiArticoloSuccessivo()
{
    return Guard([&] { return m_articoli.LeggiArticoloSuccessivo(); });
}

bool Contenuti::LeggiPrimoArticolo()
{
    return Guard([&] { return m_articoli.LeggiPrimoArticolo(); });
}

void Contenuti::ChiudiPaginaArticoli()
{
    Guard([&] { m_articoli.ChiudiPaginaArticoli(); });
}

bool Contenuti::ControlloPrimaPaginaArticoli()
{
    // Compares the current article page with 1.
    return Guard([&] { return PaginaCorrenteArticoli == 1; });
}

bool Contenuti::ControlloUltimaPaginaArticoli()
{
    return Guard([&] { return m_articoli.ControlloUltimaPaginaArticoli(); });
}

bool Contenuti::LeggiArticolo(const QVariant& ID)
{
    return Guard([&] { return m_articoli.LeggiArticolo(ID); });
}

bool Contenuti::VotaArticolo(const QVariant& ID, const QVariant& Voto)
{
    return Guard([&] { return m_voti.VotaArticolo(ID, Voto); });
}

// ---------------------------------------------------------------- the article's sections, links and files

bool Contenuti::LeggiPrimaSezioneArticolo()
{
    return Guard([&] { return m_elenchi.LeggiPrimaSezioneArticolo(); });
}

bool Contenuti::LeggiSezioneArticoloSuccessiva()
{
    return Guard([&] { return m_elenchi.LeggiSezioneArticoloSuccessiva(); });
}

bool Contenuti::LeggiPrimoLinkArticolo()
{
    return Guard([&] { return m_elenchi.LeggiPrimoLinkArticolo(); });
}

bool Contenuti::LeggiLinkArticoloSuccessivo()
{
    return Guard([&] { return m_elenchi.LeggiLinkArticoloSuccessivo(); });
}

bool Contenuti::LeggiFileArticolo(const QVariant& ID)
{
    return Guard([&] { return m_elenchi.LeggiFileArticolo(ID); });
}

bool Contenuti::LeggiPrimoFileArticolo()
{
    return Guard([&] { return m_elenchi.LeggiPrimoFileArticolo(); });
}

bool Contenuti::LeggiFileArticoloSuccessivo()
{
    return Guard([&] { return m_elenchi.LeggiFileArticoloSuccessivo(); });
}

// ---------------------------------------------------------------- forms

bool Contenuti::LeggiCampoModuloSuccessivo()
{
    return Guard([&] { return m_modulo.LeggiCampoModuloSuccessivo(); });
}

bool Contenuti::LeggiOpzioneCampoSuccessiva()
{
    return Guard([&] { return m_modulo.LeggiOpzioneCampoSuccessiva(); });
}

bool Contenuti::InviaModulo()
{
    return Guard([&] { return m_modulo.InviaModulo(); });
}

// ---------------------------------------------------------------- tree

bool Contenuti::ApriAlberoContenuti(const QVariant& IDSez, const QVariant& FlagSezPadre)
{
    return Guard([&] {
        // A missing flag counts as false.
        const bool sezionePadre = !CatalogoValori::Vuoto(FlagSezPadre) && QtrValori::Booleano(FlagSezPadre);
        // The text ends in "AND " so the condition added next completes the WHERE.
        CatalogoSql sql(QStringLiteral("SELECT * FROM Sezioni WHERE Attivo=1 AND "));
        // With the flag set, the tree opens on the section itself, by numeric ID or else by
        // Codice. Without it, the tree opens on the section's children.
        if (sezionePadre) {
            if (const auto id = CatalogoValori::Numero(IDSez))
                sql.Aggiungi(QStringLiteral("ID=?"), {*id});
            else
                sql.Aggiungi(QStringLiteral("Codice=?"), {IDSez.toString()});
        } else {
            // An empty or zero IDSez gives the top level, parent 0; an unknown code returns false
            // and leaves IDSez unchanged.
            const auto padre = Zero(IDSez) ? std::optional<qint32>(0) : m_sezioni.IdSezionePerCodice(IDSez);
            if (!padre)
                return false;
            // this-> names the member, which the parameter of the same name hides.
            this->IDSez = *padre;
            sql.Aggiungi(QStringLiteral("IDSezionePadre=?"), {*padre});
        }
        VisibilitaSezione(sql);
        // ID breaks ties in Ordine so the order is stable.
        sql.Aggiungi(QStringLiteral(" ORDER BY Ordine, ID"));
        return m_albero.Apri(*this, sql);
    });
}

bool Contenuti::LeggiAlberoContenutiSuccessivo(const QVariant& FlagSezioni, const QVariant& FlagArticoli)
{
    return Guard([&] {
        // A missing flag counts as false.
        const auto flag = [](const QVariant& v) { return !CatalogoValori::Vuoto(v) && QtrValori::Booleano(v); };
        return m_albero.Successivo(*this, flag(FlagSezioni), flag(FlagArticoli));
    });
}

void Contenuti::ChiudiAlberoContenuti()
{
    Guard([&] { m_albero.Chiudi(); });
}

// ---------------------------------------------------------------- referral

bool Contenuti::SegnalazioneArticolo()
{
    return Guard([&] { return m_segnalazione.SegnalazioneArticolo(); });
}
