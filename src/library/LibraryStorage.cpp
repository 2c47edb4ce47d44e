#include "library/LibraryStorage.h"
#include "library/PathRepointer.h"
#include "platform/TemporaryNames.h"

#include "library/AliasFile.h"
#include "library/AliasFiles.h"
#include "library/AliasResolver.h"
#include "library/FileTypes1.h"
#include "library/LibraryDisk.h"
#include "library/LibraryFolders.h"
#include "library/NumberedNames.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/FakeFolderItemRow2.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryRowModel.h"
#include "librarylist/ListOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumicord {

namespace {

const QLatin1String SongsCompleted("SONGS - COMPLETED");
const QLatin1String SongsInProgress("SONGS - IN PROGRESS");
const QLatin1String RiffsAll("RIFFS - ALL");
const QLatin1String RiffsUnused("RIFFS - UNUSED");
const QLatin1String ImportTemporaryPrefix = TemporaryNames::Import;

QString nameOf(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

bool samePathExactly(const QString &a, const QString &b)
{
    return !a.isEmpty() && cleanedPath(a) == cleanedPath(b);
}

bool isDir(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileResult makeFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0)
        return FileResult::failure(
            QStringLiteral("The folder \"%1\" could not be made: %2.").arg(QDir::toNativeSeparators(path), systemError(errno)));
    return FileResult::success();
}

void note(FileResult &first, const FileResult &result)
{
    if (first.ok && !result.ok)
        first = result;
}

RowNodePtr nodeOf(const ListRowPtr &row)
{
    return std::static_pointer_cast<FakeFolderItemRow2>(row);
}

// The top folder row shown under `name` (only a top folder counts: a song or riff may carry the
// same name); -1 when the list shows none.
int topRow(const LibraryList &list, QLatin1String name)
{
    const LibraryRowModel &rows = list.LibraryListbox();
    for (int row = 0; row < rows.ListCount(); ++row) {
        const RowNodePtr node = rows.CellTag(row);
        if (rows.depth(row) == 0 && node && node->isKind(RowKind::Folder) && FileItems::sameName(node->name(), name))
            return row;
    }
    return -1;
}

RowNodePtr topNode(const LibraryList &list, QLatin1String name)
{
    const int row = topRow(list, name);
    return row < 0 ? nullptr : list.LibraryListbox().CellTag(row);
}

// True when the node's item, an alias followed, is at the clean path `clean`. The list keeps that
// item clean, so the two are compared as they are: callers clean a path once, not once a row.
bool refersTo(const LibraryList &list, const FakeFolderItemRow2 &node, const QString &clean)
{
    const auto target = list.resolvedItemOf(node);
    return target && !target->isEmpty() && *target == clean;
}

// Changes the node's children with `change` and shows the change (see LibraryList::changeChildren).
void changeChildren(LibraryList &list, const ListRow2 *node, const std::function<void()> &change, bool expand = false)
{
    list.changeChildren({node}, change, expand);
}

// The song row among the children of both SONGS rows that stands for `songFolder`.
RowNodePtr songRowOf(const LibraryList &list, const QString &songFolderAsGiven)
{
    const QString songFolder = cleanedPath(songFolderAsGiven);
    for (const QLatin1String top : {SongsCompleted, SongsInProgress}) {
        const RowNodePtr songs = topNode(list, top);
        if (!songs)
            continue;
        for (const ListRowPtr &child : songs->children()) {
            if (refersTo(list, *nodeOf(child), songFolder))
                return nodeOf(child);
        }
    }
    return nullptr;
}

QList<RowNodePtr> songRows(const LibraryList &list)
{
    QList<RowNodePtr> songs;
    for (const QLatin1String top : {SongsCompleted, SongsInProgress}) {
        if (const RowNodePtr node = topNode(list, top)) {
            for (const ListRowPtr &child : node->children())
                songs.append(nodeOf(child));
        }
    }
    return songs;
}

FileResult numbersTooLarge(const QString &folder)
{
    return FileResult::failure(QStringLiteral("Nothing was added: the numbers in \"%1\" are too large. Rename the item "
                                              "with the largest number and try again.")
                                   .arg(nameOf(folder)));
}

// Makes an alias of `item` in `folder` named `name`; on a failure nothing is left.
FileResult makeAliasNamed(LibraryDisk &disk, const QString &item, const QString &folder, const QString &name,
                          QString &made)
{
    const AliasMade madeAlias = disk.createAlias(item, folder);
    const auto &alias = madeAlias.alias;
    if (!alias)
        return FileResult::failure(madeAlias.error);
    made = QDir(folder).filePath(name);
    const FileResult renamed = FileItems::renameNoReplace(*alias, made);
    if (!renamed) {
        FileItems::deleteItem(*alias);
        made.clear();
    }
    return renamed;
}

QString sqlDateTime(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Removes the first child of `parent` that stands for the clean path `folder`, its row alone
// leaving the rows shown; returns whether there was one.
bool removeChildFor(LibraryList &list, const RowNodePtr &parent, const QString &folder)
{
    if (!parent)
        return false;
    for (const ListRowPtr &child : parent->children()) {
        if (refersTo(list, *nodeOf(child), folder)) {
            list.removeChild(*parent, child.get());
            return true;
        }
    }
    return false;
}

void removeRiffRows(LibraryList &list, const QString &riffFolder)
{
    removeChildFor(list, topNode(list, RiffsUnused), riffFolder);
    removeChildFor(list, topNode(list, RiffsAll), riffFolder);
}

void removeRecord(QList<SongRiffPtr> *records, const SongRiff *record)
{
    if (!records || !record)
        return;
    for (qsizetype i = 0; i < records->size(); ++i) {
        if (records->at(i).get() == record) {
            records->removeAt(i);
            return;
        }
    }
}

// The first record of `records` whose folder is `folder`, exactly.
SongRiff *recordInFolder(const QList<SongRiffPtr> &records, const QString &folder)
{
    const QString clean = cleanedPath(folder);
    for (const SongRiffPtr &record : records) {
        if (record && !record->SongRiffFolder.isEmpty() && cleanedPath(record->SongRiffFolder) == clean)
            return record.get();
    }
    return nullptr;
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Copies the plain file `source` into a new file `to` (O_EXCL: never over an entry that is there).
// On a failure or a cancel the new file is removed. `cancelled` is set on a cancel.
FileResult copyPlainFile(const QString &source, const QString &to, CopyProgress &progress, bool &cancelled)
{
    cancelled = false;
    // A chosen file may be a link to the user's music: it is followed here, once, and what it
    // leads to is opened without following any link, so nothing swapped in meanwhile is read.
    // O_NONBLOCK: a named pipe or a device would otherwise hold the open (and the import) forever;
    // only a plain file, as fstat sees what was opened, is read at all.
    const QString real = QFileInfo(source).canonicalFilePath();
    const int in = real.isEmpty() ? -1
                                  : ::open(QFile::encodeName(real).constData(),
                                           O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (in < 0)
        return FileResult::failure(
            QStringLiteral("\"%1\" could not be read: %2.").arg(nameOf(source), systemError(real.isEmpty() ? ENOENT : errno)));
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return FileResult::failure(
            QStringLiteral("\"%1\" is not a plain file (it may be a pipe, a device or a folder), so it cannot be imported.")
                .arg(nameOf(source)));
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    const QByteArray target = QFile::encodeName(to);
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return FileResult::failure(QStringLiteral("\"%1\" could not be made: %2.").arg(nameOf(to), systemError(error)));
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    int error = 0;
    for (;;) {
        if (progress.cancelled.load()) {
            cancelled = true;
            break;
        }
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0)
            break;
        if (!writeAll(out, buffer.constData(), got)) {
            error = errno ? errno : EIO;
            break;
        }
        progress.done += got;
    }
    ::close(in);
    if (!cancelled && error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0 && !cancelled)
        error = errno;
    if (cancelled || error != 0) {
        ::unlink(target.constData());
        if (cancelled)
            return FileResult::failure(QStringLiteral("The copy was cancelled."));
        return FileResult::failure(
            QStringLiteral("\"%1\" could not be copied: %2.").arg(nameOf(source), systemError(error)));
    }
    return FileResult::success();
}

qint64 plainFileSize(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

// True when `path`, or the folder it would be made in, lies inside `root` (compared by the real
// paths, so no spelling and no link hides it).
bool liesInside(const QString &path, const QString &root)
{
    if (root.isEmpty())
        return false;
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty())
        return false;
    // The nearest folder of the path that exists, as it really is.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).path();
    const QString real = QFileInfo(existing).canonicalFilePath();
    return real == realRoot || real.startsWith(realRoot + QLatin1Char('/'));
}

} // namespace

NewRiffEntry CreateNewRiffEntry(LibraryStorage &storage, const QString &name, const QDateTime &now)
{
    NewRiffEntry made;
    LibraryList &list = storage.list;
    LibraryRowModel &rows = list.LibraryListbox();
    const LibraryFolders &folders = list.folders();
    if (const auto problem = itemNameProblem(name); problem || !FileItems::isSinglePathComponent(name)) {
        made.result = FileResult::failure(problem.value_or(QStringLiteral("The name \"%1\" cannot be used.").arg(name)));
        return made;
    }
    if (!isDir(folders.AllRiffsFolder)) {
        made.result = FileResult::failure(QStringLiteral("The library has no folder \"%1\".").arg(LibraryFolders::AllRiffsName));
        return made;
    }
    storage.disk.waitForWriter();

    // Where the riff goes: "RIFFS - ALL" and the song holding the selection, else "RIFFS - UNUSED".
    struct Target {
        int row;
        RowNodePtr node;
        QString folder;
    };
    QList<int> targetRows = list.GetRowToInsertSongRiffInto();
    std::sort(targetRows.begin(), targetRows.end());
    QList<Target> targets;
    for (const int row : std::as_const(targetRows)) {
        const RowNodePtr node = rows.CellTag(row);
        const auto folder = node ? list.resolvedItemOf(*node) : std::nullopt;
        if (!node || !folder || !isDir(*folder)) {
            made.result = FileResult::failure(
                QStringLiteral("A new riff can only be made while the list shows the library's folders."));
            return made;
        }
        targets.append({row, node, *folder});
    }
    const auto aliasTarget = std::find_if(targets.cbegin(), targets.cend(), [&](const Target &target) {
        return !samePathExactly(target.folder, folders.AllRiffsFolder);
    });
    const bool hasAllRiffs = std::any_of(targets.cbegin(), targets.cend(), [&](const Target &target) {
        return samePathExactly(target.folder, folders.AllRiffsFolder);
    });
    if (aliasTarget == targets.cend() || !hasAllRiffs) {
        made.result = FileResult::failure(
            QStringLiteral("A new riff can only be made while the list shows the library's folders."));
        return made;
    }
    const auto a = nextNumberInFolder(folders.AllRiffsFolder);
    const auto m = nextNumberInFolder(aliasTarget->folder);
    if (!a || !m) {
        made.result = numbersTooLarge(!a ? folders.AllRiffsFolder : aliasTarget->folder);
        return made;
    }

    // The disk first: the riff folder, then its alias; a failure removes what was made.
    const QString riffFolder = QDir(folders.AllRiffsFolder).filePath(QStringLiteral("%1-%2").arg(*a).arg(name));
    if (const FileResult folderMade = makeFolder(riffFolder); !folderMade) {
        made.result = folderMade;
        return made;
    }
    QString alias;
    if (const FileResult aliasMade = makeAliasNamed(storage.disk, riffFolder, aliasTarget->folder,
                                                    QStringLiteral("%1-%2").arg(*m).arg(name), alias);
        !aliasMade) {
        FileItems::deleteItem(riffFolder);
        made.result = aliasMade;
        return made;
    }

    // Then the rows: one under each target, the lower row first so the upper keeps its place.
    rows.setListIndex(-1);
    const int unusedBefore = topRow(list, RiffsUnused);
    const bool unusedWasExpanded = unusedBefore >= 0 && rows.Expanded(unusedBefore);
    QStringList fields{name, sqlDateTime(now), QString(), QString(RowKind::SongRiff), QStringLiteral("0")};
    for (int i = 0; i < 16; ++i)
        fields << QStringLiteral("Unspecified");
    fields << QString();
    RowNodePtr allRiffsNode;
    for (qsizetype i = targets.size() - 1; i >= 0; --i) {
        const Target &target = targets.at(i);
        const bool isAllRiffs = samePathExactly(target.folder, folders.AllRiffsFolder);
        // A row under a song stands for the alias there; a row under either RIFFS folder for the
        // riff folder itself, as a build of the list makes it.
        const bool isUnused = samePathExactly(target.folder, folders.UnusedRiffsFolder);
        fields[RowField::FolderItemString] = list.itemReference(isAllRiffs || isUnused ? riffFolder : alias);
        const RowNodePtr node = FakeFolderItemRow2::fromFields(fields);
        changeChildren(list, target.node.get(), [&] { target.node->AppendChild(node); }, true);
        if (isAllRiffs)
            allRiffsNode = node;
    }
    // "RIFFS - UNUSED" keeps the expanded state it had, whether or not it received the alias.
    if (const int unused = topRow(list, RiffsUnused); unused >= 0 && !unusedWasExpanded)
        rows.setExpanded(unused, false);

    // The record: the list's change of selection opens the riff; this record then takes its place.
    made.riff = std::make_shared<SongRiff>();
    made.riff->Name = name;
    made.riff->SongRiffFolder = riffFolder;
    made.riff->CreationDate = now.date();
    SetRiffCharacteristicsUnspecified(*made.riff);
    rows.setListIndex(list.GetLibraryListRowContainingRow(allRiffsNode.get()));
    storage.database.append(made.riff);
    made.aliasFolder = aliasTarget->folder;
    return made;
}

FileResult CreateNewSongEntry(LibraryStorage &storage, const QString &name)
{
    LibraryList &list = storage.list;
    LibraryRowModel &rows = list.LibraryListbox();
    const QString songs = list.folders().InProgressSongsFolder;
    if (const auto problem = itemNameProblem(name); problem || !FileItems::isSinglePathComponent(name))
        return FileResult::failure(problem.value_or(QStringLiteral("The name \"%1\" cannot be used.").arg(name)));
    const RowNodePtr target = topNode(list, SongsInProgress);
    if (!target || !isDir(songs))
        return FileResult::failure(QStringLiteral("A new song can only be made while the list shows the library's folders."));
    storage.disk.waitForWriter();
    const auto n = nextNumberInFolder(songs);
    if (!n)
        return numbersTooLarge(songs);
    const QString songFolder = QDir(songs).filePath(QStringLiteral("%1-%2").arg(*n).arg(name));
    if (const FileResult made = makeFolder(songFolder); !made)
        return made;

    rows.setListIndex(-1);
    const RowNodePtr node =
        FakeFolderItemRow2::fromFields({name, QString(), list.itemReference(songFolder), QString(RowKind::Song)});
    changeChildren(list, target.get(), [&] { target->AppendChild(node); }, true);
    rows.setListIndex(list.GetLibraryListRowContainingRow(node.get()));
    return FileResult::success();
}

namespace {

// DeleteSongRiffFromSong(); a riff that is being deleted everywhere (`riffStays` false) is not
// listed among the unused riffs on the way, as its alias there would only go again at once.
FileResult removeRiffFromSong(LibraryStorage &storage, const QString &riffFolderAsGiven, const QString &songFolder,
                              bool riffStays)
{
    const QString riffFolder = cleanedPath(riffFolderAsGiven);
    LibraryList &list = storage.list;
    LibraryRowModel &rows = list.LibraryListbox();
    const RowNodePtr song = songRowOf(list, songFolder);
    if (!song)
        return FileResult::success();
    const QString songName = song->name();
    const QString riffName = nameOf(riffFolder);
    FileResult first;
    const QList<ListRowPtr> children = song->children();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        const RowNodePtr child = nodeOf(children.at(i));
        if (!refersTo(list, *child, riffFolder))
            continue;
        changeChildren(list, song.get(), [&] { song->DeleteChildRow(child.get()); });
        // Every other shown song of that name too, from the bottom up so the upper rows keep their places.
        QList<int> shown = list.GetLibraryListRowContainingName(songName);
        std::reverse(shown.begin(), shown.end());
        for (const int row : std::as_const(shown)) {
            if (rows.CellTag(row) != song && rows.Expanded(row)) {
                rows.setExpanded(row, false);
                rows.setExpanded(row, true);
            }
        }
        note(first, storage.disk.DeleteFolderFromDisk(songFolder, riffName));
        if (riffStays)
            note(first, AddSongRiffToUnusedFolderIfNecessary(storage, riffFolder, *child, nullptr));
    }
    return first;
}

} // namespace

FileResult DeleteSongRiffFromSong(LibraryStorage &storage, const QString &riffFolder, const QString &songFolder)
{
    return removeRiffFromSong(storage, riffFolder, songFolder, true);
}

FileResult AddSongRiffToUnusedFolderIfNecessary(LibraryStorage &storage, const QString &riffFolderAsGiven,
                                                const FakeFolderItemRow2 &departing,
                                                const FakeFolderItemRow2 *excludedSong)
{
    const QString riffFolder = cleanedPath(riffFolderAsGiven);
    LibraryList &list = storage.list;
    if (!departing.isKind(RowKind::SongRiff))
        return FileResult::success();
    for (const RowNodePtr &song : songRows(list)) {
        if (song.get() == excludedSong)
            continue;
        for (const ListRowPtr &child : song->children()) {
            if (refersTo(list, *nodeOf(child), riffFolder))
                return FileResult::success();
        }
    }
    const RowNodePtr unused = topNode(list, RiffsUnused);
    if (unused) {
        for (const ListRowPtr &child : unused->children()) {
            if (refersTo(list, *nodeOf(child), riffFolder))
                return FileResult::success();
        }
    }

    // The disk first: the alias, numbered after the folder's last item.
    const QString unusedFolder = list.folders().UnusedRiffsFolder;
    if (!isDir(unusedFolder) || !isDir(riffFolder))
        return FileResult::failure(QStringLiteral("\"%1\" could not be listed among the riffs in no song.")
                                       .arg(GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(riffFolder))));
    storage.disk.waitForWriter();
    const auto k = nextNumberInFolder(unusedFolder);
    if (!k)
        return numbersTooLarge(unusedFolder);
    QString alias;
    const QString aliasName =
        QStringLiteral("%1-%2").arg(*k).arg(GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(riffFolder)));
    if (const FileResult made = makeAliasNamed(storage.disk, riffFolder, unusedFolder, aliasName, alias); !made)
        return made;

    // Then the row, from the departing row with the riff folder's own reference.
    if (unused) {
        QStringList fields = departing.GetRowData();
        fields[RowField::FolderItemString] = list.itemReference(riffFolder);
        changeChildren(list, unused.get(), [&] { unused->AppendChild(FakeFolderItemRow2::fromFields(fields)); });
    }
    return FileResult::success();
}

