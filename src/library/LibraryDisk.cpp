#include "library/LibraryDisk.h"

#include "library/AliasFile.h"
#include "library/AliasFiles.h"
#include "library/FolderItemHelpers.h"
#include "library/LibraryFolders.h"
#include "library/NumberedNames.h"
#include "library/PathRepointer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lumicord {

namespace {

const QLatin1String ShiftPrefix("temp-");
const QLatin1String MovePrefix("Temp-");

QString nameOf(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).fileName();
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
    int number;
};

// The entries with a positive leading number, in listing order.
QList<NumberedEntry> numberedEntries(const QString &folder)
{
    QList<NumberedEntry> entries;
    const QDir dir(folder);
    for (const QString &name : FileItems::entryNames(folder)) {
        const int number = leadingNumberOfName(name);
        if (number > 0)
            entries.append({dir.filePath(name), number});
    }
    return entries;
}

bool isInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString inner = foldedPath(path);
    const QString outer = foldedPath(folder);
    return inner.size() > outer.size() && inner.startsWith(outer) && inner.at(outer.size()) == QLatin1Char('/');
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
    return std::nullopt;
}

LibraryDisk::LibraryDisk(const LibraryFolders &folders, PathRepointer &repointer)
    : mFolders(folders)
    , mRepointer(repointer)
{
    mSubscription = mRepointer.subscribe([this](const PathMapping &mapping) { rewriteAliases(mapping); },
                                         PathRepointer::Stage::Disk);
}

LibraryDisk::~LibraryDisk()
{
    mRepointer.unsubscribe(mSubscription);
}

AliasResolver LibraryDisk::resolver() const
{
    return AliasResolver(mFolders.ApplicationDocumentsFolder);
}

std::optional<QString> LibraryDisk::CreateAliasFile(const QString &item, const QString &destinationFolder) const
{
    return lumicord::CreateAliasFile(item, destinationFolder, mFolders.ApplicationDocumentsFolder);
}

FileResult LibraryDisk::renameItem(const QString &from, const QString &to)
{
    if (from == to)
        return FileResult::success();
    if (!FileItems::isSinglePathComponent(nameOf(to)))
        return FileResult::failure(QStringLiteral("Cannot rename \"%1\": the new name is empty.").arg(from));
    const FileResult result = FileItems::renameNoReplace(from, to);
    if (result)
        mRepointer.recordRename(from, to);
    return result;
}

FileResult LibraryDisk::finish(FileResult result)
{
    note(result, std::exchange(mAliasFailure, FileResult::success()));
    return result;
}

FileResult LibraryDisk::RenumberFilesInFolder(const QString &folder)
{
    auto operation = mRepointer.operation();
    const FileResult result = renumber(folder);
    operation.finish();
    return finish(result);
}

FileResult LibraryDisk::renumber(const QString &folder)
{
    if (!isExistingFolder(folder))
        return FileResult::success();
    QList<NumberedEntry> entries = numberedEntries(folder);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NumberedEntry &a, const NumberedEntry &b) { return a.number < b.number; });
    // From the lowest number up: with distinct numbers the i-th lowest is at least i, so a new
    // name never meets an entry still waiting for its turn.
    FileResult first;
    const QDir dir(folder);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &path = entries.at(i).path;
        const QString newName =
            QString::number(i + 1) + QLatin1Char('-') + GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(path));
        note(first, renameItem(path, dir.filePath(newName)));
    }
    return first;
}

FileResult LibraryDisk::ReorderFileInFolder(const QString &item, int position)
{
    auto operation = mRepointer.operation();
    const FileResult result = reorder(item, position);
    operation.finish();
    return finish(result);
}

