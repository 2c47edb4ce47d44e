#pragma once

#include "library/LibraryWriter.h"
#include "librarylist/BackgroundListBuild.h"
#include "library/SongRiff.h"
#include "platform/FileItems.h"

#include <QString>

#include <functional>
#include <optional>

namespace lumicord {

class FakeFolderItemRow2;
class LibraryDisk;
class Window1;

/// "The details of "<riff>" could not be saved.", the message of a failed save of a riff's header.
QString riffDetailsNotSavedText(const SongRiff &riff);

/// The main window's library-storage methods: they call the library code, show its messages and
/// bring the window's state up to date. It owns the library's serial writer, which writes alias
/// files in the background; every change on disk made here waits for it first.
class LibraryStorageController {
public:
    explicit LibraryStorageController(Window1 &window);

    /// Makes sure the library root and its four top folders exist; tells the user when no root
    /// can be made, when a top folder cannot be made, and when the chosen library is missing and
    /// the default one serves this run.
    void CreateInitialFolders();
    /// Binds the window's library folders (BindFolders) and repairs what writes cut short by a
    /// crash left in the library (repairBeforeReading), before anything reads it.
    void SetupFolders();
    /// Binds the window's library folders to the root CreateInitialFolders took (else the one the
    /// preferences name) and its top folders.
    void BindFolders();
    /// The repair of what writes cut short left in the bound library (entries under temporary
    /// names, temporary files of ours) for a reading on a worker: the top folders before the
    /// reading, each song and riff folder as the reading lists it, and a warning of what could not
    /// be repaired on the GUI thread at the hand-over.
    BackgroundListBuild::Preparation repairBeforeReading() const;
    /// The repair and reading of the library the preferences name, started on a worker before the
    /// window is built; none unless that library is there with its four top folders (so that
    /// CreateInitialFolders finds it as it is and makes nothing).
    static std::unique_ptr<LibraryReading> readStoredLibraryAhead();
    /// The repair and reading of the bound library for the list's build: `ahead` when it is under
    /// way for the folders bound now, else a new one, once `ahead` has ended.
    std::unique_ptr<LibraryReading> readingOfBoundLibrary(std::unique_ptr<LibraryReading> ahead) const;
    /// Writes the riff's info file and, once written, puts the open riff into the riff database;
    /// tells the user once why it cannot be written (a link, say), not again until a save works.
    void SaveSongRiffInfoFile(SongRiff &riff);
    /// Makes `change` to the riff's header and writes its info file; when the file cannot be
    /// written the record goes back to what it was, so that the header, the rows and the collage
    /// show only what the disk holds, and the user is told why. Returns whether it was saved.
    /// `folder` is the identity of the folder the riff's details belong in, when it is not the
    /// open riff's (a dialog still acting on the riff it was opened for).
    bool SaveSongRiffHeaderChange(SongRiff &riff, const std::function<void(SongRiff &)> &change,
                                  std::optional<FileItems::EntryIdentity> folder = std::nullopt);
    /// Writes the riff's info file as SaveSongRiffInfoFile does, telling nothing, only into
    /// `folder`, or without it into the open riff's folder as the item it was opened as (a riff
    /// not open then fails); returns why not.
    FileResult saveInfoFile(SongRiff &riff, std::optional<FileItems::EntryIdentity> folder = std::nullopt);

    /// Makes a new riff named `name` (its folder, its alias in the selected song or among the
    /// riffs in no song, its rows, its record) and opens it; returns false, having told the user
    /// why, when it could not be made (then nothing was made).
    bool CreateNewRiffEntry(const QString &name);
    /// Makes a new song named `name` among the songs in progress and selects its row; returns
    /// false, having told the user why, when it could not be made.
    bool CreateNewSongEntry(const QString &name);

    /// Takes every use of the riff out of the song, on disk and in the list.
    void DeleteSongRiffFromSong(const QString &riffFolder, const QString &songFolder);
    /// Lists the riff among the riffs in no song unless a song (other than `excludedSong`) uses it.
    void AddSongRiffToUnusedFolderIfNecessary(const QString &riffFolder, const FakeFolderItemRow2 &departing,
                                              const FakeFolderItemRow2 *excludedSong);
    /// Takes the riff `row` names out of the riffs in no song.
    void RemoveRiffFromUnusedFolder(const FakeFolderItemRow2 &row);
    /// Deletes the riff everywhere without asking and sets RiffCount again.
    void DeleteSongRiffEverywhere(const QString &riffFolder);
    /// Asks, then deletes the riff of the record everywhere (the collage's delete): the riff page
    /// closes, the record leaves the database and the search result, and when it was the open riff
    /// no riff is open any more and the collage's players are made again.
    void DeleteSongRiff(const SongRiffPtr &riff);

    /// Makes a new riff from a file the user chooses.
    void ImportToNewRiff();
    /// Adds a file the user chooses to the open riff.
    void ImportToCurrentRiff();
    /// Copies the open riff's folder where the user chooses, outside the library.
    void ExportSongRiff();
    /// Links a file the user chooses into the active song.
    void CreateLinkedFileInSongFolder();

    /// Waits for the alias files still being written, with a progress dialog when that takes longer
    /// than a moment; the program calls it before it quits.
    void FinishLibraryWrites();

    /// The library's serial writer.
    LibraryWriter &libraryWriter() { return mWriter; }

private:
    /// The repair of `folders` for a reading on a worker (repairBeforeReading).
    static BackgroundListBuild::Preparation repairOf(const LibraryFolders &folders);
    /// Warns of what a repair could not mend (each problem once, in the log).
    static void warnOfUnrepaired(const QStringList &problems);
    void importInto(const SongRiffPtr &riff, const QString &file);
    void tell(const QString &message, const QString &explanation = QString());
    void playSound(const QString &sound);

    Window1 &mWindow;
    QString mRootOfThisRun;
    QString mLastSaveFailure;
    LibraryWriter mWriter;
};

} // namespace lumicord
