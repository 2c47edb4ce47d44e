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

void SlotsController::SaveSongRiffSlots()
{
}

void SlotsController::CreateNoteSlot()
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

void SlotsController::AddNoteSlotToSongRiff(SongRiff &, const QString &)
{
}

void SlotsController::AddAudioSlotToSongRiff(SongRiff &, const QString &)
{
}

void SlotsController::AddVideoSlotToSlotRiff(SongRiff &, const QString &)
{
}

void SlotsController::AddTranscriptionSlotToSongRiff(SongRiff &, const QString &)
{
}

void SlotsController::SaveNoteSlot(int)
{
}

void SlotsController::MoveSlotUp(int)
{
}

void SlotsController::MoveSlotDown(int)
{
}

void SlotsController::SetSlotMoveUpAndDownButtonEnabledStates()
{
}

void SlotsController::SlotTextField_TextChanged(int)
{
}

void SlotsController::SlotTextField_Open(int)
{
}

std::optional<QTextBlockFormat> SlotsController::SlotTextField_DefaultParagraphStyle(int)
{
    return std::nullopt;
}

void SlotsController::SlotRemoveButton_Action(int)
{
}

bool SlotsController::SlotRemoveButton_MouseDown(int, int, int)
{
    return true;
}

void SlotsController::SlotRemoveButton_MouseUp(int, int, int)
{
}

void SlotsController::SlotMoveUpButton_Action(int)
{
}

bool SlotsController::SlotMoveUpButton_MouseDown(int, int, int)
{
    return true;
}

void SlotsController::SlotMoveDownButton_Action(int)
{
}

bool SlotsController::SlotMoveDownButton_MouseDown(int, int, int)
{
    return true;
}

} // namespace lumicord
