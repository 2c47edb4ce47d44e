#pragma once

namespace lumicord {

class Window1;

/// The main window's library operations and the handlers of the toolbar's library buttons and
/// the riff drag picture. The operations are not built yet: every method here does nothing so far.
class LibraryOpsController {
public:
    explicit LibraryOpsController(Window1 &window);

    /// Offers to add a riff, a song or a linked file.
    void PlusButton_Action();
    /// Deletes the selected item.
    void MinusButton_Action();
    /// Offers the actions on the selected item.
    void ActionButton_Action();
    /// Marks the selected row with the flag button's colour.
    void FlagButton_Action();
    /// Lets the user choose the flag colour.
    void FlagPickerButton_Action();
    /// Moves the riff drag picture with the mouse.
    void DragImageTimer1_Action();
    /// Drops the dragged riff onto the song under the mouse.
    void DragImageTimer1_DropOccurred();

private:
    Window1 &mWindow;
};

} // namespace lumicord
