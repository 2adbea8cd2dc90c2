#pragma once

#include "desktop/customers/CSmsRequests.h"
#include "desktop/customers/SmsSettings.h"

#include <QString>

#include <atomic>

class INotificaSmsProgress;

// The SMS notice of a new order state as a long job: one request to the
// shop's server, which may keep silent for as long as its timeout. Run
// goes on a worker thread and answers done, cancelled or failed; Cancel,
// from the window's thread, ends the request in flight at once.
class COrdineNotificaSmsJob
{
public:
    enum Result { Done, Cancelled, Failed };

    COrdineNotificaSmsJob(const SmsSettings& settings, const QString& header, const QString& mobile,
                          const QString& text);

    Result Run(INotificaSmsProgress& progress);
    void Cancel();
    bool IsCancelled() const { return m_bCancelled.load(); }

    // What came back from the shop, and the text of a failure of the job
    // itself (empty when the shop was asked).
    const CSmsRequests::Reply& Reply() const { return m_reply; }
    const QString& Error() const { return m_strError; }
    const QString& Mobile() const { return m_strMobile; }

private:
    Result Send(INotificaSmsProgress& progress);

    SmsSettings m_settings;
    QString m_strHeader;
    QString m_strMobile;
    QString m_strText;
    CSmsRequests::Reply m_reply;
    QString m_strError;
    std::atomic<bool> m_bCancelled{false};
};