FileResult LibraryDisk::reorder(const QString &item, int position)
{
    if (item.isEmpty() || !FileItems::exists(item))
        return FileResult::success();
    const int current = leadingNumberOfName(nameOf(item));
    if (current <= 0 || current == position)
        return FileResult::success();
    const QString folder = folderOf(item);
    if (position < 1 || position > GetHighestPrefixUsedInFolder(folder))
        return FileResult::success();

    struct Step {
        QString from;
        QString to;
    };
    QList<Step> done;
    const auto undo = [&](const FileResult &failure) {
        for (qsizetype i = done.size() - 1; i >= 0; --i)
            renameItem(done.at(i).to, done.at(i).from);
        return failure;
    };

    const QDir dir(folder);
    QList<NumberedEntry> entries = numberedEntries(folder);
    QString itemNow;
    // First pass: every entry that moves goes to a temporary name, so that no new name can meet
    // a numbered name still in the folder.
    for (NumberedEntry &entry : entries) {
        const QString namePart = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(entry.path));
        QString temporary;
        if (FileItems::samePath(entry.path, item)) {
            temporary = dir.filePath(ShiftPrefix + namePart);
        } else {
            const int n = entry.number;
            int shifted = 0;
            if (current < position && n >= current && n <= position)
                shifted = n - 1;
            else if (current > position && n >= position && n <= current)
                shifted = n + 1;
            if (shifted == 0)
                continue;
            temporary = dir.filePath(ShiftPrefix + QString::number(shifted) + QLatin1Char('-') + namePart);
        }
        const FileResult result = renameItem(entry.path, temporary);
        if (!result)
            return undo(result);
        done.append({entry.path, temporary});
        if (FileItems::samePath(entry.path, item))
            itemNow = temporary;
        entry.path = temporary;
    }
    if (itemNow.isEmpty())
        return undo(FileResult::success());

    // Second pass: the item takes its place.
    const QString placed = dir.filePath(QString::number(position) + QLatin1Char('-') + nameOf(itemNow).mid(5));
    if (const FileResult result = renameItem(itemNow, placed); !result)
        return undo(result);

    // Third pass: the shifted entries drop their temporary prefix.
    FileResult first;
    for (const NumberedEntry &entry : std::as_const(entries)) {
        const QString name = nameOf(entry.path);
        if (entry.path != itemNow && name.startsWith(ShiftPrefix, Qt::CaseInsensitive))
            note(first, renameItem(entry.path, dir.filePath(name.mid(5))));
    }
    return first;
}

FileResult LibraryDisk::MoveFileToAnotherFolder(const QString &item, const QString &destination, int position)
{
    if (item.isEmpty() || !FileItems::exists(item) || !isExistingFolder(destination))
        return FileResult::success();
    const QString source = folderOf(item);
    const int highest = GetHighestPrefixUsedInFolder(destination);
    if (position < 1 || position > highest + 1)
        return FileResult::success();
    if (FileItems::samePath(source, destination))
        return ReorderFileInFolder(item, position);

    auto operation = mRepointer.operation();
    const auto run = [&]() -> FileResult {
        const QString namePart = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(item));
        const QString leaving = QDir(source).filePath(MovePrefix + namePart);
        if (const FileResult result = renameItem(item, leaving); !result)
            return result;
        const QString arrived = QDir(destination).filePath(MovePrefix + namePart);
        if (const FileResult result = renameItem(leaving, arrived); !result) {
            renameItem(leaving, item);
            return result;
        }
        const QString last = QDir(destination).filePath(QString::number(highest + 1) + QLatin1Char('-') + namePart);
        if (const FileResult result = renameItem(arrived, last); !result) {
            if (renameItem(arrived, leaving))
                renameItem(leaving, item);
            return result;
        }
        FileResult first = reorder(last, position);
        note(first, renumber(source));
        return first;
    };
    const FileResult result = run();
    operation.finish();
    return finish(result);
}

