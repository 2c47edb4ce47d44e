#include "library/LibraryDisk.h"
#include "platform/TemporaryNames.h"

#include "library/AliasFile.h"
#include "library/AliasFiles.h"
#include "library/ExactNames.h"
#include "library/FolderItemHelpers.h"
#include "library/LibraryFolders.h"
#include "library/LibraryWriter.h"
#include "library/NumberedNames.h"
#include "library/PathRepointer.h"
#include "platform/FileItems.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>


#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>

namespace lumicord {

namespace {

const QLatin1String ShiftPrefix = TemporaryNames::Shift;
const QLatin1String MovePrefix = TemporaryNames::Move;
constexpr qint64 LargestNumber = std::numeric_limits<qint64>::max();

QString nameOf(const QString &path)
{
    // What QFileInfo(clean).fileName() gives, without making a QFileInfo.
    const QString clean = cleanedPath(path);
    return clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderOf(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).path();
}

bool isExistingFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Keeps the first failure; later steps still run.
void note(FileResult &first, const FileResult &result)
{
    if (first.ok && !result.ok)
        first = result;
}

struct NumberedEntry {
    QString path;
    qint64 number;
    QString name;
};

// What QDir(folder).filePath(name) puts before a name that is not absolute. A numbered name
// (a digit first) never is, so its path is this and the name.
QString childPrefix(const QString &folder)
{
    QString prefix = QDir(folder).path();
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    return prefix;
}

// The pieces one after the other, made in one allocation: a renumbering makes thousands of paths.
QString joined(std::initializer_list<QStringView> pieces)
{
    qsizetype size = 0;
    for (const QStringView piece : pieces)
        size += piece.size();
    QString text(size, Qt::Uninitialized);
    QChar *at = text.data();
    for (const QStringView piece : pieces)
        at = std::copy(piece.cbegin(), piece.cend(), at);
    return text;
}

// The entries of `folder` among `names` that have a numbered name, in the order of `names`.
QList<NumberedEntry> numberedAmong(const QString &folder, const QStringList &names)
{
    QList<NumberedEntry> entries;
    entries.reserve(names.size());
    const QString prefix = childPrefix(folder);
    for (const QString &name : names) {
        if (const auto number = numberOfNumberedName(name))
            entries.append({joined({prefix, name}), *number, name});
    }
    return entries;
}

// The entries with a numbered name, in listing order.
QList<NumberedEntry> numberedEntries(const QString &folder)
{
    return numberedAmong(folder, FileItems::entryNames(folder));
}

// The entries with a numbered name by number, those of one number in listing order: the order
// numberedEntries() sorted stably by number gives, as the names of a folder differ. `names` is the
// folder's listing when one was made already (in any order), else the folder is listed.
QList<NumberedEntry> numberedEntriesByNumber(const QString &folder, const std::optional<QStringList> &names = {})
{
    QList<NumberedEntry> entries = numberedAmong(folder, names ? *names : FileItems::unsortedEntryNames(folder));
    std::sort(entries.begin(), entries.end(), [](const NumberedEntry &a, const NumberedEntry &b) {
        return a.number != b.number ? a.number < b.number : FileItems::beforeInListing(a.name, b.name);
    });
    return entries;
}

qint64 highestNumber(const QList<NumberedEntry> &entries)
{
    qint64 highest = 0;
    for (const NumberedEntry &entry : entries)
        highest = std::max(highest, entry.number);
    return highest;
}

// `prefix` and the numbered name "<number>-<namePart>" (the number as QString::number writes it),
// made in one allocation.
QString numberedPath(QStringView prefix, qint64 number, QStringView namePart)
{
    if (number < 0)
        return joined({prefix, QString::number(number), u"-", namePart});
    char16_t digits[20];
    qsizetype first = std::size(digits);
    do {
        digits[--first] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    return joined({prefix, QStringView(digits + first, qsizetype(std::size(digits)) - first), u"-", namePart});
}

QString numberedName(qint64 number, QStringView namePart)
{
    return numberedPath({}, number, namePart);
}

// True when the numbered name `name` is already "<number>-...", its digits as numberedPath writes
// them (no leading zero); `number` is at least 1.
bool hasNumberText(QStringView name, qint64 number)
{
    // The digits before the first "-" (a numbered name has only digits there).
    qsizetype dash = 0;
    while (dash < name.size() && name[dash] != u'-')
        ++dash;
    if (dash == 0 || dash == name.size() || name.front() == u'0')
        return false;
    for (qsizetype i = dash - 1; i >= 0; --i, number /= 10) {
        if (number == 0 || name[i] != QChar(char16_t(u'0' + number % 10)))
            return false;
    }
    return number == 0;
}

// True when the path's last name, after its last "/", can be an item's name as nameOf() gives it;
// such a name comes through the path's cleaning unchanged, so only other names need the cleaning.
bool hasItemName(const QString &path)
{
    return FileItems::isSinglePathComponent(QStringView(path).sliced(path.lastIndexOf(QLatin1Char('/')) + 1))
        || FileItems::isSinglePathComponent(nameOf(path));
}

// The entry among `names` (the listing of `folder`, in any order) that a delete of `name` takes:
// the first in listing order whose name, once an alias is followed, is `name`, else the first that
// differs from it only in letter case; -1 when none does. An alias whose target is gone has no name
// to compare and never matches. Entries are resolved in listing order up to the one taken; `names`
// may come back sorted as a listing.
qsizetype entryToDelete(AliasResolver &aliases, const QString &folder, QStringList &names, const QString &name)
{
    const QDir dir(folder);
    const auto target = [&](qsizetype i) { return aliases.resolveEntry(dir.filePath(names.at(i))); };
    const auto leadsToName = [&](const std::optional<QString> &resolved) { return resolved && nameOf(*resolved) == name; };
    // Nearly always the entry called `name` is the one: only the entries listed before it need
    // to be put in order and looked at.
    if (const qsizetype exact = names.indexOf(name); exact >= 0) {
        QList<qsizetype> before;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (FileItems::beforeInListing(names.at(i), name))
                before.append(i);
        }
        std::sort(before.begin(), before.end(),
                  [&](qsizetype a, qsizetype b) { return FileItems::beforeInListing(names.at(a), names.at(b)); });
        for (const qsizetype i : std::as_const(before)) {
            if (leadsToName(target(i)))
                return i;
        }
        if (leadsToName(target(exact)))
            return exact;
    }
    // Every entry in listing order; only when none leads to exactly that name, one that differs
    // in letter case only.
    std::sort(names.begin(), names.end(), FileItems::beforeInListing);
    QList<std::optional<QString>> targets;
    for (qsizetype i = 0; i < names.size(); ++i) {
        targets.append(target(i));
        if (leadsToName(targets.last()))
            return i;
    }
    return indexOfName(targets, name);
}

bool isInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

// Two spellings of one folder: the same text, or the same entry on disk.
bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b) || sameEntry(a, b);
}

