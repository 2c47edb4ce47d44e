// Opening a large library and deleting its first riff; renaming and renumbering riffs in a library
// restored from a backup; the library operations as the user waits for them in the main window.
//
// The library: 5,000 riffs, and 500 songs of 10 riffs each (every riff in one song), made once in
// a temporary folder before anything is timed. Each measurement has a floor beside it: the least
// disk work the operation cannot avoid. The restored libraries (1,000 and 2,000 riffs, laid out the
// same way) were copied to a backup, deleted and copied back: every path is as before, every inode
// is new, so no alias's recorded inode is right and each alias is found by its path.

#include "library/AliasFile.h"
#include "library/FileTypes1.h"
#include "library/LibraryDisk.h"
#include "library/LibraryFolders.h"
#include "library/LibraryWriter.h"
#include "library/PathRepointer.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "libraryops/LibraryOpsController.h"
#include "platform/FileItems.h"
#include "platform/ParallelWork.h"
#include "platform/fakes/FakePorts.h"
#include "riffpage/RiffHeaderPainter.h"
#include "shell/LibraryStorageController.h"
#include "shell/PictureStore.h"
#include "shell/ShellPictures.h"
#include "shell/SlotControls.h"
#include "shell/ToolbarPictures.h"
#include "shell/Window1.h"
#include "transcription/render/ElementPictures.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include "../support/LibraryOnDisk.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lumicord;

namespace {

constexpr int RiffCount = 5000;
constexpr int RiffsPerSong = 10;

using bench::benchRiffName;
using bench::makeBenchRiff;

QString riffName(int number, int riff)
{
    return benchRiffName(number, riff);
}

void makeRiff(const LibraryFolders &folders, int number, int riff)
{
    makeBenchRiff(folders, number, riff);
}

// Song `song` (its riffs numbered on from those of the songs before it), made afresh.
void makeSong(const LibraryFolders &folders, int song, int riffsPerSong)
{
    FileItems::deleteTree(bench::benchSongFolder(folders, song));
    bench::makeBenchSong(folders, song, riffsPerSong);
}

LibraryFolders foldersAt(const QString &rootPath)
{
    return bench::libraryFoldersAt(rootPath);
}

// The four top folders, `riffCount` riffs and songs of `riffsPerSong` riffs each (every riff in one song).
void makeLibrary(const LibraryFolders &folders, int riffCount, int riffsPerSong)
{
    bench::makeLibraryOnDisk(folders, riffCount, riffsPerSong);
}

class BenchLibrary {
public:
    BenchLibrary()
    {
        if (!mDir.isValid())
            qFatal("no temporary folder");
        folders = foldersAt(mDir.path());
        makeLibrary(folders, RiffCount, RiffsPerSong);
    }

    // Puts riff 1 back after it was deleted and the others renumbered, aliases included.
    void restoreFirstRiff(LibraryDisk &disk, PathRepointer &journal)
    {
        auto operation = journal.operation();
        const QDir riffs(folders.AllRiffsFolder);
        for (int riff = RiffCount; riff >= 2; --riff) {
            if (!disk.renameItem(riffs.filePath(riffName(riff - 1, riff)), riffs.filePath(riffName(riff, riff))))
                qFatal("cannot restore riff %d", riff);
        }
        operation.finish();
        makeRiff(folders, 1, 1);
    }

    LibraryFolders folders;

private:
    QTemporaryDir mDir;
};

// A library of `riffCount` riffs restored in place from a backup: copied away, deleted, copied back.
class RestoredLibrary {
public:
    explicit RestoredLibrary(int riffCount)
    {
        if (!mDir.isValid())
            qFatal("no temporary folder");
        const QString root = QDir(mDir.path()).filePath(QStringLiteral("Library"));
        const QString backup = QDir(mDir.path()).filePath(QStringLiteral("Backup"));
        QDir().mkdir(root);
        folders = foldersAt(root);
        makeLibrary(folders, riffCount, RiffsPerSong);
        if (!FileItems::copyNoOverwrite(root, backup) || !FileItems::deleteTree(root)
            || !FileItems::copyNoOverwrite(backup, root))
            qFatal("cannot restore the library");
    }