FileResult LibraryDisk::DeleteFolderFromDisk(const QString &folder, const QString &name)
{
    auto operation = mRepointer.operation();
    FileResult first;
    if (isExistingFolder(folder)) {
        AliasResolver aliases = resolver();
        const QDir dir(folder);
        for (const QString &entryName : FileItems::entryNames(folder)) {
            const QString entry = dir.filePath(entryName);
            // An alias whose target is gone has no name to compare and never matches.
            const auto target = aliases.resolveEntry(entry);
            if (!target || !FileItems::sameName(nameOf(*target), name))
                continue;
            // Only this one level is emptied; an alias file goes as a file, its target stays.
            note(first, FileItems::deleteItemAndEntries(entry));
            break;
        }
    }
    note(first, renumber(folder));
    operation.finish();
    return finish(first);
}

FileResult LibraryDisk::UpdateSongRiffFileName(const QString &item, const QString &newName)
{
    if (const auto problem = itemNameProblem(newName))
        return FileResult::failure(*problem);
    if (!isExistingFolder(mFolders.AllRiffsFolder))
        return FileResult::success();
    const QString oldName = nameOf(item);
    const auto riffFolder = FileItems::childByName(mFolders.AllRiffsFolder, oldName);
    if (!riffFolder || !isExistingFolder(*riffFolder))
        return FileResult::success();

    // The aliases are found while they still lead to the folder under its old name; matching is
    // by target, so another riff's alias of the same name is left alone.
    AliasResolver aliases = resolver();
    QStringList found;
    const auto collect = [&](const QString &holder) {
        const QDir dir(holder);
        for (const QString &entryName : FileItems::entryNames(holder)) {
            const QString entry = dir.filePath(entryName);
            const auto target = aliases.resolveEntry(entry);
            if (target && !FileItems::samePath(entry, *target) && FileItems::samePath(*target, *riffFolder))
                found << entry;
        }
    };
    for (const QString &holder : aliasHolders())
        collect(holder);

    const auto renamed = [&](const QString &path) {
        return QDir(folderOf(path)).filePath(GetLeadingNumberOfName(nameOf(path)) + QLatin1Char('-') + newName);
    };
    auto operation = mRepointer.operation();
    FileResult first = renameItem(*riffFolder, renamed(*riffFolder));
    if (first) {
        for (const QString &alias : std::as_const(found))
            note(first, renameItem(alias, renamed(alias)));
    }
    operation.finish();
    return finish(first);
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

void LibraryDisk::rewriteAliases(const PathMapping &mapping)
{
    const QString root = mFolders.ApplicationDocumentsFolder;
    const bool needed = std::any_of(mapping.renames().cbegin(), mapping.renames().cend(),
                                    [&](const QPair<QString, QString> &rename) { return mayBeAliasTarget(rename.first); });
    if (!needed || root.isEmpty())
        return;

    const auto rewriteIn = [&](const QString &holder) {
        const QDir dir(holder);
        for (const QString &entryName : FileItems::entryNames(holder)) {
            const QString entry = dir.filePath(entryName);
            const auto record = readAliasFile(entry);
            if (!record)
                continue;
            std::optional<QString> moved;
            if (!record->relative.isEmpty())
                moved = mapping.map(QDir(root).filePath(record->relative));
            if (!moved && !record->absolute.isEmpty())
                moved = mapping.map(record->absolute);
            if (!moved)
                continue;
            AliasRecord updated = *record;
            updated.absolute = *moved;
            updated.name = nameOf(*moved);
            updated.relative = aliasRelativePath(*moved, root);
            note(mAliasFailure, FolderItemHelpers::writeWholeFile(entry, aliasFileContents(updated)));
        }
    };
    for (const QString &holder : aliasHolders())
        rewriteIn(holder);
}

QStringList LibraryDisk::aliasHolders() const
{
    QStringList holders;
    if (isExistingFolder(mFolders.UnusedRiffsFolder))
        holders << mFolders.UnusedRiffsFolder;
    for (const QString &songs : {mFolders.CompletedSongsFolder, mFolders.InProgressSongsFolder}) {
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

} // namespace lumicord
