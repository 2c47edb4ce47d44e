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
    const InitialFolders made = lumicord::CreateInitialFolders(Preferences::Prefs());
    mRootOfThisRun = made.root;
    if (!made.message.isEmpty())
        mWindow.ports().messageDialog->showMessage(made.message);
}

void LibraryStorageController::SetupFolders()
{
    lumicord::SetupFolders(mWindow.state(), Preferences::Prefs(), mRootOfThisRun);
}

void LibraryStorageController::SaveSongRiffInfoFile(SongRiff &riff)
{
    const FileResult saved = lumicord::SaveSongRiffInfoFile(riff);
    if (!saved) {
        // The header is saved on every change, down to each key typed: the same failure is told
        // once, until a save works again.
        if (!saved.error.isEmpty() && saved.error != mLastSaveFailure) {
            mLastSaveFailure = saved.error;
            mWindow.ports().messageDialog->showMessage(QStringLiteral("The riff's details could not be saved."),
                                                       saved.error);
        }
        return;
    }
    mLastSaveFailure.clear();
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
