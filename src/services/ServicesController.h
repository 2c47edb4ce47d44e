#pragma once

namespace lumicord {

class Window1;

/// The preferences window, the update check and the mailing-list sign-up as the program opens
/// them. None of them is built yet.
class ServicesController {
public:
    explicit ServicesController(Window1 &window);

    /// Shows the preferences window.
    void ShowPrefsWindow();
    /// Checks the maker's server for a newer version.
    void UpdateCheck();
    /// Shows the mailing-list sign-up window modally; returns false when there is none to show.
    bool ShowJoinMailingList();

private:
    Window1 &mWindow;
};

} // namespace lumicord
