#pragma once

#include "librarylist/FakeFolderItemRow2.h"
#include "platform/FileItems.h"

#include <QString>

#include <optional>

namespace lumicord {

class LibraryDisk;
class LibraryList;
struct LibraryFolders;

/// Succeeds when the library folder and its four top folders are on disk, none of the four a
/// symbolic link; otherwise fails saying which is gone (moved, renamed or its disk taken away
/// while the program runs) or is a link. Operations refuse then without touching the disk or the
/// rows, so the list is whole again once the folder is back.
FileResult libraryAtHand(const LibraryFolders &folders);

/// Why a name typed into a row of the library list cannot be used; none when it can. The name
/// becomes one path component, a field of the info file and of the row string: it must not be
/// empty, "." or "..", nor hold "/", NUL, a tab, a line break or ";".
std::optional<QString> typedNameProblem(const QString &name);

/// Whether the song or riff of `row` may be renamed now: not while the library is away (the
/// refusal says why).
FileResult renamingAllowed(const LibraryList &list, int row);

/// Renames the song or riff of `row` to `newName` on disk, keeping its leading number, and then
/// every row of that item: a riff's folder and its aliases in the songs and in "4-RIFFS - UNUSED",
/// a song's folder. A name that cannot be used, one another song or riff has already (letter case
/// ignored) and an item that cannot be found are refused with the reason, and nothing changes.
/// `diskTried`, when given, is set to whether the disk was asked to rename anything.
FileResult renameRowItem(LibraryList &list, LibraryDisk &disk, int row, const QString &newName,
                         bool *diskTried = nullptr);

class LibraryRowModel;

/// Whether the row `sourceRow` may be dropped right after the row `afterRow`: songs within and
/// between the two song folders; riffs within their riff folder or into a song; riffs and linked
/// files of a song within and between songs. Never a top folder, never a negative row.
bool ValidateDragRowReorder(const LibraryRowModel &rows, int sourceRow, int afterRow);

/// What a drop did.
struct DropResult {
    FileResult disk;          ///< the disk step's outcome; a failure says why
    bool addedToSong = false; ///< a loose riff was added to a song (not moved)
    QString movedItem;        ///< the entry of the dragged row after the drop, for selecting it again
    RowNodePtr movedRow;      ///< the dragged row's node when it was moved in the rows; null when untouched
};

/// Carries out an allowed drop of `sourceRow` right after `afterRow` on disk: a loose riff dropped
/// on or into a song gets an alias there (first in an expanded song, last in a collapsed one, or
/// right after the row it was dropped after) and leaves "4-RIFFS - UNUSED"; any other drop renumbers
/// the entry within its folder or moves it into the new one. A move that put the entry where the
/// drop asked moves its row there too (only the rows of its old and new parent change); otherwise
/// the rows are not touched, and the caller rebuilds them from disk (RebuildKeepingView), so that
/// the list always shows what the disk holds.
DropResult DragReorderRows(LibraryList &list, LibraryDisk &disk, int sourceRow, int afterRow);

/// Rebuilds the list from disk keeping which rows were expanded, and expanding the folder row of
/// the entry path `open` as well; returns the row now showing `select` (an entry path, rows
/// compared by the entry they name), -1 when none. While the library cannot be found the rows are
/// kept as they are (a build would show an empty list) and -1 is returned.
int RebuildKeepingView(LibraryList &list, const QString &select, const QString &open = QString());

} // namespace lumicord
