/*
 * Makes alias files and answers which entry of a folder stands for an item. Creation writes the
 * whole record under a temporary name and then renames it, so an alias appears under its final
 * name only when complete. The lookups resolve the entries of a folder through the caller's
 * AliasResolver and compare the targets, except IsRiffInSong, which starts from the entry's own
 * name. Whether a target counts as linked from outside is judged from the names of the folders
 * above it.
 */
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

// Cleaning first makes "/a/b/" give "b"; a trailing slash would otherwise leave the name empty.
QString nameOf(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

const QLatin1String AliasSuffix(" alias");
using TemporaryNames::MaximumNameBytes;

// `name`, cut at a letter's start so that it and `suffix` together fit in one name on disk.
QString shortenedToFit(const QString &name, QLatin1String suffix)
{
    // The limit counts UTF-8 bytes while chop removes UTF-16 units, so the size is measured again
    // after each cut. The suffix " alias" takes 6 bytes, leaving the name MaximumNameBytes - 6.
    // The suffix is not appended here.
    QString shortened = name;
    while (!shortened.isEmpty() && shortened.toUtf8().size() + suffix.size() > MaximumNameBytes) {
        shortened.chop(1);
        // A letter outside the basic plane is two units; once its second half is cut, the first
        // half alone would not be valid text.
        if (!shortened.isEmpty() && shortened.back().isHighSurrogate())
            shortened.chop(1);
    }
    return shortened;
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
    return createAlias(item, destinationFolder, libraryRoot).alias;
}

// The order matters: the checks and the clearing of a leftover come before the write, and the
// rename comes last. Each refusal goes through one lambda, so the caller gets either a path or a
// full sentence, not both.
AliasMade createAlias(const QString &item, const QString &destinationFolder, const QString &libraryRoot)
{
    const auto refused = [&](const QString &why) {
        return AliasMade{std::nullopt, QStringLiteral("An alias of \"%1\" could not be made in \"%2\": %3")
                                           .arg(nameOf(item), nameOf(destinationFolder), why)};
    };
    if (!FileItems::exists(item))
        return refused(QStringLiteral("the item is no longer there."));
    if (!QFileInfo(destinationFolder).isDir())
        return refused(QStringLiteral("that folder is no longer there."));
    const auto record = aliasRecordFor(item, libraryRoot);
    if (!record)
        return refused(QStringLiteral("its path holds a line break, which an alias cannot record."));
    const QDir destination(destinationFolder);
    // The temporary file lies in the destination folder itself, so the later rename stays inside
    // one folder and moves no contents.
    const QString temporary = destination.filePath(TemporaryNames::AliasBeingMade);
    // One left by a program killed while it made an alias is our own alias file and holds nothing
    // else: it goes. Any other entry of that name is not ours, and no alias is made here.
    if (FileItems::exists(temporary) && (!isOwnLeftover(temporary) || !FileItems::deleteItem(temporary)))
        return refused(QStringLiteral("the folder holds an item named \"%1\" that is not Lumicord's.")
                           .arg(TemporaryNames::AliasBeingMade));
    const QString finalName = shortenedToFit(record->name, AliasSuffix) + AliasSuffix;
    if (!FileItems::isSinglePathComponent(finalName))
        return refused(QStringLiteral("its name cannot be used."));
    if (const FileResult written = FolderItemHelpers::writeWholeFile(temporary, aliasFileContents(*record));
        !written)
        return refused(written.error);
    const QString alias = destination.filePath(finalName);
    // An entry already holding the final name makes this fail instead of being overwritten. The
    // temporary file is then removed, so that the refused attempt leaves nothing in the folder.
    if (const FileResult renamed = FileItems::renameNoReplace(temporary, alias); !renamed) {
        FileItems::deleteItem(temporary);
        return refused(renamed.error);
    }
    return {alias, {}};
}

std::optional<QString> GetAliasFileInFolder(const QString &item, const QString &folder, AliasResolver &resolver)
{
    if (item.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    const QDir dir(folder);
    const QStringList names = FileItems::entryNames(folder);
    // An entry that leads nowhere still gets an empty place here, which keeps each index in
    // targets equal to the index of its name; skipping it would return the wrong entry below.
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

// Compares the names of the targets, not of the entries, so an alias file whose own name differs
// from its riff folder's is still found. The result is the target, where GetAliasFileInFolder
// returns the entry.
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

// Here the name is matched against the entries of the song folder themselves. An alias of that
// name with a lost target gives false.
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
    // With no target to judge, the entry's own name is the one clue left.
    if (!target)
        return nameOf(entry).endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
    const QString clean = QDir::cleanPath(*target);
    if (clean == QLatin1String("/"))
        return true;
    const QString parent = FileItems::folderPartOf(clean);
    // A riff lies directly in the folder of all riffs, so the parent's name decides. The library
    // root is not consulted.
    if (FileItems::sameName(FileItems::lastNameOf(parent), LibraryFolders::AllRiffsName))
        return false;
    // A riff kept in a song lies one level deeper: for "<completed songs>/Song A/Riff 1" the
    // parent is the song and the grandparent's name decides. A target such as "/home/tabs/a.txt"
    // matches neither test and counts as linked.
    const QString grandParentName = FileItems::lastNameOf(FileItems::folderPartOf(parent));
    if (FileItems::sameName(grandParentName, LibraryFolders::CompletedSongsName)
        || FileItems::sameName(grandParentName, LibraryFolders::InProgressSongsName))
        return false;
    return true;
}

} // namespace lumicord
