/*
 * Keeps each key's event times in memory and decides whether one more event fits every window of a
 * table. Consenti locks each table involved and asks each key's wait through Attesa and
 * AttesaEventi. It makes room with FaiPosto for a key not yet in a table, and records the event
 * with Conta only when no key is held. A replaceable process-wide clock gives the time for every
 * table.
 */
#include "server/core/QtrLimiteFrequenza.h"

#include <QDateTime>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The test clock has its own mutex, apart from each table's, since any thread may read it.
QMutex g_orologioMutex;
std::function<qint64()> g_orologio;

qint64 Adesso()
{
    QMutexLocker lock(&g_orologioMutex);
    return g_orologio ? g_orologio() : QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// At least one key is allowed, so FaiPosto never works with a capacity of zero.
QtrLimiteFrequenza::QtrLimiteFrequenza(const QList<Finestra>& finestre, int voci)
    : m_finestre(finestre), m_voci(qMax(1, voci))
{
}

void QtrLimiteFrequenza::ImpostaOrologio(std::function<qint64()> orologio)
{
    QMutexLocker lock(&g_orologioMutex);
    g_orologio = std::move(orologio);
}

void QtrLimiteFrequenza::ImpostaFinestre(const QList<Finestra>& finestre)
{
    QMutexLocker lock(&m_mutex);
    m_finestre = finestre;
}

QList<QtrLimiteFrequenza::Finestra> QtrLimiteFrequenza::Finestre() const
{
    QMutexLocker lock(&m_mutex);
    return m_finestre;
}

int QtrLimiteFrequenza::Voci() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_eventi.size());
}

void QtrLimiteFrequenza::Dimentica()
{
    QMutexLocker lock(&m_mutex);
    m_eventi.clear();
}

// Reads m_finestre unlocked; it is called only from FaiPosto and Conta, under the lock Consenti
// holds.
qint64 QtrLimiteFrequenza::DurataMassima() const
{
    qint64 durata = 0;
    for (const Finestra& finestra : m_finestre)
        durata = qMax(durata, finestra.durataMs);
    return durata;
}

int QtrLimiteFrequenza::MassimoEventi() const
{
    int massimo = 0;
    for (const Finestra& finestra : m_finestre)
        massimo = qMax(massimo, finestra.massimo);
    return massimo;
}

// In each window the key may have `massimo` events: when it has them, the
// oldest of the last `massimo` must leave the window first.
qint64 QtrLimiteFrequenza::AttesaEventi(const QList<qint64>& eventi, qint64 adesso) const
{
    qint64 attesa = 0;
    for (const Finestra& finestra : m_finestre) {
        if (finestra.massimo <= 0)
            continue;
        // Events are oldest first; upper_bound finds the first later than adesso - durataMs, so an
        // event exactly durataMs old is out of the window.
        const auto primo = std::upper_bound(eventi.cbegin(), eventi.cend(), adesso - finestra.durataMs);
        const qsizetype nellaFinestra = eventi.cend() - primo;
        if (nellaFinestra < finestra.massimo)
            continue;
        // Trace: windows of 60,000 ms with massimo 3 and events [t, t, t] at adesso t: all three
        // are in, trattiene is t, and the wait is 60,000 ms.
        const qint64 trattiene = *(eventi.cend() - finestra.massimo);
        attesa = qMax(attesa, trattiene + finestra.durataMs - adesso);
    }
    return attesa;
}

qint64 QtrLimiteFrequenza::Attesa(const QString& chiave, qint64 adesso) const
{
    const auto it = m_eventi.constFind(chiave);
    return it == m_eventi.constEnd() ? 0 : AttesaEventi(*it, adesso);
}

