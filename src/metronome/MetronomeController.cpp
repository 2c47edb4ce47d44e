#include "metronome/MetronomeController.h"

#include "shell/Window1.h"

namespace lumicord {

MetronomeController::MetronomeController(Window1 &window)
    : mWindow(window)
{
}

bool MetronomeController::MetronomeButton_Action()
{
    return false;
}

void MetronomeController::metronomeInitializationTimer_Action()
{
}

void MetronomeController::metronomeHeartBeatTimer_Action()
{
}

void MetronomeController::ShutdownTimer_Action()
{
    mWindow.state().WindowShouldClose = true;
    mWindow.close();
}

void MetronomeController::SetupMetronome()
{
}

void MetronomeController::sendQuit()
{
}

} // namespace lumicord
