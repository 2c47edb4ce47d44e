// Listing a large folder, as building the library list does for "3-RIFFS - ALL".

#include "platform/FileItems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_VisibleEntryNames(benchmark::State &state)
{
    QTemporaryDir dir;
    const int count = int(state.range(0));
    for (int i = 1; i <= count; ++i)
        QDir(dir.path()).mkdir(QStringLiteral("%1-Riff %2").arg(i).arg(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(lumicord::FileItems::visibleEntryNames(dir.path()));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VisibleEntryNames)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
