// The main window's menus: building and binding them, bringing them up to date, and the window's
// menu handlers.

#include "shell/Window1.h"

#include "libraryops/LibraryOpsController.h"
#include "media/MediaController.h"
#include "riffpage/RiffPageController.h"
#include "search/SearchController.h"
#include "shell/CanvasToggleButton.h"
#include "shell/LibraryStorageController.h"
#include "shell/MenuBar1.h"
#include "shell/WindowMenu.h"
#include "slots/SlotsController.h"
#include "transcription/edit/TranscriptionEditController.h"
#include "platform/ports/Ports.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

namespace lumicord {

// The order matters: the window menu is built on a menu taken from the bar, and AddMenuHandlers
// binds to items of that bar, so the bar comes first. The shortcut and focus connections name this
// window as their context, so they end with it.
void Window1::createMenus()
{
    mMenuBar = new MenuBar1(this);
    setMenuBar(mMenuBar);
    // What the user sees in a menu is never stale: it is brought up to date as it opens.
    connect(mMenuBar, &MenuBar1::menuUpdateNeeded, this, &Window1::requestMenuUpdate);
    mWindowMenu = new WindowMenu(*mMenuBar->menu(QStringLiteral("WindowMenu")), *ports().screens, this);
    mWindowMenu->Add(this);
    AddMenuHandlers();

    // Ctrl+A and Ctrl+M each stand for two items; one dispatcher decides which runs, so that the
    // shortcut is never ambiguous.
    auto *selectAllOrRecordAudio = new QShortcut(QKeySequence(QStringLiteral("Ctrl+A")), this);
    selectAllOrRecordAudio->setObjectName(QStringLiteral("SharedShortcutCtrlA"));
    connect(selectAllOrRecordAudio, &QShortcut::activated, this, [this] { runSharedShortcut(SharedShortcut::CtrlA); });
    auto *recordVideoOrMinimize = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), this);
    recordVideoOrMinimize->setObjectName(QStringLiteral("SharedShortcutCtrlM"));
    connect(recordVideoOrMinimize, &QShortcut::activated, this, [this] { runSharedShortcut(SharedShortcut::CtrlM); });

    // The Edit items follow the text field that has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] { requestMenuUpdate(); });
}

