// Searching a library of 10,000 riffs with every kind of criterion, pruning its list to the result,
// and bringing the whole list back. The library (10,000 riffs, 1,000 songs of 10 riffs each, every
// riff in one song) is made once in a temporary folder; the riffs' records are then varied in memory
// so that each criterion removes part of them. Every list starts with each folder and song open
// (about 21,000 rows). The goal: the matching well under 5 ms, the pruning of the list within one
// frame (16.7 ms) after it, and the list opened again within a frame when search mode ends.
//
// The list benchmarks run twice: on the rows alone (view:0), and with a table view set up as the
// main window's list showing them (view:1), the view's layout and first paint included.

#include "library/AliasFile.h"
#include "library/LibraryFolders.h"
#include "library/PathRepointer.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/ListOperations.h"
#include "search/SearchListPruning.h"
#include "search/SearchMatching.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace lumicord;

namespace {

constexpr int RiffCount = 10000;
constexpr int RiffsPerSong = 10;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString riffName(int riff)
{
    return QStringLiteral("%1-Riff %1").arg(riff);
}

class BenchLibrary {
public:
    BenchLibrary()
        : list(folders, database, journal)
    {
        if (!mDir.isValid())
            qFatal("no temporary folder");
        const QDir root(mDir.path());
        folders.ApplicationDocumentsFolder = mDir.path();
        folders.CompletedSongsFolder = root.filePath(QStringLiteral("1-SONGS - COMPLETED"));
        folders.InProgressSongsFolder = root.filePath(QStringLiteral("2-SONGS - IN PROGRESS"));
        folders.AllRiffsFolder = root.filePath(QStringLiteral("3-RIFFS - ALL"));
        folders.UnusedRiffsFolder = root.filePath(QStringLiteral("4-RIFFS - UNUSED"));
        for (const QString *folder : {&folders.CompletedSongsFolder, &folders.InProgressSongsFolder,
                                      &folders.AllRiffsFolder, &folders.UnusedRiffsFolder})
            root.mkdir(*folder);
        for (int riff = 1; riff <= RiffCount; ++riff) {
            const QString folder = QDir(folders.AllRiffsFolder).filePath(riffName(riff));
            QDir().mkdir(folder);
            SongRiff record;
            record.SongRiffFolder = folder;
            SetRiffCharacteristicsUnspecified(record);
            writeFile(QDir(folder).filePath(riffInfoFileName()), riffInfoFileContents(record));
        }
        for (int song = 1; song <= RiffCount / RiffsPerSong; ++song) {
            const QString top = song % 2 ? folders.CompletedSongsFolder : folders.InProgressSongsFolder;
            const QString songFolder = QDir(top).filePath(QStringLiteral("%1-Song %2").arg((song + 1) / 2).arg(song));
            QDir().mkdir(songFolder);
            for (int k = 1; k <= RiffsPerSong; ++k) {
                const int riff = (song - 1) * RiffsPerSong + k;
                const QString target = QDir(folders.AllRiffsFolder).filePath(riffName(riff));
                writeFile(QDir(songFolder).filePath(QStringLiteral("%1-Riff %2").arg(k).arg(riff)),
                          aliasFileContents(*aliasRecordFor(target, folders.ApplicationDocumentsFolder)));
            }
        }
    }

    /// Builds the list from disk, opens every folder and song, and varies the riffs' records.
    void build()
    {
        list.PopulateLibraryListbox();
        LibraryRowModel &rows = list.LibraryListbox();
        for (int row = 0; row < rows.ListCount(); ++row)
            rows.setExpanded(row, true);
        static const QStringList genres{"Blues", "Jazz", "Rock", "Folk"};
        static const QStringList moods{"Sad", "Happy", "Calm"};
        int n = 0;
        for (const SongRiffPtr &riff : database.riffs()) {
            riff->Genre = genres.at(n % genres.size());
            riff->Mood = moods.at(n % moods.size());
            riff->CreationDate = QDate(2009, 1, 1).addDays(n % 365);
            riff->FlagColor = n % 9;
            riff->ProgressionString = n % 2 ? "C,F,C,G7,C,F,C,G7,C,F,C,G7" : "Am,Dm,Am,E7,Am,Dm,Am,E7,Am,Dm,Am,E7";
            riff->Keywords = n % 5 ? QStringLiteral("slow blues shuffle") : QStringLiteral("fast swing");
            ++n;
        }
    }

