#pragma once

namespace lumicord {

struct SongRiff;

class Window1;

/// The main window's slot methods and the handlers of the toolbar's add buttons. Slots are not
/// built yet: every method here does nothing so far.
class SlotsController {
public:
    explicit SlotsController(Window1 &window);

    /// Adds a note slot to the open riff.
    void AddNoteButton_Action();
    /// Adds an audio slot and starts its capture.
    void AddAudioButton_Action();
    /// Adds a video slot and starts its capture.
    void AddVideoButton_Action();
    /// Adds a transcription slot.
    void AddTranscriptionButton_Action();
    /// Adds a slot linking an outside file.
    void AddExternalFileLinkButton_Action();
    /// Writes the open riff's note and transcription slots to their files.
    void SaveSongRiffSlots();

    /// Adds a note slot to the open riff.
    void CreateNoteSlot();
    /// Adds a slot linking an outside file to the open riff.
    void CreateExternalFileLinkSlot();
    /// Removes the slot at `index` with its controls and its file.
    void RemoveSlotFromSongRiff(int index);
    /// Closes the per-slot controls of the riff shown so far.
    void DeleteRiffControls();
    /// Loads the riff's slots and makes their controls.
    void OpenSlotContents(SongRiff &riff);

private:
    Window1 &mWindow;
};

} // namespace lumicord
