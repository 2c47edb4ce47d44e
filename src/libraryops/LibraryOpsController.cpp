/*
 * Turns toolbar buttons, menu choices and the dragging of the riff title into operations on the
 * selected row, the active song or the open riff. A deletion, an add or a move checks that the
 * library is at hand, runs a function from LibraryOps.h inside a LibraryOperation block, brings
 * the window state up to date and ends in settle, which rebuilds the rows and tells the user when
 * a step failed. Failure texts and the selected path are worked out before the operation, because
 * it may rename, renumber or remove what they describe. The window state's open riff, active song
 * folder and counters are shared by these methods, so they have to be current when a command ends.
 */
#include "libraryops/LibraryOpsController.h"

#include "library/LibraryDisk.h"
#include "library/LibraryStorage.h"
#include "library/NumberedNames.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "librarylist/ListOperations.h"
#include "libraryops/LibraryOps.h"
#include "media/MediaController.h"
#include "media/MiniPickerViewCanvas.h"
#include "librarylist/DragImage.h"
#include "platform/ports/Ports.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "search/SearchController.h"
#include "shell/Canvas.h"
#include "shell/CanvasToggleButton.h"
#include "shell/IconDisplayButton.h"
#include "shell/PictureStore.h"
#include "shell/LibraryStorageController.h"
#include "shell/LibraryOperation.h"
#include "shell/Window1.h"
#include "slots/SlotsController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace lumicord {

namespace {


// These texts are both what the menu shows and how the handlers recognise the choice: chosenText
// returns the text itself and the caller compares it with these constants. Two items offered in
// one menu must therefore not read alike.
const QString AddNewRiffItem = QStringLiteral("Add New Riff");
const QString AddNewSongItem = QStringLiteral("Add New Song");
const QString AddLinkedFileItem = QStringLiteral("Add Linked File");
const QString AddRiffToTargetSongItem = QStringLiteral("Add Riff to Target Song");
const QString MoveToCompletedItem = QStringLiteral("Move Song to Completed Songs Folder");
const QString MoveToInProgressItem = QStringLiteral("Move Song to In Progress Songs Folder");

// The flag picker's choices in menu order: the flag code of item t is t + 1, and 0 for the last.
struct FlagChoice {
    const char *text;
    // The name the picture store is asked for, used for the menu item and again for the flag
    // button once the item is chosen.
    const char *picture;
};
// The position in this table is what gives an entry its code, and setRiffFlag writes that code to
// disk. Inserting or reordering entries would change the meaning of flags already saved, and "No
// Flag" must stay last to keep code 0.
constexpr FlagChoice FlagChoices[] = {{"Red", "FlagRedImage"},       {"Magenta", "FlagMagentaImage"},
                                      {"Yellow", "FlagYellowImage"}, {"LightBlue", "FlagLightBlueImage"},
                                      {"Blue", "FlagBlueImage"},     {"Green", "FlagGreenImage"},
                                      {"Black", "FlagBlackImage"},   {"White", "FlagWhiteImage"},
                                      {"No Flag", "DeleteCircleImage"}};
constexpr int FlagChoiceCount = int(std::size(FlagChoices));

// The name a message gives the riff: its own, or, when its details could not be read, the name
// its folder (and so its row) shows.
QString shownRiffName(const SongRiff &riff)
{
    // With neither a name nor a folder there is nothing to derive one from, so the empty name is
    // returned as it is.
    if (!riff.Name.isEmpty() || riff.SongRiffFolder.isEmpty())
        return riff.Name;
    return GlobalFunctions::RemoveLeadingNumberAndDash(FileItems::lastNameOf(riff.SongRiffFolder));
}

// Why the riff folder at `folder` cannot be used, in the system's words where it gave some.
QString riffFolderProblem(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st;
    // An empty path skips stat, so errno then says nothing about it; the next test looks at the
    // empty path before it looks at errno for that reason.
    const bool found = !folder.isEmpty() && ::stat(path.constData(), &st) == 0;
    // A missing entry, a path running through something that is no folder, and an entry that is
    // itself no folder all count as not found. Another stat failure, such as a denied permission,
    // falls through to the next test.
    if ((!found && (folder.isEmpty() || errno == ENOENT || errno == ENOTDIR)) || (found && !S_ISDIR(st.st_mode)))
        return QStringLiteral("The riff's folder could not be found.");
    // Listing a folder needs read permission and entering it needs execute permission. When stat
    // failed, access is not called, so errno still holds the reason stat gave; otherwise it holds
    // the one from access.
    if (!found || ::access(path.constData(), R_OK | X_OK) != 0)
        return QStringLiteral("The riff's folder could not be read: %1.").arg(QString::fromLocal8Bit(std::strerror(errno)));
    // Here the folder exists and can be listed and entered, so the trouble must lie with what is
    // inside it.
    return QStringLiteral("The riff's details could not be read.");
}

int flagCodeOfChoice(int t)
{
    // Red at index 0 gives 1, White at index 7 gives 8, and No Flag at index 8 gives 0.
    return t == FlagChoiceCount - 1 ? 0 : t + 1;
}

// Shows the texts as a menu at the pointer and returns the chosen one, or nothing when the menu
// was dismissed.
std::optional<QString> chosenText(Window1 &window, const QStringList &texts)
{
    PopupMenuRequest menu;
    for (const QString &text : texts)
        menu.items.append(PopupMenuItem{text});
    menu.globalPosition = window.ports().pointer->globalPosition();
    const std::optional<int> chosen = window.ports().popupMenu->popUp(menu);
    // For an empty list the upper bound is 0, so no index passes and the caller gets no choice.
    if (!chosen || *chosen < 0 || *chosen >= texts.size())
        return std::nullopt;
    return texts.at(*chosen);
}

} // namespace

