/*
 * Lists a shop's forum posts page by page, reads one post and stores a visitor's new thread or
 * reply. The class builds on ForumArgomenti: it overrides the hooks that decide whether topic
 * counts are wanted and compute them, and adds paging over the InterventiForum table. Thread pages
 * and reply pages share the one recordset m_rsInterventi, so a page is opened, walked with the
 * matching Leggi…Successiva call until it returns false, and then closed. Every call reads its
 * data into the public properties, and the post form's fields go between those properties and the
 * Session. Each public entry point runs inside Guard.
 */
#include "server/content/Forum.h"

#include "platform/asp/CAspObjectRegistry.h"
#include "platform/asp/IAspRequest.h"
#include "server/content/ContenutiDizionario.h"
#include "server/content/ContenutiFiltri.h"
#include "server/content/ContenutiTesti.h"
#include "server/core/Funzioni.h"
#include "server/core/QtrLimitiVisitatori.h"
#include "server/core/QtrValori.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/catalogo/CatalogoSql.h"
#include "server/core/catalogo/CatalogoValori.h"

QTR_ASP_REGISTER(Forum)

namespace {

// Session keys of the post form, in the order sender, email, subject, text. InvioIntervento writes
// them by index in the same order as its own array, so both orders must stay in step.
const QStringList kCampiModulo = {QStringLiteral("MittenteIntervento"), QStringLiteral("EmailMittenteIntervento"),
                                  QStringLiteral("OggettoIntervento"), QStringLiteral("TestoIntervento")};

// True only when the value reads as the number -1, the default of the page openers' id argument. A
// value that is not a number gives false.
bool MenoUno(const QVariant& valore)
{
    return CatalogoValori::Numero(valore) == -1;
}

// The query must name its count column Num. A result with no row counts as 0.
qint32 Conta(CAdoConnection* connessione, const CatalogoSql& sql)
{
    CAdoRecordset rs;
    rs.Open(sql.Testo(), connessione, sql.Parametri());
    return rs.IsEOF() ? 0 : rs.Field(QStringLiteral("Num")).toInt();
}

} // namespace

Forum::Forum(QObject* parent) : ForumArgomenti(0, QStringLiteral("URLPaginaArgomentiForum"), parent) {}

Forum::~Forum() = default;

// The base class starts first. The extract length goes back to 50 on every page. The form fields
// are refilled from the Session, where InvioIntervento left them, so a refused post shows again
// what the visitor typed.
void Forum::Start()
{
    ForumArgomenti::Start();
    LunghezzaEstratto = 50;
    MittenteIntervento = SessionText(kCampiModulo[0]);
    EmailMittenteIntervento = SessionText(kCampiModulo[1]);
    OggettoIntervento = SessionText(kCampiModulo[2]);
    TestoIntervento = SessionText(kCampiModulo[3]);
}

// An invalid m_adesso, the default until ImpostaAdesso is called, means the real clock.
QDateTime Forum::Adesso() const { return m_adesso.isValid() ? m_adesso : QDateTime::currentDateTime(); }

void Forum::ImpostaCalcoloStatisticheArgomento(const QVariant& F)
{
    // Stored in the Session, so the setting lasts for the rest of the visit. ConteggiRichiesti
    // reads it back.
    Guard([&] { SetSession(QStringLiteral("FlagCalNumIntArg"), F); });
}

void Forum::ImpostaLunghezzaEstrattoIntervento(const QVariant& L)
{
    // Applies to the posts read after this call. Start resets it to 50 on each new page.
    Guard([&] { LunghezzaEstratto = QtrValori::Intero16(L); });
}

bool Forum::ConteggiRichiesti() const
{
    // Only the exact value 1 turns the counts on. An empty, missing or other value turns them off.
    return CatalogoValori::Numero(SessionValue(QStringLiteral("FlagCalNumIntArg"))) == 1;
}

