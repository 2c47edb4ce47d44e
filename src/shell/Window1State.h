#pragma once

#include "library/LibraryFolders.h"
#include "library/SongRiff.h"

#include <QColor>
#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>

namespace lumicord {

class MyGrabber;
class MetronomeWindow;

/// The main window's properties: the open riff, the library folders, the recording, editing,
/// view and search state, the sound effects, the page setup and the flags that enable the menu
/// items. Every subsystem reads and writes them by name on the one window; whoever changes one
/// that shows on screen or in the menus refreshes what depends on it.
///
/// The library folders (ApplicationDocumentsFolder and the four top folders) come from
/// LibraryFolders, so the state can be handed to the library code that binds and reads them.
/// Paths are absolute; an empty path means none. A sound is the source the sound port plays,
/// empty when none was loaded.
struct Window1State : LibraryFolders {
    SongRiffPtr SelectedSongRiff;           ///< the riff open on the riff page; null when none
    /// A riff the user chose that could not be opened (its folder gone, its info file unreadable):
    /// its name and why, which the riff header shows in its place. Empty otherwise.
    QString UnopenedRiffName;
    QString UnopenedRiffReason;
    /// Why new riffs cannot be made now (the library away, a top folder a link), as last looked at;
    /// empty when they can. The riff header then says so instead of inviting a new riff.
    QString NewRiffRefusal;
    int mLastClickRow = 0;                  ///< row of the last cell click in the library list
    int RiffCount = 0;                      ///< highest leading number used by a riff folder
    std::shared_ptr<MyGrabber> q;           ///< the capture of the recording in progress; null when none
    int VideoWidth = 640;
    int VideoHeight = 480;
    int VideoDisplayWidth = 640;
    int VideoDisplayHeight = 480;
    QString MovieFileBeingRecorded;
    int SlotNumberBeingRecordedTo = -1;     ///< -1 when no recording
    int RecordCountDownNumber = 3;
    int SongCount = 0;                      ///< highest leading number used by a song folder
    QString ActiveSongFolder;               ///< the song selected or holding the selection
    int TextNoteBorderSize = 20;
    int TextNoteInsetSize = 20;
    int RecordingAnimationStepNumber = 0;
    int RecordingAnimationStepCount = 15;   ///< the last frame number: frames run 0 to 15
    bool IsReconstructingRows = false;      ///< true while the library list is refilled
    bool SearchIsShown = false;
    bool IsRecording = false;
    int SlotNumberBeingEdited = 0;          ///< -1 means none
    QColor SlotListBackgroundColor{0x7E, 0x7E, 0x7E};
    int StandardNotationBottomLineRowNumber = 10;
    bool ASCIITabExportMenuState = false;
    MetronomeWindow *theMetronomeWindow = nullptr; ///< the last metronome window opened; null before the first
    bool ImportToCurrentMenuState = false;
    bool ExportMenuState = false;
    QString TrashSound;
    QString RemoveSound;
    QString AddFileSound;
    std::optional<QPageLayout> myPageSetup; ///< made when the window opens
    bool PrintMenuState = false;
    int CharacteristicRowBeingEdited = 0;
    int CharacteristicColumnBeingEdited = 0;
    bool WindowShouldClose = false;         ///< lets the next close request through
    /// The program must end (the session ends, a signal asks it to): nobody is there to answer a
    /// question, and nothing may keep it from ending.
    bool SessionEnding = false;
    bool NewRiffMenuState = false;
    bool NewSongMenuState = false;
    bool PaletteMenusState = false;
    bool TranscriptionPaletteNextMenuState = false;
    bool TranscriptionPalettePreviousMenuState = false;
    int ActiveTranscriptionPalletNumber = 0; ///< bank 1 to 4; 0 when none
    bool ProgressionMenuState = false;
    bool DeleteRiffMenuState = false;
    bool DeleteSongMenuState = false;
    bool AddNoteMenuState = false;
    bool RecordAudioMenuState = false;
    bool RecordVideoMenuState = false;
    bool AddTranscriptionMenuState = false;
    bool AddLinkedFileMenuState = false;
    bool SearchMenuState = false;
    bool AddToSongMenuState = false;
    bool SongCompleteMenuState = false;
    bool SongInProgressMenuState = false;
    bool AddLinkedFileToSongMenuState = false;
    bool ChangeRiffDateMenuState = false;
    bool ViewListMenuState = false;
    bool ViewNormalMenuState = false;
    bool ViewCollageMenuState = false;
    bool ImportToNewMenuState = false;
    int RepetitionCount = 0;                ///< whole-window refreshes still to come

    /// The program-wide sound-effects switch, read from the preferences when the window opens.
    bool PlaySoundEffects = true;
};

} // namespace lumicord