LibraryOpsController::LibraryOpsController(Window1 &window)
    : mWindow(window)
{
}

void LibraryOpsController::playSound(const QString &sound)
{
    // An empty sound stands for none, and the user's setting silences the rest.
    if (!sound.isEmpty() && mWindow.state().PlaySoundEffects)
        mWindow.ports().sound->play(sound);
}

void LibraryOpsController::tell(const QString &message, const QString &explanation)
{
    mWindow.ports().messageDialog->showMessage(message, explanation);
}

// Callers pass the whole sentence saying what did not happen; the reason found here becomes its
// explanation. They call this before asking a question or touching the disk, and stop when it
// returns false, since the user has then already been told.
bool LibraryOpsController::libraryAtHand(const QString &failed)
{
    const FileResult atHand = lumicord::libraryAtHand(mWindow.libraryList().list().folders());
    // Refreshed on success and failure alike, and before the message, so the controls already fit
    // the library's condition while the message is up.
    mWindow.libraryList().noteWhetherNewRiffsCanBeMade();
    if (!atHand)
        tell(failed, atHand.error);
    return atHand.ok;
}

// Called last, after the LibraryOperation block has ended. `select` is the path of the entry
// selected before the operation, handed to the rebuild because row numbers from before it no
// longer hold.
void LibraryOpsController::settle(const FileResult &result, const QString &failed, const QString &select)
{
    // On success the operation has already changed the rows together with the disk, so no rebuild
    // is needed.
    if (result)
        return;
    // The steps before the failure stand and the failed one did nothing: the rows are built from
    // disk, so the list shows exactly what the operation did.
    mWindow.libraryList().rebuildRowsFromDisk(select);
    // Told after the rebuild, so the list behind the message already shows what was really done.
    tell(failed, result.error);
}

// Gives a path rather than a row number, because a path can still be looked up after the rows are
// rebuilt. It is empty when no row is selected.
QString LibraryOpsController::selectedEntry() const
{
    const RowNodePtr node = selectedNode();
    return node ? mWindow.libraryList().list().itemPathOf(*node) : QString();
}

RowNodePtr LibraryOpsController::selectedNode() const
{
    const LibraryRowModel &rows = mWindow.libraryList().list().LibraryListbox();
    const int row = rows.ListIndex();
    // A negative index means that nothing is selected, and callers have to be ready for the null
    // this gives.
    return row < 0 ? nullptr : rows.CellTag(row);
}

void LibraryOpsController::switchToNormalView()
{
    CanvasToggleButton *normal = mWindow.controls().ViewNormalButton;
    if (normal->Value)
        return;
    mWindow.ShowNormalView();
    // The view and its button are set together; the early return above trusts the button to tell
    // which view is shown.
    normal->Value = true;
    normal->update();
}

