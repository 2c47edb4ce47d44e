#include "shell/LibraryStorageController.h"

#include "library/LibraryFolders.h"
#include "library/Preferences.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiffDatabase.h"
#include "platform/ports/Ports.h"
#include "shell/Window1.h"

namespace lumicord {

LibraryStorageController::LibraryStorageController(Window1 &window)
    : mWindow(window)
{
}

void LibraryStorageController::CreateInitialFolders()
{
    const FileResult made = lumicord::CreateInitialFolders(Preferences::Prefs());
    if (!made)
        mWindow.ports().messageDialog->showMessage(made.error);
}

void LibraryStorageController::SetupFolders()
{
    lumicord::SetupFolders(mWindow.state(), Preferences::Prefs());
}

void LibraryStorageController::SaveSongRiffInfoFile(SongRiff &riff)
{
    if (!lumicord::SaveSongRiffInfoFile(riff))
        return;
    // The riff written is the open one, whose entry in the database is brought up to date.
    if (const SongRiffPtr &open = mWindow.state().SelectedSongRiff)
        mWindow.database().SaveSelectedSongRiffSettingsToSongRiffDatabase(open);
}

void LibraryStorageController::ImportToNewRiff()
{
}

void LibraryStorageController::ImportToCurrentRiff()
{
}

void LibraryStorageController::ExportSongRiff()
{
}

void LibraryStorageController::CreateLinkedFileInSongFolder()
{
}

} // namespace lumicord