// The first query counts the top-level posts (IDIntervento=0) over the listed topics. The second
// counts every active post, thread starts included. For example, two threads with three replies
// between them give 2 and 5.
void Forum::CalcolaConteggi(const QList<qint32>& argomenti)
{
    // The text stops at the column name so that ContenutiFiltri::In can add the list condition for
    // the topics.
    CatalogoSql discussioni(QStringLiteral("SELECT COUNT(*) AS Num FROM InterventiForum WHERE Attivo=1 AND "
                                           "IDIntervento=0 AND IDArgomento"));
    ContenutiFiltri::In(discussioni, argomenti);
    NumeroDiscussioniArgomento = Conta(Connection(), discussioni);
    CatalogoSql interventi(QStringLiteral("SELECT COUNT(*) AS Num FROM InterventiForum WHERE Attivo=1 AND IDArgomento"));
    ContenutiFiltri::In(interventi, argomenti);
    NumeroInterventiArgomento = Conta(Connection(), interventi);
}

// ---------------------------------------------------------------- pages

bool Forum::ApriPagina(const QString& sql, const QVariant& chiave, const QVariant& pagina, const char* dimensione,
                       qint16& lunghezza, qint16& corrente, qint16& totale)
{
    // A page that is no whole number shows nothing.
    const qint32 numero = CatalogoValori::Vuoto(pagina) ? 1 : CatalogoValori::Numero(pagina).value_or(0);
    ChiudiArgomenti();
    m_rsInterventi.Open(sql, Connection(), {chiave});
    if (m_rsInterventi.IsEOF())
        return false;
    // The Session key named by dimensione gives the page size. A value that is not a number, or is
    // zero or less, falls back to 10.
    qint32 dimensionePagina = CatalogoValori::Numero(SessionValue(QString::fromLatin1(dimensione))).value_or(0);
    if (dimensionePagina <= 0)
        dimensionePagina = 10;
    // Capped at the row count. For example, 3 rows with a size of 10 give a page size of 3 and one
    // page, and lunghezza reports 3.
    dimensionePagina = qMin(dimensionePagina, m_rsInterventi.RecordCount());
    m_rsInterventi.SetPageSize(dimensionePagina);
    // Page 0 comes from a non-number. It is refused, and so is any page past the last one. For
    // example, 25 rows at 10 per page make 3 pages, so page 4 returns false. More than 32767 pages
    // cannot fit the qint16 counters and are refused too.
    if (numero < 1 || numero > m_rsInterventi.PageCount() || m_rsInterventi.PageCount() > 32767) {
        m_rsInterventi.Close();
        return false;
    }
    // The first post of the page is read at once, so its properties are ready before the first
    // Successivo call.
    m_rsInterventi.SetAbsolutePage(numero);
    lunghezza = static_cast<qint16>(dimensionePagina);
    LeggiDatiIntervento(m_rsInterventi);
    corrente = static_cast<qint16>(numero);
    totale = static_cast<qint16>(m_rsInterventi.PageCount());
    return true;
}

bool Forum::ApriPaginaDiscussioni(const QVariant& Pag, const QVariant& IDArgPar)
{
    return Guard([&] {
        // With the default -1, or no argument at all, both the topic and the page come from the
        // request. Otherwise both come from the arguments.
        const bool daRichiesta = MenoUno(IDArgPar) || !IDArgPar.isValid();
        const QVariant argomento = daRichiesta ? QVariant(Request()->Item(QStringLiteral("IDArgomento"))) : IDArgPar;
        const QVariant pagina = daRichiesta ? QVariant(Request()->Item(QStringLiteral("Page"))) : Pag;
        // A topic that is none keeps the visitor on the one he chose before.
        if (const auto id = ArgomentoDelTipo(argomento))
            SetSession(QStringLiteral("IDArgomentoInterventoForum"), *id);
        // With no remembered topic there is nothing to list.
        const auto scelto = CatalogoValori::Numero(SessionValue(QStringLiteral("IDArgomentoInterventoForum")));
        if (!scelto)
            return false;
        return ApriPagina(QStringLiteral("SELECT * FROM InterventiForum WHERE Attivo=1 AND IDIntervento=0 AND "
                                         "IDArgomento=? ORDER BY Data DESC, Ora DESC, ID DESC"),
                          *scelto, pagina, "ThreadPageSize", LunghezzaPaginaDiscussioni, PaginaCorrenteDiscussioni,
                          TotalePagineDiscussioni);
    });
}

