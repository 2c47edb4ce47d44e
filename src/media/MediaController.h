#pragma once

class QPainter;

namespace lumicord {

class Window1;

/// The main window's recording and playback methods and the handlers of the collage view, its
/// preview players, the beep player and the recording timers. Recording and playback are not built
/// yet: every method here does nothing so far.
class MediaController {
public:
    explicit MediaController(Window1 &window);

    /// Counts down to a recording once a second, then starts it.
    void RecordingCountdownTimer_Action();
    /// Steps the recording picture while a recording runs.
    void RecordingAnimationThread_Run();
    /// Draws the collage view.
    void MiniPickerView_Paint(QPainter &g);
    /// Selects and opens the riff of the tile clicked; true to receive the release.
    bool MiniPickerView_MouseDown(int x, int y);
    /// A preview started playing.
    void PreviewPlayer_Play(int index);
    /// A preview stopped.
    void PreviewPlayer_Stop(int index);
    /// The mouse entered a preview player.
    void PreviewPlayer_MouseEnter(int index);
    /// Loads a tile's movie into its preview player.
    void LoadMiniPickerMovie_Action();
    /// Takes the movie out of the preview player it was loaded into.
    void ClearMiniPickerMovieTimer_Action();
    /// Loads a tile's movie into its preview player and plays it.
    void LoadMiniPickerMovieAndPlay_Action();
    /// Loads the recording beeps into the beep player.
    void BeepPlayer_Open();
    /// Loads the sound played when something is deleted.
    void LoadTrashSound();
    /// Loads the sound played when the selected riff is deleted.
    void LoadRemoveSound();
    /// Loads the sound played when something is added.
    void LoadAddFileSound();

    /// Adds an audio slot to the open riff and starts its capture.
    void CreateAudioCaptureSlot();
    /// Adds a video slot to the open riff and starts its capture.
    void CreateVideoCaptureSlot();
    /// Shows the capture's audio settings while there is a capture; returns true.
    bool RiffAudioSettingsMenu_Action();
    /// Shows the capture's video settings while there is a capture; returns true.
    bool RiffVideoSettingsMenu_Action();
    /// Makes one preview player per riff of the collage list.
    void CreatePreviewPlayers();
    /// Enables the controls again once a capture has ended.
    void EnableControlsAfterRecording();
    /// Makes a new capture for a take (`audioOnly`: sound alone) and starts its preview; tells the
    /// user when a device is missing and goes on.
    void InitializeVideoCapture(int yLocation, bool audioOnly);
    /// Disables every control that must not be used while slot SlotNumberBeingRecordedTo records.
    void DisableControlsWhileRecording();
    /// Sounds the record beeps.
    void BeepPlayer_Play();
    /// Plays the preview player of the tile `index`, or stops it when it plays.
    void PlayOrStopPreviewPlayer(int index);

    /// Answers the opening of the player of slot `index`.
    void SlotAudioPlayer_Open(int index);
    /// Stops every other slot player when the player of slot `index` plays.
    void SlotAudioPlayer_Play(int index);
    /// Starts or stops the video take of slot `index`.
    void RecordVideoButton_Action(int index);
    /// Starts or stops the audio take of slot `index`.
    void RecordAudioButton_Action(int index);

private:
    Window1 &mWindow;
};

} // namespace lumicord
