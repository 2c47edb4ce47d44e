#pragma once

#include "librarylist/FakeFolderItemRow2.h"
#include "platform/FileItems.h"

#include <QPoint>
#include <QString>

#include <optional>

namespace lumicord {

class Window1;
struct RiffDeletion;

/// The main window's library operations and the handlers of the toolbar's library buttons: new
/// riffs and songs, the open riff added to a song, riffs, songs and linked files deleted, songs
/// moved between the completed and the in-progress songs, and flags.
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

    /// Builds the picture of the open riff's title for a drag onto a song.
    void CreateRiffDragImage();
    /// Starts dragging the open riff's title, pressed at (x, y) of the riff header.
    void startRiffDrag(int x, int y);

    /// Creates the next new riff and opens its name for editing.
    void CreateRiffButtonPressed();
    /// Creates the next new song and opens its name for editing.
    void AddNewSong();
    /// Deletes the riff of the selected row, or removes it from its song, once confirmed.
    void DeleteSongRiffInSelectedRow();
    /// Deletes the selected song once confirmed.
    void DeleteSong();
    /// Deletes the link of the selected linked-file row once confirmed; the file itself stays.
    void DeleteLinkedFileInSelectedRow();
    /// Adds the open riff to the target song.
    void AddSelectedSongRiffToActiveSong();
    /// Adds the open riff to the song of `songRow`.
    void AddSelectedSongRiffToSong(const RowNodePtr &songRow);
    /// Stores the flag code in the riff of the selected row (or the collage's selected tile).
    void SetFlagColorOfSelectedItem(int flag);
    /// Moves the target song to the completed songs.
    void MakeSongComplete();
    /// Moves the target song to the songs in progress.
    void MakeSongInProgress();
    /// Moves the target song to the other song folder.
    void ToggleSongComplete();
    /// Returns true when the target song is among the completed songs.
    bool IsActiveSongComplete();
    /// Returns true when the target song is among the songs in progress.
    bool IsActiveSongInProgress();

private:
    void startRenamingSelectedRow();
    void switchToNormalView();
    void moveActiveSong(bool toCompleted);
    void runRiffDeletion(const RiffDeletion &deletion);
    void playSound(const QString &sound);
    void tell(const QString &message, const QString &explanation);
    bool libraryAtHand(const QString &failed);
    void settle(const FileResult &result, const QString &failed, const QString &select);
    RowNodePtr selectedNode() const;
    QString selectedEntry() const;

    std::optional<QPoint> pointerInList() const;
    void setTargetRow(int row);

    Window1 &mWindow;
    int mGrabX = 0;
    int mGrabY = 0;
};

} // namespace lumicord