    static SearchCriteria everyCriterion()
    {
        SearchCriteria criteria;
        criteria.name = QStringLiteral("Riff");
        criteria.fromDate = QStringLiteral("2/1/09");
        criteria.toDate = QStringLiteral("11/30/09");
        criteria.characteristics << CharacteristicCriterion{"Genre", {"Blues", "Jazz", "Folk"}}
                                 << CharacteristicCriterion{"Mood", {"Sad", "Calm"}};
        criteria.progressions[3] = QStringList{"G7", "E7"};
        criteria.progressions[11] = QStringList{"G7"};
        criteria.flags = {0, 1, 2, 3, 4, 5, 6};
        criteria.keywords = QStringLiteral("slow  blues");
        return criteria;
    }

    LibraryFolders folders;
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list;

private:
    QTemporaryDir mDir;
};

BenchLibrary &library()
{
    static BenchLibrary made;
    return made;
}

void BM_MatchEveryCriterion(benchmark::State &state)
{
    BenchLibrary &lib = library();
    lib.build();
    const SearchCriteria criteria = BenchLibrary::everyCriterion();
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<SongRiffPtr> result = RiffsMeetingCriteria(lib.database.riffs(), criteria);
        found = result.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["riffs"] = double(lib.database.size());
    state.counters["found"] = double(found);
}
BENCHMARK(BM_MatchEveryCriterion)->Unit(benchmark::kMillisecond);

/// A table view over the rows, set up as the main window sets up its list, shown off screen; none
/// for view:0.
std::unique_ptr<QTableView> viewFor(const benchmark::State &state, LibraryRowModel &rows)
{
    if (state.range(0) == 0)
        return nullptr;
    auto view = std::make_unique<QTableView>();
    view->setModel(&rows);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(28);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int column = 2; column < rows.columnCount(); ++column)
        view->setColumnHidden(column, true);
    view->resize(282, 815);
    view->show();
    return view;
}

/// Lets a shown view lay out and paint what changed.
void settle(QTableView *view)
{
    if (view)
        QCoreApplication::processEvents();
}

void BM_PruneListToResult(benchmark::State &state)
{
    BenchLibrary &lib = library();
    const std::unique_ptr<QTableView> view = viewFor(state, lib.list.LibraryListbox());
    qsizetype shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lib.build();
        const QList<SongRiffPtr> result = RiffsMeetingCriteria(lib.database.riffs(), BenchLibrary::everyCriterion());
        settle(view.get());
        state.ResumeTiming();
        pruneLibraryListToResult(lib.list, result);
        settle(view.get());
        shown = lib.list.LibraryListbox().ListCount();
    }
    state.counters["rows shown"] = double(shown);
}
BENCHMARK(BM_PruneListToResult)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Leaving search mode: the open rows of the result list are taken, the list is built again from
/// disk (not timed: that is the disk's time) and every folder and song is opened again.
void BM_LeaveSearchRestoreExpansion(benchmark::State &state)
{
    BenchLibrary &lib = library();
    const std::unique_ptr<QTableView> view = viewFor(state, lib.list.LibraryListbox());
    qsizetype shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lib.build();
        pruneLibraryListToResult(lib.list, RiffsMeetingCriteria(lib.database.riffs(), BenchLibrary::everyCriterion()));
        settle(view.get());
        state.ResumeTiming();
        const SavedExpansion saved = saveExpansion(lib.list);
        state.PauseTiming();
        lib.list.PopulateLibraryListbox();
        settle(view.get());
        state.ResumeTiming();
        restoreExpansion(lib.list, saved);
        settle(view.get());
        shown = lib.list.LibraryListbox().ListCount();
    }
    state.counters["rows shown"] = double(shown);
}
BENCHMARK(BM_LeaveSearchRestoreExpansion)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The list rebuilt after a drag, keeping every folder and song open: building from disk included.
void BM_RebuildKeepingView(benchmark::State &state)
{
    BenchLibrary &lib = library();
    const std::unique_ptr<QTableView> view = viewFor(state, lib.list.LibraryListbox());
    qsizetype shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lib.build();
        settle(view.get());
        state.ResumeTiming();
        RebuildKeepingView(lib.list, QString());
        settle(view.get());
        shown = lib.list.LibraryListbox().ListCount();
    }
    state.counters["rows shown"] = double(shown);
}
BENCHMARK(BM_RebuildKeepingView)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The build from disk alone, all rows closed: what BM_RebuildKeepingView spends besides opening rows.
void BM_PopulateLibraryListbox(benchmark::State &state)
{
    BenchLibrary &lib = library();
    for (auto _ : state)
        lib.list.PopulateLibraryListbox();
    state.counters["rows shown"] = double(lib.list.LibraryListbox().ListCount());
}
BENCHMARK(BM_PopulateLibraryListbox)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // The views are never shown on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
