#pragma once

#include "desktop/customers/CSmsRequests.h"

#include <atomic>

class CDaoDatabase;

// What the SMS credit dialog shows: the shop server's answer to the credit
// request, in one line. The settings are read on the window's thread; the
// request runs on the job's worker.
class CCreditoSMSCore
{
public:
    // False when the shop's account is not set: the text stays empty.
    bool Load(CDaoDatabase& db);
    const SmsSettings& Settings() const { return m_settings; }

    // Asks the server and gives the line to show; a raised cancel aborts
    // the request in flight.
    static QString Request(const SmsSettings& settings, const std::atomic<bool>* cancel = nullptr);
    // "Credito disponibile: " and the number and " SMS" for a reply that
    // begins with "OK"; the reply itself otherwise; when the server could
    // not be reached, "Impossibile contattare il server.".
    static QString TextOf(const CSmsRequests::Reply& reply);

private:
    SmsSettings m_settings;
};
