#pragma once

#include "media/FirstRecordings.h"
#include "media/MovieChecks.h"

#include <QList>
#include <memory>
#include <QObject>
#include <QRect>
#include <QString>

class QPainter;

namespace lumicord {

class Canvas;
class MoviePlayer;
struct SongRiff;
class Window1;

/// The main window's recording and playback methods and the handlers of the collage view, its
/// preview players, the slot players, the beep player, the recording timers and the sound effects.
class MediaController : public QObject {
    Q_OBJECT
public:
    explicit MediaController(Window1 &window);
    ~MediaController() override;

    // Takes.
    /// Counts down to a recording once a second, then starts it.
    void RecordingCountdownTimer_Action();
    /// Steps the recording picture while a recording runs.
    void RecordingAnimationThread_Run();
    /// Adds an audio slot to the open riff and starts its capture.
    void CreateAudioCaptureSlot();
    /// Adds a video slot to the open riff and starts its capture.
    void CreateVideoCaptureSlot();
    /// Starts or stops the video take of slot `index`.
    void RecordVideoButton_Action(int index);
    /// Starts or stops the audio take of slot `index`.
    void RecordAudioButton_Action(int index);
    /// Makes a new capture for a take and starts its preview; missing devices are told. Returns
    /// false, and keeps no capture, when the take's own input is missing: the microphone of an
    /// audio take, the camera of a video take.
    bool InitializeVideoCapture(int yLocation, bool audioOnly);
    /// Switches the capture from preview to recording into the take's "<n>-Movie.mov".
    void StartVideoRecording();
    /// Disables what may not be used while a take is prepared, counted down or recorded.
    void DisableControlsWhileRecording();
    /// Enables the controls again once a capture has ended.
    void EnableControlsAfterRecording();
    /// Writes the sound of an audio take's movie as "<n>-Audio.aif" beside it; returns the AIFF's
    /// path whenever the movie could be read (the file may be missing after a failure), else empty
    /// (also when the user cancelled the conversion: the take stays a movie).
    QString ConvertMovieToAIF(const QString &movie);
    /// Ends a take for good because its riff closes or the program ends: timers stop, a
    /// recording is finished as a playable file and kept as its slot's file, an unfinished
    /// preparation is dropped. Nothing happens without a take.
    void FinishCaptureForClose();
    /// Shows the capture's audio settings while there is a capture; returns true.
    bool RiffAudioSettingsMenu_Action();
    /// Shows the capture's video settings while there is a capture; returns true.
    bool RiffVideoSettingsMenu_Action();

    // The collage view.
    /// Draws the collage view.
    void MiniPickerView_Paint(QPainter &g);
    /// Selects and opens the riff of the tile clicked, or clears the selection beside the tiles.
    bool MiniPickerView_MouseDown(int x, int y);
    /// The wheel does not scroll the collage; returns false.
    bool MiniPickerView_MouseWheel();
    /// Opens the riff of tile `tile` as the collage does: saves and closes the open riff first.
    void OpenCollageRiff(int tile);
    /// Highlights the tile of the riff the library list opened, or none.
    void PutSelectedRiffsIndexinMiniPickerView();
    /// Places the preview players over their tiles and sets the scroll bar for the collage.
    void LayoutPreviewPlayers();

    // Preview players.
    /// Makes one preview player per riff of the collage list.
    void CreatePreviewPlayers();
    /// Follows riffs added to or deleted from the collage list: the players are made again at once
    /// while the collage view shows; otherwise showing the view makes them, as it always does.
    void collageListChanged();
    /// A preview started playing.
    void PreviewPlayer_Play(int index);
    /// True while the selected riff is one a preview selected without opening its page.
    bool selectionIsPreviewOnly() const;
    /// A preview stopped.
    void PreviewPlayer_Stop(int index);
    /// The mouse entered a preview player.
    void PreviewPlayer_MouseEnter(int index);
    /// Loads a tile's movie into its preview player.
    void LoadMiniPickerMovie_Action();
    /// Takes the movie out of the preview players that stopped.
    void ClearMiniPickerMovieTimer_Action();
    /// Loads a tile's movie into its preview player and plays it.
    void LoadMiniPickerMovieAndPlay_Action();
    /// Plays the preview player of the tile `index`, or stops it when it plays.
    void PlayOrStopPreviewPlayer(int index);
    /// Returns the riff folder's first recording (movie, AIFF, MP3 or WAV by leading number), or
    /// an empty path.
    static QString GetFirstMovieFileInRiff(const QString &folder);

    // Slot players.
    /// Answers the opening of the player of slot `index`.
    void SlotAudioPlayer_Open(int index);
    /// Stops every other slot player when the player of slot `index` plays.
    void SlotAudioPlayer_Play(int index);
    /// Gives `player` the movie in `file` when the file opens as one, else leaves it empty (a video
    /// slot then shows the invalid-video notice). The answer may come later: the player holds the
    /// file meanwhile and gives it up, with the page laid out again, when the answer is no.
    void loadCheckedMovie(MoviePlayer *player, const QString &file);
    /// Which files open as movies, read away from the GUI thread and remembered per file.
    MovieChecks &movieChecks() { return *mMovieChecks; }
    /// Draws the grey box with its message in place of a video that cannot be played.
    void DrawInvalidVideoMessage(QPainter &g, int slotTop, int scrollOffset, int inset) const;

    // Sounds.
    /// Loads the recording beeps into the beep player.
    void BeepPlayer_Open();
    /// Sounds the record beeps.
    void BeepPlayer_Play();
    /// Loads the sound played when something is deleted.
    void LoadTrashSound();
    /// Loads the sound played when the selected riff is deleted.
    void LoadRemoveSound();
    /// Loads the sound played when something is added.
    void LoadAddFileSound();
    /// Plays `sound` when it was loaded and sound effects are on.
    void playEffect(const QString &sound);

    /// Sounds of the program's own, played as the operations named by the property names.
    static const QString AddSlotSound;
    static const QString MoveFileSound;
    static const QString StopRecordingSound;
    static const QString RecordBeeps;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestRecordingLayout();
    void createCaptureSlot(bool video);
    void toggleRecordButton(int index, bool video);
    void stopTake(bool showOutcome, const QString &failure = QString());
    void captureFailed(const QString &reason);
    void layoutRecordingControls();
    void showFrame();
    QRect pictureBand() const;
    void paintBand(QPainter &g);
    int slotTopOnPage(int slot) const;

    Window1 &mWindow;
    QString mBeepSound;
    QString mMovieToLoad;
    QList<int> mStoppedPreviews;   ///< previews whose movie the clear timer takes out
    std::weak_ptr<SongRiff> mPreviewSelection; ///< the riff a preview selected without opening it
    FirstRecordings mFirstRecordings; ///< which riffs' players show, kept while their folders stay as they were
    std::unique_ptr<MovieChecks> mMovieChecks;
    Canvas *mFrameView = nullptr;  ///< the capture's live picture in the slot being recorded to
    Canvas *mBand = nullptr;       ///< the countdown and recording pictures of that slot
    bool mLayoutPending = false;
    bool mRecordingLayoutPending = false;
};

} // namespace lumicord
