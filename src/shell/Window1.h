#pragma once

#include "platform/EdgeLocks.h"
#include "shell/Window1Controls.h"
#include "shell/Window1State.h"

#include <QMainWindow>
#include <QRect>
#include <QVector>

#include <functional>
#include <memory>

class QImage;
class QTimer;

namespace lumicord {

class LibraryListController;
class LibraryOpsController;
class LibraryStorageController;
class MediaController;
class MetronomeController;
class PathRepointer;
class PictureStore;
class RiffPageController;
class SearchController;
class ServicesController;
class SlotsController;
class SongRiffDatabase;
class TranscriptionEditController;
struct Ports;

/// What the application lends the main window for the program's run.
struct Window1Services {
    Ports &ports;
    SongRiffDatabase &database;
    PathRepointer &repointer;
    PictureStore &pictures;
};

/// The main window: the frame that owns the controls, the window's state and one controller per
/// subsystem, which holds that subsystem's window methods and event handlers. The window's own
/// events (opening, the two-step close, moving and resizing) are handled here.
class Window1 : public QMainWindow {
    Q_OBJECT
public:
    /// Size of the content area the control geometry is designed for.
    static constexpr QSize DesignSize{1242, 843};
    static constexpr QSize MinimumSize{1242, 740};
    static constexpr QSize MaximumSize{2000, 32000};

    explicit Window1(Window1Services services, QWidget *parent = nullptr);
    ~Window1() override;

    /// Returns the window's properties, read and written by name.
    Window1State &state() { return mState; }
    /// Returns the window's controls and timers.
    const Window1Controls &controls() const { return mControls; }

    // What the application lends the window for the run.
    Ports &ports() { return mServices.ports; }
    SongRiffDatabase &database() { return mServices.database; }
    PathRepointer &repointer() { return mServices.repointer; }
    PictureStore &pictures() { return mServices.pictures; }

    // The controllers, one per subsystem, holding its window methods and event handlers.
    LibraryStorageController &libraryStorage() { return *mLibraryStorage; }
    LibraryListController &libraryList() { return *mLibraryList; }
    RiffPageController &riffPage() { return *mRiffPage; }
    SlotsController &riffSlots() { return *mSlots; }
    TranscriptionEditController &transcriptionEdit() { return *mTranscriptionEdit; }
    LibraryOpsController &libraryOps() { return *mLibraryOps; }
    MediaController &media() { return *mMedia; }
    MetronomeController &metronome() { return *mMetronome; }
    SearchController &search() { return *mSearch; }
    ServicesController &services() { return *mServicesController; }

    /// Returns the control or timer with this name, or nullptr.
    QObject *named(const QString &name) const;
    /// Returns the visible control with this name, or nullptr.
    QWidget *control(const QString &name) const;
    /// Returns a control's place in the content area, whatever its parent control.
    QRect controlRect(const QString &name) const;
    /// Moves a control, given in content-area coordinates; its edge locks keep it from there on.
    void setControlRect(QWidget *control, const QRect &rect);
    /// Returns the size of the content area, where the controls lie.
    QSize contentSize() const;

    /// Brings the program up when the window opens: the library, the sounds, the metronome, the
    /// library list, the window's place on the screen, the toolbar and the preferences it reads.
    void Event_Open();
    /// Saves the open riff; returns true to refuse the close, which happens until the metronome
    /// player was told to quit and a second later the window closes itself again.
    bool Event_CancelClose();
    /// Asks the program to quit, once the window has closed.
    void Event_Close();
    /// Keeps the window's place in the preferences.
    void Event_Moved();
    /// Keeps the window's place, the view buttons and the riff header's entry field in step with
    /// the window's new size.
    void Event_Resized();
    /// Keeps the window's place and the progression entry field when the window comes back from
    /// being minimised.
    void Event_Restore();
    /// Brings the menus up to date when the window becomes active.
    void Event_Activate();
    /// Moves the window onto the main screen when it does not lie within it, and warns when the
    /// screen is smaller than the window can be. Before the window is shown its title bar is not
    /// known yet; the window is then fitted again once the window manager has framed it.
    void FitWindowToScreen();
    /// Refreshes the whole window, and again 50 ms later while RepetitionCount says so.
    void RefreshWindowWithRepeat_Action();
    /// Returns the system's version as major.minor.
    double MacOSVersionNumber() const;

    /// Empties the per-slot control arrays before any riff opens (there are none yet).
    void CloseControlArraysOnStartup();
    /// Enables the toolbar buttons and menu states that fit the selection and view (not yet).
    void ActivateProperToolbarButtons();
    /// Places the three view buttons for the window's width (not yet).
    void PositionViewButtons();
    /// Switches to the list view; returns whether the button flips (not yet).
    bool ViewListButton_Action();
    /// Switches to the normal view; returns whether the button flips (not yet).
    bool ViewNormalButton_Action();
    /// Switches to the collage view; returns whether the button flips (not yet).
    bool ViewMiniPickerButton_Action();
    /// Gives the lower toolbar its background picture.
    void LowerToolbarBackground_Open();
    /// Brings the menu items' enabled states up to date at once (there are no menus yet).
    void requestMenuUpdate();

    /// Calls `observer` with each start-up step's name just before the step runs.
    void setStartupObserver(std::function<void(const QString &step)> observer) { mStartupObserver = std::move(observer); }

signals:
    /// The window has closed for good: the program is to quit.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placed {
        QWidget *widget;
        QRect rect;       ///< in the content area
        EdgeLocks locks;
        QSize reference;  ///< the content size `rect` was given for
    };

    void createControls();
    void createToolbarButtons();
    void createTimers();
    void openControls();
    template <typename Control>
    Control *place(Control *control, const char *name, const QRect &rect, const char *locks);
    QTimer *addTimer(const char *name, int milliseconds, bool running, std::function<void()> action);
    QImage picture(const QString &name) const;
    void layoutControls();
    void storeWindowPosition();
    void placeProgressionEntryField();
    void applyStoredWindowPosition();

    Window1Services mServices;
    Window1State mState;
    Window1Controls mControls;
    QWidget *mContent = nullptr;
    QVector<Placed> mPlaced;
    QList<QObject *> mNamed;
    std::function<void(const QString &)> mStartupObserver;
    bool mFitWhenFramed = false;      ///< fitted before the title bar was known
    bool mSmallScreenWarned = false;  ///< the small-screen warning is given once

    std::unique_ptr<LibraryStorageController> mLibraryStorage;
    std::unique_ptr<LibraryListController> mLibraryList;
    std::unique_ptr<RiffPageController> mRiffPage;
    std::unique_ptr<SlotsController> mSlots;
    std::unique_ptr<TranscriptionEditController> mTranscriptionEdit;
    std::unique_ptr<LibraryOpsController> mLibraryOps;
    std::unique_ptr<MediaController> mMedia;
    std::unique_ptr<MetronomeController> mMetronome;
    std::unique_ptr<SearchController> mSearch;
    std::unique_ptr<ServicesController> mServicesController;
};

} // namespace lumicord
