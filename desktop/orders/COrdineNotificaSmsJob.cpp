#include "desktop/orders/COrdineNotificaSmsJob.h"

#include "desktop/orders/INotificaSmsProgress.h"
#include "platform/dao/CExceptionText.h"

COrdineNotificaSmsJob::COrdineNotificaSmsJob(const SmsSettings& settings, const QString& header,
                                             const QString& mobile, const QString& text)
    : m_settings(settings), m_strHeader(header), m_strMobile(mobile), m_strText(text)
{
}

COrdineNotificaSmsJob::Result COrdineNotificaSmsJob::Run(INotificaSmsProgress& progress)
{
    // Whatever a step throws ends the notice as failed with its text, on
    // the worker, where nothing else would catch it.
    Result result = Failed;
    try {
        result = Send(progress);
    } catch (...) {
        m_strError = CExceptionText::Current();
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
