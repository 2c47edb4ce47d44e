// Fuzz target: names read from a library's folders, one per line of the input. Each goes through
// the readers of numbered names and of slot files; then they are made the entries of a small
// library (a song folder, "3-RIFFS - ALL" and one riff's folder) and the start-up repair of
// interrupted writes runs over it: it may rename and remove its own leftovers, and nothing else
// goes.
#include "library/LibraryFolders.h"
#include "library/NumberedNames.h"
#include "libraryops/LibraryRepair.h"
#include "platform/FileItems.h"
#include "slots/SlotFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace lumicord;

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A name the file system can hold as one entry of a folder.
bool makeable(const QString &name)
{
    return FileItems::isSinglePathComponent(name) && name.toUtf8().size() <= 255 && !name.contains(QChar(0));
}

void readName(const QString &name)
{
    (void)GetLeadingNumberOfName(name);
    (void)leadingNumberOfName(name);
    (void)numberOfNumberedName(name);
    (void)GlobalFunctions::RemoveLeadingNumberAndDash(name);
    const QString shown = GlobalFunctions::ReplaceNumberAndDashWithNumberAndColon(name);
    (void)GlobalFunctions::ReplaceNumberAndColonWithNumberAndDash(shown);
    (void)slotKindOfFile(name);
    (void)slotFileNumber(name);
    (void)isInterruptedWriteName(name, true);
    (void)isInterruptedWriteName(name, false);
}

int countEntries(const QStringList &folders)
{
    int count = 0;
    for (const QString &folder : folders)
        count += int(FileItems::entryNames(folder).size());
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
                                  .split(QLatin1Char('\n'));
    QStringList names;
    for (const QString &line : lines) {
        readName(line);
        if (makeable(line) && !names.contains(line) && names.size() < 24)
            names << line;
    }
    QStringList sorted = names;
    SortFolderItemListNumerically(sorted);

    const QString root = QDir(scratch().path()).filePath(QStringLiteral("library"));
    if (!FileItems::deleteTree(root) && FileItems::exists(root))
        std::abort();
    LibraryFolders folders;
    folders.ApplicationDocumentsFolder = root;
    folders.CompletedSongsFolder = root + QStringLiteral("/1-SONGS - COMPLETED");
    folders.InProgressSongsFolder = root + QStringLiteral("/2-SONGS - IN PROGRESS");
    folders.AllRiffsFolder = root + QStringLiteral("/3-RIFFS - ALL");
    folders.UnusedRiffsFolder = root + QStringLiteral("/4-RIFFS - UNUSED");
    const QString song = folders.CompletedSongsFolder + QStringLiteral("/1-Song");
    const QString riff = folders.AllRiffsFolder + QStringLiteral("/1-Riff");
    for (const QString &folder : {root, folders.CompletedSongsFolder, folders.InProgressSongsFolder,
                                  folders.AllRiffsFolder, folders.UnusedRiffsFolder, song, riff}) {
        if (!QDir().mkpath(folder))
            std::abort();
    }
    for (const QString &name : std::as_const(names)) {
        for (const QString &folder : {song, riff, folders.UnusedRiffsFolder}) {
            QFile file(QDir(folder).filePath(name));
            if (!file.exists() && file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        if (name != QLatin1String("1-Riff"))
            QDir(folders.AllRiffsFolder).mkdir(name);
    }
    const QStringList watched{song, riff, folders.UnusedRiffsFolder, folders.AllRiffsFolder};
    const int before = countEntries(watched);
    const LibraryRepairReport report = repairInterruptedWrites(folders);
    // Renames keep every entry; only the repair's own leftovers may go.
    if (countEntries(watched) != before - report.removed)
        std::abort();
    return 0;
}
