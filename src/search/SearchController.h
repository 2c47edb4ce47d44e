#pragma once

#include "library/SongRiff.h"
#include "search/SearchMatching.h"

#include <QList>
#include <QPointer>

class QLineEdit;

namespace lumicord {

class Window1;
class SearchCriteriaWindow;

/// The main window's search: entering and leaving search mode, running a search and showing its
/// result in the library list and the collage, and the date dialogs.
class SearchController {
public:
    explicit SearchController(Window1 &window);
    ~SearchController();

    /// Starts or ends the search; returns false, as the search itself sets the button.
    bool SearchButton_Action();
    /// Opens the search window when the search toggle is off; otherwise leaves search mode: the
    /// list is rebuilt from disk with its folders and songs opened as they were, and the collage
    /// shows every riff again.
    void DoSearch();

    /// Runs a search: the riffs meeting `criteria` become the result, the list and the collage
    /// show only them, and the open riff closes when it is not among them.
    void ProcessSearch(const SearchCriteria &criteria);

    /// Opens the date picker for a date field of the search window; OK writes the chosen date as
    /// month/day/two-digit year, or empties the field when no day was chosen.
    void OpenDatePicker(QLineEdit &field);
    /// Opens the Change Date dialog for the open riff; OK gives that riff the chosen date, writes
    /// its info file and shows the date in its list rows. Nothing happens with no riff open.
    void ChangeRiffDate();

    /// The search window while it is open, else null.
    SearchCriteriaWindow *criteriaWindow() const;

    /// Returns the riffs that passed the search shown, in list order.
    const QList<SongRiffPtr> &RiffsMeetingCriteria() const { return mRiffsMeetingCriteria; }
    /// The same riffs, for taking a deleted riff's record out.
    QList<SongRiffPtr> &RiffsMeetingCriteria() { return mRiffsMeetingCriteria; }

private:
    void ReplaceLibraryContentWithSearchResults();
    void refreshWindowOnce();

    Window1 &mWindow;
    QList<SongRiffPtr> mRiffsMeetingCriteria;
    QPointer<SearchCriteriaWindow> mCriteriaWindow;
};

} // namespace lumicord