// Ties item names to handlers. A handler runs when its item is chosen, not now, so controllers
// such as media() are asked for at that moment. The handlers return true once they have acted;
// editFocusedTextField returns false when no text field has the focus.
void Window1::AddMenuHandlers()
{
    MenuBar1 &bar = *mMenuBar;
    // The name is read as UTF-8 because FilePageSetup ends in an ellipsis: U+2026 is the three
    // bytes E2 80 A6, which fromLatin1 would turn into three characters, and the bar would be
    // given another name.
    const auto bind = [&bar](const char *name, MenuBar1::Handler handler) {
        bar.bind(QString::fromUtf8(name), std::move(handler));
    };
    bind("FilePageSetup\u2026", [this] { return FilePageSetup_Action(); });
    bind("FilePrint", [this] { return FilePrint_Action(); });
    bind("FileNewRiff", [this] { return FileNewRiff_Action(); });
    bind("RiffDelete", [this] { return RiffDelete_Action(); });
    bind("RiffAddNote", [this] { return RiffAddNote_Action(); });
    bind("RiffRecordAudio", [this] { return RiffRecordAudio_Action(); });
    bind("RiffRecordVideo", [this] { return RiffRecordVideo_Action(); });
    bind("RiffAddTranscription", [this] { return RiffAddTranscription_Action(); });
    bind("RiffAddLinkedFile", [this] { return RiffAddLinkedFile_Action(); });
    bind("RiffAudioSettingsMenu", [this] { return media().RiffAudioSettingsMenu_Action(); });
    bind("RiffVideoSettingsMenu", [this] { return media().RiffVideoSettingsMenu_Action(); });
    bind("FileImport", [this] { return FileImport_Action(); });
    bind("FileImporttoCurrentRiff", [this] { return FileImporttoCurrentRiff_Action(); });
    bind("FileSaveTabasASCII", [this] { return FileSaveTabasASCII_Action(); });
    bind("FileExport", [this] { return FileExport_Action(); });
    bind("RiffChangeDate", [this] { return RiffChangeDate_Action(); });
    bind("RiffAddtoTargetSong", [this] { return RiffAddtoTargetSong_Action(); });
    bind("RiffSearch", [this] { return RiffSearch_Action(); });
    bind("FileNewSong", [this] { return FileNewSong_Action(); });
    bind("SongDeleteSong", [this] { return SongDeleteSong_Action(); });
    bind("SongMovetoComplete", [this] { return SongMovetoComplete_Action(); });
    bind("SongMovetoInProgress", [this] { return SongMovetoInProgress_Action(); });
    bind("SongAddLinkedFile", [this] { return SongAddLinkedFile_Action(); });
    bind("TranscriptionPaletteMenu1", [this] { return transcriptionEdit().TranscriptionPaletteMenu1_Action(); });
    bind("TranscriptionPaletteMenu2", [this] { return transcriptionEdit().TranscriptionPaletteMenu2_Action(); });
    bind("TranscriptionPaletteMenu3", [this] { return transcriptionEdit().TranscriptionPaletteMenu3_Action(); });
    bind("TranscriptionPaletteMenu4", [this] { return transcriptionEdit().TranscriptionPaletteMenu4_Action(); });
    bind("TranscriptionPalettePreviousMenu",
         [this] { return transcriptionEdit().TranscriptionPalettePreviousMenu_Action(); });
    bind("TranscriptionPaletteNextMenu", [this] { return transcriptionEdit().TranscriptionPaletteNextMenu_Action(); });
    bind("ViewListView", [this] { return ViewListView_Action(); });
    bind("ViewNormalView", [this] { return ViewNormalView_Action(); });
    bind("ViewCollageView", [this] { return ViewCollageView_Action(); });
    bind("WindowMinimize", [this] { return WindowMinimize_Action(); });
    bind("WindowZoom", [this] { return WindowZoom_Action(); });
    // The editing items act on the focused text field, which answers them itself.
    for (const char *item : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
        const QString name = QString::fromLatin1(item);
        // The name is captured by value, since the loop's string is gone when the item is chosen.
        bar.bind(name, [this, name] { return editFocusedTextField(name); });
    }
}

// Called from the menu bar, on focus changes, by the setters below and by the toolbar update, so
// it can arrive early. Event_EnableMenuItems reads the view buttons and would then go through a
// null pointer.
void Window1::requestMenuUpdate()
{
    // Nothing to bring up to date while the window is still being made.
    if (mMenuBar && mControls.ViewNormalButton)
        Event_EnableMenuItems();
}

// Works out the item states from mState, the view buttons and the focus, and writes them to the
// actions. Whoever changes a flag in mState does so first and then asks for an update.
void Window1::Event_EnableMenuItems()
{
    MenuBar1 &bar = *mMenuBar;
    // The Window menu first, for the window in front.
    QWidget *front = mWindowMenu->frontWindow(this);
    bar.item(QStringLiteral("WindowMinimize"))->setEnabled(true);
    // Zoom depends on the front window, which need not be this one; WindowZoom_Action asks for the
    // front window again when the item is chosen.
    bar.item(QStringLiteral("WindowZoom"))->setEnabled(WindowMenu::canZoom(front));
    mWindowMenu->update(front);

    // Items missing from the bar are skipped, and items that the states do not name keep what they
    // had. The two maps are independent: an item may be in one, in both or in neither.
    const auto apply = [&bar](const MenuItemStates &states) {
        for (auto it = states.enabled.cbegin(); it != states.enabled.cend(); ++it) {
            if (QAction *action = bar.item(it.key()))
                action->setEnabled(it.value());
        }
        for (auto it = states.checked.cbegin(); it != states.checked.cend(); ++it) {
            if (QAction *action = bar.item(it.key()))
                action->setChecked(it.value());
        }
    };
    const QStringList categories = riffPage().ProgressionCategoryData();
    const MenuItemStates states = menuItemStates(mState, viewButtonValues(), categories);
    apply(states);
    // Progression categories are submenus found by their shown text, not by item name, so a
    // category has to match the menu's text exactly. Actions without a submenu are passed over
    // even if their text is equal.
    if (QMenu *progression = bar.menu(QStringLiteral("ProgressionMenu"))) {
        for (const auto &[category, enabled] : states.progressionCategories) {
            for (QAction *action : progression->actions()) {
                if (action->menu() && action->text() == category)
                    action->setEnabled(enabled);
            }
        }
    }
    apply(editItemStates(textFieldFocused()));
}