void LibraryOpsController::PlusButton_Action()
{
    QStringList items = {AddNewRiffItem, AddNewSongItem};
    // A linked file needs a song to go into, so it is offered only while a song is active.
    if (!mWindow.state().ActiveSongFolder.isEmpty())
        items << AddLinkedFileItem;
    const auto chosen = chosenText(mWindow, items);
    if (!chosen)
        return;
    // Done only after a choice, so dismissing the menu leaves the current view alone.
    switchToNormalView();
    // The riff and song commands check the library themselves; the linked-file branch does it
    // here, before handing over.
    if (FileItems::sameName(*chosen, AddNewRiffItem))
        CreateRiffButtonPressed();
    else if (FileItems::sameName(*chosen, AddNewSongItem))
        AddNewSong();
    else if (FileItems::sameName(*chosen, AddLinkedFileItem)
             && libraryAtHand(QStringLiteral("No file could be linked into the song \"%1\".")
                                  .arg(GlobalFunctions::RemoveLeadingNumberAndDash(
                                      FileItems::lastNameOf(mWindow.state().ActiveSongFolder)))))
        mWindow.libraryStorage().CreateLinkedFileInSongFolder();
}

void LibraryOpsController::MinusButton_Action()
{
    const Window1Controls &c = mWindow.controls();
    // In these two views the selected list row decides what is deleted; otherwise the selected
    // tile of the collage does.
    if (c.ViewNormalButton->Value || c.ViewListButton->Value) {
        const LibraryRowModel &rows = mWindow.libraryList().list().LibraryListbox();
        const int row = rows.ListIndex();
        if (row < 0)
            return;
        // Each deletion has its own question and its own operation. A row of another kind does
        // nothing.
        const QString kind = rows.Cell(row, RowField::Kind);
        if (FileItems::sameName(kind, QString(RowKind::Song)))
            DeleteSong();
        else if (FileItems::sameName(kind, QString(RowKind::SongRiff)))
            DeleteSongRiffInSelectedRow();
        else if (FileItems::sameName(kind, QString(RowKind::LinkedFile)))
            DeleteLinkedFileInSelectedRow();
        return;
    }
    const int tile = c.MiniPickerView->SelectedItem;
    if (tile < 0)
        return;
    // The tile number is an index into this list, so it is checked against the list's size and
    // against an empty entry before use.
    const QList<SongRiffPtr> collage = mWindow.collageList();
    if (tile < collage.size() && collage.at(tile)
        && libraryAtHand(QStringLiteral("The riff \"%1\" could not be deleted.").arg(collage.at(tile)->Name)))
        mWindow.libraryStorage().DeleteSongRiff(collage.at(tile));
    // Asked and answered either way: the tile is no longer selected.
    c.MiniPickerView->SelectedItem = -1;
    c.MiniPickerView->update();
}

void LibraryOpsController::ActionButton_Action()
{
    QStringList items;
    // A riff row whose riff could not be opened is offered too: the command then says why.
    const RowNodePtr selected = selectedNode();
    if (mWindow.state().SelectedSongRiff || (selected && selected->isKind(RowKind::SongRiff)))
        items << AddRiffToTargetSongItem;
    // Which move is offered follows from the top row under which the active song is found; when it
    // is under neither, no move is offered.
    if (IsActiveSongInProgress())
        items << MoveToCompletedItem;
    if (IsActiveSongComplete())
        items << MoveToInProgressItem;
    const auto chosen = chosenText(mWindow, items);
    if (!chosen)
        return;
    switchToNormalView();
    // Both move texts lead to the same call, which looks up the song's place again. The direction
    // comes from the list, not from the text chosen.
    if (FileItems::sameName(*chosen, AddRiffToTargetSongItem))
        AddSelectedSongRiffToActiveSong();
    else if (FileItems::sameName(*chosen, MoveToCompletedItem) || FileItems::sameName(*chosen, MoveToInProgressItem))
        ToggleSongComplete();
}

void LibraryOpsController::FlagButton_Action()
{
    // Applies the code the picker last stored in the button; the picker itself flags no riff.
    SetFlagColorOfSelectedItem(mWindow.controls().FlagButton->IconNumber);
}

void LibraryOpsController::FlagPickerButton_Action()
{
    IconDisplayButton *flag = mWindow.controls().FlagButton;
    PopupMenuRequest menu;
    for (int t = 0; t < FlagChoiceCount; ++t) {
        PopupMenuItem item;
        item.picture = mWindow.pictures().picture(QString::fromLatin1(FlagChoices[t].picture));
        // Marks the choice the flag button holds now. With IconNumber 3 that is index 2, Yellow;
        // with 0 it is index 8, No Flag.
        item.checked = flagCodeOfChoice(t) == flag->IconNumber;
        menu.items.append(item);
    }
    menu.globalPosition = mWindow.ports().pointer->globalPosition();
    const std::optional<int> chosen = mWindow.ports().popupMenu->popUp(menu);
    if (!chosen || *chosen < 0 || *chosen >= FlagChoiceCount)
        return;
    flag->Icon = mWindow.pictures().picture(QString::fromLatin1(FlagChoices[*chosen].picture));
    // Icon and number have to change together: the icon is what the user sees, the number is what
    // FlagButton_Action applies. Choosing index 4, Blue, stores 5.
    flag->IconNumber = flagCodeOfChoice(*chosen);
    flag->update();
}