FileResult notNumbered(const QString &item)
{
    return FileResult::failure(QStringLiteral("\"%1\" keeps its place: only items whose names begin with a number "
                                              "and a dash can be moved.")
                                   .arg(nameOf(item)));
}

FileResult numberTooLarge(const QString &folder)
{
    return FileResult::failure(
        QStringLiteral("Nothing was moved: the numbers in \"%1\" are too large. Rename the item with the largest "
                       "number and try again.")
            .arg(folder));
}

// "4-RIFFS - UNUSED" and every song folder: the folders that hold riff aliases.
QStringList aliasHoldersOf(const LibraryFolders &folders)
{
    QStringList holders;
    if (isExistingFolder(folders.UnusedRiffsFolder))
        holders << folders.UnusedRiffsFolder;
    for (const QString &songs : {folders.CompletedSongsFolder, folders.InProgressSongsFolder}) {
        if (!isExistingFolder(songs))
            continue;
        const QDir dir(songs);
        for (const QString &song : FileItems::entryNames(songs)) {
            if (FileItems::isFolder(dir.filePath(song)))
                holders << dir.filePath(song);
        }
    }
    return holders;
}

QString withoutNumber(const QString &name)
{
    return numberOfNumberedName(name) ? GlobalFunctions::RemoveLeadingNumberAndDash(name) : name;
}

using EntryId = FileItems::EntryIdentity;

EntryId idOf(const QString &path)
{
    return FileItems::identityOf(path);
}

// What the aliases of one operation share while their new records are worked out, in the
// writer's threads: the renames, and the folders listed to find entries by device and inode.
class AliasRewrite {
public:
    AliasRewrite(const LibraryFolders &folders, const PathMapping &mapping)
        : mRoot(folders.ApplicationDocumentsFolder)
        , mMapping(mapping)
    {
    }

