#include "desktop/orders/COrdineNotificaSmsJob.h"

#include "desktop/orders/INotificaSmsProgress.h"

#include <exception>

COrdineNotificaSmsJob::COrdineNotificaSmsJob(const SmsSettings& settings, const QString& header,
                                             const QString& mobile, const QString& text)
    : m_settings(settings), m_strHeader(header), m_strMobile(mobile), m_strText(text)
{
}

COrdineNotificaSmsJob::Result COrdineNotificaSmsJob::Run(INotificaSmsProgress& progress)
{
    Result result = Failed;
    try {
        result = Send(progress);
    } catch (const std::exception& e) {
        m_strError = QString::fromUtf8(e.what());
    }
    return m_bCancelled ? Cancelled : result;
}

COrdineNotificaSmsJob::Result COrdineNotificaSmsJob::Send(INotificaSmsProgress& progress)
{
    progress.SetLabel(QStringLiteral("Invio SMS al numero %1").arg(m_strMobile));
    progress.SetRange(0, 1);
    progress.SetPos(0);
    if (m_bCancelled)
        return Cancelled;
    m_reply = CSmsRequests::Send(m_settings, m_strHeader, m_strMobile, m_strText, &m_bCancelled);
    if (m_bCancelled)
        return Cancelled;
    progress.SetPos(1);
    return m_reply.bContacted && CSmsRequests::IsSent(m_reply.strReply) ? Done : Failed;
}

// The request in flight watches the same flag and is aborted at once.
void COrdineNotificaSmsJob::Cancel()
{
    m_bCancelled = true;
}
