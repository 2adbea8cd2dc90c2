#include "desktop/orders/COrdineNotificaSmsJob.h"

#include "desktop/orders/INotificaSmsProgress.h"

#include <QThread>

#include <exception>

COrdineNotificaSmsJob::COrdineNotificaSmsJob(const SmsSettings& settings, const QString& header,
                                             const QString& mobile, const QString& text)
    : m_settings(settings), m_strHeader(header), m_strMobile(mobile), m_strText(text)
{
}

COrdineNotificaSmsJob::Result COrdineNotificaSmsJob::Run(INotificaSmsProgress& progress)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pWorker = QThread::currentThread();
    }
    Result result = Failed;
    try {
        result = Send(progress);
    } catch (const std::exception& e) {
        m_strError = QString::fromUtf8(e.what());
    }
    {
        // Once this is cleared Cancel no longer reaches the thread, which
        // may end and go at any moment after.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pWorker = nullptr;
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
    m_reply = CSmsRequests::SendOnThisThread(m_settings, m_strHeader, m_strMobile, m_strText);
    if (m_bCancelled)
        return Cancelled;
    progress.SetPos(1);
    return m_reply.bContacted && CSmsRequests::IsSent(m_reply.strReply) ? Done : Failed;
}

void COrdineNotificaSmsJob::Cancel()
{
    m_bCancelled = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every event loop of the worker ends, the request's among them, and
    // none starts again on it: a cancel before the request went out ends
    // it as soon as it would wait.
    if (m_pWorker)
        m_pWorker->exit();
}
