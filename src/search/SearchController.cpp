/*
 * Runs the main window's search mode and its two date dialogs. Pressing the toggle opens a
 * modeless criteria window whose callbacks lead back here: a search fills mRiffsMeetingCriteria,
 * prunes the row tree to it and closes an open riff that fell out. Pressing the toggle again
 * rebuilds the rows and restores which folders were open. The toggle's Value decides which way
 * DoSearch goes, whereas SearchIsShown turns true only after the list has been pruned to a result.
 */
#include "search/SearchController.h"

#include "library/MiscHelpers.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "media/MediaController.h"
#include "media/MiniPickerViewCanvas.h"
#include "platform/ports/ClockPort.h"
#include "platform/ports/ModalWindowPort.h"
#include "platform/ports/Ports.h"
#include "search/CalBlock.h"
#include "search/CalendarDialog.h"
#include "search/SearchCriteriaWindow.h"
#include "search/SearchListPruning.h"
#include "shell/CanvasToggleButton.h"
#include "shell/LibraryStorageController.h"
#include "shell/Window1.h"
#include "riffpage/RiffPageController.h"
#include "slots/SlotsController.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

namespace lumicord {

SearchController::SearchController(Window1 &window)
    : mWindow(window)
{
}

SearchController::~SearchController()
{
    // The window's handlers capture this controller, so an open window must not outlive it. A
    // finished window deletes itself and leaves the QPointer null.
    if (mCriteriaWindow)
        delete mCriteriaWindow.data();
}

SearchCriteriaWindow *SearchController::criteriaWindow() const
{
    return mCriteriaWindow.data();
}

bool SearchController::SearchButton_Action()
{
    DoSearch();
    return false;
}

void SearchController::DoSearch()
{
    Window1State &state = mWindow.state();
    const Window1Controls &c = mWindow.controls();
    mWindow.media().CreatePreviewPlayers();
    c.MiniPickerView->update();

    if (!c.SearchButton->Value) {
        c.SearchButton->Value = true;
        c.SearchButton->update();
        SearchCriteriaWindow::Handlers handlers;
        handlers.search = [this](const SearchCriteria &criteria) { ProcessSearch(criteria); };
        handlers.cancel = [this] {
            mWindow.controls().SearchButton->Value = false;
            mWindow.controls().SearchButton->update();
        };
        handlers.pickDate = [this](QLineEdit &field) { OpenDatePicker(field); };
        // The main window is the parent, and the dialog also deletes itself when finished; show()
        // returns at once, so results arrive later through the handlers.
        mCriteriaWindow = new SearchCriteriaWindow(mWindow.pictures(), std::move(handlers), &mWindow);
        mCriteriaWindow->show();
    } else {
        // Goes off before the close below, which ends in reject() and so in the cancel handler;
        // that handler merely sets the same value again.
        c.SearchButton->Value = false;
        c.SearchButton->update();
        // Search mode ends: a criteria window still open has nothing left to search into.
        if (mCriteriaWindow)
            mCriteriaWindow->close();
        state.IsReconstructingRows = true;
        LibraryList &list = mWindow.libraryList().list();
        // Taken before the rebuild replaces the rows. States are keyed by item path, not row
        // number, so they still match once the pruned rows are back.
        const SavedExpansion saved = saveExpansion(list);
        mWindow.libraryList().PopulateLibraryListbox();
        restoreExpansion(list, saved);
        state.IsReconstructingRows = false;
        state.SearchIsShown = false;
        mWindow.media().CreatePreviewPlayers();
        // The collage's selection counted tiles of the result: it is the open riff's tile again.
        mWindow.media().PutSelectedRiffsIndexinMiniPickerView();
        mWindow.ActivateProperToolbarButtons();
    }
    refreshWindowOnce();
}

void SearchController::ProcessSearch(const SearchCriteria &criteria)
{
    // The qualified name picks the free function; unqualified, the accessor of the same name would
    // hide it. Each search starts from the whole database, not the last result.
    mRiffsMeetingCriteria = lumicord::RiffsMeetingCriteria(mWindow.database().riffs(), criteria);
    ReplaceLibraryContentWithSearchResults();
    mWindow.state().SearchIsShown = true;
    mWindow.media().CreatePreviewPlayers();
    mWindow.controls().MiniPickerView->SelectedItem = -1;
    mWindow.ActivateProperToolbarButtons();
    refreshWindowOnce();
}

void SearchController::ReplaceLibraryContentWithSearchResults()
{
    pruneLibraryListToResult(mWindow.libraryList().list(), mRiffsMeetingCriteria);

    Window1State &state = mWindow.state();
    if (!state.SelectedSongRiff)
        return;
    // Names are compared, ignoring case, not pointers: an open "Intro" stays open when the result
    // holds "intro".
    const QString open = state.SelectedSongRiff->Name;
    const bool kept = std::any_of(mRiffsMeetingCriteria.cbegin(), mRiffsMeetingCriteria.cend(),
                                  [&](const SongRiffPtr &riff) { return riff->Name.compare(open, Qt::CaseInsensitive) == 0; });
    if (kept)
        return;
    // Note text typed since the last save lives only in the slots: keep it before they close.
    mWindow.riffSlots().LeaveOpenRiff();
    mWindow.riffPage().CloseOpenRiff();
}

void SearchController::refreshWindowOnce()
{
    mWindow.state().RepetitionCount = 1;
    mWindow.controls().RefreshWindowWithRepeat->setSingleShot(true);
    mWindow.controls().RefreshWindowWithRepeat->start();
}

void SearchController::OpenDatePicker(QLineEdit &field)
{
    QWidget *over = field.window();
    CalendarDialog dialog(over);
    dialog.setWindowTitle(QStringLiteral("Choose a Date"));
    dialog.CalBlock1->setIddate(mWindow.ports().clock->now().date());
    // While the modal dialog is up, the search window may close and delete the field; the pointer
    // then reads null and nothing is written.
    QPointer<QLineEdit> target(&field);
    mWindow.ports().modalWindows->showModal(dialog);
    if (dialog.result() != QDialog::Accepted || !target)
        return;
    const std::optional<QDate> chosen = dialog.CalBlock1->selectedDate();
    target->setText(chosen ? searchDateText(*chosen) : QString());
}

void SearchController::ChangeRiffDate()
{
    // The dialog acts on the riff it was opened for, whatever is open when OK is pressed.
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    // A linked file shown alone has no date of its own to change.
    if (!riff || riff->SongRiffFolder.isEmpty())
        return;
    const FileItems::EntryIdentity folder = mWindow.riffSlots().openRiffFolderIdentity();
    CalendarDialog dialog(&mWindow);
    dialog.setWindowTitle(QStringLiteral("Change Date"));
    dialog.CalBlock1->setSelectedDate(riff->CreationDate.value_or(mWindow.ports().clock->now().date()));
    mWindow.ports().modalWindows->showModal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    // OK without a chosen day falls back to the calendar's iddate, so the riff gets a date either
    // way; the picker above empties its field instead.
    const QDate chosen = dialog.CalBlock1->selectedDate().value_or(dialog.CalBlock1->iddate());
    // The header and the rows show the new date only once the info file holds it.
    mWindow.libraryStorage().SaveSongRiffHeaderChange(*riff, [&](SongRiff &r) { r.CreationDate = chosen; }, folder);
    mWindow.controls().RiffHeader->update();
}

} // namespace lumicord
