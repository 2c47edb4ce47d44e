#pragma once

// The handlers of one per-slot hit area of the editing strip: each gets the slot's index.
#define LUMICORD_HIT_AREA_HANDLERS(Area)                                                            \
    void Area##_Action(int index);                                                                  \
    bool Area##_MouseDown(int index, int x, int y);                                                 \
    void Area##_MouseUp(int index, int x, int y);

// The handlers of one palette cell of the editing strip: each gets the slot's index.
#define LUMICORD_PALETTE_CELL_HANDLERS(Cell)                                                        \
    bool Cell##_MouseDown(int index, int x, int y);                                                 \
    void Cell##_MouseUp(int index, int x, int y);

namespace lumicord {

class Window1;

/// The main window's transcription-editing methods and the handlers of the riff page's mouse
/// and the drag timer. Editing is not built yet: every method here does nothing so far.
class TranscriptionEditController {
public:
    explicit TranscriptionEditController(Window1 &window);

    /// Picks up a transcription element under the mouse; true to receive the release.
    bool SlotList_MouseDown(int x, int y);
    /// Drops the dragged element where the mouse was released.
    void SlotList_MouseUp(int x, int y);
    /// Moves a dragged element with the mouse.
    void DragTimer_Action();

    /// Adds a transcription slot to the open riff.
    void CreateTranscriptionSlot();
    /// Saves the open riff's tablature as text.
    void ExportRiffTabToASCII();
    /// Sets the palette items' flags and check marks for the slot being edited.
    void SetupTranscriptionPaletteMenus();
    /// Shows palette bank 1; returns true.
    bool TranscriptionPaletteMenu1_Action();
    /// Shows palette bank 2; returns true.
    bool TranscriptionPaletteMenu2_Action();
    /// Shows palette bank 3; returns true.
    bool TranscriptionPaletteMenu3_Action();
    /// Shows palette bank 4; returns true.
    bool TranscriptionPaletteMenu4_Action();
    /// Shows the previous palette bank; returns true.
    bool TranscriptionPalettePreviousMenu_Action();
    /// Shows the next palette bank; returns true.
    bool TranscriptionPaletteNextMenu_Action();

    // The editing strip's hit areas: Action applies the control's choice; MouseDown repaints the
    // area pressed and answers true; MouseUp repaints it.
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionNumberOfLinesButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionClefButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionKeyButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionTimeSigNumeratorButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionTimeSigDenominatorButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionPaletteBankUpButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionPaletteBankDownButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionBarControlButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionBeamControlButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionBeatControlButton)
    // The palette cells: MouseDown picks up the cell's tool and answers true; MouseUp drops it.
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton1)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton2)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton3)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton4)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton5)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton6)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton7)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton8)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton9)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton10)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton11)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton12)

private:
    Window1 &mWindow;
};

} // namespace lumicord