FileResult RemoveRiffFromUnusedFolder(LibraryStorage &storage, const FakeFolderItemRow2 &row)
{
    LibraryList &list = storage.list;
    const QStringList fields = row.GetRowData();
    if (fields.size() < 3)
        return FileResult::success();
    const auto riff = list.resolveReference(fields.at(RowField::FolderItemString));
    if (!riff)
        return FileResult::success();
    if (const RowNodePtr unused = topNode(list, RiffsUnused)) {
        changeChildren(list, unused.get(), [&] {
            for (const ListRowPtr &child : unused->children()) {
                if (refersTo(list, *nodeOf(child), cleanedPath(*riff))) {
                    unused->DeleteChildRow(child.get());
                    break;
                }
            }
        });
    }
    return storage.disk.DeleteFolderFromDisk(list.folders().UnusedRiffsFolder, nameOf(*riff));
}

FileResult DeleteSongRiffEverywhere(LibraryStorage &storage, const QString &riffFolderAsGiven)
{
    const QString riffFolder = cleanedPath(riffFolderAsGiven);
    LibraryList &list = storage.list;
    const LibraryFolders &folders = list.folders();
    const QString riffName = nameOf(riffFolder);
    // The songs' renumbering and that of the riffs reach the rows, records and aliases at once, so
    // that the whole list is gone through once. Meanwhile rows are found by the riff they lead to,
    // which none of these renames moves before the last step.
    auto journal = storage.disk.journal().operation();
    FileResult first;
    for (const RowNodePtr &song : songRows(list)) {
        // A song's rows hold its riffs as its folder does: only the folders of the songs whose rows
        // hold the riff are looked into, not every song folder of the library.
        const auto holdsRiff = [&](const ListRowPtr &child) { return refersTo(list, *nodeOf(child), riffFolder); };
        if (std::none_of(song->children().cbegin(), song->children().cend(), holdsRiff))
            continue;
        const auto songFolder = list.resolvedItemOf(*song);
        if (!songFolder)
            continue;
        AliasResolver aliases = storage.disk.resolver();
        if (const auto riff = GetRiffFolderItemInSong(riffName, *songFolder, aliases))
            note(first, removeRiffFromSong(storage, *riff, *songFolder, false));
    }
    removeRiffRows(list, riffFolder);
    // The records are taken by identity before the renumbering could give another riff this path.
    SongRiff *record = recordInFolder(storage.database.riffs(), riffFolder);
    SongRiff *found = storage.riffsMeetingCriteria ? recordInFolder(*storage.riffsMeetingCriteria, riffFolder) : nullptr;
    note(first, storage.disk.DeleteFolderFromDisk(folders.UnusedRiffsFolder, riffName));
    note(first, storage.disk.DeleteFolderFromDisk(folders.AllRiffsFolder, riffName));
    journal.finish();
    // A riff whose folder could not go is still in the library, and keeps its record.
    if (FileItems::exists(riffFolder))
        return first;
    if (record)
        storage.database.removeRiff(record);
    removeRecord(storage.riffsMeetingCriteria, found);
    return first;
}

