// The main window's three views, the view buttons and the toolbar's enabling.

#include "shell/Window1.h"

#include "library/AliasFiles.h"
#include "library/AliasResolver.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "libraryops/LibraryOpsController.h"
#include "media/MediaController.h"
#include "media/MiniPickerViewCanvas.h"
#include "riffpage/RiffPageController.h"
#include "search/SearchController.h"
#include "shell/CanvasButton.h"
#include "shell/CanvasToggleButton.h"
#include "shell/IconDisplayButton.h"
#include "shell/TextField.h"
#include "shell/ViewGeometry.h"
#include "transcription/edit/TranscriptionEditController.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace lumicord {

// Reads the view from the buttons, with collage as the fallback: it is also the answer while no
// button is down, as between a view button's action and its release. So the values have to be set
// before anything that asks for the view.
ShownView Window1::shownView() const
{
    if (mControls.ViewNormalButton->Value)
        return ShownView::Normal;
    if (mControls.ViewListButton->Value)
        return ShownView::List;
    return ShownView::Collage;
}

ViewButtonValues Window1::viewButtonValues() const
{
    return {mControls.ViewListButton->Value, mControls.ViewNormalButton->Value, mControls.ViewMiniPickerButton->Value};
}

// Tile numbers are positions in this list. It changes when a search is shown or left, so a tile
// kept from before may then name another riff or none.
QList<SongRiffPtr> Window1::collageList() const
{
    if (mState.SearchIsShown)
        return mSearch->RiffsMeetingCriteria();
    return mServices.database.riffs();
}

// Makes the control's present rectangle and the present content size the starting point for the
// new locks. A control that is not in mPlaced is left unchanged.
void Window1::setControlLocks(QWidget *control, const EdgeLocks &locks)
{
    for (Placed &placed : mPlaced) {
        if (placed.widget == control) {
            placed.rect = controlRect(control->objectName());
            placed.reference = contentSize();
            placed.locks = locks;
        }
    }
}

void Window1::ShowNormalView()
{
    Window1Controls &c = mControls;
    // A riff a preview selected has no page behind it: the page is shown closed rather than with
    // that riff's header over nothing, and a click on its row opens it.
    if (media().selectionIsPreviewOnly())
        riffPage().CloseOpenRiff();
    // One scroll bar serves both the page and the collage; false hands it to the page, while
    // ShowCollageView passes true.
    riffPage().giveScrollBarTo(false);
    c.SlotList->show();
    c.ScrollBar1->show();
    const QRect page = controlRect(QStringLiteral("SlotList"));
    QRect bar = controlRect(QStringLiteral("ScrollBar1"));
    // The bar keeps its left edge and width and takes the page's top and height.
    setControlRect(c.ScrollBar1, QRect(bar.left(), page.top(), bar.width(), page.height()));
    c.RiffHeader->show();
    c.KeywordField->show();

    QTableView *list = c.LibraryListbox;
    const QRect listRect = controlRect(QStringLiteral("LibraryListbox"));
    // There is no R among the letters: the list has the fixed NormalViewListWidth here, while the
    // list view locks all four sides.
    setControlLocks(list, EdgeLocks::fromLetters("L T B"));
    setControlRect(list, QRect(listRect.left(), listRect.top(), NormalViewListWidth, listRect.height()));
    list->horizontalHeader()->hide();
    // Columns from 2 on are hidden, not removed: with five columns, 2, 3 and 4 go, and
    // ActivateProperToolbarButtons still reads the row kind from column 3.
    for (int column = 2; column < list->model()->columnCount(); ++column)
        list->setColumnHidden(column, true);
    mListColumnsInPercent = true;
    // The widths come from the viewport, so the list has been given its rectangle first.
    const auto [name, date] = normalViewColumnWidths(list->viewport()->width());
    list->setColumnWidth(0, name);
    list->setColumnWidth(1, date);
    list->show();

    c.MiniPickerView->hide();
    // One of the three values is true and the others false before ActivateProperToolbarButtons
    // runs, since it asks shownView() for the view.
    c.ViewNormalButton->Value = true;
    c.ViewListButton->Value = false;
    c.ViewMiniPickerButton->Value = false;
    for (QWidget *button : {static_cast<QWidget *>(c.ViewNormalButton), static_cast<QWidget *>(c.ViewListButton),
                            static_cast<QWidget *>(c.ViewMiniPickerButton)})
        button->update();
    // The page's controls were hidden with the view left: they are placed and shown again for
    // the page as it stands (the keyword field only for a riff with a folder).
    riffPage().LayoutSlotControls();
    ActivateProperToolbarButtons();
}

