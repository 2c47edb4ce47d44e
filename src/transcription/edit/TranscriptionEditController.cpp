#include "transcription/edit/TranscriptionEditController.h"

#include "shell/Window1.h"

namespace lumicord {

TranscriptionEditController::TranscriptionEditController(Window1 &window)
    : mWindow(window)
{
}

bool TranscriptionEditController::SlotList_MouseDown(int, int)
{
    return false;
}

void TranscriptionEditController::SlotList_MouseUp(int, int)
{
}

void TranscriptionEditController::DragTimer_Action()
{
}

void TranscriptionEditController::CreateTranscriptionSlot()
{
}

void TranscriptionEditController::ExportRiffTabToASCII()
{
}

void TranscriptionEditController::SetupTranscriptionPaletteMenus()
{
}

bool TranscriptionEditController::TranscriptionPaletteMenu1_Action()
{
    return true;
}

bool TranscriptionEditController::TranscriptionPaletteMenu2_Action()
{
    return true;
}

bool TranscriptionEditController::TranscriptionPaletteMenu3_Action()
{
    return true;
}

bool TranscriptionEditController::TranscriptionPaletteMenu4_Action()
{
    return true;
}

bool TranscriptionEditController::TranscriptionPalettePreviousMenu_Action()
{
    return true;
}

bool TranscriptionEditController::TranscriptionPaletteNextMenu_Action()
{
    return true;
}

} // namespace lumicord