void LibraryOpsController::SetFlagColorOfSelectedItem(int flag)
{
    Window1State &state = mWindow.state();
    LibraryList &list = mWindow.libraryList().list();
    QString folder;
    QString name;
    // Stays null in the collage view, and that is how the code below knows whether the folder
    // still has to be resolved from a row.
    RowNodePtr node;
    if (mWindow.shownView() == ShownView::Collage) {
        const int tile = mWindow.controls().MiniPickerView->SelectedItem;
        const QList<SongRiffPtr> collage = mWindow.collageList();
        if (tile < 0 || tile >= collage.size() || !collage.at(tile))
            return;
        folder = collage.at(tile)->SongRiffFolder;
        name = collage.at(tile)->Name;
    } else {
        // The flag goes to the riff whose row is selected, whichever riff is open.
        node = selectedNode();
        if (!node || !node->isKind(RowKind::SongRiff))
            return;
        name = node->name();
    }
    // The name is taken before the folder is resolved, so that even a missing library can be
    // reported with the riff's name.
    const QString failed = QStringLiteral("The flag of \"%1\" could not be saved.").arg(name);
    if (!libraryAtHand(failed))
        return;
    // Resolved only after the library check, so a missing library is reported as such and not as a
    // missing riff folder. An unresolved row gives an empty folder, which the next test catches.
    if (node)
        folder = list.resolvedItemOf(*node).value_or(QString());
    if (folder.isEmpty() || !FileItems::isFolder(folder)) {
        tell(failed, QStringLiteral("The riff's folder could not be found."));
        return;
    }
    // Brings the path to one plain form before it is compared with the folders of the open riff
    // and of the database records.
    folder = QDir::cleanPath(folder);

    const SongRiffPtr open = state.SelectedSongRiff;
    // A riff without a folder must not count as the flagged one, hence the test for empty before
    // the comparison.
    const bool flagsOpenRiff = open && !open->SongRiffFolder.isEmpty() && FileItems::samePath(open->SongRiffFolder, folder);
    // The rows and the records take the flag only once the info file holds it.
    const FileResult result = setRiffFlag(list, folder, flag, flagsOpenRiff ? open.get() : nullptr,
                                          mWindow.riffSlots().openRiffFolderIdentity());
    if (!result) {
        tell(failed, result.error);
        return;
    }
    if (flagsOpenRiff) {
        // setRiffFlag has already given the open riff the new flag, so its record is brought up to
        // date from the riff itself.
        mWindow.database().SaveSelectedSongRiffSettingsToSongRiffDatabase(open);
    } else {
        // A riff that is not open has just its flag changed in the records. The loop goes on after
        // a match, so several records of the same folder stay alike.
        for (const SongRiffPtr &riff : mWindow.database().riffs()) {
            if (riff && FileItems::samePath(riff->SongRiffFolder, folder))
                riff->FlagColor = flag;
        }
    }
    mWindow.controls().MiniPickerView->update();
}

void LibraryOpsController::CreateRiffDragImage()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    const Window1Controls &c = mWindow.controls();
    // The room the title has in the header: the full width less the picture and the 21 pixels
    // where the title begins. A header of 800 pixels with a picture of 120 leaves 659.
    const int width = c.RiffHeader->width() - mWindow.pictures().picture(QStringLiteral("HeaderTextImage")).width() - 21;
    const QImage picture = riffDragPicture(riff->Name, width, headerTitleFont());
    c.RiffDragImage->resize(picture.size());
    c.RiffDragImage->setBackdrop(picture);
    c.RiffDragImage->update();
}

// Only prepares the drag. The timer's ticks then show the picture, move it and notice the release,
// so nothing appears before the first tick.
void LibraryOpsController::startRiffDrag(int x, int y)
{
    if (!mWindow.state().SelectedSongRiff)
        return;
    CreateRiffDragImage();
    // Where the press lay relative to the title's left edge and baseline.
    mGrabX = x - 21;
    // A press at (60, 40) gives a grab of (39, -6): 39 pixels right of the title's edge and 6
    // above its baseline.
    mGrabY = y - 46;
    // Cleared before the timer starts, so a row left from an earlier drag is not taken for the
    // target.
    mWindow.controls().DragImageTimer1->TargetRow = -1;
    mWindow.controls().DragImageTimer1->start();
}