// The pointer handed over is null when no riff is open. The flag is stored before the menus are
// updated, because the update works from mState.
void Window1::SetExportACSIITabMenuState()
{
    mState.ASCIITabExportMenuState = hasTablatureSlot(mState.SelectedSongRiff.get());
    requestMenuUpdate();
}

// The riff pointer is tested first, so the folder is not read when no riff is open. A riff with a
// folder gives true; no riff or an empty folder path gives false.
void Window1::SetExportMenuState()
{
    // A linked file shown alone has no riff folder to export.
    mState.ExportMenuState = mState.SelectedSongRiff && !mState.SelectedSongRiff->SongRiffFolder.isEmpty();
    requestMenuUpdate();
}

void Window1::SetImportToCurrentMenuState()
{
    // Files are imported into the open riff's folder; a linked file shown alone has none.
    mState.ImportToCurrentMenuState = mState.SelectedSongRiff && !mState.SelectedSongRiff->SongRiffFolder.isEmpty();
    requestMenuUpdate();
}

// qobject_cast gives null for a null focus widget, so no focus counts as no text field. QTextEdit
// and QPlainTextEdit are tested apart because neither derives from the other.
bool Window1::textFieldFocused() const
{
    const QWidget *focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QTextEdit *>(focus)
        || qobject_cast<const QPlainTextEdit *>(focus);
}

// Looks the focus up when the item is chosen, not when it was bound. Once a text field is found
// the answer is true, even for an item name that none of the branches knows.
bool Window1::editFocusedTextField(const QString &item)
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        // For EditClear, del() removes the selection, or the character to the right of the cursor
        // when nothing is selected.
        if (item == QLatin1String("EditUndo")) line->undo();
        else if (item == QLatin1String("EditRedo")) line->redo();
        else if (item == QLatin1String("EditCut")) line->cut();
        else if (item == QLatin1String("EditCopy")) line->copy();
        else if (item == QLatin1String("EditPaste")) line->paste();
        else if (item == QLatin1String("EditClear")) line->del();
        else if (item == QLatin1String("EditSelectAll")) line->selectAll();
        return true;
    }
    // A generic lambda serves both multi-line editors: they offer the same calls but share no base
    // class that has them. For EditClear, textCursor() returns a copy, yet that copy edits the
    // same document; with nothing selected it removes nothing.
    const auto edit = [&item](auto *text) {
        if (item == QLatin1String("EditUndo")) text->undo();
        else if (item == QLatin1String("EditRedo")) text->redo();
        else if (item == QLatin1String("EditCut")) text->cut();
        else if (item == QLatin1String("EditCopy")) text->copy();
        else if (item == QLatin1String("EditPaste")) text->paste();
        else if (item == QLatin1String("EditClear")) text->textCursor().removeSelectedText();
        else if (item == QLatin1String("EditSelectAll")) text->selectAll();
        return true;
    };
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return edit(text);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return edit(plain);
    return false;
}

bool Window1::runSharedShortcut(SharedShortcut shortcut)
{
    // The enabled states are those of this moment, not of the last menu update.
    requestMenuUpdate();
    // Chooses by the current focus and recording flags. An empty name means that no item applies,
    // and the && then keeps the menu bar from being asked for it.
    const QString item = sharedShortcutItem(shortcut, textFieldFocused(), mState.RecordAudioMenuState,
                                            mState.RecordVideoMenuState);
    return !item.isEmpty() && mMenuBar->choose(item);
}

void Window1::PageSetupDialog()
{
    // A missing page setup is filled in as A4 upright with zero margins; an existing one is kept,
    // so the dialog starts from what was last left. After this the optional has a value and can be
    // dereferenced.
    if (!mState.myPageSetup)
        mState.myPageSetup = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // Cancelled, the page setup stays as it was.
    (void)ports().pageSetup->showPageSetup(*mState.myPageSetup);
}