    // The new record of the alias at `alias` after the operation's renames; none when it did not
    // lead to a renamed item (or is no alias). Its target is worked out as it was before the
    // renames, in the order the resolver takes: the entry at the recorded path when it has the
    // recorded device and inode, else the entry with them whose name without its number is the
    // recorded one, else the entry at the recorded path, else the entry with them. The renames keep
    // devices and inodes, and the mapping says where each entry was before, so this gives what
    // resolving before the renames gave. Aliases never lead to aliases, so the aliases rewritten
    // meanwhile change nothing here.
    std::optional<QByteArray> newRecord(const QString &alias)
    {
        const auto record = readAliasFile(alias);
        if (!record)
            return std::nullopt;
        if (record->relative.isEmpty()) {
            // An outside file: known by its absolute path.
            if (const auto moved = map(record->absolute))
                return contents(*record, *moved);
            return std::nullopt;
        }
        if (mRoot.isEmpty() || QDir::isAbsolutePath(record->relative))
            return std::nullopt;
        const QString relative = QDir::cleanPath(record->relative);
        if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
            return std::nullopt;
        const QString recorded = QDir::cleanPath(QDir(mRoot).filePath(relative));
        // The entry that was at the recorded path, where it is now; none when it went, or when
        // what is there now was renamed to it (renames never replace, so nothing was there).
        std::optional<QString> atRecorded = map(recorded);
        EntryId atId = atRecorded ? idOf(*atRecorded) : EntryId();
        if (!atRecorded) {
            atId = idOf(recorded);
            if (atId.exists && before(recorded) == recorded)
                atRecorded = recorded;
            else
                atId = {};
        }
        const bool haveId = record->inode != 0;
        const EntryId recordedId{true, record->device, record->inode};
        std::optional<QString> target;
        EntryId targetId;
        if (atRecorded && haveId && atId.exists && atId.device == record->device && atId.inode == record->inode) {
            target = atRecorded;
            targetId = atId;
        } else {
            const std::optional<QString> byId =
                haveId ? findById(map(folderOf(recorded)).value_or(folderOf(recorded)), record->device, record->inode)
                       : std::nullopt;
            const QString recordedName = record->name.isEmpty() ? nameOf(recorded) : record->name;
            if (byId && withoutNumber(nameOf(before(*byId))) == withoutNumber(recordedName)) {
                target = byId;
                targetId = recordedId;
            } else if (atRecorded) {
                target = atRecorded;
                targetId = atId;
            } else if (byId) {
                target = byId;
                targetId = recordedId;
            }
        }
        // Only an alias whose target was renamed by the operation is rewritten.
        if (!target || before(*target) == *target)
            return std::nullopt;
        return contents(*record, *target, targetId);
    }

private:
    // The mapping's look-ups, one thread at a time: it may build an index when first asked.
    std::optional<QString> map(const QString &path)
    {
        std::lock_guard lock(mMappingMutex);
        return mMapping.map(path);
    }

    // Where an entry now at `path` was before the operation.
    QString before(const QString &path)
    {
        std::lock_guard lock(mMappingMutex);
        return mMapping.originalOf(path).value_or(path);
    }

    // `id` is the target's device and inode as they are now, when known already.
    QByteArray contents(const AliasRecord &record, const QString &target, EntryId id = {}) const
    {
        AliasRecord updated = record;
        updated.absolute = target;
        updated.name = nameOf(target);
        updated.relative = aliasRelativePath(target, mRoot);
        if (!id.exists)
            id = idOf(target);
        if (id.exists) {
            updated.device = id.device;
            updated.inode = id.inode;
        }
        return aliasFileContents(updated);
    }

    std::optional<QString> findById(const QString &folder, quint64 device, quint64 inode)
    {
        // A folder is listed once for all threads; those that need it meanwhile wait for it.
        std::lock_guard lock(mByIdMutex);
        auto it = mByIdIn.find(folder);
        if (it == mByIdIn.end()) {
            QHash<QPair<quint64, quint64>, QString> ids;
            const QDir dir(folder);
            for (const QString &name : FileItems::entryNames(folder)) {
                const QString path = dir.filePath(name);
                if (const EntryId id = idOf(path); id.exists)
                    ids.insert({id.device, id.inode}, path);
            }
            it = mByIdIn.insert(folder, ids);
        }
        const QString found = it->value({device, inode});
        return found.isEmpty() ? std::nullopt : std::optional<QString>(found);
    }

