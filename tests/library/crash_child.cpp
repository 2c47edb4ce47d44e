// Helper of the crash-safety test: runs a few library writes, chosen by a seed, on the library at
// argv[1] as the window runs them (list, disk, background alias writer), and is stopped part way.
//
//   crash_child <library root> <outside folder> <seed> <step> kill|fail
//
// Every rename and whole-file write, and every step of an alias batch, counts as one step. With
// "kill" the program kills itself with SIGKILL right before step <step>; with "fail" that step
// fails (rename and write only) and the writes go on. It prints "ready" once it has read the
// library and "done <steps>" when it ends.

#include "library/AliasResolver.h"
#include "library/FolderItemHelpers.h"
#include "library/LibraryDisk.h"
#include "library/LibraryFolders.h"
#include "library/LibraryStorage.h"
#include "library/LibraryWriter.h"
#include "library/NumberedNames.h"
#include "library/PathRepointer.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryRowModel.h"
#include "libraryops/LibraryOps.h"
#include "platform/FileItems.h"
#include "slots/SlotFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace lumicord;

namespace {

std::atomic<long> steps{0};
long stopAt = -1;
bool killing = true;

// Counts one step; kills the program right before the chosen one.
bool reachedStop()
{
    const long step = steps.fetch_add(1);
    if (step != stopAt)
        return false;
    if (killing)
        ::kill(::getpid(), SIGKILL);
    return true;
}

QStringList subfolders(const QString &folder)
{
    QStringList found;
    for (const QString &name : FileItems::visibleEntryNames(folder)) {
        if (FileItems::isFolder(QDir(folder).filePath(name)))
            found << QDir(folder).filePath(name);
    }
    return found;
}

QStringList numbered(const QString &folder)
{
    QStringList found;
    for (const QString &name : FileItems::entryNames(folder)) {
        if (numberOfNumberedName(name))
            found << QDir(folder).filePath(name);
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6)
        return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString outside = QString::fromLocal8Bit(argv[2]);
    const quint32 seed = quint32(QByteArray(argv[3]).toULong());
    stopAt = QByteArray(argv[4]).toLong();
    killing = QByteArray(argv[5]) == "kill";

    LibraryFolders folders;
    folders.ApplicationDocumentsFolder = root;
    folders.CompletedSongsFolder = QDir(root).filePath(QStringLiteral("1-SONGS - COMPLETED"));
    folders.InProgressSongsFolder = QDir(root).filePath(QStringLiteral("2-SONGS - IN PROGRESS"));
    folders.AllRiffsFolder = QDir(root).filePath(QStringLiteral("3-RIFFS - ALL"));
    folders.UnusedRiffsFolder = QDir(root).filePath(QStringLiteral("4-RIFFS - UNUSED"));

    FileItems::setFaultInjector([](FileItems::FileStep, const QString &path) {
        return reachedStop() ? FileResult::failure(QStringLiteral("Cannot change \"%1\": made to fail").arg(path))
                             : FileResult::success();
    });
    PathRepointer journal;
    LibraryWriter writer;
    if (killing)
        writer.setHook([](qsizetype, AliasBatchStep) { reachedStop(); });
    LibraryDisk disk(folders, journal, &writer);
    SongRiffDatabase database;
    LibraryList list(folders, database, journal);
    list.PopulateLibraryListbox();
    LibraryStorage storage{list, disk, database, nullptr};

    // Told once the library is read, so that a kill from outside can fall into the writes.
    std::printf("ready\n");
    std::fflush(stdout);

    QRandomGenerator random(seed);
    const auto pick = [&](const QStringList &from) { return from.at(int(random.bounded(quint32(from.size())))); };
    const auto songs = [&] { return subfolders(folders.CompletedSongsFolder) + subfolders(folders.InProgressSongsFolder); };
    for (int op = 0; op < 3; ++op) {
        disk.waitForWriter();
        const QStringList riffs = subfolders(folders.AllRiffsFolder);
        switch (random.bounded(9)) {
        case 0: { // the riff's details and its typed note saved
            SongRiff riff;
            riff.SongRiffFolder = pick(riffs);
            OpenInfoFileToSongRiff(riff);
            riff.Keywords = QStringLiteral("saved %1").arg(seed);
            SaveSongRiffInfoFile(riff, FileItems::identityOf(riff.SongRiffFolder));
            for (const QString &name : FileItems::entryNames(riff.SongRiffFolder)) {
                if (name.endsWith(QLatin1String("-Note.rtf")))
                    FolderItemHelpers::writeWholeFile(QDir(riff.SongRiffFolder).filePath(name), "new");
            }
            break;
        }
        case 1: // the riffs renumbered (the library was made with gaps)
            disk.RenumberFilesInFolder(folders.AllRiffsFolder);
            break;
        case 2: { // a riff of a song takes another place
            const QString song = pick(songs());
            const QStringList items = numbered(song);
            if (!items.isEmpty())
                disk.ReorderFileInFolder(pick(items), int(random.bounded(1, int(items.size()) + 1)));
            break;
        }
        case 3: { // a riff moves to another song
            const QStringList all = songs();
            const QString from = pick(all);
            const QString to = pick(all);
            const QStringList items = numbered(from);
            if (!items.isEmpty() && from != to)
                disk.MoveFileToAnotherFolder(pick(items), to, int(random.bounded(1, int(numbered(to).size()) + 2)));
            break;
        }
        case 4: // a riff renamed, with its aliases
            disk.UpdateSongRiffFileName(pick(riffs), QStringLiteral("Renamed %1 %2").arg(seed).arg(op));
            break;
        case 5: { // a file imported into a riff
            const QString riff = pick(riffs);
            CopyProgress progress;
            importFileIntoRiff(QDir(outside).filePath(QStringLiteral("take.txt")), riff,
                               int(highestNumberedNameInFolder(riff) + 1), *importKindOf(QStringLiteral("take.txt")),
                               progress);
            break;
        }
        case 6: { // two slots of a riff exchange their places
            const QString riff = pick(riffs);
            AliasResolver resolver(root);
            const QList<SlotFileEntry> slotFiles = riffSlotFiles(riff, resolver);
            if (slotFiles.size() >= 2)
                exchangeSlotFileNumbers(slotFiles.at(0).path, slotFiles.at(1).path, disk);
            break;
        }
        case 7: { // a song moves to the other song folder
            const QString song = pick(songs());
            moveSong(storage, song, QFileInfo(song).path() == folders.InProgressSongsFolder);
            break;
        }
        case 8: { // a new riff in a song
            LibraryRowModel &rows = list.LibraryListbox();
            for (const QLatin1StringView top : {SongsCompletedRow, SongsInProgressRow}) {
                const int row = list.GetLibraryListRowContainingNameAndType(QString(top), QString(RowKind::Folder));
                if (row >= 0 && !rows.Expanded(row))
                    rows.setExpanded(row, true);
            }
            const QString song = GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(pick(songs())).fileName());
            rows.setListIndex(list.GetLibraryListRowContainingNameAndType(song, QString(RowKind::Song)));
            CreateNewRiffEntry(storage, QStringLiteral("New %1 %2").arg(seed).arg(op), QDateTime::currentDateTime());
            break;
        }
        }
    }
    writer.waitUntilIdle();
    std::printf("done %ld\n", steps.load());
    std::fflush(stdout);
    return 0;
}
