/*
 * Loads the shop's SMS account from the database and turns the server's answer to a credit request
 * into the one line the dialog shows.
 */
#include "desktop/customers/CCreditoSMSCore.h"

#include "recordset/sync/SyncProtocol.h"

bool CCreditoSMSCore::Load(CDaoDatabase& db)
{
    return CSmsRequests::LoadSmsSettings(db, m_settings);
}

QString CCreditoSMSCore::Request(const SmsSettings& settings, const std::atomic<bool>* cancel)
{
    return TextOf(CSmsRequests::RequestCredit(settings, cancel));
}

QString CCreditoSMSCore::TextOf(const CSmsRequests::Reply& reply)
{
    if (!reply.bContacted)
        return QString(SyncProtocol::kServerUnreachable);
    // A credit reply loses its first two characters; for example, "OK250" becomes "Credito
    // disponibile: 250 SMS".
    if (CSmsRequests::IsCredit(reply.strReply))
        return QStringLiteral("Credito disponibile: ") + reply.strReply.mid(2) + QStringLiteral(" SMS");
    return reply.strReply;
}