bool QtrLimiteFrequenza::FaiPosto(qint64 adesso, qint64& attesa)
{
    // Until the table holds m_voci keys a new key needs no room.
    if (m_eventi.size() < m_voci)
        return true;
    const qint64 inizio = adesso - DurataMassima();
    for (auto it = m_eventi.begin(); it != m_eventi.end();)
        it = it->isEmpty() || it->last() <= inizio ? m_eventi.erase(it) : std::next(it);
    if (m_eventi.size() < m_voci)
        return true;
    // Down to nine tenths, so that a full table is not sorted at every new key.
    struct Candidata
    {
        QString chiave;
        qsizetype eventi;
        qint64 ultimo;
    };
    std::vector<Candidata> quiete;
    qint64 primaLibera = -1;
    for (auto it = m_eventi.cbegin(); it != m_eventi.cend(); ++it) {
        const qint64 trattenuta = AttesaEventi(*it, adesso);
        if (trattenuta == 0)
            quiete.push_back({it.key(), it->size(), it->last()});
        else if (primaLibera < 0 || trattenuta < primaLibera)
            primaLibera = trattenuta;
    }
    if (quiete.empty()) {
        // Every key is held, so the new key waits for the soonest one to come free, at least 1 ms
        // so that the caller sees a refusal.
        attesa = qMax<qint64>(1, primaLibera);
        return false;
    }
    // Fewest events first, then the oldest last event.
    std::sort(quiete.begin(), quiete.end(), [](const Candidata& a, const Candidata& b) {
        return a.eventi != b.eventi ? a.eventi < b.eventi : a.ultimo < b.ultimo;
    });
    // Trims to nine tenths: with 20,000 keys and m_voci 20,000, 2,000 quiet keys go, or every
    // quiet one if there are fewer; at least one always goes.
    const qsizetype daTogliere = qMin<qsizetype>(qsizetype(quiete.size()), m_eventi.size() - m_voci * 9 / 10);
    for (qsizetype i = 0; i < qMax<qsizetype>(1, daTogliere); ++i)
        m_eventi.remove(quiete[size_t(i)].chiave);
    return true;
}

void QtrLimiteFrequenza::Conta(const QString& chiave, qint64 adesso)
{
    QList<qint64>& eventi = m_eventi[chiave];
    eventi.append(adesso);
    const qint64 inizio = adesso - DurataMassima();
    const qsizetype tenere = MassimoEventi();
    qsizetype via = 0;
    // Drops events older than the longest window and those beyond the largest massimo, always
    // keeping the newest; these are all AttesaEventi needs.
    while (via < eventi.size() - 1 && (eventi.at(via) <= inizio || eventi.size() - via > tenere))
        ++via;
    eventi.remove(0, via);
}

QtrLimiteFrequenza::Esito QtrLimiteFrequenza::Consenti(const QString& chiave)
{
    return Consenti({{this, chiave}});
}

QtrLimiteFrequenza::Esito QtrLimiteFrequenza::Consenti(const QList<std::pair<QtrLimiteFrequenza*, QString>>& chiavi)
{
    const qint64 adesso = Adesso();
    // Tables are locked in one order, so two calls never wait for each other.
    std::vector<QtrLimiteFrequenza*> tabelle;
    // A table listed twice, as the forum's address and member keys are, is locked once, since a
    // QMutex cannot be locked twice by one thread.
    for (const auto& [tabella, chiave] : chiavi)
        if (!chiave.isEmpty())
            tabelle.push_back(tabella);
    std::sort(tabelle.begin(), tabelle.end());
    tabelle.erase(std::unique(tabelle.begin(), tabelle.end()), tabelle.end());
    std::vector<std::unique_lock<QMutex>> blocchi;
    for (QtrLimiteFrequenza* tabella : tabelle)
        blocchi.emplace_back(tabella->m_mutex);

    Esito esito;
    for (const auto& [tabella, chiave] : chiavi) {
        if (chiave.isEmpty())
            continue;
        qint64 attesa = tabella->Attesa(chiave, adesso);
        // Only a key not yet in the table needs room; FaiPosto changes attesa only when it
        // refuses.
        if (attesa == 0 && !tabella->m_eventi.contains(chiave))
            tabella->FaiPosto(adesso, attesa);
        if (attesa > 0) {
            esito.consentito = false;
            esito.attesaMs = qMax(esito.attesaMs, attesa);
        }
    }
    // Counting waits until every key has passed, so a refusal counts nothing for any key.
    if (!esito.consentito)
        return esito;
    for (const auto& [tabella, chiave] : chiavi)
        if (!chiave.isEmpty())
            tabella->Conta(chiave, adesso);
    return esito;
}
