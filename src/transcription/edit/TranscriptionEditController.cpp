#include "transcription/edit/TranscriptionEditController.h"

#include "library/Preferences.h"
#include "platform/ports/Ports.h"
#include "riffpage/RiffPageController.h"
#include "shell/Canvas.h"
#include "shell/SlotControls.h"
#include "shell/Window1.h"
#include "slots/SlotsController.h"
#include "transcription/model/NewTranscriptionSlot.h"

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
    Window1State &state = mWindow.state();
    const SongRiffPtr riff = state.SelectedSongRiff;
    if (!riff)
        return;
    if (state.PlaySoundEffects)
        mWindow.ports().sound->play(QStringLiteral(":/sounds/AddSlotSound.wav"));
    // Appends the slot with the preferred clef and lines and writes its file.
    const NewTranscriptionSlot added = lumicord::CreateTranscriptionSlot(*riff, Preferences::Prefs());
    mWindow.slotControls().CreateControlsForNewSlot();
    mWindow.riffSlots().SetSlotMoveUpAndDownButtonEnabledStates();
    mWindow.riffPage().ScrollToBottomOfRiff();
    mWindow.controls().SlotList->update();
    state.ActiveTranscriptionPalletNumber = 1;
    SetupTranscriptionPaletteMenus();
    if (!added.write.error.isEmpty())
        mWindow.ports().messageDialog->showMessage(added.write.error);
    mWindow.riffPage().SetPrintMenuEnabledState();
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

// The editing strip's handlers do nothing until editing is built; the presses are claimed, so
// that the releases follow.
#define LUMICORD_DEFINE_HIT_AREA(Area)                                                              \
    void TranscriptionEditController::Area##_Action(int) {}                                         \
    bool TranscriptionEditController::Area##_MouseDown(int, int, int) { return true; }              \
    void TranscriptionEditController::Area##_MouseUp(int, int, int) {}
#define LUMICORD_DEFINE_PALETTE_CELL(Cell)                                                          \
    bool TranscriptionEditController::Cell##_MouseDown(int, int, int) { return true; }              \
    void TranscriptionEditController::Cell##_MouseUp(int, int, int) {}

LUMICORD_DEFINE_HIT_AREA(TranscriptionNumberOfLinesButton)
LUMICORD_DEFINE_HIT_AREA(TranscriptionClefButton)
LUMICORD_DEFINE_HIT_AREA(TranscriptionKeyButton)
LUMICORD_DEFINE_HIT_AREA(TranscriptionTimeSigNumeratorButton)
LUMICORD_DEFINE_HIT_AREA(TranscriptionTimeSigDenominatorButton)
LUMICORD_DEFINE_HIT_AREA(TranscriptionPaletteBankUpButton)
LUMICORD_DEFINE_HIT_AREA(TranscriptionPaletteBankDownButton)
LUMICORD_DEFINE_HIT_AREA(TranscriptionBarControlButton)
LUMICORD_DEFINE_HIT_AREA(TranscriptionBeamControlButton)
LUMICORD_DEFINE_HIT_AREA(TranscriptionBeatControlButton)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton1)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton2)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton3)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton4)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton5)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton6)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton7)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton8)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton9)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton10)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton11)
LUMICORD_DEFINE_PALETTE_CELL(TranscriptionPaletteButton12)

} // namespace lumicord
