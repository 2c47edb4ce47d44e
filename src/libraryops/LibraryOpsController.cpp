#include "libraryops/LibraryOpsController.h"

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
}

void LibraryOpsController::AddNewSong()
{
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
