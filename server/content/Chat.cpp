/*
 * Runs the shop's chat page on top of ForumArgomenti, built with topic type 1 and the chat's page
 * URL key. The visitor's identity lives in the Session: IngressoUtente writes IDUtenteChat, and
 * UtentePresente reads it back on each later call. It renews the presence row in UtentiChat,
 * stamped in ChatOrologio seconds, and users left idle for three refresh periods are deleted.
 * Lines in InterventiChat are trimmed per room to a configured count and are also deleted once
 * their Timeout passes the message lifetime. Pages call IngressoUtente once, then AggiornaMessaggi
 * and ApriPaginaInterventi, LeggiInterventoSuccessivo and ChiudiPaginaInterventi on each refresh,
 * each run inside Guard.
 */
#include "server/content/Chat.h"

#include "platform/asp/CAspObjectRegistry.h"
#include "platform/asp/IAspRequest.h"
#include "server/content/ChatOrologio.h"
#include "server/content/ContenutiDizionario.h"
#include "server/content/ContenutiFiltri.h"
#include "server/content/ContenutiTesti.h"
#include "server/core/Funzioni.h"
#include "server/core/QtrLimitiVisitatori.h"
#include "server/core/catalogo/CatalogoSql.h"
#include "server/core/catalogo/CatalogoValori.h"

QTR_ASP_REGISTER(Chat)

namespace {

// The chat user the entry made for this Session.
const QString kUtenteSessione = QStringLiteral("IDUtenteChat");

} // namespace

Chat::Chat(QObject* parent) : ForumArgomenti(1, QStringLiteral("URLPaginaArgomentiChat"), parent) {}

Chat::~Chat() = default;

void Chat::Start()
{
    ForumArgomenti::Start();
    // Both values are read from the Session after the base Start, and default to 0 when unset.
    FrequenzaAggiornamento = SessioneNumero("FrequenzaAggiornamentoChat");
    IDUtente = SessioneNumero("IDUtenteChat");
}

qint32 Chat::SessioneNumero(const char* chiave) const
{
    // A missing or non-numeric Session value gives 0.
    return CatalogoValori::Numero(SessionValue(QString::fromLatin1(chiave))).value_or(0);
}

void Chat::ImpostaCalcoloUtentiArgomento(const QVariant& F)
{
    // Stored as given; ConteggiRichiesti later treats only a numeric 1 as on.
    Guard([&] { SetSession(QStringLiteral("FlagCalNumUteArg"), F); });
}

bool Chat::ConteggiRichiesti() const { return SessioneNumero("FlagCalNumUteArg") == 1; }

void Chat::CalcolaConteggi(const QList<qint32>& argomenti)
{
    // Idle users are deleted first so they are not counted; the result is one total over all the
    // given topics, and 0 when there is no row.
    EliminaUtentiInattivi();
    CatalogoSql sql(QStringLiteral("SELECT COUNT(*) AS Num FROM UtentiChat WHERE IDArgomento"));
    ContenutiFiltri::In(sql, argomenti);
    CAdoRecordset rs;
    rs.Open(sql.Testo(), Connection(), sql.Parametri());
    NumeroUtentiArgomento = rs.IsEOF() ? 0 : rs.Field(QStringLiteral("Num")).toInt();
}

void Chat::EliminaUtentiInattivi()
{
    // Example: a refresh period of 10 s at second 1000 gives a limit of 970, so users last seen
    // before second 970 are deleted.
    const qint64 limite = ChatOrologio::SecondiAdesso() - 3 * qint64(SessioneNumero("FrequenzaAggiornamentoChat"));
    Connection()->Execute(QStringLiteral("DELETE FROM UtentiChat WHERE UltimoAccesso<?"), {limite});
}

