// Helper of the alias-batch test: deletes riff 1 of the library at argv[1] (so every riff above
// it is renumbered and every song alias rewritten), handing the aliases to a library writer that
// tells each step on stdout and pauses after it, so the test can kill it at any point.

#include "library/LibraryDisk.h"
#include "library/LibraryFolders.h"
#include "library/LibraryWriter.h"
#include "library/PathRepointer.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace lumicord;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    LibraryFolders folders;
    folders.ApplicationDocumentsFolder = root;
    folders.CompletedSongsFolder = QDir(root).filePath(QStringLiteral("1-SONGS - COMPLETED"));
    folders.InProgressSongsFolder = QDir(root).filePath(QStringLiteral("2-SONGS - IN PROGRESS"));
    folders.AllRiffsFolder = QDir(root).filePath(QStringLiteral("3-RIFFS - ALL"));
    folders.UnusedRiffsFolder = QDir(root).filePath(QStringLiteral("4-RIFFS - UNUSED"));

    PathRepointer journal;
    LibraryWriter writer;
    writer.setHook([](qsizetype index, AliasBatchStep step) {
        std::printf("%c %lld\n", step == AliasBatchStep::TemporaryWritten ? 'T' : 'R', static_cast<long long>(index));
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    });
    LibraryDisk disk(folders, journal, &writer);
    if (!disk.DeleteFolderFromDisk(folders.AllRiffsFolder, QStringLiteral("1-Riff 1")))
        return 3;
    std::printf("renamed\n");
    std::fflush(stdout);
    writer.waitUntilIdle();
    std::printf("done\n");
    std::fflush(stdout);
    return writer.takeFailure() ? 0 : 4;
}
