#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <utility>

// How often one key (a visitor's address, a member, a mailbox) may do one
// kind of thing: at most `massimo` times in any window of `durataMs`, for
// each of its windows (three an hour and ten a day, say). A refusal counts
// nothing and says how long until the event that holds the key back leaves
// its window. The counts live in memory, one table per kind, bounded: when
// it is full, keys with nothing left in their windows go first, then the
// quietest keys (fewest events, the oldest last) that are not at a limit.
// A key at a limit is never dropped; while every key of a full table is at
// a limit, a new key waits for the first of them to come free.
class QtrLimiteFrequenza
{
public:
    struct Finestra
    {
        qint64 durataMs = 0;
        int massimo = 0;   // 0: no limit in this window
    };

    struct Esito
    {
        bool consentito = true;
        qint64 attesaMs = 0;   // with a refusal: how long until one more is let through
        // The wait in whole minutes, at least one: what a refusal tells.
        qint64 Minuti() const { return qMax<qint64>(1, (attesaMs + 59999) / 60000); }
        qint64 Secondi() const { return qMax<qint64>(1, (attesaMs + 999) / 1000); }
    };

    explicit QtrLimiteFrequenza(const QList<Finestra>& finestre, int voci = 20000);

    void ImpostaFinestre(const QList<Finestra>& finestre);
    QList<Finestra> Finestre() const;

    // Counts one event for the key when it is within all its windows.
    Esito Consenti(const QString& chiave);
    // One event counted under each (table, key) when none of them is at a
    // limit; otherwise nothing is counted anywhere, and the wait is the
    // longest of those that refused. A pair with an empty key is passed by.
    static Esito Consenti(const QList<std::pair<QtrLimiteFrequenza*, QString>>& chiavi);

    int Voci() const;
    void Dimentica();

    // Tests move time on (milliseconds); nullptr goes back to the clock.
    static void ImpostaOrologio(std::function<qint64()> orologio);

private:
    // 0 when the key may have one more now, else the wait.
    qint64 Attesa(const QString& chiave, qint64 adesso) const;
    qint64 AttesaEventi(const QList<qint64>& eventi, qint64 adesso) const;
    // Room for a new key; false (with the wait) when every key is held.
    bool FaiPosto(qint64 adesso, qint64& attesa);
    void Conta(const QString& chiave, qint64 adesso);
    qint64 DurataMassima() const;
    int MassimoEventi() const;

    mutable QMutex m_mutex;
    QList<Finestra> m_finestre;
    const int m_voci;
    QHash<QString, QList<qint64>> m_eventi;   // each key's latest events, oldest first
};