bool Window1::FilePageSetup_Action()
{
    // Whatever the dialog leaves in the page setup is what printing uses.
    PageSetupDialog();
    return true;
}

bool Window1::FilePrint_Action()
{
    riffPage().PrintSlotList();
    return true;
}

// The normal view comes up before the riff is made, and is left alone if it is already shown,
// which spares a full relayout.
bool Window1::FileNewRiff_Action()
{
    if (!mControls.ViewNormalButton->Value)
        ShowNormalView();
    mControls.ViewNormalButton->Value = true;
    mControls.ViewNormalButton->update();
    libraryOps().CreateRiffButtonPressed();
    return true;
}

bool Window1::RiffDelete_Action()
{
    libraryOps().DeleteSongRiffInSelectedRow();
    return true;
}

bool Window1::RiffAddNote_Action()
{
    riffSlots().CreateNoteSlot();
    return true;
}

bool Window1::RiffRecordAudio_Action()
{
    media().CreateAudioCaptureSlot();
    return true;
}

bool Window1::RiffRecordVideo_Action()
{
    media().CreateVideoCaptureSlot();
    return true;
}

bool Window1::RiffAddTranscription_Action()
{
    transcriptionEdit().CreateTranscriptionSlot();
    return true;
}

bool Window1::RiffAddLinkedFile_Action()
{
    riffSlots().CreateExternalFileLinkSlot();
    return true;
}

bool Window1::FileImport_Action()
{
    libraryStorage().ImportToNewRiff();
    return true;
}

bool Window1::FileImporttoCurrentRiff_Action()
{
    libraryStorage().ImportToCurrentRiff();
    return true;
}

bool Window1::FileSaveTabasASCII_Action()
{
    transcriptionEdit().ExportRiffTabToASCII();
    return true;
}

bool Window1::FileExport_Action()
{
    libraryStorage().ExportSongRiff();
    return true;
}

bool Window1::RiffChangeDate_Action()
{
    riffPage().ChangeRiffDate();
    return true;
}

bool Window1::RiffAddtoTargetSong_Action()
{
    libraryOps().AddSelectedSongRiffToActiveSong();
    return true;
}

bool Window1::RiffSearch_Action()
{
    search().DoSearch();
    return true;
}

// Brings the normal view up first, as FileNewRiff_Action does, and then adds the song.
bool Window1::FileNewSong_Action()
{
    if (!mControls.ViewNormalButton->Value)
        ShowNormalView();
    mControls.ViewNormalButton->Value = true;
    mControls.ViewNormalButton->update();
    libraryOps().AddNewSong();
    return true;
}

bool Window1::SongDeleteSong_Action()
{
    libraryOps().DeleteSong();
    return true;
}

bool Window1::SongMovetoComplete_Action()
{
    libraryOps().MakeSongComplete();
    return true;
}

bool Window1::SongMovetoInProgress_Action()
{
    libraryOps().MakeSongInProgress();
    return true;
}

bool Window1::SongAddLinkedFile_Action()
{
    libraryStorage().CreateLinkedFileInSongFolder();
    return true;
}

// A menu choice leaves the button down. ViewListButton_Action ends with the value false instead,
// because the button's release flips it; here no release follows, so false would leave the list
// view shown with no view button down.
bool Window1::ViewListView_Action()
{
    ShowListView();
    mControls.ViewListButton->Value = true;
    return true;
}

bool Window1::ViewNormalView_Action()
{
    ShowNormalView();
    mControls.ViewNormalButton->Value = true;
    return true;
}

bool Window1::ViewCollageView_Action()
{
    ShowCollageView();
    mControls.ViewMiniPickerButton->Value = true;
    return true;
}

// Acts on the front window at the moment of the choice, which may be another than this one.
bool Window1::WindowMinimize_Action()
{
    mWindowMenu->Minimize(mWindowMenu->frontWindow(this));
    return true;
}

bool Window1::WindowZoom_Action()
{
    mWindowMenu->Zoom(mWindowMenu->frontWindow(this));
    return true;
}

} // namespace lumicord