FileResult deleteSongRiffRecord(LibraryStorage &storage, const SongRiffPtr &riff)
{
    if (!riff || riff->SongRiffFolder.isEmpty())
        return FileResult::success();
    LibraryList &list = storage.list;
    const LibraryFolders &folders = list.folders();
    const QString riffFolder = QDir::cleanPath(riff->SongRiffFolder);
    const QString riffName = nameOf(riffFolder);
    FileResult first;
    for (const RowNodePtr &song : songRows(list)) {
        if (const auto songFolder = list.resolvedItemOf(*song))
            note(first, removeRiffFromSong(storage, riffFolder, *songFolder, false));
    }
    removeRiffRows(list, riffFolder);
    note(first, storage.disk.DeleteFolderFromDisk(folders.UnusedRiffsFolder, riffName));
    note(first, storage.disk.DeleteFolderFromDisk(folders.AllRiffsFolder, riffName));
    // A riff whose folder could not go is still in the library, and keeps its record.
    if (FileItems::exists(riffFolder))
        return first;
    storage.database.removeRiff(riff.get());
    removeRecord(storage.riffsMeetingCriteria, riff.get());
    return first;
}

QString deleteSongRiffQuestion(const QString &riffName)
{
    return QStringLiteral("Are you sure you want to delete the song riff \"%1\"?").arg(riffName);
}