bool Chat::IngressoUtente()
{
    return Guard([&] {
        // A longer nickname is cut to kNickname characters. It is kept in the Session so the form
        // can show it again after a refusal, and it is cleared once the entry succeeds.
        Nickname = Request()->Item(QStringLiteral("Nickname")).left(kNickname);
        SetSession(QStringLiteral("Nickname"), Nickname);
        ContenutiDizionario testi(Server(), SessionFlag(QStringLiteral("ShareConn")), Connection());
        Errore.clear();
        // An empty nickname does not return yet: a bad room can replace this error, the duplicate
        // check can too, and the return at the emptiness test fires with the last one set.
        if (Nickname.isEmpty())
            Errore = testi(QStringLiteral("ERRNONICK"));
        const auto stanza = ArgomentoDelTipo(Request()->Item(QStringLiteral("IDArgomento")));
        if (!stanza) {
            Errore = testi(QStringLiteral("ERRSTANZACHAT"));
            return false;
        }
        // Deleting idle users before the duplicate check frees the nicknames of users who stopped
        // refreshing.
        EliminaUtentiInattivi();
        CAdoRecordset presente;
        presente.Open(QStringLiteral("SELECT ID FROM UtentiChat WHERE IDArgomento=? AND Nickname=?"), Connection(),
                      {*stanza, Nickname});
        if (!presente.IsEOF())
            Errore = testi(QStringLiteral("ERRNICKGIAPRESENTE"));
        if (!Errore.isEmpty())
            return false;
        // The welcome line is one of the visitor's lines.
        if (!ConsentitoAlVisitatore(testi))
            return false;

        IDUtente = Funzioni::ProssimoID(QStringLiteral("UtentiChat"), Connection(), true);
        Connection()->Execute(
            QStringLiteral("INSERT INTO UtentiChat (ID, IDArgomento, Nickname, UltimoAccesso) VALUES (?, ?, ?, ?)"),
            {IDUtente, *stanza, Nickname, ChatOrologio::SecondiAdesso()});
        IDArgomento = *stanza;
        SetSession(kUtenteSessione, IDUtente);
        // The welcome goes through AggiungiMessaggio under the dictionary's admin nickname, so it
        // counts toward the room's kept lines like any other line.
        AggiungiMessaggio(*stanza, testi(QStringLiteral("PMTNICKADMINCHAT")),
                          Nickname + QStringLiteral(": ") + testi(QStringLiteral("MSGBENVENUTOCHAT")));
        SetSession(QStringLiteral("Nickname"), QString());
        return true;
    });
}

void Chat::AggiungiMessaggio(qint32 stanza, const QString& nickname, const QString& testo)
{
    // Data holds the date at midnight, and Ora holds the time on the zero date 1899-12-30: a line
    // at 14:05 gets that day at 00:00 and 1899-12-30 14:05. Timeout holds the same instant in
    // seconds.
    const QDateTime adesso = ChatOrologio::Adesso();
    Connection()->Execute(QStringLiteral("INSERT INTO InterventiChat (ID, IDArgomento, Nickname, IndirizzoIP, Data, "
                                         "Ora, Timeout, Testo, Modificato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                          {Funzioni::ProssimoID(QStringLiteral("InterventiChat"), Connection(), true), stanza, nickname,
                           Request()->ServerVariable(QStringLiteral("REMOTE_ADDR")),
                           QDateTime(adesso.date(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), adesso.time()),
                           ChatOrologio::Secondi(adesso), testo});
    // Keeps only the room's newest N lines, in the reading query's order. qMax(1, …) keeps at
    // least the line just written even when the setting is 0 or less; with N=50, the 51st line
    // deletes the oldest one.
    Connection()->Execute(QStringLiteral("DELETE FROM InterventiChat WHERE IDArgomento=? AND ID NOT IN (SELECT ID FROM "
                                         "InterventiChat WHERE IDArgomento=? ORDER BY Data DESC, Ora DESC, ID DESC "
                                         "LIMIT ?)"),
                          {stanza, stanza, qMax(1, QtrLimitiVisitatori::Impostate().chatRigheStanza)});
}

bool Chat::ConsentitoAlVisitatore(const ContenutiDizionario& testi)
{
    // The visitor's share is counted per database path and remote address.
    const auto limite = QtrLimitiVisitatori::Chat(SessionText(QStringLiteral("DbPath")),
                                                  Request()->ServerVariable(QStringLiteral("REMOTE_ADDR")));
    if (limite.consentito)
        return true;
    Errore = QtrLimitiVisitatori::Rifiuto(testi(QStringLiteral("ERRLIMITECHAT")), limite);
    return false;
}

