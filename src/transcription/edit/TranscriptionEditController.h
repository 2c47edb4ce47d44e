#pragma once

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

private:
    Window1 &mWindow;
};

} // namespace lumicord