std::optional<QPoint> LibraryOpsController::pointerInList() const
{
    QTableView *list = mWindow.controls().LibraryListbox;
    const QPoint global = mWindow.ports().pointer->globalPosition();
    const QPoint inList = list->mapFromGlobal(global);
    // The list's border line counts as inside.
    if (inList.x() < 0 || inList.x() > list->width() || inList.y() < 0 || inList.y() > list->height())
        return std::nullopt;
    // The bounds were tested on the whole list widget, but rowAt works in the viewport's
    // coordinates, so the point is converted separately. Over a header there is no row, and rowAt
    // gives -1.
    return list->viewport()->mapFromGlobal(global);
}

void LibraryOpsController::setTargetRow(int row)
{
    DragImageTimer *timer = mWindow.controls().DragImageTimer1;
    QTableView *list = mWindow.controls().LibraryListbox;
    const int old = timer->TargetRow;
    // Stored before the redraws are requested, so that painting finds the new target.
    timer->TargetRow = row;
    // The rows whose highlight changes are drawn again.
    const auto redraw = [&](int r) {
        // The row count may have changed since the old target was set, so the row is checked
        // first; -1 draws nothing. The first column's rectangle is widened far to both sides to
        // cover the whole row.
        if (r >= 0 && list->model() && r < list->model()->rowCount())
            list->viewport()->update(list->visualRect(list->model()->index(r, 0)).adjusted(-10000, 0, 10000, 0));
    };
    if (old != row)
        redraw(old);
    redraw(row);
}

void LibraryOpsController::DragImageTimer1_Action()
{
    const Window1Controls &c = mWindow.controls();
    // The release is found by asking for the button state at each tick, so it is noticed wherever
    // the pointer is by then.
    if (!mWindow.ports().pointer->isButtonDown()) {
        // Stopped before the drop is raised: handling the drop may show a message, and further
        // ticks meanwhile would handle the same release again.
        c.DragImageTimer1->stop();
        c.RiffDragImage->hide();
        c.DragImageTimer1->RaiseDropEvent();
        setTargetRow(-1);
        return;
    }
    QWidget *parent = c.RiffDragImage->parentWidget();
    const QPoint mouse = parent->mapFromGlobal(mWindow.ports().pointer->globalPosition());
    // Keeps the picture under the pointer as the title was when pressed. With a grab of (39, -6)
    // and a height of 32 it goes 39 pixels left of and 26 above the pointer, so its lower edge
    // lies 6 below it, on the old baseline.
    c.RiffDragImage->move(mouse.x() - mGrabX, mouse.y() - mGrabY - c.RiffDragImage->height());
    // Shown only after it has been moved, so it does not flash up where the last drag ended.
    if (c.RiffDragImage->isHidden()) {
        c.RiffDragImage->show();
        c.RiffDragImage->raise();
    } else {
        c.RiffDragImage->update();
    }
    const auto inList = pointerInList();
    const LibraryList &list = mWindow.libraryList().list();
    // Outside the list, on a top row or on a loose riff there is no song, and the target becomes
    // -1. Over a riff inside a song the song's own row is highlighted.
    const RowNodePtr song = inList ? dropTargetSong(list, c.LibraryListbox->rowAt(inList->y())) : nullptr;
    setTargetRow(song ? list.GetLibraryListRowContainingRow(song.get()) : -1);
}

// Finds the song from the pointer's place at the release rather than from TargetRow, which is as
// old as the last tick.
void LibraryOpsController::DragImageTimer1_DropOccurred()
{
    const auto inList = pointerInList();
    if (!inList)
        return;
    const RowNodePtr song = dropTargetSong(mWindow.libraryList().list(), mWindow.controls().LibraryListbox->rowAt(inList->y()));
    if (!song)
        return;
    // Confirms the drop itself; whether the riff could be added is known only afterwards.
    playSound(mWindow.state().AddFileSound);
    AddSelectedSongRiffToSong(song);
}

