#pragma once

namespace lumicord {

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

private:
    Window1 &mWindow;
};

} // namespace lumicord
