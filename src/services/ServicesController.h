#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace lumicord {

class JoinMailingList;
class PrefsWindow;
class Window1;

/// The main window's preferences and services: the contextual menus that edit the choice lists of
/// the riff header, the preferences window, the update check and the mailing-list sign-up.
class ServicesController {
public:
    explicit ServicesController(Window1 &window);
    ~ServicesController();

    // Editing the choice lists from the riff header.
    /// Offers "Add…", "Remove <value>" and "Restore default choices" for characteristic cell
    /// (row, column) of the open riff and does what the user picks; nothing without an open riff.
    void HandleCharacteristicMenuContextualClick(int row, int column);
    /// The same for progression cell (row, column).
    void HandleProgressionMenuContextualClick(int row, int column);

    /// Shows the preferences window: the open one, brought to the front, or a new one.
    void ShowPrefsWindow();
    /// Returns the open preferences window; null when none is open.
    PrefsWindow *prefsWindow() const;
    /// Lets the user choose another folder as the library. The folder must be writable and get
    /// the library's four top folders before it is stored; a refused folder leaves the library
    /// in use and the user is told why. Returns the new library's path; none when nothing changed.
    std::optional<QString> ChangeDataLocation();
    /// Shows the library folder in the file manager; nothing without one.
    void ShowLibraryFolder();

    /// Opens an update-check window that asks the maker's server for the latest version.
    void UpdateCheck();
    /// Shows the mailing-list sign-up window modally. Without a server to send to it shows
    /// nothing and, when `sayWhyNot`, tells the user why. Returns whether the window was shown.
    bool ShowJoinMailingList(bool sayWhyNot = false);
    /// Posts the sign-up form; the request lives on after the sign-up window has closed.
    void SendJoinRequest(const QString &address);

    /// How long a request to the server may stand still before it is given up (for tests).
    void setTransferTimeout(int milliseconds) { mTimeoutMs = milliseconds; }
    int transferTimeout() const { return mTimeoutMs; }
    /// Returns the HTTP client of the window's requests.
    QNetworkAccessManager &network();

private:
    Window1 &mWindow;
    QPointer<PrefsWindow> mPrefsWindow;
    /// The sign-up window while it waits to close after sending; it goes with the controller.
    QPointer<JoinMailingList> mJoinWindow;
    std::unique_ptr<QNetworkAccessManager> mNetwork;
    int mTimeoutMs;
};

} // namespace lumicord
