#include "services/ServicesController.h"

#include "shell/Window1.h"

namespace lumicord {

ServicesController::ServicesController(Window1 &window)
    : mWindow(window)
{
}

void ServicesController::ShowPrefsWindow()
{
}

void ServicesController::UpdateCheck()
{
}

bool ServicesController::ShowJoinMailingList()
{
    return false;
}

} // namespace lumicord