void LibraryOpsController::CreateRiffButtonPressed()
{
    Window1State &state = mWindow.state();
    if (!libraryAtHand(QStringLiteral("The new riff could not be made.")))
        return;
    const QString name = GetNextRiffNameToUse(state, state.RiffCount);
    ++state.RiffCount;
    if (!mWindow.libraryStorage().CreateNewRiffEntry(name))
        return;
    state.q.reset();
    // Relies on CreateNewRiffEntry having made the new riff the selected one whenever it returns
    // true; without that return check this could dereference null.
    SongRiff &riff = *state.SelectedSongRiff;
    // The info file is written first because OpenInfoFileToSongRiff reads it back below.
    mWindow.libraryStorage().SaveSongRiffInfoFile(riff);
    startRenamingSelectedRow();
    OpenInfoFileToSongRiff(riff);
    mWindow.controls().RiffHeader->update();
    // The page shows the new riff: its keyword field and scroll bar follow.
    mWindow.riffPage().requestLayout();
}

void LibraryOpsController::AddNewSong()
{
    // Does nothing when the call comes from the plus button, which has already switched; it
    // matters to other callers, since renaming needs the list.
    switchToNormalView();
    Window1State &state = mWindow.state();
    if (!libraryAtHand(QStringLiteral("The new song could not be made.")))
        return;
    const QString name = GetNextSongNameToUse(state, state.SongCount);
    ++state.SongCount;
    if (!mWindow.libraryStorage().CreateNewSongEntry(name))
        return;
    startRenamingSelectedRow();
}

void LibraryOpsController::startRenamingSelectedRow()
{
    // The new item's name cell opens for editing with its whole text selected, as a double click does.
    Window1State &state = mWindow.state();
    const int row = mWindow.libraryList().list().LibraryListbox().ListIndex();
    if (row < 0)
        return;
    // Set by hand because no click took place, and the double-click handler called next is to act
    // on this row.
    state.mLastClickRow = row;
    mWindow.libraryList().LibraryListbox_DoubleClick();
}

void LibraryOpsController::DeleteSongRiffInSelectedRow()
{
    const RowNodePtr node = selectedNode();
    // The parent decides between taking the riff out of a song and deleting it, so a row without
    // one cannot be handled.
    if (!node || !node->parentRow())
        return;
    const RowNodePtr parent = std::static_pointer_cast<FakeFolderItemRow2>(node->parentRow());
    // A riff of a song is first of all taken out of it; elsewhere the button deletes it.
    const QString failed = parent->isKind(RowKind::Song)
        ? QStringLiteral("The riff \"%1\" could not be taken out of the song \"%2\".").arg(node->name(), parent->name())
        : QStringLiteral("The riff \"%1\" could not be deleted.").arg(node->name());
    if (!libraryAtHand(failed))
        return;
    // Resolved before the question, so the user is not asked about a riff that then cannot be
    // found.
    const auto riffFolder = mWindow.libraryList().list().resolvedItemOf(*node);
    if (!riffFolder) {
        tell(failed, QStringLiteral("The riff's folder could not be found."));
        return;
    }
    const MessageButton answer = mWindow.ports().messageDialog->showModal(riffDeletionQuestion(*node));
    if (answer == MessageButton::Cancel)
        return;
    const bool inSong = parent->isKind(RowKind::Song);
    RiffDeletion deletion;
    // Inside a song, Action takes out this one use, and another answer that is not Cancel deletes
    // the riff everywhere. Outside a song both mean everywhere, as there is no song to take it
    // from.
    deletion.scope = inSong && answer == MessageButton::Action ? RiffDeletionScope::FromSong : RiffDeletionScope::Everywhere;
    deletion.riffRow = node;
    deletion.riffFolder = *riffFolder;
    runRiffDeletion(deletion);
}