QString deleteSongRiffExplanation()
{
    return QStringLiteral("This operation will also remove the song riff from any song that it is currently being used in.");
}

std::optional<ImportKind> importKindOf(const QString &file)
{
    const QString name = nameOf(file);
    const QString type = FileTypes1::typeOfFile(name);
    const auto is = [&](const FileType &fileType) { return FileItems::sameName(type, fileType.Name); };
    const auto endsIn = [&](const char *ending) { return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive); };
    const bool quicktime = is(FileTypes1::pQuicktime());
    if (is(FileTypes1::pMp3()) || (quicktime && endsIn(".mp3")))
        return ImportKind{QStringLiteral("-Audio.mp3"), QStringLiteral("Audio")};
    if (is(FileTypes1::pAIFF()) || (quicktime && (endsIn(".aif") || endsIn(".aiff"))))
        return ImportKind{QStringLiteral("-Audio.aif"), QStringLiteral("Audio")};
    if (is(FileTypes1::pMpeg()))
        return ImportKind{QStringLiteral("-Video.mpg"), QStringLiteral("Video")};
    if (quicktime)
        return ImportKind{QStringLiteral("-Video.mov"), QStringLiteral("Video")};
    if (is(FileTypes1::pRtf()))
        return ImportKind{QStringLiteral("-Note.rtf"), QStringLiteral("Note")};
    if (is(FileTypes1::pText()))
        return ImportKind{QStringLiteral("-Note.txt"), QStringLiteral("Note")};
    if (is(FileTypes1::pTranscription()))
        return ImportKind{QStringLiteral("-Transcription.tab"), QStringLiteral("Transcription")};
    return std::nullopt;
}

