#pragma once

#include "library/SongRiff.h"
#include "platform/FileItems.h"
#include "platform/ports/ProgressPort.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumicord {

class FakeFolderItemRow2;
class LibraryDisk;
class LibraryList;
class SongRiffDatabase;

// The library's operations that change the disk and the list's rows together: new riffs and
// songs, riffs leaving songs and the unused-riffs folder, deleting a riff everywhere, importing a
// file into a riff, exporting a riff and linking an outside file into a song. Each finishes its
// disk steps and its row steps before it returns, so list, riff database and disk agree; a step
// that fails stops the operation, undoes what it made, and the failure says why.

/// What the library's operations work on: the list (its rows and folders), the disk, the riff
/// database and the search result shown (null when none).
struct LibraryStorage {
    LibraryList &list;
    LibraryDisk &disk;
    SongRiffDatabase &database;
    QList<SongRiffPtr> *riffsMeetingCriteria = nullptr;
};

/// What CreateNewRiffEntry made.
struct NewRiffEntry {
    FileResult result;
    SongRiffPtr riff;   ///< the new riff's record, appended to the riff database; null on failure
    QString aliasFolder; ///< the song or "4-RIFFS - UNUSED" that received the alias
};

/// Makes the riff folder "<a>-<name>" in "3-RIFFS - ALL", its alias "<m>-<name>" in the song that
/// holds the list's selection (else in "4-RIFFS - UNUSED"), a row under each, selects the new
/// riff's row under "RIFFS - ALL" and appends its record (dated `now`) to the riff database. On a
/// failure nothing is left on disk and nothing in the list or the database changes.
NewRiffEntry CreateNewRiffEntry(LibraryStorage &storage, const QString &name, const QDateTime &now);

/// Makes the song folder "<n>-<name>" in "2-SONGS - IN PROGRESS", whatever is selected, adds its
/// row as the last child of "SONGS - IN PROGRESS" and selects it. On a failure nothing changes.
FileResult CreateNewSongEntry(LibraryStorage &storage, const QString &name);

/// Takes every use of the riff `riffFolder` out of the song `songFolder`: its rows (then the song's
/// rows shown are refreshed), its aliases from the song folder (which is renumbered), and after
/// each the unused rule. Nothing happens when no song row stands for the song.
FileResult DeleteSongRiffFromSong(LibraryStorage &storage, const QString &riffFolder, const QString &songFolder);

/// The unused rule: unless a song other than `excludedSong` still uses the riff or it is listed
/// there already, gives the riff that `departing` (a riff row) stood for an alias in
/// "4-RIFFS - UNUSED" and a row, built from `departing`, as the last child of "RIFFS - UNUSED".
FileResult AddSongRiffToUnusedFolderIfNecessary(LibraryStorage &storage, const QString &riffFolder,
                                                const FakeFolderItemRow2 &departing,
                                                const FakeFolderItemRow2 *excludedSong);

/// Takes the riff that `row`'s reference leads to out of "RIFFS - UNUSED" and its alias out of
/// "4-RIFFS - UNUSED" (renumbered). `row` need not be a row of the list.
FileResult RemoveRiffFromUnusedFolder(LibraryStorage &storage, const FakeFolderItemRow2 &row);

/// Deletes the riff `riffFolder` everywhere: out of every song that holds an entry of its name,
/// its rows under both RIFFS rows, its alias in "4-RIFFS - UNUSED", its folder with its files
/// (renumbering "3-RIFFS - ALL"), and its record (by folder) from the database and the search
/// result. Asks nothing.
FileResult DeleteSongRiffEverywhere(LibraryStorage &storage, const QString &riffFolder);

/// The disk and row part of deleting the riff of the record `riff` (the collage's delete, once
/// confirmed): out of every song, its rows, its alias and folder, and the record itself (by
/// identity) from the database and the search result. A record without a folder changes nothing.
FileResult deleteSongRiffRecord(LibraryStorage &storage, const SongRiffPtr &riff);

/// The question the collage's delete asks before it deletes `riffName`.
QString deleteSongRiffQuestion(const QString &riffName);
/// The explanation under that question.
QString deleteSongRiffExplanation();

/// How a background copy reports its progress (bytes) and learns of a cancel.
using CopyProgress = BackgroundProgress;

/// Which slot an imported file becomes: the suffix of its copy ("-Audio.mp3" ...) and the slot
/// type ("Audio", "Video", "Note", "Transcription"); none for a file that cannot be imported.
struct ImportKind {
    QString suffix;
    QString slotType;
};
std::optional<ImportKind> importKindOf(const QString &file);

/// The file types the import dialog offers, as file-type names joined by ";".
QString importFilter();

/// Copies `source` into `riffFolder` as "<number><suffix>": first to a new hidden temporary name
/// there, then renamed (never replacing). Returns the copy's path; on a failure or a cancel
/// nothing is left behind and the failure says why.
struct ImportedFile {
    FileResult result;
    QString path;
    bool cancelled = false;
};
ImportedFile importFileIntoRiff(const QString &source, const QString &riffFolder, int number,
                                const ImportKind &kind, CopyProgress &progress);

/// The name the export's save dialog proposes for the riff `riffName`.
QString exportProposedName(const QString &riffName);

/// Why `destination` cannot receive an export of a riff of the library at `libraryRoot`; none
/// when it can: it must lie outside the library and must not exist yet.
std::optional<QString> exportDestinationProblem(const QString &destination, const QString &libraryRoot);

/// What an export did.
struct ExportResult {
    FileResult result;        ///< the failure that stopped it (then nothing is left)
    bool cancelled = false;   ///< the user cancelled: nothing is left
    QStringList passedOver;   ///< items of the riff folder that were not copied, with why
};

/// Copies the riff folder into the new folder `destination`: each plain file under its own name,
/// each alias as a copy of the plain file it leads to under that file's name. Links, folders and
/// aliases leading nowhere are passed over and listed. Never merges into an existing folder.
ExportResult exportRiffFolder(const QString &riffFolder, const QString &destination, const QString &libraryRoot,
                              CopyProgress &progress);

/// What CreateLinkedFileInSongFolder made.
struct NewLinkedFile {
    FileResult result;
    QString link; ///< the link file "<n>-<file name>.lnk" in the song folder
};

/// Links `file` into the song `songFolder` as "<n>-<file name>.lnk" (an alias file), records its
/// icon, appends its row to the song's row (shown expanded). On a failure nothing is left.
NewLinkedFile CreateLinkedFileInSongFolder(LibraryStorage &storage, const QString &songFolder, const QString &file);

} // namespace lumicord