void LibraryOpsController::runRiffDeletion(const RiffDeletion &deletion)
{
    Window1State &state = mWindow.state();
    const bool everywhere = deletion.scope == RiffDeletionScope::Everywhere;
    // The open riff's notes are written before its page closes: a riff taken out of a song lives on.
    mWindow.riffSlots().LeaveOpenRiff();
    playSound(everywhere ? state.TrashSound : state.RemoveSound);
    // Comes after LeaveOpenRiff, which still needs the open riff to write its notes.
    if (everywhere)
        mWindow.riffSlots().DeleteRiffControls();
    // Read before the deletion, which may detach the row from its parent; the failure text needs
    // the song's name.
    const RowNodePtr song = std::static_pointer_cast<FakeFolderItemRow2>(deletion.riffRow->parentRow());
    const QString failed = everywhere
        ? QStringLiteral("The riff \"%1\" could not be deleted completely.").arg(deletion.riffRow->name())
        : QStringLiteral("The riff \"%1\" could not be taken out of the song \"%2\".")
              .arg(deletion.riffRow->name(), song ? song->name() : QString());
    const QString selected = selectedEntry();
    // The riff's kept work goes with it: found by its folder as an item, since the renumbering
    // gives its path to another riff.
    const FileItems::EntryIdentity deleted = FileItems::identityOf(deletion.riffFolder);
    FileResult result;
    {
        LibraryOperation op(mWindow);
        result = deleteRiff(op.storage, deletion);
    }
    mWindow.riffPage().CloseOpenRiff();
    if (everywhere) {
        mWindow.riffSlots().forgetUnsaved(deleted);
        // Looked up afresh rather than lowered by one, because the deleted riff need not be the
        // one with the highest number.
        state.RiffCount = FindHighestSongRiffNumberUsed(state);
        mWindow.media().collageListChanged();
    }
    settle(result, failed, selected);
}

void LibraryOpsController::DeleteSong()
{
    Window1State &state = mWindow.state();
    const RowNodePtr node = selectedNode();
    if (!node || !node->isKind(RowKind::Song))
        return;
    const QString failed = QStringLiteral("The song \"%1\" could not be deleted completely.").arg(node->name());
    if (!libraryAtHand(failed))
        return;
    const QString selected = selectedEntry();
    const MessageDialogRequest question = songDeletionQuestion(*node);
    const MessageButton answer = mWindow.ports().messageDialog->showModal(question);
    if (answer == MessageButton::Cancel)
        return;
    // Action means deleting the riffs only when the question offered the alternate button. Without
    // it, Action is the plain consent and the riffs are kept.
    const bool deleteRiffs = question.alternateVisible && answer == MessageButton::Action;
    // The open riff's notes are written before anything goes, so no edit is lost.
    mWindow.riffSlots().LeaveOpenRiff();
    playSound(state.TrashSound);
    FileResult result;
    {
        LibraryOperation op(mWindow);
        // Called just before each riff goes, so the controls of the open riff are removed before
        // its folder is. The open riff is read anew at each call.
        result = deleteSong(op.storage, node, deleteRiffs, [&](const QString &riffFolder) {
            const SongRiffPtr open = state.SelectedSongRiff;
            if (open && FileItems::samePath(open->SongRiffFolder, riffFolder))
                mWindow.riffSlots().DeleteRiffControls();
        });
    }
    state.SongCount = FindHighestSongNumberUsed(state);
    // Cleared whatever the result, so commands that need a target song do nothing until another
    // song is made active.
    state.ActiveSongFolder.clear();
    mWindow.riffPage().CloseOpenRiff();
    if (deleteRiffs) {
        // Without deleteRiffs the riffs are kept, so their count and the collage need no update.
        state.RiffCount = FindHighestSongRiffNumberUsed(state);
        mWindow.media().collageListChanged();
    }
    settle(result, failed, selected);
}

void LibraryOpsController::DeleteLinkedFileInSelectedRow()
{
    const RowNodePtr node = selectedNode();
    if (!node || !node->isKind(RowKind::LinkedFile))
        return;
    const QString failed = QStringLiteral("The link to \"%1\" could not be deleted.").arg(node->name());
    if (!libraryAtHand(failed))
        return;
    const QString selected = selectedEntry();
    // The question comes after the library check, so the user is not asked about something that
    // could not be done anyway.
    if (mWindow.ports().messageDialog->showModal(linkedFileDeletionQuestion(*node)) == MessageButton::Cancel)
        return;
    playSound(mWindow.state().TrashSound);
    FileResult result;
    {
        LibraryOperation op(mWindow);
        result = deleteLinkedFile(op.storage, node);
    }
    mWindow.riffPage().CloseOpenRiff();
    settle(result, failed, selected);
}

