// The category editor on 2,000 categories (four levels, names in the
// editing language for most and in the default one for the rest) and
// 100,000 products linked to them: the time from the command (the view
// made) to its tree shown, min / median / max of three runs. Target: under
// 300 ms.

#include "desktop/catalogue/CCategorieView.h"
#include "desktop/shell/controls/CIdDragTree.h"
#include "platform/dao/CDaoDatabase.h"
#include "recordset/CCategorieLinSet.h"
#include "bench/figures/BenchProject.h"
#include "bench/figures/CBenchFigures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kCategories = 2000;
constexpr int kProducts = 100000;
// Shared by the benchmark, which adds each time, and by main, which prints them after all runs.
CBenchFigures g_figures;

// A temporary copy of the reference database, filled with the tree and the products, which the
// view reads.
struct Project
{
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/negozio");
    CDaoDatabase db;

    Project()
    {
        db.Open(CopyReferenceDatabase(folder));
        // English is added as a second language because most category names are written in it.
        db.Execute(QStringLiteral("INSERT INTO Lingue (ID, Codice, Descrizione, Attivo) VALUES (2, 'en', 'English', 1)"));
        db.BeginTrans();
        // The filter can match no row, so opening loads nothing and the recordset serves only to
        // add name rows.
        CCategorieLinSet names(&db);
        names.m_bTracking = false;
        names.m_strFilter = QStringLiteral("ID=0 AND ID<>0");
        names.Open();
        for (int id = 1; id <= kCategories; ++id) {
            // 10 at the top, then each category has children id*10.. under it.
            const int parent = id <= 10 ? 0 : (id - 1) / 10;
            db.Execute(QStringLiteral("INSERT INTO Categorie (ID, IDCategoriaPadre, Ordine) VALUES (?, ?, ?)"),
                       {id, parent, id});
            names.AddNew();
            names.m_ID = id;
            names.m_IDCategoria = id;
            // Every seventh category (7, 14 …) has its name only in Italian, the default language,
            // so the view must fall back to it for those.
            names.m_CodiceLingua = id % 7 == 0 ? QStringLiteral("it") : QStringLiteral("en");
            names.m_Nome = QStringLiteral("Categoria %1").arg(id);
            names.Update();
        }
        for (int id = 1; id <= kProducts; ++id) {
            db.Execute(QStringLiteral("INSERT INTO Prodotti (ID, Codice, Ordine) VALUES (?, ?, ?)"),
                       {id, QStringLiteral("P%1").arg(id), id});
            db.Execute(QStringLiteral("INSERT INTO CategorieProdotti (ID, IDCategoria, IDProdotto) VALUES (?, ?, ?)"),
                       {id, id % kCategories + 1, id});
        }
        db.CommitTrans();
    }
};

void BM_CategoryTreeShown(benchmark::State& state)
{
    // The project is built once per benchmark call, outside the timed loop. All three iterations
    // read the same database.
    Project project;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CCategorieView view(project.db, project.folder, QStringLiteral("en"), QStringLiteral("it"));
        view.show();
        // The pending show and paint events run here, so the time includes the tree actually being
        // built on screen.
        QApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        // The check only compares the count of root items with the 10 root categories; deeper
        // levels are not counted.
        if (view.Tree()->topLevelItemCount() != 10)
            state.SkipWithError("the tree is not whole");
        g_figures.Add("shown", ms);
        state.counters["ms"] = ms;
    }
}

// Exactly three iterations, timed by wall clock.
BENCHMARK(BM_CategoryTreeShown)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The benchmark library is initialised after QApplication, so the widgets made in the
    // benchmark have their application.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d categories, %d products, min / median / max\n", kCategories, kProducts);
    g_figures.PrintSeries("tree shown", "shown", "%.1f", "ms (target < 300)");
    return 0;
}