    const QString mRoot;
    const PathMapping mMapping;
    std::mutex mMappingMutex;
    std::mutex mByIdMutex;
    QHash<QString, QHash<QPair<quint64, quint64>, QString>> mByIdIn; // folder -> (device, inode) -> path
};

// Every entry of the folders that hold aliases, each to be given the new record it needs after
// an operation's renames (`mapping`): worked out when the writer comes to it, side by side with
// the writing, and left as it is when it needs none.
QList<AliasWrite> aliasesToRewrite(const LibraryFolders &folders, const PathMapping &mapping)
{
    const auto rewrite = std::make_shared<AliasRewrite>(folders, mapping);
    QList<AliasWrite> batch;
    for (const QString &holder : aliasHoldersOf(folders)) {
        const QDir dir(holder);
        for (const QString &entryName : FileItems::entryNames(holder)) {
            const QString alias = dir.filePath(entryName);
            batch.append({alias, QByteArray(), [rewrite, alias] { return rewrite->newRecord(alias); }});
        }
    }
    return batch;
}

} // namespace

std::optional<QString> itemNameProblem(const QString &name)
{
    for (const QChar c : {QChar(u'/'), QChar(u'\0'), QChar(u'\t'), QChar(u'\r'), QChar(u'\n'), QChar(u';')}) {
        if (name.contains(c)) {
            return QStringLiteral("The name \"%1\" cannot be used: names may not contain \"/\", \";\", tabs or "
                                  "line breaks.")
                .arg(name);
        }
    }
    // On disk the name follows its number ("12-"), and while an item moves it also carries a
    // temporary mark ("Temp-"): the whole must still fit in the longest name a folder can hold.
    if (const qsizetype bytes = name.toUtf8().size(); bytes > MaximumItemNameBytes) {
        return QStringLiteral("The name is too long: it takes %1 bytes, and a name may take at most %2 (letters "
                              "other than plain English ones take two or more bytes each).")
            .arg(bytes)
            .arg(MaximumItemNameBytes);
    }
    return std::nullopt;
}

LibraryDisk::LibraryDisk(const LibraryFolders &folders, PathRepointer &repointer, LibraryWriter *writer)
    : mFolders(folders)
    , mRepointer(repointer)
    , mWriter(writer)
{
    mSubscription = mRepointer.subscribe(
        [this](const PathMapping &mapping) {
            mDelivering = true;
            rewriteAliases(mapping);
        },
        PathRepointer::Stage::Disk);
    // The batch found while the journal tells of an operation goes to the writer once rows and
    // records have followed the renames.
    mDoneSubscription = mRepointer.subscribe(
        [this](const PathMapping &) {
            mDelivering = false;
            if (mRunning == 0)
                handOverHeldJobs();
        },
        PathRepointer::Stage::Done);
}

LibraryDisk::~LibraryDisk()
{
    mRepointer.unsubscribe(mSubscription);
    mRepointer.unsubscribe(mDoneSubscription);
    // Nothing found is dropped, whatever cut the telling short.
    if (mWriter)
        handOverHeldJobs();
}

void LibraryDisk::waitForWriter()
{
    if (mWriter) {
        mWriter->waitUntilIdle();
        note(mAliasFailure, mWriter->takeFailure());
    }
}

AliasResolver LibraryDisk::resolver() const
{
    return AliasResolver(mFolders.ApplicationDocumentsFolder, true);
}

std::optional<QString> LibraryDisk::CreateAliasFile(const QString &item, const QString &destinationFolder) const
{
    return lumicord::CreateAliasFile(item, destinationFolder, mFolders.ApplicationDocumentsFolder);
}

AliasMade LibraryDisk::createAlias(const QString &item, const QString &destinationFolder) const
{
    return lumicord::createAlias(item, destinationFolder, mFolders.ApplicationDocumentsFolder);
}

FileResult LibraryDisk::renameItem(const QString &from, const QString &to)
{
    return renameItem(from, to, nullptr);
}

FileResult LibraryDisk::renameItem(const QString &from, const QString &to, const FileItems::RenamingFolder *in)
{
    if (from == to)
        return FileResult::success();
    if (!hasItemName(to))
        return FileResult::failure(QStringLiteral("Cannot rename \"%1\": the new name is empty.").arg(from));
    if (mRunning == 0 && mWriter)
        mWriter->waitUntilIdle(); // a rename of its own queues behind the aliases being written
    const FileResult result = in ? in->renameNoReplace(from, to) : FileItems::renameNoReplace(from, to);
    if (result) {
        mRepointer.recordRename(from, to);
        if (mRunning > 0)
            mDone.append({from, to});
    }
    return result;
}

