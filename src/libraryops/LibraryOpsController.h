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

    /// Creates the next new riff and opens its name for editing.
    void CreateRiffButtonPressed();
    /// Creates the next new song and opens its name for editing.
    void AddNewSong();
    /// Deletes the riff of the selected row, or removes it from its song, once confirmed.
    void DeleteSongRiffInSelectedRow();
    /// Deletes the selected song once confirmed.
    void DeleteSong();
    /// Adds the open riff to the target song.
    void AddSelectedSongRiffToActiveSong();
    /// Moves the target song to the completed songs.
    void MakeSongComplete();
    /// Moves the target song to the songs in progress.
    void MakeSongInProgress();
    /// Returns true when the target song is among the completed songs (never yet).
    bool IsActiveSongComplete();
    /// Returns true when the target song is among the songs in progress (never yet).
    bool IsActiveSongInProgress();

private:
    void startRenamingSelectedRow();

    Window1 &mWindow;
};

} // namespace lumicord