QString importFilter()
{
    return QStringLiteral("audio/mp3;audio/aif;video/mpeg;video/quicktime;application/rtf;text/plain;transcription");
}

ImportedFile importFileIntoRiff(const QString &source, const QString &riffFolder, int number,
                                const ImportKind &kind, CopyProgress &progress)
{
    ImportedFile imported;
    if (!isDir(riffFolder)) {
        imported.result = FileResult::failure(QStringLiteral("The riff's folder could not be found."));
        return imported;
    }
    const QString finalPath = QDir(riffFolder).filePath(QString::number(number) + kind.suffix);
    if (FileItems::exists(finalPath)) {
        imported.result = FileResult::failure(
            QStringLiteral("The riff already holds a file named \"%1\"; nothing was imported.").arg(nameOf(finalPath)));
        return imported;
    }
    progress.total = plainFileSize(source);
    // A hidden temporary name of our own that nothing else uses; the copy takes its slot's name
    // only once it is complete, and never in place of an entry that is there.
    const QString temporary = QDir(riffFolder).filePath(
        ImportTemporaryPrefix + QString::number(QRandomGenerator::global()->generate64(), 36));
    bool cancelled = false;
    if (const FileResult copied = copyPlainFile(source, temporary, progress, cancelled); !copied) {
        imported.result = copied;
        imported.cancelled = cancelled;
        return imported;
    }
    if (const FileResult renamed = FileItems::renameNoReplace(temporary, finalPath); !renamed) {
        FileItems::deleteItem(temporary);
        imported.result = renamed;
        return imported;
    }
    imported.path = finalPath;
    return imported;
}

