#include "media/MediaController.h"

#include "shell/Window1.h"

namespace lumicord {

MediaController::MediaController(Window1 &window)
    : mWindow(window)
{
}

void MediaController::RecordingCountdownTimer_Action()
{
}

void MediaController::RecordingAnimationThread_Run()
{
}

void MediaController::MiniPickerView_Paint(QPainter &)
{
}

bool MediaController::MiniPickerView_MouseDown(int, int)
{
    return false;
}

void MediaController::PreviewPlayer_Play(int)
{
}

void MediaController::PreviewPlayer_Stop(int)
{
}

void MediaController::PreviewPlayer_MouseEnter(int)
{
}

void MediaController::LoadMiniPickerMovie_Action()
{
}

void MediaController::ClearMiniPickerMovieTimer_Action()
{
}

void MediaController::LoadMiniPickerMovieAndPlay_Action()
{
}

void MediaController::BeepPlayer_Open()
{
}

void MediaController::LoadTrashSound()
{
}

void MediaController::LoadRemoveSound()
{
}

void MediaController::LoadAddFileSound()
{
}

void MediaController::CreateAudioCaptureSlot()
{
}

void MediaController::CreateVideoCaptureSlot()
{
}

bool MediaController::RiffAudioSettingsMenu_Action()
{
    return true;
}

bool MediaController::RiffVideoSettingsMenu_Action()
{
    return true;
}

void MediaController::CreatePreviewPlayers()
{
}

void MediaController::EnableControlsAfterRecording()
{
}

void MediaController::InitializeVideoCapture(int, bool)
{
}

void MediaController::DisableControlsWhileRecording()
{
}

void MediaController::BeepPlayer_Play()
{
}

void MediaController::PlayOrStopPreviewPlayer(int)
{
}

void MediaController::SlotAudioPlayer_Open(int)
{
}

void MediaController::SlotAudioPlayer_Play(int)
{
}

void MediaController::RecordVideoButton_Action(int)
{
}

void MediaController::RecordAudioButton_Action(int)
{
}

} // namespace lumicord
