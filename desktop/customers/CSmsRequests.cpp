/*
 * Builds and reads the desk's SMS requests to the shop server. Settings come from the
 * configuration row and the sender name from the dictionary. Each request posts the account's user
 * code and password, followed by its own fields, through CHttp on the calling thread. Post turns
 * away addresses that CSiteAddress::IsPlainRemote flags, and any cancel already raised, before
 * PostNow opens a connection. RequestCredit and Send only choose the page and fields, and IsCredit
 * and IsSent read the reply text afterwards.
 */
#include "desktop/customers/CSmsRequests.h"

#include "exchange/CHttp.h"
#include "exchange/CSiteAddress.h"
#include "recordset/CConfigurazioneSet.h"
#include "recordset/CDizionarioGenSet.h"
#include "recordset/CDizionarioLinSet.h"
#include "recordset/sync/SyncProtocol.h"

namespace {

using Fields = QList<QPair<QString, QString>>;

// Opens one CHttp connection with the settings' server, proxy and port, and posts the user code
// and password before the request's own fields. bContacted takes what Post returned, and the
// server's answer goes into strReply.
CSmsRequests::Reply PostNow(const SmsSettings& settings, const QString& page, const Fields& fields,
                            const std::atomic<bool>* cancel)
{
    CHttp http(settings.strServer, settings.strProxy, settings.nPort, settings.strProxyUser,
               settings.strProxyPassword, nullptr);
    // A server that never answers holds the worker at most for this timeout; the cancel callback
    // below is what lets the request end sooner.
    http.SetTimeout(60);
    if (cancel)
        http.SetCancel([cancel] { return cancel->load(); });
    http.AddToPOSTFields(QString(SyncProtocol::kUserCode), settings.strUserCode, 1);
    http.AddToPOSTFields(QString(SyncProtocol::kPassword), settings.strPassword, 1);
    for (const auto& [name, value] : fields)
        http.AddToPOSTFields(name, value, 1);
    CSmsRequests::Reply reply;
    reply.bContacted = http.Post(page, nullptr, &reply.strReply);
    return reply;
}

// The account's password is never sent readable over the network: a shop
// reached by plain http elsewhere than on this machine gets no request.
CSmsRequests::Reply Post(const SmsSettings& settings, const QString& page, const Fields& fields,
                         const std::atomic<bool>* cancel)
{
    // The refusal comes back as contacted, with a reply text that is not OK, so IsCredit and
    // IsSent reject it without the caller reporting an unreachable server.
    if (CSiteAddress::IsPlainRemote(settings.strServer))
        return {true, CSiteAddress::PlainRefusal(settings.strServer)};
    // A cancel raised before posting gives a default Reply (not contacted, empty text) and opens
    // no connection.
    if (cancel && cancel->load())
        return {};
    return PostNow(settings, page, fields, cancel);
}

Fields MessageFields(const QString& originator, const QString& recipient, const QString& text)
{
    // Example: a 14-character sender goes as its first 11 characters and a 200-character text as
    // its first 160; the recipient goes untouched.
    return {{QStringLiteral("originator"), originator.left(CSmsRequests::kMaxOriginator)},
            {QStringLiteral("recipient"), recipient},
            {QStringLiteral("messagetext"), text.left(CSmsRequests::kMaxText)}};
}

} // namespace

bool CSmsRequests::LoadSmsSettings(CDaoDatabase& db, SmsSettings& settings)
{
    CConfigurazioneSet configurazione(&db);
    configurazione.Open();
    // No configuration row: false, and settings are left as they were.
    if (configurazione.IsEOF())
        return false;
    settings.strUserCode = configurazione.m_CodiceUtente;
    settings.strPassword = configurazione.m_Password;
    settings.strServer = configurazione.m_URLSito.trimmed();
    settings.strProxy = configurazione.m_ServerProxy;
    // A stored port of 0 means the default http port 80.
    settings.nPort = configurazione.m_PortaHttp == 0 ? 80 : configurazione.m_PortaHttp;
    settings.strProxyUser = configurazione.m_UserIDProxy;
    settings.strProxyPassword = configurazione.m_PasswordProxy;
    configurazione.Close();
    // The fields are filled even when this returns false; only these three decide whether a
    // request may be made.
    return !settings.strUserCode.isEmpty() && !settings.strPassword.isEmpty() && !settings.strServer.isEmpty();
}

QString CSmsRequests::SenderName(CDaoDatabase& db, const QString& language, const QString& fallbackLanguage,
                                 const QString& fallbackText)
{
    CDizionarioGenSet codes(&db);
    codes.m_strFilter = QStringLiteral("Codice=?");
    codes.m_filterParams = {QStringLiteral("PMTINTESTAZIONESMS")};
    codes.Open();
    if (codes.IsEOF())
        return fallbackText;
    const qint32 id = codes.m_ID;
    codes.Close();
    CDizionarioLinSet texts(&db);
    texts.Open();
    // Tries the requested language first, then the fallback. An empty language is skipped, so with
    // both empty fallbackText is returned.
    for (const QString& lingua : {language, fallbackLanguage})
        if (!lingua.isEmpty() && texts.FindFirst(QStringLiteral("IDCodice=? AND CodiceLingua=?"), {id, lingua}))
            return texts.m_Testo;
    return fallbackText;
}

CSmsRequests::Reply CSmsRequests::RequestCredit(const SmsSettings& settings, const std::atomic<bool>* cancel)
{
    return Post(settings, QString(SyncProtocol::kPageCheckSms), {}, cancel);
}

CSmsRequests::Reply CSmsRequests::Send(const SmsSettings& settings, const QString& originator,
                                       const QString& recipient, const QString& text, const std::atomic<bool>* cancel)
{
    return Post(settings, QString(SyncProtocol::kPageSendSms), MessageFields(originator, recipient, text), cancel);
}

bool CSmsRequests::IsCredit(const QString& reply, qint64* credit)
{
    // Example: "OK120" gives 120. "OK" or "OKx" gives 0, since the digit run after the first two
    // characters is empty. A reply not starting with OK is false.
    if (!reply.startsWith(QLatin1String("OK")))
        return false;
    if (credit) {
        qsizetype end = 2;
        // The unicode() < 128 test stops the run at digits of other scripts, which isDigit also
        // accepts.
        while (end < reply.size() && reply.at(end).isDigit() && reply.at(end).unicode() < 128)
            ++end;
        *credit = reply.mid(2, end - 2).toLongLong();
    }
    return true;
}

bool CSmsRequests::IsSent(const QString& reply)
{
    // Exact match only: a credit reply such as "OK100" does not count as a sent message.
    return reply == SyncProtocol::kOk;
}
