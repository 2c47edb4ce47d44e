#pragma once

#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/BackgroundListBuild.h"
#include "platform/UnhandledException.h"
#include "platform/ports/Ports.h"
#include "shell/ExceptionReport.h"
#include "shell/PictureStore.h"

#include <QPointer>

#include <memory>

namespace lumicord {

class AboutBoxWindow;
class Window1;

/// The program's run: it owns the ports, the riff database, the rename journal and the pictures,
/// makes the main window, offers the mailing list once, writes the preferences when the program
/// ends and reports every exception that escapes an event handler.
class App {
public:
    /// An application that asks the user and the desktop through `ports`; it becomes the one
    /// handler of unhandled exceptions for its lifetime.
    explicit App(Ports ports);
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    /// Starts repairing and reading the library the preferences name on worker threads, for run()
    /// to take up; the program calls it first thing, so that the reading goes on while the fonts
    /// and the window are made. None when that library is not there as it is.
    static std::unique_ptr<LibraryReading> readLibraryAhead();

    /// Runs the program: start-up, the event loop and the end; returns the exit code. The window
    /// shows while the library is repaired and read (start(true)), by `readingAhead` when it is
    /// given, else from now on. While it runs, SIGTERM, SIGHUP and SIGINT ask to quit as the Quit
    /// command does.
    int run(std::unique_ptr<LibraryReading> readingAhead = {});

    /// Builds the file-type table, makes the main window, raises the application's and then the
    /// window's open events and shows the window. With `listInBackground` (as run() starts) the
    /// window shows while the library is repaired and read, and the list fills once the event loop
    /// runs; otherwise the list is there when this returns.
    void start(bool listInBackground = false);

    /// Returns the open About box; null when none is open.
    AboutBoxWindow *aboutBox() const;
    /// Binds the application's menu handlers to their items of the main window's menu bar.
    void AddMenuHandlers();

    /// Returns the main window; null before start().
    Window1 *window() const { return mWindow.get(); }
    /// Returns the ports the program asks through.
    Ports &ports() { return mPorts; }
    /// Returns what error reports say besides the exception.
    const ExceptionReportContext &reportContext() const { return mReportContext; }

    /// Offers the mailing-list sign-up at the first start.
    void Event_Open();
    /// Writes the preferences to their file; the only place they reach the disk.
    void Event_Close();
    /// Offers to save a report of an exception that escaped an event handler; returns true, as
    /// the program then goes on.
    bool Event_UnhandledException(const UnhandledException &exception);

    /// Shows the preferences window; returns true.
    bool EditPreferences();
    /// Shows the About box; returns true.
    bool HelpAboutLumicord();
    /// Opens the user guide; returns true.
    bool HelpUsersGuide();
    /// Opens the maker's web site in the browser when the build names one; returns true.
    bool HelpWebsite();
    /// Checks for a newer version; returns true.
    bool CheckForUpdate();
    /// Shows the mailing-list sign-up window; returns true.
    bool HelpJoineList();
    /// Asks the program to quit; the main window decides when; returns true.
    bool FileQuit();
    /// Saves what is typed and unsaved as the session ends, asking nothing: what cannot be saved
    /// in its riff goes to recovery files.
    void SaveForSessionEnd();
    /// Opens "Lumicord User Guide.pdf" from the "Resources" folder beside the program's folder,
    /// when it is there.
    void ShowUserGuide();

private:
    Ports mPorts;
    SongRiffDatabase mDatabase;
    PathRepointer mRepointer;
    PictureStore mPictures;
    ExceptionReportContext mReportContext;
    UnhandledExceptionHandler mPreviousHandler;
    std::unique_ptr<LibraryReading> mReadingAhead; // from run() until start() hands it to the window
    std::unique_ptr<Window1> mWindow;
    QPointer<AboutBoxWindow> mAboutBox;
};

/// Returns where the user guide lies for a program whose executable is in `executableFolder`.
QString userGuidePath(const QString &executableFolder);

} // namespace lumicord
