#pragma once

#include "librarylist/FakeFolderItemRow2.h"
#include "platform/FileItems.h"
#include "platform/ports/MessageDialogPort.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace lumicord {

class LibraryList;
struct LibraryFolders;
struct LibraryStorage;
struct SongRiff;

// The library operations the user starts from the toolbar, the menus and by dragging: adding the
// open riff to a song, removing and deleting riffs, songs and linked files, moving songs between
// the completed and the in-progress songs, and flagging riffs. Each changes the disk and the
// list's rows together, so the list stays what a list built from disk shows.

/// The names of the two song top rows as the list shows them.
inline constexpr QLatin1StringView SongsCompletedRow{"SONGS - COMPLETED"};
inline constexpr QLatin1StringView SongsInProgressRow{"SONGS - IN PROGRESS"};

/// The song row standing for `songFolder` among the children of the list rows reading `topRow`
/// (letter case ignored); null when none does.
RowNodePtr songRowUnder(const LibraryList &list, QLatin1StringView topRow, const QString &songFolder);

/// Adds the riff `riff` (its row string, its folder) as the last item of the song of `song`
/// (folder `songFolder`): a row under the song (shown expanded), an alias "<n>-<riff name>" in
/// the song folder, and the riff leaves "4-RIFFS - UNUSED". On a failure on disk nothing changes.
FileResult addRiffToSong(LibraryStorage &storage, const SongRiff &riff, const RowNodePtr &song, const QString &songFolder);

/// What a riff deletion removes: one use of the riff in its song, or the riff everywhere.
enum class RiffDeletionScope { FromSong, Everywhere };

/// One riff deletion: the riff row chosen (a song's child, or a child of a riffs top row) and
/// the riff's folder in "3-RIFFS - ALL".
struct RiffDeletion {
    RiffDeletionScope scope = RiffDeletionScope::Everywhere;
    RowNodePtr riffRow;
    QString riffFolder;
};

/// The question asked before the riff of `riffRow` is deleted or removed from its song.
MessageDialogRequest riffDeletionQuestion(const FakeFolderItemRow2 &riffRow);

/// Removes one use of the riff from its song (the row and the alias it stands for, else the
/// first alias of the riff in the song folder; the song renumbered; the riff goes to the unused
/// riffs when no song holds it any more), or deletes the riff everywhere (every song, both riffs
/// rows, its unused alias, its folder, its records in the database and the search result).
FileResult deleteRiff(LibraryStorage &storage, const RiffDeletion &deletion);

/// The question asked before the song of `songRow` is deleted.
MessageDialogRequest songDeletionQuestion(const FakeFolderItemRow2 &songRow);

/// Deletes the song of `songRow`: its riffs everywhere (`deleteRiffs`) or kept, each riff no
/// other song holds going to the unused riffs; then the song folder with its alias and link
/// files, the top folder renumbered, the song's row. `beforeRiffGoes` is told the folder of each
/// riff before it is deleted. Outside files are never touched.
FileResult deleteSong(LibraryStorage &storage, const RowNodePtr &songRow, bool deleteRiffs,
                      const std::function<void(const QString &riffFolder)> &beforeRiffGoes);

/// The question asked before the linked file of `row` is deleted.
MessageDialogRequest linkedFileDeletionQuestion(const FakeFolderItemRow2 &row);

/// Deletes the link file the linked-file row `row` stands for from its song (the song
/// renumbered) and the row; the outside file stays.
FileResult deleteLinkedFile(LibraryStorage &storage, const RowNodePtr &row);

/// What a song move did: the song folder's new path (empty when it did not move).
struct SongMove {
    FileResult result;
    QString movedTo;
};

/// Moves the song `songFolder` from the other song top folder into the completed
/// (`toCompleted`) or in-progress songs, as their last song: on disk through a "Temp-" name
/// (each rename checked, every rename undone on a failure), then its row, with its riff and
/// linked-file rows, becomes the last child of the destination row; the source is renumbered.
/// Nothing happens when the song is not under the source row.
SongMove moveSong(LibraryStorage &storage, const QString &songFolder, bool toCompleted);

/// Gives back their numbered names to song folders a move cut short by a crash left under a
/// "Temp-" name in either song top folder; returns how many it repaired.
int repairInterruptedSongMoves(const LibraryFolders &folders);

/// The song a riff dropped on list row `row` goes to: the row's own when it is a song row, its
/// parent's when it lies inside a song; null for top rows and loose riffs (and row -1).
RowNodePtr dropTargetSong(const LibraryList &list, int row);

/// The picture of a dragged riff title: `name` in bold 32-pixel type in `font`, black at 30 %
/// opacity on a clear ground, `width` by 32 pixels, cut short with an ellipsis when wider.
QImage riffDragPicture(const QString &name, int width, QFont font);

/// Writes the flag `flag` into the info file of the riff `riffFolder` and into field 4 of every
/// list row standing for it. `openRiff`, when it is the riff of that folder, takes the flag too
/// and its info file is written from it (so nothing else of the open riff is lost).
/// The open riff is written only into `openRiffFolder`, its folder as the item it was opened as;
/// another riff only into the folder its details were read from.
FileResult setRiffFlag(LibraryList &list, const QString &riffFolder, int flag, SongRiff *openRiff,
                       const FileItems::EntryIdentity &openRiffFolder);

} // namespace lumicord
