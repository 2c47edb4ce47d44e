#pragma once

#include <QString>

#include <optional>

namespace lumicord {

class AliasResolver;

// Alias files in library folders and the questions the library asks about entries that may be
// aliases. Paths are absolute; folders are listed in name order, every entry counted.

/// Makes an alias file of `item` in `destinationFolder`, first as "TempName alias", then named
/// "<item name> alias", and returns its path. None, with nothing left behind, when the item or the
/// folder is missing, an entry "TempName alias" that is not an alias file exists already (it is
/// left as it is), the final name is taken, or the file cannot be written. An alias file left under
/// "TempName alias" by a program killed while making it is replaced.
std::optional<QString> CreateAliasFile(const QString &item, const QString &destinationFolder,
                                       const QString &libraryRoot);

/// An alias made, or why none could be.
struct AliasMade {
    std::optional<QString> alias;
    QString error; ///< when no alias was made: why, in words, with the system's reason
};

/// CreateAliasFile, telling why no alias was made. The alias's name never passes the longest name
/// a folder may hold: the item's name in it is shortened as needed (the caller renames it anyway).
AliasMade createAlias(const QString &item, const QString &destinationFolder, const QString &libraryRoot);

/// The first entry of `folder` that is `item` or an alias of it, as the entry itself (the alias
/// file); none when the folder is missing or nothing matches. Paths are compared exactly first
/// (see ExactNames.h).
std::optional<QString> GetAliasFileInFolder(const QString &item, const QString &folder, AliasResolver &resolver);

/// The same lookup as GetAliasFileInFolder.
std::optional<QString> GetTrueItemOfPossibleAlias(const QString &item, const QString &folder,
                                                  AliasResolver &resolver);

/// The item (the riff folder, not the alias) that the first entry of the song folder leads to
/// whose name is `riffFolderName` (exactly first, see ExactNames.h); none when the song folder is
/// missing or nothing matches.
std::optional<QString> GetRiffFolderItemInSong(const QString &riffFolderName, const QString &songFolder,
                                               AliasResolver &resolver);

/// True when the song folder has an entry of that name whose target exists.
bool IsRiffInSong(const QString &name, const QString &songFolder, AliasResolver &resolver);

/// True when an entry of a song folder is a linked outside file rather than a riff alias. An alias
/// whose target is gone counts as a linked file when its name ends in ".lnk".
bool IsItemInSongFolderAnExternallyLinkedFile(const QString &entry, AliasResolver &resolver);

/// The same question for an entry whose target is already known (none: the alias leads nowhere).
bool isExternallyLinkedTarget(const QString &entry, const std::optional<QString> &target);

} // namespace lumicord