bool Forum::ApriPaginaRisposte(const QVariant& Pag, const QVariant& IDIntPar)
{
    return Guard([&] {
        // Any number is accepted as the thread to show and remembered in the Session. There is no
        // topic check here.
        const bool daRichiesta = MenoUno(IDIntPar) || !IDIntPar.isValid();
        const QVariant intervento = daRichiesta ? QVariant(Request()->Item(QStringLiteral("IDIntervento"))) : IDIntPar;
        const QVariant pagina = daRichiesta ? QVariant(Request()->Item(QStringLiteral("Page"))) : Pag;
        if (const auto id = CatalogoValori::Numero(intervento))
            SetSession(QStringLiteral("IDInterventoForum"), *id);
        const auto scelto = CatalogoValori::Numero(SessionValue(QStringLiteral("IDInterventoForum")));
        if (!scelto)
            return false;
        // Replies are the active posts whose IDIntervento is the chosen thread's ID, newest first.
        // Ties are broken by ID.
        return ApriPagina(QStringLiteral("SELECT * FROM InterventiForum WHERE Attivo=1 AND IDIntervento=? "
                                         "ORDER BY Data DESC, Ora DESC, ID DESC"),
                          *scelto, pagina, "AnswerPageSize", LunghezzaPaginaRisposte, PaginaCorrenteRisposte,
                          TotalePagineRisposte);
    });
}

bool Forum::Successivo()
{
    // Returns false when no page is open or the walk has already ended, and then the recordset is
    // not moved.
    if (!m_rsInterventi.IsOpen() || m_rsInterventi.IsEOF())
        return false;
    m_rsInterventi.MoveNext();
    if (m_rsInterventi.IsEOF())
        return false;
    LeggiDatiIntervento(m_rsInterventi);
    return true;
}

bool Forum::LeggiDiscussioneSuccessiva()
{
    // This call and LeggiRispostaSuccessiva walk the same recordset, whichever page kind was
    // opened last.
    return Guard([&] { return Successivo(); });
}

bool Forum::LeggiRispostaSuccessiva()
{
    return Guard([&] { return Successivo(); });
}

void Forum::ChiudiPaginaDiscussioni()
{
    Guard([&] { m_rsInterventi.Close(); });
}

void Forum::ChiudiPaginaRisposta()
{
    Guard([&] { m_rsInterventi.Close(); });
}

bool Forum::ControlloPrimaPaginaDiscussioni()
{
    // This and the three checks below compare the values left by the last successful open. Before
    // any page opens, both counters are 0, so the first-page check is false and the last-page
    // check is true.
    return Guard([&] { return PaginaCorrenteDiscussioni == 1; });
}

bool Forum::ControlloUltimaPaginaDiscussioni()
{
    return Guard([&] { return PaginaCorrenteDiscussioni == TotalePagineDiscussioni; });
}

bool Forum::ControlloPrimaPaginaRisposte()
{
    return Guard([&] { return PaginaCorrenteRisposte == 1; });
}

bool Forum::ControlloUltimaPaginaRisposte()
{
    return Guard([&] { return PaginaCorrenteRisposte == TotalePagineRisposte; });
}

// ---------------------------------------------------------------- posts

