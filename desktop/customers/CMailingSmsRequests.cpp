/*
 * Adapts CSmsRequests to IMailingSms. The settings are read once, in the constructor, and every
 * request passes them together with the cancel flag given there. Each reply is copied into
 * IMailingSms's shape.
 */
#include "desktop/customers/CMailingSmsRequests.h"

#include "desktop/customers/CSmsRequests.h"

namespace {

IMailingSms::Reply FromRequest(const CSmsRequests::Reply& reply)
{
    IMailingSms::Reply result;
    result.bContacted = reply.bContacted;
    result.strText = reply.strReply;
    return result;
}

} // namespace

CMailingSmsRequests::CMailingSmsRequests(CDaoDatabase& db, const std::atomic<bool>* cancel)
    : m_bLoaded(CSmsRequests::LoadSmsSettings(db, m_settings)), m_cancel(cancel)
{
}

bool CMailingSmsRequests::LoadSettings()
{
    // Returns the constructor's result; nothing is read again.
    return m_bLoaded;
}

IMailingSms::Reply CMailingSmsRequests::CheckCredit()
{
    return FromRequest(CSmsRequests::RequestCredit(m_settings, m_cancel));
}

IMailingSms::Reply CMailingSmsRequests::Send(const QString& originator, const QString& recipient,
                                             const QString& text)
{
    return FromRequest(CSmsRequests::Send(m_settings, originator, recipient, text, m_cancel));
}
