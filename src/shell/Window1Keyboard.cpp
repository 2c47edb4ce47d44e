// The main window's own key handling: cancelling a capture and moving through the collage.

#include "shell/Window1.h"

#include "library/RiffInfoFile.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "media/MediaController.h"
#include "media/MiniPickerViewCanvas.h"
#include "platform/FileItems.h"
#include "platform/ports/Ports.h"
#include "shell/TextField.h"
#include "shell/WindowKeys.h"
#include "slots/SlotsController.h"

#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

namespace lumicord {

// A key that Event_KeyDown handles stops here; any other goes on to QMainWindow.
void Window1::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(keyText(event->key(), event->text()))) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Takes a snapshot of the window, lets windowKeyDown decide from the key and that snapshot, then
// carries out the outcome. The three actions are tested separately, so one key may ask for more
// than one.
bool Window1::Event_KeyDown(const QString &key)
{
    WindowKeyInput in;
    in.slotNumberBeingRecordedTo = mState.SlotNumberBeingRecordedTo;
    in.collageVisible = mControls.MiniPickerView->isVisible();
    in.selectedTile = mControls.MiniPickerView->SelectedItem;
    in.tileCount = int(collageList().size());
    in.collageWidth = mControls.MiniPickerView->width();
    const WindowKeyOutcome outcome = windowKeyDown(key, in);

    if (outcome.cancelCapture)
        cancelCapture(mState.SlotNumberBeingRecordedTo);
    if (outcome.playOrStopPreview)
        media().PlayOrStopPreviewPlayer(in.selectedTile);
    // Tile 0 is a real tile, so a negative number stands for no selection.
    if (outcome.selectTile >= 0)
        openCollageRiff(outcome.selectTile);
    return outcome.handled;
}

// The slot is a copy: SlotNumberBeingRecordedTo can be set to -1 below, and RemoveSlotFromSongRiff
// still needs the old number.
void Window1::cancelCapture(int slot)
{
    if (!mState.TrashSound.isEmpty() && mState.PlaySoundEffects)
        ports().sound->play(mState.TrashSound);
    mControls.RecordingAnimationThread->stop();
    // The next capture counts down from 3 again.
    mControls.RecordingCountdownTimer->stop();
    mState.RecordCountDownNumber = 3;
    // A capture cancelled before recording has begun skips this block, with no movie to delete.
    if (mState.IsRecording) {
        // The window lets go of the capture before the movie file is deleted.
        mState.q.reset();
        mState.IsRecording = false;
        mState.SlotNumberBeingRecordedTo = -1;
        mState.SlotNumberBeingEdited = -1;
        media().EnableControlsAfterRecording();
        const QString movie = mState.MovieFileBeingRecorded;
        if (!movie.isEmpty() && FileItems::exists(movie))
            (void)FileItems::deleteItem(movie);
    }
    riffSlots().RemoveSlotFromSongRiff(slot);
    ActivateProperToolbarButtons();
}

void Window1::openCollageRiff(int tile)
{
    media().OpenCollageRiff(tile);
}

} // namespace lumicord