QString exportProposedName(const QString &riffName)
{
    return QStringLiteral("Exported ") + riffName;
}

std::optional<QString> exportDestinationProblem(const QString &destination, const QString &libraryRoot)
{
    if (destination.isEmpty() || !FileItems::isSinglePathComponent(nameOf(destination)))
        return QStringLiteral("The export needs a name.");
    if (liesInside(destination, libraryRoot))
        return QStringLiteral("A riff cannot be exported into the library itself. Please choose a place outside "
                              "the library.");
    if (FileItems::exists(destination))
        return QStringLiteral("\"%1\" exists already. Please choose a new name for the export.").arg(nameOf(destination));
    return std::nullopt;
}

ExportResult exportRiffFolder(const QString &riffFolder, const QString &destination, const QString &libraryRoot,
                              CopyProgress &progress)
{
    ExportResult exported;
    if (!isDir(riffFolder)) {
        exported.result = FileResult::failure(QStringLiteral("The riff's folder could not be found."));
        return exported;
    }
    if (const auto problem = exportDestinationProblem(destination, libraryRoot)) {
        exported.result = FileResult::failure(*problem);
        return exported;
    }
    // What goes: each plain file as itself, each alias as the plain file it leads to.
    struct Item {
        QString source;
        QString name;
    };
    QList<Item> items;
    AliasResolver aliases(libraryRoot);
    qint64 total = 0;
    for (const QString &name : FileItems::entryNames(riffFolder)) {
        const QString path = QDir(riffFolder).filePath(name);
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QString source = path;
        if (S_ISREG(st.st_mode) && isAliasFile(path)) {
            const auto target = aliases.resolveAlias(path);
            if (!target) {
                exported.passedOver << QStringLiteral("\"%1\": the file it links to could not be found").arg(name);
                continue;
            }
            source = *target;
            if (::stat(QFile::encodeName(source).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
                exported.passedOver << QStringLiteral("\"%1\": it links to a folder or to no plain file").arg(name);
                continue;
            }
        } else if (!S_ISREG(st.st_mode)) {
            exported.passedOver << QStringLiteral("\"%1\": only plain files are exported").arg(name);
            continue;
        }
        items.append({source, nameOf(source)});
        total += qint64(st.st_size);
    }
    progress.total = total;

    // A new folder, never one that is there: nothing is merged into what the user has.
    if (const FileResult made = makeFolder(destination); !made) {
        exported.result = made;
        return exported;
    }
    for (const Item &item : std::as_const(items)) {
        bool cancelled = false;
        const FileResult copied = copyPlainFile(item.source, QDir(destination).filePath(item.name), progress, cancelled);
        if (cancelled) {
            // A cancelled export leaves nothing behind.
            FileItems::deleteTree(destination);
            exported.cancelled = true;
            exported.result = copied;
            return exported;
        }
        if (!copied)
            exported.passedOver << QStringLiteral("\"%1\": %2").arg(item.name, copied.error);
    }
    return exported;
}

NewLinkedFile CreateLinkedFileInSongFolder(LibraryStorage &storage, const QString &songFolder, const QString &file)
{
    NewLinkedFile made;
    LibraryList &list = storage.list;
    if (!isDir(songFolder)) {
        made.result = FileResult::failure(QStringLiteral("The song's folder could not be found."));
        return made;
    }
    const QString fileName = nameOf(file);
    const QString linkName = fileName + QStringLiteral(".lnk");
    storage.disk.waitForWriter();
    const auto n = nextNumberInFolder(songFolder);
    if (!n) {
        made.result = numbersTooLarge(songFolder);
        return made;
    }
    if (const FileResult aliasMade =
            makeAliasNamed(storage.disk, file, songFolder, QStringLiteral("%1-%2").arg(*n).arg(linkName), made.link);
        !aliasMade) {
        made.result = aliasMade;
        return made;
    }
    list.PutIconIntoDictionary(file);

    const RowNodePtr song = songRowOf(list, songFolder);
    if (!song)
        return made;
    const QFileInfo info(file);
    QDateTime when = info.birthTime();
    if (!when.isValid())
        when = info.lastModified();
    const std::optional<QDate> date = when.isValid() ? std::optional<QDate>(when.date()) : std::nullopt;
    const RowNodePtr row = FakeFolderItemRow2::fromString(
        LibraryList::ConstructLinkedFileInfoString(linkName, list.itemReference(made.link), date));
    // The song's row shows its children, the new link last.
    changeChildren(list, song.get(), [&] { song->AppendChild(row); }, true);
    return made;
}

} // namespace lumicord
