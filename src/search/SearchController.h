#pragma once

#include "library/SongRiff.h"

#include <QList>

namespace lumicord {

class Window1;

/// The main window's search methods and the search button's handler. The search is not built
/// yet: every method here does nothing so far.
class SearchController {
public:
    explicit SearchController(Window1 &window);

    /// Starts or ends the search; returns false, as the search itself sets the button.
    bool SearchButton_Action();
    /// Opens the search window, or returns from the search results to the whole library.
    void DoSearch();

    /// Returns the riffs that passed the search shown, in list order.
    const QList<SongRiffPtr> &RiffsMeetingCriteria() const { return mRiffsMeetingCriteria; }
    /// The same riffs, for taking a deleted riff's record out.
    QList<SongRiffPtr> &RiffsMeetingCriteria() { return mRiffsMeetingCriteria; }

private:
    Window1 &mWindow;
    QList<SongRiffPtr> mRiffsMeetingCriteria;
};

} // namespace lumicord
