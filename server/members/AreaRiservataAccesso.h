#pragma once

#include <QString>

class AreaRiservata;

// A member's login, by his user ID and password or by an agent for one of
// his customers, and his logout; and the pause that failed attempts earn.
class AreaRiservataAccesso
{
public:
    explicit AreaRiservataAccesso(AreaRiservata& area) : m_area(area) {}

    bool ValidazioneUtente();
    void ScollegaUtente();

    // The members' shop and the typed user ID, lower case: what the pause
    // after failed logins counts.
    QString ChiaveTentativi(const QString& userID) const;
    // The refusal of a paused attempt: a limit, and when to retry, in the
    // visitor's language ("[SECONDI]" in the text takes the seconds).
    QString TestoAttesa(qint64 attesaMs);

private:
    AreaRiservata& m_area;
};
