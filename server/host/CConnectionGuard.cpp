/*
 * Keeps one entry per open connection, holding its socket, its address key and a deadline, plus a
 * count of connections for each address key that MayAccept checks against the cap. The deadline is
 * set by Opened, cleared by HeadArrived, restarted by RequestEnded and removed by Closed, while a
 * watcher thread shuts down any overdue socket, all under m_lock.
 */
#include "server/host/CConnectionGuard.h"

#include "platform/utilities/QtrIndirizzoRete.h"

#include <sys/socket.h>

// m_watcher is the last member declared, so the thread starts only after every field Watch reads
// is built.
CConnectionGuard::CConnectionGuard(int perAddress, const QList<QHostAddress>& uncapped, int headSeconds,
                                   int idleSeconds)
    : m_perAddress(perAddress), m_uncapped(uncapped), m_head(headSeconds), m_idle(idleSeconds),
      m_watcher([this] { Watch(); })
{
}

CConnectionGuard::~CConnectionGuard()
{
    {
        std::lock_guard lock(m_lock);
        // Set under the lock that Watch holds while checking it, so the flag cannot change between
        // that check and the wait.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_watcher.join();
}

bool CConnectionGuard::MayAccept(const QHostAddress& address) const
{
    // A cap of zero or less turns the limit off; uncapped addresses are still counted by Opened
    // but never refused.
    if (m_perAddress <= 0 || m_uncapped.contains(address))
        return true;
    std::lock_guard lock(m_lock);
    return m_perAddressCount.value(QtrIndirizzoRete::Chiave(address)) < m_perAddress;
}

void CConnectionGuard::Opened(const void* connection, int socket, const QHostAddress& address)
{
    std::lock_guard lock(m_lock);
    Open open;
    open.socket = socket;
    open.address = QtrIndirizzoRete::Chiave(address);
    open.deadline = Clock::now() + m_head;
    m_open.insert(connection, open);
    ++m_perAddressCount[open.address];
}

// The daemon closes the socket only after telling, so a socket the watcher
// shuts down under the lock is still this connection's.
void CConnectionGuard::Closed(const void* connection)
{
    std::lock_guard lock(m_lock);
    const auto found = m_open.find(connection);
    if (found == m_open.end())
        return;
    const auto count = m_perAddressCount.find(found->address);
    if (count != m_perAddressCount.end() && --*count <= 0)
        m_perAddressCount.erase(count);
    m_open.erase(found);
}

void CConnectionGuard::HeadArrived(const void* connection) { Arm(connection, Clock::time_point::max()); }

// Example: idle 30 s and head 10 s give the client 40 s from the end of one request to finish the
// next head.
void CConnectionGuard::RequestEnded(const void* connection) { Arm(connection, Clock::now() + m_idle + m_head); }

void CConnectionGuard::Arm(const void* connection, Clock::time_point deadline)
{
    std::lock_guard lock(m_lock);
    const auto found = m_open.find(connection);
    if (found != m_open.end())
        found->deadline = deadline;
}

void CConnectionGuard::Watch()
{
    std::unique_lock lock(m_lock);
    while (!m_stopping) {
        m_wake.wait_for(lock, std::chrono::milliseconds(250));
        const Clock::time_point now = Clock::now();
        for (auto it = m_open.begin(); it != m_open.end(); ++it) {
            if (it->deadline > now)
                continue;
            ::shutdown(it->socket, SHUT_RDWR);
            // Pushed to never so each overdue socket is shut down only once; its entry stays until
            // Closed removes it.
            it->deadline = Clock::time_point::max();
        }
    }
}
