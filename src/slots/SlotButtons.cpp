// The slot's edit button, its linked-file buttons and the page's add buttons for transcriptions
// and linked files.

#include "slots/SlotsController.h"

#include "shell/Window1.h"

namespace lumicord {

void SlotsController::AddLinkedFileSlotToSongRiff(SongRiff &, const QString &)
{
}

void SlotsController::SetSlotOpenFileButtonHelpTag(int)
{
}

void SlotsController::ShowLinkedFile(const QString &)
{
}

void SlotsController::SlotEditButton_Action(int)
{
}

bool SlotsController::SlotEditButton_MouseDown(int, int, int)
{
    return true;
}

void SlotsController::SlotEditButton_MouseUp(int, int, int)
{
}

void SlotsController::SlotEditButton_Open(int)
{
}

bool SlotsController::SlotOpenLinkedFileButton_MouseDown(int, int, int)
{
    return true;
}

void SlotsController::SlotOpenLinkedFileButton_Action(int)
{
}

bool SlotsController::SlotShowLinkedFileButton_MouseDown(int, int, int)
{
    return true;
}

void SlotsController::SlotShowLinkedFileButton_Action(int)
{
}

void SlotsController::SlotShowLinkedFileButton_Open(int)
{
}

void SlotsController::AddTranscriptionButton_Action()
{
}

void SlotsController::AddExternalFileLinkButton_Action()
{
}

void SlotsController::CreateExternalFileLinkSlot()
{
}

} // namespace lumicord