FileResult LibraryDisk::undoTo(qsizetype mark, FileResult failure)
{
    bool undone = true;
    while (mDone.size() > mark) {
        const Rename step = mDone.takeLast();
        // Undoing never replaces either: a step that cannot be undone leaves both entries in place.
        if (FileItems::renameNoReplace(step.to, step.from))
            mRepointer.recordRename(step.to, step.from);
        else
            undone = false;
    }
    if (!undone)
        failure.error += QStringLiteral(" Some of the names changed before could not be changed back.");
    return failure;
}

FileResult LibraryDisk::run(const QStringList &renamedIn, const std::function<FileResult()> &body)
{
    const bool outermost = mRunning++ == 0;
    if (outermost) {
        // Queued behind the aliases an earlier operation left to the writer, which this one may
        // read or rename.
        waitForWriter();
        noteAliasTargets(renamedIn);
    }
    auto operation = mRepointer.operation();
    FileResult result = body();
    operation.finish();
    if (--mRunning > 0)
        return result;
    handOverHeldJobs();
    mDone.clear();
    mWatched.clear();
    mAliasTargets.reset();
    mKnownAliases.reset();
    return finish(result);
}

FileResult LibraryDisk::finish(FileResult result)
{
    note(result, std::exchange(mAliasFailure, FileResult::success()));
    return result;
}

FileResult LibraryDisk::RenumberFilesInFolder(const QString &folder)
{
    return run({folder}, [&] { return renumber(folder); });
}

FileResult LibraryDisk::renumber(const QString &folder, const std::optional<QStringList> &listing)
{
    if (!isExistingFolder(folder))
        return FileResult::success();
    const QList<NumberedEntry> entries = numberedEntriesByNumber(folder, listing);
    // From the lowest number up: with distinct numbers the i-th lowest is at least i, so a new
    // name never meets an entry still waiting for its turn. Two entries of one number can meet
    // one; then the renumbering stops and is undone rather than leave two entries with one number.
    const qsizetype mark = mDone.size();
    mDone.reserve(mark + entries.size());
    const QString prefix = childPrefix(folder);
    // Held open for the whole renumbering: each rename names the two entries within it.
    const FileItems::RenamingFolder renaming(prefix);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const NumberedEntry &entry = entries.at(i);
        if (hasNumberText(entry.name, i + 1))
            continue; // keeps its name
        const QString renamed = numberedPath(prefix, i + 1, GlobalFunctions::namePartOf(entry.name));
        if (const FileResult result = renameItem(entry.path, renamed, &renaming); !result)
            return undoTo(mark, result);
    }
    return FileResult::success();
}

FileResult LibraryDisk::ReorderFileInFolder(const QString &item, int position)
{
    return run({folderOf(item)}, [&] { return reorder(item, position); });
}

FileResult LibraryDisk::closeGaps(const QString &folder, QString *item)
{
    const QStringList names = FileItems::unsortedEntryNames(folder);
    const QList<NumberedEntry> entries = numberedEntriesByNumber(folder, names);
    bool gaps = false;
    qsizetype itemIndex = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        gaps = gaps || entries.at(i).number != i + 1;
        if (item && itemIndex < 0 && entries.at(i).path == *item)
            itemIndex = i;
    }
    if (!gaps)
        return FileResult::success();
    if (const FileResult result = renumber(folder, names); !result)
        return result;
    if (itemIndex >= 0)
        *item = numberedPath(childPrefix(folder), itemIndex + 1, GlobalFunctions::namePartOf(entries.at(itemIndex).name));
    return FileResult::success();
}

