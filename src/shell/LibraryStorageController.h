#pragma once

#include <QString>

namespace lumicord {

class Window1;
struct SongRiff;

/// The main window's library-storage methods: they call the library code and show its messages.
class LibraryStorageController {
public:
    explicit LibraryStorageController(Window1 &window);

    /// Makes sure the library root and its four top folders exist; tells the user when no root
    /// can be made, when a top folder cannot be made, and when the chosen library is missing and
    /// the default one serves this run.
    void CreateInitialFolders();
    /// Binds the window's library folders to the root CreateInitialFolders took (else the one the
    /// preferences name) and its top folders.
    void SetupFolders();
    /// Writes the riff's info file and, once written, puts the open riff into the riff database;
    /// tells the user once why it cannot be written (a link, say), not again until a save works.
    void SaveSongRiffInfoFile(SongRiff &riff);

    /// Makes a new riff from a file the user chooses.
    void ImportToNewRiff();
    /// Adds a file the user chooses to the open riff.
    void ImportToCurrentRiff();
    /// Copies the open riff's folder where the user chooses.
    void ExportSongRiff();
    /// Links a file the user chooses into the target song.
    void CreateLinkedFileInSongFolder();

private:
    Window1 &mWindow;
    QString mRootOfThisRun;
    QString mLastSaveFailure;
};

} // namespace lumicord
