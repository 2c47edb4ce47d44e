#include "slots/SlotsController.h"

#include "shell/Window1.h"

namespace lumicord {

SlotsController::SlotsController(Window1 &window)
    : mWindow(window)
{
}

void SlotsController::AddNoteButton_Action()
{
}

void SlotsController::AddAudioButton_Action()
{
}

void SlotsController::AddVideoButton_Action()
{
}

void SlotsController::AddTranscriptionButton_Action()
{
}

void SlotsController::AddExternalFileLinkButton_Action()
{
}

void SlotsController::SaveSongRiffSlots()
{
}

void SlotsController::CreateNoteSlot()
{
}

void SlotsController::CreateExternalFileLinkSlot()
{
}

void SlotsController::RemoveSlotFromSongRiff(int)
{
}

void SlotsController::DeleteRiffControls()
{
}

void SlotsController::OpenSlotContents(SongRiff &)
{
}

} // namespace lumicord