FileResult LibraryDisk::reorder(const QString &given, qint64 position)
{
    if (given.isEmpty() || !FileItems::exists(given))
        return FileResult::success();
    if (!numberOfNumberedName(nameOf(given)))
        return notNumbered(given);
    const QString folder = folderOf(given);
    // A place counts the folder's items 1, 2, 3 ...: numbers with gaps (a folder made outside the
    // program) are closed first, so that the number given is the place the item is shown at.
    QString item = joined({childPrefix(folder), nameOf(given)});
    const qsizetype mark = mDone.size();
    if (const FileResult closed = closeGaps(folder, &item); !closed)
        return undoTo(mark, closed);
    const qint64 current = *numberOfNumberedName(nameOf(item));
    if (current == position)
        return FileResult::success();
    QList<NumberedEntry> entries = numberedEntries(folder);
    if (position < 1 || position > highestNumber(entries))
        return FileResult::success();
    QList<std::optional<QString>> paths;
    for (const NumberedEntry &entry : std::as_const(entries))
        paths.append(entry.path);
    const qsizetype itemIndex = indexOfPath(paths, item);
    if (itemIndex < 0)
        return FileResult::success();

    const QDir dir(folder);
    const QString itemPart = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(entries.at(itemIndex).path));
    QList<qsizetype> shifted;
    // First pass: every entry that moves goes to a temporary name, so that no new name can meet
    // a numbered name still in the folder.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        NumberedEntry &entry = entries[i];
        const QString namePart = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(entry.path));
        QString temporary;
        if (i == itemIndex) {
            temporary = dir.filePath(ShiftPrefix + namePart);
        } else {
            const qint64 n = entry.number;
            qint64 newNumber = 0;
            if (current < position && n >= current && n <= position) {
                newNumber = n - 1;
            } else if (current > position && n >= position && n <= current) {
                if (n == LargestNumber)
                    return undoTo(mark, numberTooLarge(folder));
                newNumber = n + 1;
            }
            if (newNumber == 0)
                continue;
            temporary = dir.filePath(ShiftPrefix + numberedName(newNumber, namePart));
            shifted.append(i);
        }
        if (const FileResult result = renameItem(entry.path, temporary); !result)
            return undoTo(mark, result);
        entry.path = temporary;
    }

    // Second pass: the item takes its place.
    const QString placed = dir.filePath(numberedName(position, itemPart));
    if (const FileResult result = renameItem(entries.at(itemIndex).path, placed); !result)
        return undoTo(mark, result);

    // Third pass: the shifted entries drop their temporary prefix.
    for (const qsizetype i : std::as_const(shifted)) {
        const QString &path = entries.at(i).path;
        if (const FileResult result = renameItem(path, dir.filePath(nameOf(path).mid(ShiftPrefix.size()))); !result)
            return undoTo(mark, result);
    }
    return FileResult::success();
}

FileResult LibraryDisk::MoveFileToAnotherFolder(const QString &item, const QString &destination, int position)
{
    if (item.isEmpty() || !FileItems::exists(item) || !isExistingFolder(destination))
        return FileResult::success();
    if (!numberOfNumberedName(nameOf(item)))
        return notNumbered(item);
    const QString source = folderOf(item);
    if (sameFolder(source, destination))
        return ReorderFileInFolder(item, position);
    const QList<NumberedEntry> arrivedAmong = numberedEntries(destination);
    const qint64 highest = highestNumber(arrivedAmong);
    // The destination's numbers with gaps are closed before the item arrives (see reorder): the
    // place given counts its items 1, 2, 3 ...
    if (highest == LargestNumber && highest != arrivedAmong.size())
        return numberTooLarge(destination);
    if (position < 1 || position > std::min<qint64>(highest, arrivedAmong.size()) + 1)
        return FileResult::success();

    return run({source, destination}, [&]() -> FileResult {
        const qsizetype mark = mDone.size();
        if (const FileResult closed = closeGaps(destination, nullptr); !closed)
            return undoTo(mark, closed);
        const qint64 highest = highestNumber(numberedEntries(destination));
        const QString namePart = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(item));
        const QString leaving = QDir(source).filePath(MovePrefix + namePart);
        if (const FileResult result = renameItem(item, leaving); !result)
            return undoTo(mark, result);
        const QString arrived = QDir(destination).filePath(MovePrefix + namePart);
        if (const FileResult result = renameItem(leaving, arrived); !result)
            return undoTo(mark, result);
        const QString last = QDir(destination).filePath(numberedName(highest + 1, namePart));
        if (const FileResult result = renameItem(arrived, last); !result)
            return undoTo(mark, result);
        if (const FileResult result = reorder(last, position); !result)
            return undoTo(mark, result);
        if (const FileResult result = renumber(source); !result)
            return undoTo(mark, result);
        return FileResult::success();
    });
}

