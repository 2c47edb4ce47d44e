#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lumicord {

struct LibraryFolders;
struct SongRiff;

// Every item with a place in a library folder is named "<n>-<name>": n counts from 1 and gives the
// place; only the first "-" separates. A name not starting with digits has the leading number 0.

/// The leading text of a name: the text before its first "-", the whole name when it has none.
QString GetLeadingNumberOfName(const QString &name);

/// The value of the digits that begin the name's leading text; 0 when it begins with none.
/// Numbers too large for an int count as the largest int.
int leadingNumberOfName(const QString &name);
/// leadingNumberOfName of a name in UTF-8, read from its bytes: its digits are ASCII in either form.
int leadingNumberOfRawName(QByteArrayView name);

/// The number of a numbered name, one of the form "<digits>-<name part>": the value of its digits,
/// computed in 64 bits (a number too large for that counts as the largest one); none for any other
/// name ("2024 Tour setlist", "temp-3-A") and for the number 0. Only numbered names are renumbered,
/// reordered and moved.
std::optional<qint64> numberOfNumberedName(const QString &name);

namespace GlobalFunctions {

/// The name part: the text after the first "-"; empty when the name has no "-".
QString RemoveLeadingNumberAndDash(const QString &name);
/// RemoveLeadingNumberAndDash as a view into `name`, for a caller that makes a new name of it.
QStringView namePartOf(QStringView name);

/// The display form: the first "-" replaced by ": "; a name without "-" comes back unchanged.
QString ReplaceNumberAndDashWithNumberAndColon(const QString &name);

/// The inverse of the display form: the first ": " replaced by "-".
QString ReplaceNumberAndColonWithNumberAndDash(const QString &text);

} // namespace GlobalFunctions

/// Sorts entries (names or paths) in place by the leading numbers of their names, unnumbered ones
/// first, keeping the order of equal numbers; returns the same list.
QStringList &SortFolderItemListNumerically(QStringList &items);

/// The highest leading number among the entries of the folder, aliases not followed; 0 when none.
int GetHighestPrefixUsedInFolder(const QString &folder);

/// The highest number among the folder's numbered entries ("<digits>-<name part>"), computed in 64
/// bits, aliases not followed; 0 when there are none. Unnumbered names such as "2024 Tour setlist"
/// take no part.
qint64 highestNumberedNameInFolder(const QString &folder);

/// The number a new item of the folder takes: one above its highest numbered entry (1 in an empty
/// folder); none when that would not fit in 64 bits.
std::optional<qint64> nextNumberInFolder(const QString &folder);

/// The highest leading number in "3-RIFFS - ALL".
int FindHighestSongRiffNumberUsed(const LibraryFolders &folders);

/// The highest leading number among the song folders of both song top folders.
int FindHighestSongNumberUsed(const LibraryFolders &folders);

/// "Riff " and the first number above `riffCount` that no riff folder's name part carries.
QString GetNextRiffNameToUse(const LibraryFolders &folders, int riffCount);

/// "Untitled Song " and the first number above `songCount` that no song folder's name part carries,
/// songs in progress asked first.
QString GetNextSongNameToUse(const LibraryFolders &folders, int songCount);

/// The first entry of the riff's folder whose leading text is n in decimal; none when there is none.
/// Alias files are passed over: their own number is not the slot's.
std::optional<QString> GetRiffFileWithLeadingNumber(const SongRiff &riff, int n);

} // namespace lumicord
