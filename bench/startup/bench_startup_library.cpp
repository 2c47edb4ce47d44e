// The library's share of start-up, without the window: the repair of interrupted writes that runs
// before the library is read, then the list build, and the two as the start-up's worker runs them
// (on fileWorkThreads() threads), for an empty library (the four top folders) and for 5,000 riffs
// in 500 songs of 10. With bench_startup's whole start-up beside it, this says where the time of a
// start with a large library goes.

#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "libraryops/LibraryRepair.h"
#include "platform/ParallelWork.h"

#include "../support/LibraryOnDisk.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace lumicord;

namespace {

struct Library {
    explicit Library(int riffCount)
    {
        if (!dir.isValid())
            qFatal("no temporary folder");
        folders = bench::libraryFoldersAt(dir.path());
        bench::makeLibraryOnDisk(folders, riffCount, 10);
    }
    QTemporaryDir dir;
    LibraryFolders folders;
};

const Library &libraryOf(int riffCount)
{
    static std::map<int, std::unique_ptr<Library>> made;
    auto &library = made[riffCount];
    if (!library)
        library = std::make_unique<Library>(riffCount);
    return *library;
}

// The repair finds nothing to do in a library left whole: this is what every start pays.
void BM_StartUpRepair(benchmark::State &state)
{
    const Library &library = libraryOf(int(state.range(0)));
    for (auto _ : state) {
        const LibraryRepairReport report = repairInterruptedWrites(library.folders);
        if (report.renamed || report.removed)
            state.SkipWithError("the repair changed a whole library");
    }
}
BENCHMARK(BM_StartUpRepair)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpBuild(benchmark::State &state)
{
    const Library &library = libraryOf(int(state.range(0)));
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list(library.folders, database, journal);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.PopulateLibraryListbox().RiffCount);
}
BENCHMARK(BM_StartUpBuild)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the start-up's worker does before the window's list can fill: the repair, then the reading,
// both on the threads the start-up gives them.
void BM_StartUpWorker(benchmark::State &state)
{
    const Library &library = libraryOf(int(state.range(0)));
    for (auto _ : state) {
        repairInterruptedWrites(library.folders);
        benchmark::DoNotOptimize(
            LibraryList::readLibrary(library.folders.ApplicationDocumentsFolder, fileWorkThreads()).riffs.size());
    }
}
BENCHMARK(BM_StartUpWorker)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