bool Chat::UtentePresente()
{
    // 0 means the visitor never entered or was already found gone.
    IDUtente = SessioneNumero("IDUtenteChat");
    if (IDUtente == 0)
        return false;
    CAdoRecordset rs;
    rs.Open(QStringLiteral("SELECT IDArgomento, Nickname FROM UtentiChat WHERE ID=?"), Connection(), {IDUtente});
    // The row was deleted, e.g. as idle. The Session is cleared so later calls skip the query and
    // report him absent.
    if (rs.IsEOF()) {
        SetSession(kUtenteSessione, 0);
        IDUtente = 0;
        return false;
    }
    IDArgomento = rs.Field(QStringLiteral("IDArgomento")).toInt();
    Nickname = ContenutiTesti::Testo(rs, QStringLiteral("Nickname"));
    // Renewing UltimoAccesso keeps the user out of EliminaUtentiInattivi's deletion.
    Connection()->Execute(QStringLiteral("UPDATE UtentiChat SET UltimoAccesso=? WHERE ID=?"),
                          {ChatOrologio::SecondiAdesso(), IDUtente});
    return true;
}

bool Chat::AggiornaMessaggi()
{
    return Guard([&] {
        Errore.clear();
        const QString testo = Request()->Item(QStringLiteral("Testo"));
        // Nothing to post, or no chat user, is not a failure: the call returns true with no error.
        if (testo.isEmpty() || !UtentePresente())
            return true;
        ContenutiDizionario testi(Server(), SessionFlag(QStringLiteral("ShareConn")), Connection());
        if (testo.size() > kTesto) {
            // The length is counted in UTF-16 units; the message's [LUNGHEZZA] becomes kTesto.
            Errore = testi(QStringLiteral("ERRTESTOLUNGO")).replace(QStringLiteral("[LUNGHEZZA]"), QString::number(kTesto));
            return false;
        }
        if (!ConsentitoAlVisitatore(testi))
            return false;
        AggiungiMessaggio(IDArgomento, Nickname, testo);
        return true;
    });
}

bool Chat::ApriPaginaInterventi()
{
    return Guard([&] {
        if (!UtentePresente())
            return false;
        const qint64 limite = ChatOrologio::SecondiAdesso() - SessioneNumero("DurataMessaggiChat");
        // Example: with a lifetime of 600 s at second 5000, lines whose Timeout is before 4400 are
        // deleted from every room.
        Connection()->Execute(QStringLiteral("DELETE FROM InterventiChat WHERE Timeout<?"), {limite});
        LunghezzaPaginaMessaggi = SessioneNumero("MessagesPageSize");
        const qint32 massimo = qMax(1, QtrLimitiVisitatori::Impostate().chatRigheLette);
        // Example: with a most of 50, a page size of 20 reads 20, 80 reads 50, and 0 or less reads
        // 50.
        const qint32 righe = LunghezzaPaginaMessaggi > 0 ? qMin(LunghezzaPaginaMessaggi, massimo) : massimo;
        m_rsMessaggi.Open(QStringLiteral("SELECT * FROM InterventiChat WHERE IDArgomento=? "
                                         "ORDER BY Data DESC, Ora DESC, ID DESC LIMIT ?"),
                          Connection(), {IDArgomento, righe});
        if (m_rsMessaggi.IsEOF())
            return false;
        LeggiDatiMessaggio();
        return true;
    });
}

bool Chat::LeggiInterventoSuccessivo()
{
    return Guard([&] {
        // Returns false without moving when no page was opened or it already ended.
        if (!m_rsMessaggi.IsOpen() || m_rsMessaggi.IsEOF())
            return false;
        m_rsMessaggi.MoveNext();
        if (m_rsMessaggi.IsEOF())
            return false;
        LeggiDatiMessaggio();
        return true;
    });
}

void Chat::ChiudiPaginaInterventi()
{
    Guard([&] { m_rsMessaggi.Close(); });
}

void Chat::LeggiDatiMessaggio()
{
    IDArgomento = m_rsMessaggi.Field(QStringLiteral("IDArgomento")).toInt();
    Nickname = ContenutiTesti::Testo(m_rsMessaggi, QStringLiteral("Nickname"));
    IndirizzoIP = ContenutiTesti::Testo(m_rsMessaggi, QStringLiteral("IndirizzoIP"));
    DataIntervento = CAdoRecordset::DateValue(m_rsMessaggi.Field(QStringLiteral("Data")));
    OraIntervento = CAdoRecordset::DateValue(m_rsMessaggi.Field(QStringLiteral("Ora")));
    TestoIntervento = ContenutiTesti::Testo(m_rsMessaggi, QStringLiteral("Testo"));
}
