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

private:
    Window1 &mWindow;
};

} // namespace lumicord