FileResult LibraryDisk::DeleteFolderFromDisk(const QString &folder, const QString &name)
{
    return run({folder}, [&] {
        FileResult first;
        if (isExistingFolder(folder)) {
            AliasResolver aliases = resolver();
            QStringList names = FileItems::unsortedEntryNames(folder);
            const qsizetype found = entryToDelete(aliases, folder, names, name);
            if (found < 0)
                return renumber(folder, names);
            const QString entry = QDir(folder).filePath(names.at(found));
            // Only this one level is emptied; an alias file goes as a file, its target stays.
            if (const FileResult deleted = FileItems::deleteItemAndEntries(entry); !deleted) {
                // What is left of it is listed again.
                note(first, deleted);
            } else {
                // The listing made here, without the entry that went, is what the renumbering needs.
                names.removeAt(found);
                return renumber(folder, names);
            }
        }
        note(first, renumber(folder));
        return first;
    });
}

FileResult LibraryDisk::UpdateSongRiffFileName(const QString &item, const QString &newName,
                                               const std::optional<QStringList> &knownAliases)
{
    if (const auto problem = itemNameProblem(newName))
        return FileResult::failure(*problem);
    if (!isExistingFolder(mFolders.AllRiffsFolder))
        return FileResult::success();
    const QString oldName = nameOf(item);
    const auto riffFolder = FileItems::childByName(mFolders.AllRiffsFolder, oldName);
    if (!riffFolder || !isExistingFolder(*riffFolder))
        return FileResult::success();

    mKnownAliases = knownAliases;
    return run({mFolders.AllRiffsFolder}, [&] {
        // The aliases are found while they still lead to the folder under its old name; matching is
        // by target, so another riff's alias of the same name is left alone, and so is the alias of
        // a riff whose name differs only in letter case.
        const QString riff = QDir::cleanPath(*riffFolder);
        QStringList found;
        for (const AliasTarget &target : aliasTargets().value_or(QList<AliasTarget>())) {
            if (target.target == riff || (FileItems::samePath(target.target, riff) && sameEntry(target.target, riff)))
                found << target.alias;
        }

        const auto renamed = [&](const QString &path) {
            return QDir(folderOf(path)).filePath(GetLeadingNumberOfName(nameOf(path)) + QLatin1Char('-') + newName);
        };
        const qsizetype mark = mDone.size();
        if (const FileResult result = renameItem(riff, renamed(riff)); !result)
            return undoTo(mark, result);
        for (const QString &alias : std::as_const(found)) {
            if (const FileResult result = renameItem(alias, renamed(alias)); !result)
                return undoTo(mark, result);
        }
        return FileResult::success();
    });
}

bool LibraryDisk::mayBeAliasTarget(const QString &path) const
{
    // Song folders hold only aliases and links, and nothing points at those.
    for (const QString &holder : {mFolders.CompletedSongsFolder, mFolders.InProgressSongsFolder,
                                  mFolders.UnusedRiffsFolder}) {
        if (isInside(path, holder))
            return false;
    }
    return true;
}

QList<LibraryDisk::AliasTarget> LibraryDisk::aliasesLeadingInto(const QStringList &folders,
                                                                const std::optional<QStringList> &entries) const
{
    QList<AliasTarget> targets;
    const QString root = mFolders.ApplicationDocumentsFolder;
    if (root.isEmpty() || folders.isEmpty())
        return targets;
    // An alias of an item of the library is resolved in the folder its relative path names (or,
    // for a link to a file in a riff, below it), so only those can lead into these folders.
    const QDir rootDir(root);
    QStringList prefixes;
    for (const QString &folder : folders)
        prefixes << QDir::cleanPath(folder) + QLatin1Char('/');
    const auto leadsInto = [&](const QString &recorded) {
        return std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString &prefix) {
            return recorded.startsWith(prefix, Qt::CaseInsensitive);
        });
    };
    AliasResolver aliases = resolver();
    const auto look = [&](const QString &entry) {
        const auto record = readAliasFile(entry);
        if (!record || record->relative.isEmpty() || !leadsInto(QDir::cleanPath(rootDir.filePath(record->relative))))
            return;
        if (const auto target = aliases.resolveRecord(*record))
            targets.append({entry, *record, QDir::cleanPath(*target)});
    };
    if (entries) {
        QStringList looked;
        for (const QString &entry : *entries) {
            // Only entries of the folders that hold aliases: a known entry is never taken on trust.
            if (!mayBeAliasTarget(entry))
                looked << QDir::cleanPath(entry);
        }
        if (isExistingFolder(mFolders.UnusedRiffsFolder)) {
            const QDir unused(mFolders.UnusedRiffsFolder);
            for (const QString &entryName : FileItems::entryNames(mFolders.UnusedRiffsFolder))
                looked << unused.filePath(entryName);
        }
        looked.removeDuplicates(); // each alias renamed once
        for (const QString &entry : std::as_const(looked))
            look(entry);
        return targets;
    }
    for (const QString &holder : aliasHolders()) {
        const QDir dir(holder);
        for (const QString &entryName : FileItems::entryNames(holder))
            look(dir.filePath(entryName));
    }
    return targets;
}

