// A chat room's refresh on SQLite: the room a visitor's flood left with
// 60,000 lines against one holding only the page it shows. The refresh
// reads the newest lines by the room's ordered index, so both must cost
// the same. The first refresh of each room is timed on its own (cold: none
// of the room's rows read yet), then the warm ones. Prints the mean
// time of a refresh, min / median / max of the runs, and the ratio.

#include "server/content/Chat.h"
#include "server/content/ChatOrologio.h"
#include "server/core/testing/CQtrTestShop.h"

#include "bench/figures/CBenchReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int kGrande = 60000;
constexpr int kPagina = 30;

std::unique_ptr<CQtrTestShop> g_shop;

// Rooms 10 (the flood's), 11 (a page of lines) and 12 (one line, to warm
// the process up), a chat user in each.
void Riempi(qint32 stanza, int righe)
{
    const QDateTime adesso = ChatOrologio::Adesso();
    CAdoConnection& db = g_shop->Db();
    db.BeginTrans();
    for (int i = 0; i < righe; ++i)
        db.Execute("INSERT INTO InterventiChat (ID, IDArgomento, Nickname, IndirizzoIP, Data, Ora, Timeout, Testo) "
                   "VALUES (?, ?, 'Flood', '192.0.2.9', ?, ?, ?, ?)",
                   {stanza * 1000000 + i, stanza, QDateTime(adesso.date(), QTime(0, 0)),
                    QDateTime(QDate(1899, 12, 30), adesso.time()), ChatOrologio::Secondi(adesso),
                    QStringLiteral("riga %1").arg(i)});
    db.CommitTrans();
    g_shop->Insert("UtentiChat", {{"ID", stanza}, {"IDArgomento", stanza}, {"Nickname", "Lettrice"},
                                  {"UltimoAccesso", ChatOrologio::Secondi(adesso)}});
}

CQtrTestShop& Shop()
{
    if (!g_shop) {
        g_shop = std::make_unique<CQtrTestShop>(CAdoConnection::SQLite);
        g_shop->AddBasics();
        g_shop->Insert("Argomenti", {{"ID", 10}, {"Tipo", 1}, {"IDArgomentoPadre", 0}});
        g_shop->Insert("Argomenti", {{"ID", 11}, {"Tipo", 1}, {"IDArgomentoPadre", 0}});
        g_shop->Insert("Argomenti", {{"ID", 12}, {"Tipo", 1}, {"IDArgomentoPadre", 0}});
        Riempi(10, kGrande);
        Riempi(11, kPagina);
        Riempi(12, 1);
        CAspTestValues& session = g_shop->Host().Session();
        session.SetValue("DbPath", g_shop->DbFolder());
        session.SetValue("ShareConn", false);
        session.SetValue("CodiceLingua", "it");
        session.SetValue("CodiceLinguaPredefinita", "it");
        session.SetValue("MessagesPageSize", kPagina);
        session.SetValue("DurataMessaggiChat", 3600);
        session.SetValue("FrequenzaAggiornamentoChat", 5);
    }
    return *g_shop;
}

// What chatmessaggi.asp does: the room's page of lines, each read.
int Aggiorna(qint32 utente)
{
    Shop().Host().Session().SetValue("IDUtenteChat", utente);
    auto page = Shop().NewPage();
    Chat* chat = page->Create<Chat>("QTR50.Chat");
    int righe = 0;
    if (chat->ApriPaginaInterventi()) {
        do
            ++righe;
        while (righe < chat->LunghezzaPaginaMessaggi && chat->LeggiInterventoSuccessivo());
    }
    chat->ChiudiPaginaInterventi();
    chat->Free();
    return righe;
}

double g_freddo[2] = {0, 0};

void Refresh(benchmark::State& state, qint32 stanza)
{
    for (auto _ : state) {
        const int righe = Aggiorna(stanza);
        if (righe != kPagina)
            state.SkipWithError("the refresh did not read a page");
    }
}

void BM_BigRoom(benchmark::State& state) { Refresh(state, 10); }
void BM_PageRoom(benchmark::State& state) { Refresh(state, 11); }

BENCHMARK(BM_BigRoom)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_PageRoom)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Cold: the first refresh of each room, before any other read of it;
    // a refresh of a third room first, so neither pays for the process's
    // first page.
    Shop();
    Aggiorna(12);
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer clock;
        clock.start();
        Aggiorna(i == 0 ? 10 : 11);
        g_freddo[i] = clock.nsecsElapsed() / 1e6;
    }
    std::vector<char*> arguments = CBenchReporter::Arguments(argc, argv);
    int count = int(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    CBenchFigures figures;
    CBenchReporter reporter(figures, [](const benchmark::BenchmarkReporter::Run& run, CBenchFigures& kept) {
        kept.Add(CBenchReporter::BaseName(run), CBenchReporter::SecondsPerIteration(run) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_shop.reset();
    std::printf("\ncold: first refresh of the room of %d lines %.2f ms, of the room of %d %.2f ms\n", kGrande,
                g_freddo[0], kPagina, g_freddo[1]);
    std::printf("warm: mean time of a refresh, min / median / max\n");
    figures.PrintSeries("room of 60,000 lines", "BM_BigRoom", "%.3f", "ms");
    figures.PrintSeries("room of one page", "BM_PageRoom", "%.3f", "ms");
    figures.PrintRatio("60,000 lines : one page", "BM_BigRoom", "BM_PageRoom");
    return 0;
}