bool Forum::LeggiIntervento(const QVariant& ID)
{
    return Guard([&] {
        // A zero or non-numeric argument falls back to the request's IDIntervento.
        const QVariant intervento =
            CatalogoValori::Numero(ID).value_or(0) == 0 ? QVariant(Request()->Item(QStringLiteral("IDIntervento"))) : ID;
        // The asked-for value is kept even when no post is found.
        this->ID = intervento;
        const auto id = CatalogoValori::Numero(intervento);
        if (!id)
            return false;
        CAdoRecordset rs;
        // Only active posts are shown.
        rs.Open(QStringLiteral("SELECT * FROM InterventiForum WHERE ID=? AND Attivo=1"), Connection(), {*id});
        if (rs.IsEOF())
            return false;
        LeggiDatiIntervento(rs);
        return true;
    });
}

void Forum::LeggiDatiIntervento(const CAdoRecordset& rs)
{
    IDIntervento = rs.Field(QStringLiteral("ID")).toInt();
    // This is 0 for a thread's first post.
    IDInterventoPadre = rs.Field(QStringLiteral("IDIntervento")).toInt();
    // Also loads the topic the post belongs to.
    LeggiArgomentoDi(rs.Field(QStringLiteral("IDArgomento")).toInt());
    Attivo = rs.Field(QStringLiteral("Attivo")).toInt() != 0;
    MittenteIntervento = ContenutiTesti::Testo(rs, QStringLiteral("Mittente"));
    EmailMittenteIntervento = ContenutiTesti::Testo(rs, QStringLiteral("EmailMittente"));
    OggettoIntervento = ContenutiTesti::Testo(rs, QStringLiteral("Oggetto"));
    TestoIntervento = ContenutiTesti::Testo(rs, QStringLiteral("Testo"));
    NoteModeratoreIntervento = ContenutiTesti::Testo(rs, QStringLiteral("NoteModeratore"));
    // Data holds the day and Ora holds the time on 1899-12-30, as InvioIntervento writes them.
    DataIntervento = CAdoRecordset::DateValue(rs.Field(QStringLiteral("Data")));
    OraIntervento = CAdoRecordset::DateValue(rs.Field(QStringLiteral("Ora")));
    // The extract is built from the text that was just read, using the current LunghezzaEstratto.
    EstrattoIntervento = ContenutiTesti::Estratto(TestoIntervento, LunghezzaEstratto);
}

