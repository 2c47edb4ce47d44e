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

} // namespace lumicord