    LibraryFolders folders;

private:
    QTemporaryDir mDir;
};

BenchLibrary &library()
{
    static BenchLibrary instance;
    return instance;
}

// Building the list: every top folder, song folder and riff folder listed, every info file and
// alias read, the rows made, the riff database filled.
void BM_BuildList(benchmark::State &state)
{
    BenchLibrary &lib = library();
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list(lib.folders, database, journal);
    for (auto _ : state) {
        const auto result = list.PopulateLibraryListbox();
        benchmark::DoNotOptimize(result.RiffCount);
    }
    if (database.size() != RiffCount)
        state.SkipWithError("the riff database is incomplete");
    state.counters["riffs"] = double(database.size());
}
BENCHMARK(BM_BuildList)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list build as start-up makes it: the library read by as many readers as start-up gives it,
// then the reading installed (on the window's thread there) into a list that shows nothing yet.
void BM_BuildListAtStartup(benchmark::State &state)
{
    BenchLibrary &lib = library();
    struct Window {
        PathRepointer journal;
        SongRiffDatabase database;
        LibraryList list;
        explicit Window(const LibraryFolders &folders)
            : list(folders, database, journal)
        {
        }
    };
    std::unique_ptr<Window> window;
    const int readers = fileWorkThreads();
    for (auto _ : state) {
        state.PauseTiming();
        window.reset();
        window = std::make_unique<Window>(lib.folders);
        state.ResumeTiming();
        const auto result =
            window->list.install(LibraryList::readLibrary(lib.folders.ApplicationDocumentsFolder, readers));
        benchmark::DoNotOptimize(result.RiffCount);
    }
    if (!window || window->database.size() != RiffCount)
        state.SkipWithError("the riff database is incomplete");
    state.counters["readers"] = readers;
}
BENCHMARK(BM_BuildListAtStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the floor's plain loop read.
struct PlainRead {
    int folders = 0;   // listed
    int infoFiles = 0; // riffs' info files read
    int aliases = 0;   // alias files read (in the song folders and "4-RIFFS - UNUSED")
    long long bytes = 0;
};

// The plain loop a user's machine would run over the library, with nothing of the program: the
// root, the top folders and the song folders listed (opendir, readdir, closedir); each riff's
// info file and each alias file opened, read to its end and closed. No name is decoded, sorted
// or compared beyond telling the top folders apart; nothing read is looked at. With
// `listRiffFolders`, each riff's folder is listed too, as the build lists it (for the names in it
// that cannot be shown, and the info file's spelling).
PlainRead plainLibraryLoop(const std::string &root, bool listRiffFolders = false)
{
    PlainRead read;
    char buffer[64 * 1024];
    const auto readWhole = [&](const std::string &path, int &count) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            read.bytes += got;
        ::close(fd);
        ++count;
    };
    const auto list = [&](const std::string &folder) {
        std::vector<std::string> names;
        if (DIR *dir = ::opendir(folder.c_str())) {
            ++read.folders;
            while (const dirent *entry = ::readdir(dir)) {
                if (entry->d_name[0] != '.')
                    names.emplace_back(entry->d_name);
            }
            ::closedir(dir);
        }
        return names;
    };
    for (const std::string &top : list(root)) {
        const std::string topPath = root + '/' + top;
        const bool songs = top.find("SONGS") != std::string::npos;
        const bool allRiffs = top.find("RIFFS - ALL") != std::string::npos;
        for (const std::string &entry : list(topPath)) {
            const std::string path = topPath + '/' + entry;
            if (songs) {
                for (const std::string &alias : list(path))
                    readWhole(path + '/' + alias, read.aliases);
            } else if (allRiffs) {
                if (listRiffFolders)
                    list(path);
                readWhole(path + "/info.txt", read.infoFiles);
            } else {
                readWhole(path, read.aliases);
            }
        }
    }
    return read;
}

PlainRead &floorRead()
{
    static PlainRead read;
    return read;
}

// The floor: the plain loop above over the same library.
void BM_BuildListFloor(benchmark::State &state)
{
    const std::string root = QFile::encodeName(library().folders.ApplicationDocumentsFolder).toStdString();
    PlainRead read;
    for (auto _ : state) {
        read = plainLibraryLoop(root);
        benchmark::DoNotOptimize(read.bytes);
    }
    floorRead() = read;
    state.counters["files"] = read.infoFiles + read.aliases;
    state.counters["bytes"] = double(read.bytes);
}
BENCHMARK(BM_BuildListFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// No goal of its own: the floor's loop listing each riff folder as well, which says how much of
// the build's time over the floor is that listing.
void BM_BuildListFloorListingRiffFolders(benchmark::State &state)
{
    const std::string root = QFile::encodeName(library().folders.ApplicationDocumentsFolder).toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainLibraryLoop(root, true).bytes);
}
BENCHMARK(BM_BuildListFloorListingRiffFolders)->Unit(benchmark::kMillisecond)->UseRealTime();

// Deleting riff 1 as the user waits for it: its folder goes, the 4,999 riffs above it are
// renumbered, the rows (those of "RIFFS - ALL" shown), the riff database and an open riff
// re-pointed, and the 5,000 song aliases handed to the library writer as one batch. The list is
// built, the batch written and the riff put back outside the timing.
void deleteFirstRiff(benchmark::State &state, bool wholeBatch)
{
    BenchLibrary &lib = library();
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list(lib.folders, database, journal);
    LibraryWriter writer;
    LibraryDisk disk(lib.folders, journal, &writer);
    list.PopulateLibraryListbox();
    list.LibraryListbox().setExpanded(2, true);
    auto open = std::make_shared<SongRiff>(*database.at(RiffCount - 1));
    list.setHeldReferences([&] { return HeldReferences{nullptr, nullptr, open, nullptr}; });

    for (auto _ : state) {
        const FileResult result = disk.DeleteFolderFromDisk(lib.folders.AllRiffsFolder, riffName(1, 1));
        if (wholeBatch)
            writer.waitUntilIdle();
        state.PauseTiming();
        writer.waitUntilIdle();
        if (!result || !QFileInfo::exists(open->SongRiffFolder) || !writer.takeFailure())
            state.SkipWithError("the delete failed or the open riff was lost");
        lib.restoreFirstRiff(disk, journal);
        writer.waitUntilIdle();
        state.ResumeTiming();
    }
}

void BM_DeleteFirstRiff(benchmark::State &state)
{
    deleteFirstRiff(state, false);
}
BENCHMARK(BM_DeleteFirstRiff)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same delete as on a file system that refuses the no-replace flag (FUSE, network shares):
// each rename looks for its new name first.
void BM_DeleteFirstRiffFlagRefused(benchmark::State &state)
{
    FileItems::setNoReplaceFlagRefused(true);
    deleteFirstRiff(state, false);
    FileItems::setNoReplaceFlagRefused(false);
}
BENCHMARK(BM_DeleteFirstRiffFlagRefused)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same delete until the alias batch is written and synced to disk.
void BM_DeleteFirstRiffWithBatch(benchmark::State &state)
{
    deleteFirstRiff(state, true);
}
BENCHMARK(BM_DeleteFirstRiffWithBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What was written before a timed run flushed to disk, so that the run does not share the disk
// with its writing back (its journal commits hold up renames for milliseconds at a time).
void settleDisk()
{
    ::sync();
}

// The 4,999 renames of riffs 2 and up to one number less in a bare loop, timed, and back, untimed.
void renameRiffsDown(benchmark::State &state, const QString &allRiffsFolder)
{
    const QDir riffs(allRiffsFolder);
    settleDisk();
    for (auto _ : state) {
        for (int riff = 2; riff <= RiffCount; ++riff) {
            if (std::rename(QFile::encodeName(riffs.filePath(riffName(riff, riff))).constData(),
                            QFile::encodeName(riffs.filePath(riffName(riff - 1, riff))).constData())
                != 0)
                state.SkipWithError("rename failed");
        }
        state.PauseTiming();
        for (int riff = RiffCount; riff >= 2; --riff)
            std::rename(QFile::encodeName(riffs.filePath(riffName(riff - 1, riff))).constData(),
                        QFile::encodeName(riffs.filePath(riffName(riff, riff))).constData());
        settleDisk();
        state.ResumeTiming();
    }
}

// The floor: the same 4,999 renames in a bare loop.
void BM_DeleteFirstRiffFloor(benchmark::State &state)
{
    renameRiffsDown(state, library().folders.AllRiffsFolder);
}
BENCHMARK(BM_DeleteFirstRiffFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Renaming one riff in a restored library: every alias is read and resolved once (by its path, as
// no recorded inode is right) to find the riff's 1 alias, which is renamed and rewritten.
void BM_RenameRiffRestored(benchmark::State &state)
{
    const int riffs = int(state.range(0));
    const RestoredLibrary lib(riffs);
    PathRepointer journal;
    LibraryDisk disk(lib.folders, journal);
    int riff = 0;
    for (auto _ : state) {
        ++riff;
        const QString folder = QDir(lib.folders.AllRiffsFolder).filePath(riffName(riff, riff));
        if (!disk.UpdateSongRiffFileName(folder, QStringLiteral("Renamed %1").arg(riff)))
            state.SkipWithError("the rename failed");
    }
    state.counters["riffs"] = riffs;
}
BENCHMARK(BM_RenameRiffRestored)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Deleting riff 1 of a restored library: the riffs above it are renumbered and every alias is
// rewritten (recording the riffs' new inodes). A fresh restored library for each run, made outside
// the timing.
void BM_RenumberRestored(benchmark::State &state)
{
    const int riffs = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_unique<RestoredLibrary>(riffs);
        PathRepointer journal;
        LibraryDisk disk(lib->folders, journal);
        state.ResumeTiming();
        const FileResult result = disk.DeleteFolderFromDisk(lib->folders.AllRiffsFolder, riffName(1, 1));
        state.PauseTiming();
        if (!result || !QFileInfo::exists(QDir(lib->folders.AllRiffsFolder).filePath(riffName(1, 2))))
            state.SkipWithError("the delete failed");
        lib.reset();
        state.ResumeTiming();
    }
    state.counters["riffs"] = riffs;
}
BENCHMARK(BM_RenumberRestored)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The main window offscreen at its designed size on fake ports, over a library of its own made as
// above, in the normal view with "RIFFS - ALL" and "SONGS - COMPLETED" open. The "as seen" times
// run from the command to the list painted again with what it changed: the operation itself, the
// list's and the collage's follow-up, the events it posted and one paint of the list.
class SeenLibrary {
public:
    SeenLibrary()
    {
        addToolbarPictures(mPictures);
        addShellPictures(mPictures);
        addRiffPagePictures(mPictures);
        installTranscriptionPictures(mPictures);
        window = std::make_unique<Window1>(Window1Services{fakes.ports, mDatabase, mRepointer, mPictures});
        static_cast<LibraryFolders &>(window->state()) = lib.folders;
        window->slotControls().CloseControlArraysOnStartup();
        window->show();
        window->resize(Window1::DesignSize + window->size() - window->centralWidget()->size());
        window->ShowNormalView();
        rebuild();
    }

    LibraryRowModel &rows() { return window->libraryList().list().LibraryListbox(); }
    QTableView &view() { return *window->controls().LibraryListbox; }
    int row(const QString &name) { return window->libraryList().list().GetLibraryListRowContainingName(name).value(0, -1); }

    // The list built from disk again, as at start-up, with the two folders open.
    void rebuild()
    {
        window->libraryStorage().libraryWriter().waitUntilIdle();
        window->libraryList().PopulateLibraryListbox();
        rows().setExpanded(row(QStringLiteral("SONGS - COMPLETED")), true);
        rows().setExpanded(row(QStringLiteral("RIFFS - ALL")), true);
        view().scrollToTop();
        seen();
    }

    // Selects a row as a click does, and waits until the window shows it.
    void select(int at)
    {
        tidy();
        rows().setListIndex(at);
        seen();
    }

    // What the user waits for after a command: the events it posted handled and the list painted.
    void seen()
    {
        QCoreApplication::processEvents();
        view().viewport()->repaint();
    }

    // The widgets closed by the last command gone, as the event loop does it after the command.
    static void tidy() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    BenchLibrary lib;
    FakePorts fakes = makeFakePorts();

private:
    SongRiffDatabase mDatabase;
    PathRepointer mRepointer;
    PictureStore mPictures;

public:
    std::unique_ptr<Window1> window;
};

// The timed part of the delete as seen: the command and the list shown after it (a function of
// its own, so that a profiler can be told to count only it).
[[gnu::noinline]] void deleteSelectedRiffAsSeen(SeenLibrary &seen)
{
    seen.window->libraryOps().DeleteSongRiffInSelectedRow();
    seen.seen();
}

// The window and library of the delete as seen, made once, with the floor it is set against: two
// libraries made alike can differ by half in how fast their riffs are renamed (the folders'
// places on disk), so its floor renames the riffs of this very library.
std::unique_ptr<SeenLibrary> &deleteLibraryHolder()
{
    static std::unique_ptr<SeenLibrary> seen;
    return seen;
}

SeenLibrary &deleteLibrary()
{
    std::unique_ptr<SeenLibrary> &seen = deleteLibraryHolder();
    if (!seen)
        seen = std::make_unique<SeenLibrary>();
    return *seen;
}

// The floor of the delete as seen: the same 4,999 renames in a bare loop, in its own library.
void BM_DeleteFirstRiffSeenFloor(benchmark::State &state)
{
    SeenLibrary &seen = deleteLibrary();
    seen.window->libraryStorage().libraryWriter().waitUntilIdle();
    renameRiffsDown(state, seen.lib.folders.AllRiffsFolder);
}
BENCHMARK(BM_DeleteFirstRiffSeenFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Riff 1 selected under "RIFFS - ALL", Ctrl+Delete, Return: the riff gone everywhere and the list
// shown without it. Riff 1, its song and the list are put back outside the timing.
void BM_DeleteFirstRiffAsSeen(benchmark::State &state)
{
    SeenLibrary &seen = deleteLibrary();
    LibraryWriter &writer = seen.window->libraryStorage().libraryWriter();
    writer.waitUntilIdle();
    settleDisk();
    for (auto _ : state) {
        state.PauseTiming();
        seen.select(seen.row(QStringLiteral("Riff 1")));
        seen.fakes.messageDialog.press(MessageButton::Action);
        state.ResumeTiming();
        deleteSelectedRiffAsSeen(seen);
        state.PauseTiming();
        writer.waitUntilIdle();
        if (seen.row(QStringLiteral("Riff 1")) >= 0 || QFileInfo::exists(QDir(seen.lib.folders.AllRiffsFolder).filePath(riffName(1, 1))))
            state.SkipWithError("the riff was not deleted");
        LibraryDisk disk(seen.window->state(), seen.window->repointer(), &writer);
        seen.lib.restoreFirstRiff(disk, seen.window->repointer());
        makeSong(seen.lib.folders, 1, RiffsPerSong);
        seen.rebuild();
        settleDisk();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteFirstRiffAsSeen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Nothing selected, the plus button's "New Riff": the riff made, its rows shown and selected, its
// name open for editing. The library grows by one riff each time.
void BM_CreateRiffAsSeen(benchmark::State &state)
{
    SeenLibrary seen;
    for (auto _ : state) {
        state.PauseTiming();
        seen.select(-1);
        // The last riff's alias and info file written meanwhile, as before the user's next click.
        seen.window->libraryStorage().libraryWriter().waitUntilIdle();
        state.ResumeTiming();
        seen.window->libraryOps().CreateRiffButtonPressed();
        seen.seen();
        state.PauseTiming();
        auto *editor = seen.view().viewport()->findChild<QLineEdit *>();
        if (!editor)
            state.SkipWithError("the new riff's name is not open for editing");
        else
            emit seen.view().itemDelegate()->closeEditor(editor);
        seen.seen();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateRiffAsSeen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A riff in the middle of "RIFFS - ALL" renamed in place: from Return to the list showing the new
// name (the folder and its alias renamed).
void BM_RenameRiffAsSeen(benchmark::State &state)
{
    SeenLibrary seen;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = riffName(RiffCount / 2, RiffCount / 2).section(QLatin1Char('-'), 1);
        const int at = std::max(seen.row(name), seen.row(QStringLiteral("Renamed")));
        seen.select(at);
        seen.window->state().mLastClickRow = at;
        seen.window->libraryList().LibraryListbox_DoubleClick();
        auto *editor = seen.view().viewport()->findChild<QLineEdit *>();
        if (!editor) {
            state.SkipWithError("no name open for editing");
            break;
        }
        editor->setText(++round % 2 ? QStringLiteral("Renamed") : name);
        // The last rename's alias written meanwhile, as while the user typed the name.
        seen.window->libraryStorage().libraryWriter().waitUntilIdle();
        state.ResumeTiming();
        QAbstractItemDelegate *delegate = seen.view().itemDelegate();
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor);
        seen.seen();
    }
}
BENCHMARK(BM_RenameRiffAsSeen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

// A riff selected under "RIFFS - ALL" added to song 1 (the action button's "Add to Song", as a drop
// of the riff's title onto the song does it). Each time another riff; the song grows by one.
void BM_AddRiffToSongAsSeen(benchmark::State &state)
{
    SeenLibrary seen;
    int riff = RiffCount / 2;
    for (auto _ : state) {
        state.PauseTiming();
        ++riff;
        seen.select(seen.row(riffName(riff, riff).section(QLatin1Char('-'), 1)));
        const RowNodePtr song = seen.rows().CellTag(seen.row(QStringLiteral("Song 1")));
        state.ResumeTiming();
        seen.window->libraryOps().AddSelectedSongRiffToSong(song);
        seen.seen();
    }
}
BENCHMARK(BM_AddRiffToSongAsSeen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The first riff of song 1 dragged below its second one.
void BM_DragRiffInSongAsSeen(benchmark::State &state)
{
    SeenLibrary seen;
    for (auto _ : state) {
        state.PauseTiming();
        int song = seen.row(QStringLiteral("Song 1"));
        if (!seen.rows().Expanded(song))
            seen.rows().setExpanded(song, true);
        seen.seen();
        state.ResumeTiming();
        seen.window->libraryList().LibraryListbox_DragReorderRows(song + 1, song + 2);
        seen.seen();
    }
}
BENCHMARK(BM_DragRiffInSongAsSeen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The flag button pressed on a riff selected under "RIFFS - ALL".
void BM_FlagRiffAsSeen(benchmark::State &state)
{
    SeenLibrary seen;
    seen.select(seen.row(QStringLiteral("Riff 3")));
    int flag = 0;
    for (auto _ : state) {
        seen.window->libraryOps().SetFlagColorOfSelectedItem(++flag % 8 + 1);
        seen.seen();
    }
}
BENCHMARK(BM_FlagRiffAsSeen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// The process's resident memory now and at its peak since the peak was last reset, in MB.
struct Resident {
    double now = 0;
    double peak = 0;
    double anonymous = 0; // of now: the program's own data, not mapped from files
    int threads = 0;
};

Resident residentMemory()
{
    Resident resident;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return resident;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const auto kb = [&line] { return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024; };
        if (line.startsWith("VmRSS:"))
            resident.now = kb();
        else if (line.startsWith("VmHWM:"))
            resident.peak = kb();
        else if (line.startsWith("Threads:"))
            resident.threads = line.mid(8).trimmed().toInt();
        else if (line.startsWith("RssAnon:"))
            resident.anonymous = line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return resident;
}

// The heap's bytes in use, in MB.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The first delete of a run, in a window of its own, as the user does it (riff 1 selected under
// "RIFFS - ALL", Ctrl+Delete, Return) until the list is shown and the alias batch written: what
// memory it leaves taken (heap in use, and resident: what the process holds of the system) and
// the resident peak it reaches. Goal: under 3 MB more resident than before.
void BM_FirstDeleteMemory(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SeenLibrary seen;
        LibraryWriter &writer = seen.window->libraryStorage().libraryWriter();
        seen.select(seen.row(QStringLiteral("Riff 1")));
        writer.waitUntilIdle();
        SeenLibrary::tidy();
        const double heapBefore = heapInUse();
        const Resident before = residentMemory();
        // Resets the peak to what is resident now.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        seen.fakes.messageDialog.press(MessageButton::Action);
        state.ResumeTiming();
        deleteSelectedRiffAsSeen(seen);
        state.PauseTiming();
        writer.waitUntilIdle();
        QCoreApplication::processEvents();
        SeenLibrary::tidy();
        const double heapAfter = heapInUse();
        const Resident after = residentMemory();
        if (seen.row(QStringLiteral("Riff 1")) >= 0)
            state.SkipWithError("the riff was not deleted");
        state.counters["heap_kept_MB"] = heapAfter - heapBefore;
        state.counters["rss_kept_MB"] = after.now - before.now;
        state.counters["rss_peak_MB"] = after.peak;
        std::printf("Resident data not mapped from files: %.1f -> %.1f MB (%+.1f MB); threads %d -> %d\n",
                    before.anonymous, after.anonymous, after.anonymous - before.anonymous, before.threads, after.threads);
        double load = 0;
        getloadavg(&load, 1);
        std::printf("Goal: the first delete keeps under 3 MB more: heap %.1f -> %.1f MB (%+.1f MB), resident %.1f -> "
                    "%.1f MB (%+.1f MB), resident peak during the delete %.1f MB (%+.1f MB), %s (load %.1f)\n",
                    heapBefore, heapAfter, heapAfter - heapBefore, before.now, after.now, after.now - before.now,
                    after.peak, after.peak - before.now, after.now - before.now < 3 ? "met" : "NOT met", load);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstDeleteMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The console output, which also keeps the delete's times to set them against their goals.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // The median of repeated runs when there is one, else the run itself.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
                continue;
            Time &time = mTimes[run.run_name.function_name];
            if (median || !time.median) {
                const double unit = unitInMilliseconds(run.time_unit);
                time = {run.GetAdjustedRealTime() * unit, run.GetAdjustedCPUTime() * unit, median};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // One line per goal: the time, its ratio to the bare rename loop and whether it is met, with
    // the processor time of the thread that ran each (the machine's load moves the times).
    void printGoals() const
    {
        double load = 0;
        getloadavg(&load, 1);
        const auto line = [&](const char *name, const char *goal, double within, const char *floorName) {
            const auto found = mTimes.find(name);
            const auto bare = mTimes.find(floorName);
            if (found == mTimes.end() || bare == mTimes.end() || bare->second.ms <= 0)
                return;
            const double ratio = found->second.ms / bare->second.ms;
            std::printf("Goal: %s within %gx of the bare rename loop (%.1f ms, CPU %.1f ms): %.1f ms = %.2fx, %s "
                        "(CPU %.1f ms = %.2fx; load %.1f)\n",
                        goal, within, bare->second.ms, bare->second.cpuMs, found->second.ms, ratio,
                        ratio <= within ? "met" : "NOT met", found->second.cpuMs,
                        bare->second.cpuMs > 0 ? found->second.cpuMs / bare->second.cpuMs : 0.0, load);
        };
        line("BM_DeleteFirstRiff", "the delete's core", 2, "BM_DeleteFirstRiffFloor");
        line("BM_DeleteFirstRiffWithBatch", "the whole batch including the sync", 4, "BM_DeleteFirstRiffFloor");
        line("BM_DeleteFirstRiffAsSeen", "the delete as the user sees it", 1.2, "BM_DeleteFirstRiffSeenFloor");
        // No goal of its own: what looking for each new name costs, against the delete with the flag.
        if (const auto refused = mTimes.find("BM_DeleteFirstRiffFlagRefused"), kept = mTimes.find("BM_DeleteFirstRiff");
            refused != mTimes.end() && kept != mTimes.end() && kept->second.ms > 0)
            std::printf("The delete's core where the no-replace flag is refused: %.1f ms = %.2fx the delete with it "
                        "(%.1f ms)\n",
                        refused->second.ms, refused->second.ms / kept->second.ms, kept->second.ms);
        for (const char *name : {"BM_CreateRiffAsSeen", "BM_RenameRiffAsSeen", "BM_AddRiffToSongAsSeen",
                                 "BM_DragRiffInSongAsSeen", "BM_FlagRiffAsSeen"}) {
            const auto found = mTimes.find(name);
            if (found != mTimes.end())
                std::printf("Goal: %s under 100 ms: %.1f ms, %s\n", name, found->second.ms,
                            found->second.ms < 100 ? "met" : "NOT met");
        }
    }

    // The list build against its floor (the plain loop over the same library), wall and CPU.
    void printBuildListGoal() const
    {
        const auto build = mTimes.find("BM_BuildList");
        const auto floor = mTimes.find("BM_BuildListFloor");
        if (build == mTimes.end() || floor == mTimes.end() || floor->second.ms <= 0 || floor->second.cpuMs <= 0)
            return;
        const PlainRead &read = floorRead();
        std::printf("The floor, one plain loop: %d folders listed; %d info files and %d alias files opened, read "
                    "whole and closed (%lld bytes)\n",
                    read.folders, read.infoFiles, read.aliases, read.bytes);
        const double ratio = build->second.ms / floor->second.ms;
        const double cpuRatio = build->second.cpuMs / floor->second.cpuMs;
        double load = 0;
        getloadavg(&load, 1);
        std::printf("Goal: the list build within 1.5x of its floor (%.1f ms, CPU %.1f ms): %.1f ms = %.2fx, "
                    "CPU %.1f ms = %.2fx, %s (%s, load %.1f)\n",
                    floor->second.ms, floor->second.cpuMs, build->second.ms, ratio, build->second.cpuMs, cpuRatio,
                    ratio <= 1.5 ? "met" : "NOT met", build->second.median ? "medians" : "single runs", load);
        if (const auto listing = mTimes.find("BM_BuildListFloorListingRiffFolders"); listing != mTimes.end())
            std::printf("The floor's loop listing each riff folder too, as the build does: %.1f ms, CPU %.1f ms (the "
                        "build is %.2fx that, CPU %.2fx)\n",
                        listing->second.ms, listing->second.cpuMs, build->second.ms / listing->second.ms,
                        build->second.cpuMs / listing->second.cpuMs);
        if (const auto startup = mTimes.find("BM_BuildListAtStartup"); startup != mTimes.end())
            std::printf("The list build as start-up makes it (all its readers, then installed): %.1f ms\n",
                        startup->second.ms);
    }

private:
    struct Time {
        double ms = 0;
        double cpuMs = 0;
        bool median = false;
    };

    static double unitInMilliseconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1;
        case benchmark::kSecond: return 1e3;
        }
        return 1;
    }

    std::map<std::string, Time> mTimes;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads the preferences: a private, empty configuration keeps the user's apart.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    FileTypes1::Initialize();
    // Another output format asked for goes to the library's own reporter, without the goals.
    bool console = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--benchmark_format="))
            console = arg == "--benchmark_format=console";
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    library();
    if (console) {
        GoalReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                    : benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printGoals();
        reporter.printBuildListGoal();
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    // The window goes before the application.
    deleteLibraryHolder().reset();
    benchmark::Shutdown();
    return 0;
}
