#include "libraryops/LibraryOpsController.h"

#include "library/NumberedNames.h"
#include "library/RiffInfoFile.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "shell/Canvas.h"
#include "shell/LibraryStorageController.h"
#include "shell/Window1.h"

namespace lumicord {

LibraryOpsController::LibraryOpsController(Window1 &window)
    : mWindow(window)
{
}

void LibraryOpsController::PlusButton_Action()
{
}

void LibraryOpsController::MinusButton_Action()
{
}

void LibraryOpsController::ActionButton_Action()
{
}

void LibraryOpsController::FlagButton_Action()
{
}

void LibraryOpsController::FlagPickerButton_Action()
{
}

void LibraryOpsController::DragImageTimer1_Action()
{
}

void LibraryOpsController::DragImageTimer1_DropOccurred()
{
}

void LibraryOpsController::CreateRiffButtonPressed()
{
    Window1State &state = mWindow.state();
    const QString name = GetNextRiffNameToUse(state, state.RiffCount);
    ++state.RiffCount;
    if (!mWindow.libraryStorage().CreateNewRiffEntry(name))
        return;
    SongRiff &riff = *state.SelectedSongRiff;
    mWindow.libraryStorage().SaveSongRiffInfoFile(riff);
    startRenamingSelectedRow();
    OpenInfoFileToSongRiff(riff);
    mWindow.controls().RiffHeader->update();
}

void LibraryOpsController::AddNewSong()
{
    Window1State &state = mWindow.state();
    const QString name = GetNextSongNameToUse(state, state.SongCount);
    ++state.SongCount;
    if (!mWindow.libraryStorage().CreateNewSongEntry(name))
        return;
    startRenamingSelectedRow();
}

void LibraryOpsController::startRenamingSelectedRow()
{
    // The new item's name cell opens for editing with its whole text selected, as a double click does.
    Window1State &state = mWindow.state();
    const int row = mWindow.libraryList().list().LibraryListbox().ListIndex();
    if (row < 0)
        return;
    state.mLastClickRow = row;
    mWindow.libraryList().LibraryListbox_DoubleClick();
}

void LibraryOpsController::DeleteSongRiffInSelectedRow()
{
}

void LibraryOpsController::DeleteSong()
{
}

void LibraryOpsController::AddSelectedSongRiffToActiveSong()
{
}

void LibraryOpsController::MakeSongComplete()
{
}

void LibraryOpsController::MakeSongInProgress()
{
}

bool LibraryOpsController::IsActiveSongComplete()
{
    return false;
}

bool LibraryOpsController::IsActiveSongInProgress()
{
    return false;
}

} // namespace lumicord