void Window1::ShowListView()
{
    Window1Controls &c = mControls;
    c.SlotList->hide();
    c.ScrollBar1->hide();
    c.RiffHeader->hide();
    c.KeywordField->hide();

    QTableView *list = c.LibraryListbox;
    const QRect listRect = controlRect(QStringLiteral("LibraryListbox"));
    setControlRect(list, QRect(listRect.left(), listRect.top(), contentSize().width(), listRect.height()));
    setControlLocks(list, EdgeLocks::fromLetters("L T R B"));
    mListColumnsInPercent = false;
    const QList<QString> &headings = listViewHeadings();
    const QList<int> &widths = listViewColumnWidths();
    auto &rows = libraryList().list().LibraryListbox();
    // Stops at the shorter of the headings and the model's columns; the widths need an entry for
    // each column visited. A width of 0 hides the column, and a column that the normal view hid is
    // shown again if its width here is not 0.
    for (int column = 0; column < headings.size() && column < list->model()->columnCount(); ++column) {
        rows.setHeading(column, headings.at(column));
        list->setColumnHidden(column, widths.at(column) == 0);
        if (widths.at(column) > 0)
            list->setColumnWidth(column, widths.at(column));
    }
    list->horizontalHeader()->show();
    list->show();

    c.MiniPickerView->hide();
    c.ViewListButton->Value = true;
    c.ViewNormalButton->Value = false;
    c.ViewMiniPickerButton->Value = false;
    for (QWidget *button : {static_cast<QWidget *>(c.ViewNormalButton), static_cast<QWidget *>(c.ViewListButton),
                            static_cast<QWidget *>(c.ViewMiniPickerButton)})
        button->update();
    ActivateProperToolbarButtons();
    hideSlotPlayers();
    c.SlotList->update();
    // The count is set before the timer starts, as it tells how many refreshes are still to come;
    // the collage asks for 5.
    mState.RepetitionCount = 10;
    c.RefreshWindowWithRepeat->start();
}

void Window1::ShowCollageView()
{
    Window1Controls &c = mControls;
    media().CreatePreviewPlayers();
    riffPage().giveScrollBarTo(true);
    c.SlotList->hide();
    c.ScrollBar1->show();
    const QRect listRect = controlRect(QStringLiteral("LibraryListbox"));
    QRect bar = controlRect(QStringLiteral("ScrollBar1"));
    // Beside the collage the bar follows the library list's top and height instead of the page's,
    // because the collage takes the list's place.
    setControlRect(c.ScrollBar1, QRect(bar.left(), listRect.top(), bar.width(), listRect.height()));
    c.RiffHeader->hide();
    c.KeywordField->hide();
    c.LibraryListbox->hide();

    setControlRect(c.MiniPickerView, collageRect(listRect, contentSize().width(), c.ScrollBar1->width()));
    setControlLocks(c.MiniPickerView, EdgeLocks::fromLetters("L T R B"));
    c.MiniPickerView->show();

    c.ViewMiniPickerButton->Value = true;
    c.ViewNormalButton->Value = false;
    c.ViewListButton->Value = false;
    for (QWidget *button : {static_cast<QWidget *>(c.ViewNormalButton), static_cast<QWidget *>(c.ViewListButton),
                            static_cast<QWidget *>(c.ViewMiniPickerButton)})
        button->update();
    hideSlotPlayers();
    c.SlotList->update();
    mState.RepetitionCount = 5;
    c.RefreshWindowWithRepeat->start();
    ActivateProperToolbarButtons();
    // The collage's keys go to the window itself, not to a control the switch left with the focus.
    setFocus();
}

void Window1::hideSlotPlayers()
{
    // The page's players leave with the page; its layout pass shows the right ones when it comes
    // back. (Turning each one's visibility over twice while the page is hidden would show them
    // all, also the players of notes, which have no place on the page.)
    const SongRiff *riff = mState.SelectedSongRiff.get();
    if (!riff)
        return;
    // Slots without a player give null and are passed over.
    for (int i = 0; i < riff->Slot.size(); ++i) {
        if (QWidget *player = slotPlayerOf(i))
            player->hide();
    }
}

// Returns false without doing anything when the button is already down. Otherwise the value goes
// from false to true in ShowListView, back to false here, and the release flips it to true.
bool Window1::ViewListButton_Action()
{
    if (mControls.ViewListButton->Value)
        return false;
    ShowListView();
    // The button flips on the release and so ends down.
    mControls.ViewListButton->Value = false;
    return true;
}

