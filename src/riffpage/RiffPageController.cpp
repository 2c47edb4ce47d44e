#include "riffpage/RiffPageController.h"

#include "shell/Window1.h"

namespace lumicord {

RiffPageController::RiffPageController(Window1 &window)
    : mWindow(window)
{
}

bool RiffPageController::RiffHeader_MouseDown(int, int)
{
    return false;
}

void RiffPageController::RiffHeader_Paint(QPainter &)
{
}

void RiffPageController::KeywordField_TextChange()
{
}

void RiffPageController::ScrollBar1_ValueChanged()
{
}

void RiffPageController::SlotList_Paint(QPainter &)
{
}

void RiffPageController::RefreshEditFieldsTimer_Action()
{
}

void RiffPageController::ResizeEditFieldTimer_Action()
{
}

bool RiffPageController::CharacteristicEntryField_KeyDown(const QString &)
{
    return false;
}

void RiffPageController::CharacteristicEntryField_LostFocus()
{
}

bool RiffPageController::ProgressionEntryField_KeyDown(const QString &)
{
    return false;
}

void RiffPageController::ProgressionEntryField_LostFocus()
{
}

void RiffPageController::CreateProgressionMenus()
{
}

void RiffPageController::PrintSlotList()
{
}

void RiffPageController::ChangeRiffDate()
{
}

QStringList RiffPageController::ProgressionCategoryData()
{
    return {};
}

} // namespace lumicord
