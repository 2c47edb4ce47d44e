#include "library/AliasFiles.h"
#include "platform/TemporaryNames.h"

#include "library/AliasFile.h"
#include "library/AliasResolver.h"
#include "library/ExactNames.h"
#include "library/FolderItemHelpers.h"
#include "library/LibraryFolders.h"
#include "platform/FileItems.h"

#include <QDir>
#include <QFileInfo>

namespace lumicord {

namespace {

QString nameOf(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

// A plain file (never a link) holding an alias record.
bool isOwnLeftover(const QString &path)
{
    return readAliasFile(path).has_value();
}

} // namespace

std::optional<QString> CreateAliasFile(const QString &item, const QString &destinationFolder,
                                       const QString &libraryRoot)
{
    if (!FileItems::exists(item) || !QFileInfo(destinationFolder).isDir())
        return std::nullopt;
    const auto record = aliasRecordFor(item, libraryRoot);
    if (!record)
        return std::nullopt;
    const QDir destination(destinationFolder);
    const QString temporary = destination.filePath(TemporaryNames::AliasBeingMade);
    // One left by a program killed while it made an alias is our own alias file and holds nothing
    // else: it goes. Any other entry of that name is not ours, and no alias is made here.
    if (FileItems::exists(temporary)
        && (!isOwnLeftover(temporary) || !FileItems::deleteItem(temporary)))
        return std::nullopt;
    const QString finalName = record->name + QStringLiteral(" alias");
    if (!FileItems::isSinglePathComponent(finalName))
        return std::nullopt;
    if (!FolderItemHelpers::writeWholeFile(temporary, aliasFileContents(*record)))
        return std::nullopt;
    const QString alias = destination.filePath(finalName);
    if (!FileItems::renameNoReplace(temporary, alias)) {
        FileItems::deleteItem(temporary);
        return std::nullopt;
    }
    return alias;
}

std::optional<QString> GetAliasFileInFolder(const QString &item, const QString &folder, AliasResolver &resolver)
{
    if (item.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    const QDir dir(folder);
    const QStringList names = FileItems::entryNames(folder);
    QList<std::optional<QString>> targets;
    for (const QString &name : names)
        targets.append(resolver.resolveEntry(dir.filePath(name)));
    const qsizetype found = indexOfPath(targets, item);
    if (found < 0)
        return std::nullopt;
    return dir.filePath(names.at(found));
}

std::optional<QString> GetTrueItemOfPossibleAlias(const QString &item, const QString &folder,
                                                  AliasResolver &resolver)
{
    return GetAliasFileInFolder(item, folder, resolver);
}

std::optional<QString> GetRiffFolderItemInSong(const QString &riffFolderName, const QString &songFolder,
                                               AliasResolver &resolver)
{
    if (!QFileInfo(songFolder).isDir())
        return std::nullopt;
    const QDir dir(songFolder);
    QList<std::optional<QString>> targets;
    for (const QString &name : FileItems::entryNames(songFolder))
        targets.append(resolver.resolveEntry(dir.filePath(name)));
    const qsizetype found = indexOfName(targets, riffFolderName);
    if (found < 0)
        return std::nullopt;
    return targets.at(found);
}

bool IsRiffInSong(const QString &name, const QString &songFolder, AliasResolver &resolver)
{
    if (songFolder.isEmpty() || !QFileInfo(songFolder).isDir())
        return false;
    const auto child = FileItems::childByName(songFolder, name);
    return child && resolver.resolveEntry(*child).has_value();
}

bool IsItemInSongFolderAnExternallyLinkedFile(const QString &entry, AliasResolver &resolver)
{
    return isExternallyLinkedTarget(entry, resolver.resolveEntry(entry));
}

bool isExternallyLinkedTarget(const QString &entry, const std::optional<QString> &target)
{
    if (!target)
        return nameOf(entry).endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
    const QString clean = QDir::cleanPath(*target);
    if (clean == QLatin1String("/"))
        return true;
    const QString parent = QFileInfo(clean).path();
    if (FileItems::sameName(nameOf(parent), LibraryFolders::AllRiffsName))
        return false;
    const QString grandParentName = nameOf(QFileInfo(parent).path());
    if (FileItems::sameName(grandParentName, LibraryFolders::CompletedSongsName)
        || FileItems::sameName(grandParentName, LibraryFolders::InProgressSongsName))
        return false;
    return true;
}

} // namespace lumicord