bool Window1::ViewNormalButton_Action()
{
    if (mControls.ViewNormalButton->Value)
        return false;
    ShowNormalView();
    // By now the toolbar has been updated with this value still true, so it was enabled for the
    // normal view.
    mControls.ViewNormalButton->Value = false;
    return true;
}

bool Window1::ViewMiniPickerButton_Action()
{
    if (mControls.ViewMiniPickerButton->Value)
        return false;
    ShowCollageView();
    mControls.ViewMiniPickerButton->Value = false;
    return true;
}

// Only the left edges move. Left plus width is used because QRect::right() is one less: at left
// 100 and width 40 the sum is 140, while right() is 139.
void Window1::PositionViewButtons()
{
    Window1Controls &c = mControls;
    const QRect add = controlRect(QStringLiteral("AddTranscriptionButton"));
    const QRect list = controlRect(QStringLiteral("ViewListButton"));
    const QRect normal = controlRect(QStringLiteral("ViewNormalButton"));
    const QRect collage = controlRect(QStringLiteral("ViewMiniPickerButton"));
    const ViewButtonLefts lefts =
        viewButtonLefts(add.left() + add.width(), contentSize().width(), list.width(), normal.width());
    setControlRect(c.ViewListButton, QRect(QPoint(lefts.list, list.top()), list.size()));
    setControlRect(c.ViewNormalButton, QRect(QPoint(lefts.normal, normal.top()), normal.size()));
    setControlRect(c.ViewMiniPickerButton, QRect(QPoint(lefts.collage, collage.top()), collage.size()));
}

// The editor is recognised as a visible direct child of the list's viewport, so any other visible
// widget placed there would count as one. The selected row must also be the current row, with the
// current cell in column 0.
bool Window1::isNamingInProgress() const
{
    // A row is being named while an editor is open over its name cell.
    const QTableView *list = mControls.LibraryListbox;
    const int row = mLibraryList->list().LibraryListbox().ListIndex();
    if (row < 0 || list->currentIndex().row() != row || list->currentIndex().column() != 0)
        return false;
    for (const QWidget *child : list->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            return true;
    }
    return false;
}

// Collects the facts, lets the free function activateProperToolbarButtons (with a small a) decide,
// then applies the answer to the buttons, the flags and the menus, in that order. Call it after
// the state it reads has changed.
void Window1::ActivateProperToolbarButtons()
{
    const LibraryRowModel &rows = mLibraryList->list().LibraryListbox();
    ToolbarInput in;
    const int row = rows.ListIndex();
    in.rowSelected = row >= 0;
    in.naming = isNamingInProgress();
    // A negative row means no selection, so no cell is read then.
    in.rowKind = in.rowSelected ? rows.Cell(row, 3) : QString();
    in.view = shownView();
    in.riffOpen = mState.SelectedSongRiff != nullptr;
    in.riffHasFolder = in.riffOpen && !mState.SelectedSongRiff->SongRiffFolder.isEmpty();
    in.activeSong = !mState.ActiveSongFolder.isEmpty();

    QString selectedName;
    if (in.view == ShownView::Collage) {
        const QList<SongRiffPtr> collage = collageList();
        const int tile = mControls.MiniPickerView->SelectedItem;
        // A selection that no longer names a riff of the collage counts as none.
        in.collageRiffSelected = tile >= 0 && tile < collage.size() && collage.at(tile);
        if (in.collageRiffSelected)
            selectedName = collage.at(tile)->Name;
    } else if (in.rowSelected) {
        selectedName = rows.Cell(row, 0);
    }
    // Without an active song these three fields keep their initial values, and no resolver is
    // made.
    if (in.activeSong) {
        AliasResolver resolver(mState.ApplicationDocumentsFolder);
        in.selectionInActiveSong = !selectedName.isEmpty() && IsRiffInSong(selectedName, mState.ActiveSongFolder, resolver);
        in.activeSongInProgress = libraryOps().IsActiveSongInProgress();
        in.activeSongComplete = libraryOps().IsActiveSongComplete();
    }

    const ToolbarEnabling enabling = activateProperToolbarButtons(in);
    for (auto it = enabling.buttons.cbegin(); it != enabling.buttons.cend(); ++it) {
        // A name without a control is skipped.
        if (QWidget *button = control(it.key())) {
            button->setEnabled(it.value());
            button->update();
        }
    }
    // The flags go into mState before the setters and the menu update run, because the menus are
    // worked out from it.
    applyToolbarFlags(enabling, mState);
    if (enabling.runSetters) {
        SetExportACSIITabMenuState();
        transcriptionEdit().SetupTranscriptionPaletteMenus();
    }
    // The flags changed: the menus follow at once, also when the setters did not run.
    requestMenuUpdate();
}

} // namespace lumicord