void LibraryDisk::noteAliasTargets(const QStringList &folders)
{
    mWatched.clear();
    mAliasTargets.reset();
    if (mFolders.ApplicationDocumentsFolder.isEmpty())
        return;
    for (const QString &folder : folders) {
        if (isExistingFolder(folder) && mayBeAliasTarget(QDir(folder).filePath(QStringLiteral("x"))))
            mWatched << QDir::cleanPath(folder);
    }
}

const std::optional<QList<LibraryDisk::AliasTarget>> &LibraryDisk::aliasTargets()
{
    // Taken once, before anything is renamed; an operation that renames nothing reads no alias.
    if (!mAliasTargets && !mWatched.isEmpty())
        mAliasTargets = aliasesLeadingInto(mWatched, mKnownAliases);
    return mAliasTargets;
}

void LibraryDisk::rewriteAlias(const QString &alias, const AliasRecord &record, const QString &target,
                               QList<AliasWrite> &batch) const
{
    // The new record is made by the writer, off the user's path: the target's device and inode as
    // they are then (those recorded may be stale, in a copied or restored library, and a stale inode
    // could lead to another riff later), and only for an alias still holding what it held when the
    // operation read it (anything else was changed by someone else and is left alone).
    const QString root = mFolders.ApplicationDocumentsFolder;
    batch.append({alias, QByteArray(), [alias, record, target, root]() -> std::optional<QByteArray> {
                      const auto current = readAliasFile(alias);
                      if (!current || *current != record)
                          return std::nullopt;
                      AliasRecord updated = record;
                      updated.absolute = target;
                      updated.name = QFileInfo(QDir::cleanPath(target)).fileName();
                      updated.relative = aliasRelativePath(target, root);
                      if (const auto now = aliasRecordFor(target, root)) {
                          updated.device = now->device;
                          updated.inode = now->inode;
                      }
                      return aliasFileContents(updated);
                  }});
}

void LibraryDisk::writeBatch(QList<AliasWrite> batch)
{
    if (batch.isEmpty())
        return;
    if (mWriter)
        handOver([batch = std::move(batch)] { return batch; });
    else
        note(mAliasFailure, writeAliasBatch(batch));
}

void LibraryDisk::handOver(std::function<QList<AliasWrite>()> job)
{
    // The writer starts once the operation has re-pointed everything that holds paths, so that the
    // user's side of it does not share the machine with the writing.
    if (mRunning > 0 || mDelivering)
        mHeldJobs.push_back(std::move(job));
    else
        mWriter->enqueueJob(std::move(job));
}

void LibraryDisk::handOverHeldJobs()
{
    for (auto &job : std::exchange(mHeldJobs, {}))
        mWriter->enqueueJob(std::move(job));
}

void LibraryDisk::rewriteAliases(const PathMapping &mapping)
{
    const QString root = mFolders.ApplicationDocumentsFolder;
    if (root.isEmpty())
        return;

    QList<AliasWrite> batch;
    if (mAliasTargets) {
        // Where each alias led when the operation began, followed through its renames: right also
        // for an alias whose recorded path was out of date.
        for (const AliasTarget &target : std::as_const(*mAliasTargets)) {
            const auto moved = mapping.map(target.target);
            if (!moved)
                continue;
            rewriteAlias(mapping.mapped(target.alias), target.record, *moved, batch);
        }
        writeBatch(std::move(batch));
        return;
    }

    const bool needed = std::any_of(mapping.renames().cbegin(), mapping.renames().cend(),
                                    [&](const QPair<QString, QString> &rename) { return mayBeAliasTarget(rename.first); });
    if (!needed)
        return;
    // Which aliases led to a renamed item is worked out after the renames, off the user's path:
    // every alias still resolves meanwhile, by device and inode.
    const LibraryFolders folders = mFolders;
    auto job = [folders, mapping] { return aliasesToRewrite(folders, mapping); };
    if (mWriter)
        handOver(std::move(job));
    else
        writeBatch(job());
}

QStringList LibraryDisk::aliasHolders() const
{
    return aliasHoldersOf(mFolders);
}

} // namespace lumicord