bool Forum::InvioIntervento()
{
    return Guard([&] {
        // The request's fields replace whatever Start loaded, before any check runs.
        MittenteIntervento = RequestValue(QStringLiteral("Mittente"));
        EmailMittenteIntervento = RequestValue(QStringLiteral("EmailMittente"));
        OggettoIntervento = RequestValue(QStringLiteral("Oggetto"));
        TestoIntervento = RequestValue(QStringLiteral("Testo"));
        // The Session keeps no more of the text than the form can hold.
        const QString valori[] = {MittenteIntervento, EmailMittenteIntervento, OggettoIntervento,
                                  TestoIntervento.left(kTesto)};
        for (int i = 0; i < 4; ++i)
            SetSession(kCampiModulo[i], valori[i]);

        ContenutiDizionario testi(Server(), SessionFlag(QStringLiteral("ShareConn")), Connection());
        Errore.clear();
        // Later checks overwrite earlier ones, so one error is reported, and the sender's outranks
        // the subject's and the text's. For example, an empty subject and an empty sender give
        // ERRNOMITTINT. A text of exactly kTesto characters passes, while kTesto+1 is refused with
        // [LUNGHEZZA] replaced by 10000.
        if (TestoIntervento.isEmpty())
            Errore = testi(QStringLiteral("ERRNOTESTOINT"));
        else if (TestoIntervento.size() > kTesto)
            Errore = testi(QStringLiteral("ERRTESTOLUNGO")).replace(QStringLiteral("[LUNGHEZZA]"), QString::number(kTesto));
        if (OggettoIntervento.isEmpty())
            Errore = testi(QStringLiteral("ERRNOOGGINT"));
        if (MittenteIntervento.isEmpty())
            Errore = testi(QStringLiteral("ERRNOMITTINT"));
        if (!Errore.isEmpty())
            return false;

        // A reply goes under the topic of the active post it answers; a new
        // thread into a forum topic that exists.
        std::optional<qint32> argomento;
        const QString richiesto = RequestValue(QStringLiteral("IDInterventoPadre"));
        // An empty IDInterventoPadre means 0, a new thread. A non-number gives no value, so padre
        // becomes -1 and the post is refused.
        const auto numero = CatalogoValori::Vuoto(richiesto) ? std::optional<qint32>(0) : CatalogoValori::Numero(richiesto);
        const qint32 padre = numero.value_or(-1);
        if (!numero) {
            // Neither a thread of its own nor a reply: refused below.
        } else if (padre != 0) {
            CAdoRecordset rs;
            // The topic is taken from the parent post, not from the request. A missing or inactive
            // parent leaves no topic.
            rs.Open(QStringLiteral("SELECT IDArgomento FROM InterventiForum WHERE ID=? AND Attivo=1"), Connection(),
                    {padre});
            if (!rs.IsEOF())
                argomento = rs.Field(QStringLiteral("IDArgomento")).toInt();
        } else {
            // A new thread's topic must pass ArgomentoDelTipo.
            argomento = ArgomentoDelTipo(RequestValue(QStringLiteral("IDArgomentoPadre")));
        }
        if (!argomento) {
            Errore = testi(QStringLiteral("ERRARGOMENTOINT"));
            return false;
        }

        // The visitor limit is checked only after the form and the topic are accepted. It is keyed
        // on the database folder, the client address and the Session's visitor.
        if (const auto limite = QtrLimitiVisitatori::Forum(SessionText(QStringLiteral("DbPath")),
                                                           Request()->ServerVariable(QStringLiteral("REMOTE_ADDR")),
                                                           QtrVisitatore::Cliente(*Session()));
            !limite.consentito) {
            Errore = QtrLimitiVisitatori::Rifiuto(testi(QStringLiteral("ERRLIMITEINTERVENTI")), limite);
            return false;
        }

        // Read once, so Data and Ora come from the same moment.
        const QDateTime adesso = Adesso();
        CAdoRecordset nuovo;
        // ID=0 is used to fetch no rows. The recordset is opened only to add one row.
        nuovo.Open(QStringLiteral("SELECT * FROM InterventiForum WHERE ID=0"), Connection(), {},
                   CAdoRecordset::adLockOptimistic);
        nuovo.AddNew();
        nuovo.SetField(QStringLiteral("ID"), Funzioni::ProssimoID(QStringLiteral("InterventiForum"), Connection(), true));
        nuovo.SetField(QStringLiteral("IDArgomento"), *argomento);
        nuovo.SetField(QStringLiteral("IDIntervento"), padre);
        nuovo.SetField(QStringLiteral("Data"), QDateTime(adesso.date(), QTime(0, 0)));
        // The time is stored on 1899-12-30, the day the test fixture and the readers expect.
        nuovo.SetField(QStringLiteral("Ora"), QDateTime(QDate(1899, 12, 30), adesso.time()));
        // These fields are cut to what the server keeps. The text is stored whole because it
        // already fits kTesto.
        nuovo.SetField(QStringLiteral("Mittente"), MittenteIntervento.left(kMittente));
        nuovo.SetField(QStringLiteral("EmailMittente"), EmailMittenteIntervento.left(kEmail));
        nuovo.SetField(QStringLiteral("Oggetto"), OggettoIntervento.left(kOggetto));
        nuovo.SetField(QStringLiteral("Testo"), TestoIntervento);
        // Stored inactive: pages show only rows with Attivo=1, so the post stays hidden until it
        // is published.
        nuovo.SetField(QStringLiteral("Attivo"), false);
        nuovo.SetField(QStringLiteral("Modificato"), true);
        nuovo.Update();
        nuovo.Close();
        // Clearing the Session after a post is stored leaves the next page's form empty.
        for (const QString& chiave : kCampiModulo)
            SetSession(chiave, QString());
        return true;
    });
}
