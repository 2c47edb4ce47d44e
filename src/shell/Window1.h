#pragma once

#include "platform/EdgeLocks.h"
#include "shell/MenuEnabling.h"
#include "shell/ToolbarEnabling.h"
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
class LibraryReading;
class LibraryOpsController;
class LibraryStorageController;
class MediaController;
class MenuBar1;
class MetronomeController;
class PathRepointer;
class PictureStore;
class RiffPageController;
class SearchController;
class ServicesController;
class SlotControls;
class SlotsController;
class SongRiffDatabase;
class TranscriptionEditController;
class WindowMenu;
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

    /// Returns the menu bar.
    MenuBar1 &menuBar1() { return *mMenuBar; }
    /// Returns the per-slot control arrays.
    SlotControls &slotControls() { return *mSlotControls; }
    /// Returns the Window menu's list of open windows.
    WindowMenu &windowMenu() { return *mWindowMenu; }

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
    /// With `listInBackground` the library is repaired and read on a worker thread from the moment
    /// its folders are bound, and the list fills once read (see
    /// LibraryListController::PopulateLibraryListboxInBackground); otherwise the library is repaired
    /// as its folders are bound and the list is there when this returns.
    void Event_Open(bool listInBackground = false);
    /// A repair and reading of the library started before this window was made, for the build in
    /// the background to take up when it reads the folders Event_Open binds.
    void setLibraryReadingUnderWay(std::unique_ptr<LibraryReading> reading);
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

    /// Closes the prototypes of the per-slot control arrays, so that every array is empty until a
    /// riff opens.
    void CloseControlArraysOnStartup();
    /// Enables the toolbar buttons and sets the menu-state flags that fit the selection and the
    /// view, then brings the menus up to date.
    void ActivateProperToolbarButtons();
    /// Places the three view buttons for the window's width.
    void PositionViewButtons();
    /// Switches to the list view unless it is shown; returns whether the button flips.
    bool ViewListButton_Action();
    /// Switches to the normal view unless it is shown; returns whether the button flips.
    bool ViewNormalButton_Action();
    /// Switches to the collage view unless it is shown; returns whether the button flips.
    bool ViewMiniPickerButton_Action();
    /// Gives the lower toolbar its background picture.
    void LowerToolbarBackground_Open();
    /// Brings the menu items' enabled and checked states up to date at once.
    void requestMenuUpdate();

    // Views.
    /// Shows the library list as a column beside the riff page.
    void ShowNormalView();
    /// Shows the library list alone across the window, with every column of its rows.
    void ShowListView();
    /// Shows the collage of all riffs across the window.
    void ShowCollageView();
    /// Returns the view shown, as the view buttons tell it.
    ShownView shownView() const;
    /// Returns which view buttons are down.
    ViewButtonValues viewButtonValues() const;
    /// Returns the riffs the collage shows: the search result while one is shown, else every riff.
    QList<SongRiffPtr> collageList() const;
    /// Changes which window edges a control keeps its distance to, from its present place on.
    void setControlLocks(QWidget *control, const EdgeLocks &locks);

    // Menus. Each handler answers its menu item, found by the item's name, and returns true.
    /// Binds the window's menu handlers to their items.
    void AddMenuHandlers();
    /// Sets the menu items' enabled and checked states from the window's state.
    void Event_EnableMenuItems();
    /// Sets whether the open riff's tablature can be saved as text; updates the menus.
    void SetExportACSIITabMenuState();
    /// Sets whether the open riff can be exported; updates the menus.
    void SetExportMenuState();
    /// Sets whether files can be imported into the open riff; updates the menus.
    void SetImportToCurrentMenuState();
    bool FilePageSetup_Action();
    bool FilePrint_Action();
    bool FileNewRiff_Action();
    bool RiffDelete_Action();
    bool RiffAddNote_Action();
    bool RiffRecordAudio_Action();
    bool RiffRecordVideo_Action();
    bool RiffAddTranscription_Action();
    bool RiffAddLinkedFile_Action();
    bool FileImport_Action();
    bool FileImporttoCurrentRiff_Action();
    bool FileSaveTabasASCII_Action();
    bool FileExport_Action();
    bool RiffChangeDate_Action();
    bool RiffAddtoTargetSong_Action();
    bool RiffSearch_Action();
    bool FileNewSong_Action();
    bool SongDeleteSong_Action();
    bool SongMovetoComplete_Action();
    bool SongMovetoInProgress_Action();
    bool SongAddLinkedFile_Action();
    bool ViewListView_Action();
    bool ViewNormalView_Action();
    bool ViewCollageView_Action();
    /// Minimises the front window when it has a minimise box; returns true.
    bool WindowMinimize_Action();
    /// Zooms the front window, or puts it back; returns true.
    bool WindowZoom_Action();
    /// Runs the command a shortcut shared by two items stands for in the present state; returns
    /// whether one ran.
    bool runSharedShortcut(SharedShortcut shortcut);

    // Keyboard.
    /// Answers a key that reached the window itself: Escape cancels a capture, and in the collage
    /// the arrows choose the neighbouring riff and the space bar plays or stops its preview.
    /// Returns true when the key goes no further.
    bool Event_KeyDown(const QString &key);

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
    void keyPressEvent(QKeyEvent *event) override;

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
    void createMenus();
    void hideSlotPlayers();
    QWidget *slotPlayerOf(int slot) const;
    bool isNamingInProgress() const;
    bool textFieldFocused() const;
    bool editFocusedTextField(const QString &item);
    void cancelCapture(int slot);
    void openCollageRiff(int tile);
    void PageSetupDialog();

    Window1Services mServices;
    Window1State mState;
    Window1Controls mControls;
    QWidget *mContent = nullptr;
    QVector<Placed> mPlaced;
    MenuBar1 *mMenuBar = nullptr;
    WindowMenu *mWindowMenu = nullptr;
    /// The library list's name and date columns share its width, as in the normal view.
    bool mListColumnsInPercent = true;
    QList<QObject *> mNamed;
    std::function<void(const QString &)> mStartupObserver;
    bool mFitWhenFramed = false;      ///< fitted before the title bar was known
    bool mSmallScreenWarned = false;  ///< the small-screen warning is given once

    std::unique_ptr<LibraryReading> mReadingUnderWay; // until Event_Open takes it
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
    std::unique_ptr<SlotControls> mSlotControls;
};

} // namespace lumicord