void LibraryOpsController::AddSelectedSongRiffToActiveSong()
{
    Window1State &state = mWindow.state();
    const QString song = state.ActiveSongFolder;
    if (song.isEmpty())
        return;
    const SongRiffPtr open = state.SelectedSongRiff;
    // With no riff open, the riff row the user chose is one whose riff could not be opened: the
    // command says why instead of doing nothing.
    const RowNodePtr chosen = open ? nullptr : selectedNode();
    if (!open && !(chosen && chosen->isKind(RowKind::SongRiff)))
        return;
    const QString songName = GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(song).fileName());
    const QString failed = QStringLiteral("The riff \"%1\" could not be added to the song \"%2\".")
                               .arg(open ? shownRiffName(*open) : chosen->name(), songName);
    if (!libraryAtHand(failed))
        return;
    const LibraryList &list = mWindow.libraryList().list();
    if (!open) {
        // A row that cannot be resolved passes an empty path, which is reported as a folder that
        // could not be found.
        tell(failed, riffFolderProblem(list.resolvedItemOf(*chosen).value_or(QString())));
        return;
    }
    // The active song is known by its folder alone, so its row is looked for under the completed
    // songs first and then under those in progress.
    RowNodePtr row = songRowUnder(list, SongsCompletedRow, song);
    if (!row)
        row = songRowUnder(list, SongsInProgressRow, song);
    // A row alone is not enough, since the folder may have gone from disk since the list was
    // built.
    if (!row || !FileItems::isFolder(song)) {
        tell(failed, QStringLiteral("The target song \"%1\" could not be found.").arg(songName));
        return;
    }
    AddSelectedSongRiffToSong(row);
}

void LibraryOpsController::AddSelectedSongRiffToSong(const RowNodePtr &songRow)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    // Does its own checks because a drop comes here directly, without passing through
    // AddSelectedSongRiffToActiveSong.
    if (!songRow || !riff || riff->SongRiffFolder.isEmpty())
        return;
    // The row shows the song's name without its number, as the message does.
    const QString failed =
        QStringLiteral("The riff \"%1\" could not be added to the song \"%2\".").arg(shownRiffName(*riff), songRow->name());
    if (!libraryAtHand(failed))
        return;
    // The alias is made on disk, so the row has to be turned into the song's present folder first.
    const auto song = mWindow.libraryList().list().resolvedItemOf(*songRow);
    if (!song) {
        tell(failed, QStringLiteral("The song could not be found."));
        return;
    }
    if (!FileItems::isFolder(riff->SongRiffFolder)) {
        // An alias of a folder that is not there would stand in the song for nothing.
        tell(failed, riffFolderProblem(riff->SongRiffFolder));
        return;
    }
    const QString selected = selectedEntry();
    FileResult result;
    {
        LibraryOperation op(mWindow);
        result = addRiffToSong(op.storage, *riff, songRow, *song);
    }
    // Runs on failure too, before settle shows its message.
    mWindow.ActivateProperToolbarButtons();
    settle(result, failed, selected);
}

// Shared by both directions; `toCompleted` names the destination, and moveSong does nothing when
// the song is not under the opposite row.
void LibraryOpsController::moveActiveSong(bool toCompleted)
{
    Window1State &state = mWindow.state();
    if (state.ActiveSongFolder.isEmpty())
        return;
    const QString failed = QStringLiteral("The song \"%1\" could not be moved.")
                               .arg(GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(state.ActiveSongFolder).fileName()));
    if (!libraryAtHand(failed))
        return;
    const QString selected = selectedEntry();
    SongMove move;
    {
        LibraryOperation op(mWindow);
        move = moveSong(op.storage, state.ActiveSongFolder, toCompleted);
    }
    // Tested apart from the result, since movedTo, not the result, tells whether the folder has a
    // new path. The active song has to follow that path, or later lookups by folder would no
    // longer find its row.
    if (!move.movedTo.isEmpty()) {
        state.ActiveSongFolder = move.movedTo;
        mWindow.ActivateProperToolbarButtons();
    }
    settle(move.result, failed, selected);
}

void LibraryOpsController::MakeSongComplete()
{
    moveActiveSong(true);
}

void LibraryOpsController::MakeSongInProgress()
{
    moveActiveSong(false);
}

void LibraryOpsController::ToggleSongComplete()
{
    // The current place is looked up at each call, so repeated calls move the song back and forth.
    // A song under neither top row is left alone.
    if (IsActiveSongComplete())
        MakeSongInProgress();
    else if (IsActiveSongInProgress())
        MakeSongComplete();
}

bool LibraryOpsController::IsActiveSongComplete()
{
    // Answered from the list's rows rather than from a stored flag, so it is right as soon as a
    // move has put the row in its new place and ActiveSongFolder has been updated.
    return songRowUnder(mWindow.libraryList().list(), SongsCompletedRow, mWindow.state().ActiveSongFolder) != nullptr;
}

bool LibraryOpsController::IsActiveSongInProgress()
{
    return songRowUnder(mWindow.libraryList().list(), SongsInProgressRow, mWindow.state().ActiveSongFolder) != nullptr;
}

} // namespace lumicord
