#include "server/host/CPageMemory.h"

#include <QJSEngine>

#include <atomic>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

// The resident size after the last giving back (or the least seen since).
std::atomic<qint64> g_steadyKiB{0};
// Raised each time the process gives back: every page thread collects its
// own engine's garbage once for each.
std::atomic<quint64> g_round{0};
thread_local quint64 t_round = 0;

} // namespace

qint64 CPageMemory::ResidentKiB()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long long size = 0;
    long long resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void CPageMemory::AfterPage(QJSEngine* engine)
{
    const qint64 resident = ResidentKiB();
    if (resident == 0)
        return;
    qint64 steady = g_steadyKiB.load();
    if (steady == 0 || resident < steady) {
        g_steadyKiB.compare_exchange_strong(steady, resident);
    } else if (Grown(resident, steady) && g_steadyKiB.compare_exchange_strong(steady, resident)) {
        // This thread starts a round; the others join it after their pages.
        ++g_round;
    }
    const quint64 round = g_round.load();
    if (t_round == round)
        return;
    t_round = round;
    if (engine)
        engine->collectGarbage();
    malloc_trim(0);
    // What stays after giving back is the size to grow from.
    g_steadyKiB.store(ResidentKiB());
}
