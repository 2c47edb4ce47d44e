/*
 * Runs the real window and its menu bar against fake ports and compares what the bar shows and
 * does with the tables below. ShellFixture gives a window on its own, while FakeApp starts the
 * whole application, which adds the handlers of its own seven items. Most tests change the
 * window's state, ask for an update or choose an item by name, and then look at the resulting
 * actions and controls. The name lists used by the handler tests come from the same tables that
 * the first test holds against the bar.
 */
#include "ShellFixture.h"

#include "platform/fakes/FakePorts.h"
#include "shell/App.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "shell/CanvasButton.h"
#include "shell/CanvasToggleButton.h"
#include "shell/MenuBar1.h"
#include "shell/TextField.h"

#include "TestMain.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QMenu>
#include <QShortcut>
#include <QSignalSpy>

using namespace lumicord;
using test::ShellFixture;

namespace {

// Each menu as the user sees it: "name|text" first, then one "name|text|shortcut" per entry;
// "-" is a separator.
const QList<QStringList> ExpectedMenus{
    {"FileMenu|&File", "FilePageSetup\u2026|Page Setup\u2026|Ctrl+Shift+P", "FilePrint|Print\u2026|Ctrl+P",
     "UntitledSeparator1|-|", "FileQuit|&Quit|Ctrl+Q"},
    {"EditMenu|&Edit", "EditUndo|&Undo|Ctrl+Z", "EditRedo|Redo|", "UntitledMenu1|-|", "EditCut|Cu&t|Ctrl+X",
     "EditCopy|&Copy|Ctrl+C", "EditPaste|&Paste|Ctrl+V", "EditClear|&Delete|", "UntitledMenu0|-|",
     "EditSelectAll|Select &All|Ctrl+A", "UntitledSeparator|-|", "EditPreferences\u2026|Preferences\u2026|Ctrl+,"},
    {"RiffMenu|Riff", "FileNewRiff|New\u2026|Ctrl+N", "RiffDelete|Delete|Ctrl+Del", "UntitledSeparator7|-|",
     "RiffAddNote|Add Note|Ctrl+E", "RiffRecordAudio|Record Audio|Ctrl+A", "RiffRecordVideo|Record Video|Ctrl+M",
     "RiffAddTranscription|Add Transcription|Ctrl+T", "RiffAddLinkedFile|Add Linked File\u2026|Ctrl+L",
     "UntitledSeparator8|-|", "RiffAudioSettingsMenu|Audio Settings\u2026|",
     "RiffVideoSettingsMenu|Video Settings\u2026|", "UntitledSeparator3|-|", "FileImport|Import to New\u2026|",
     "FileImporttoCurrentRiff|Import to Current\u2026|", "FileSaveTabasASCII|Save Tablature as Text\u2026|",
     "FileExport|Export\u2026|", "UntitledSeparator12|-|", "RiffChangeDate|Change Date\u2026|Ctrl+D",
     "UntitledSeparator0|-|", "RiffAddtoTargetSong|Add to Target Song|Ctrl+U", "UntitledSeparator9|-|",
     "RiffSearch|Search\u2026|Ctrl+F"},
    {"SongMenu|Song", "FileNewSong|New\u2026|Ctrl+Shift+N", "SongDeleteSong|Delete|Ctrl+Shift+Del",
     "UntitledSeparator10|-|", "SongMovetoComplete|Move to Completed|", "SongMovetoInProgress|Move to In-Progress|",
     "UntitledSeparator11|-|", "SongAddLinkedFile|Add Linked File\u2026|Ctrl+Shift+L"},
    {"ProgressionMenu|Progression", "ProgressionCategory|Category|"},
    {"TranscriptionMenu|Transcription", "TranscriptionPaletteMenu1|Palette 1|Ctrl+Alt+1",
     "TranscriptionPaletteMenu2|Palette 2|Ctrl+Alt+2", "TranscriptionPaletteMenu3|Palette 3|Ctrl+Alt+3",
     "TranscriptionPaletteMenu4|Palette 4|Ctrl+Alt+4", "UntitledSeparator6|-|",
     "TranscriptionPalettePreviousMenu|Previous|Ctrl+[", "TranscriptionPaletteNextMenu|Next|Ctrl+]"},
    {"ViewMenu|View", "ViewListView|List View|Ctrl+1", "ViewNormalView|Normal View|Ctrl+2",
     "ViewCollageView|Collage View|Ctrl+3"},
    // Below its separator the Window menu lists the open windows: here the main window.
    {"WindowMenu|Window", "WindowMinimize|Minimize|Ctrl+M", "WindowZoom|Zoom|", "UntitledSeparator2|-|",
     "WindowMenuItem|Lumicord|"},
    {"HelpMenu|Help", "HelpAboutLumicord|About Lumicord|", "HelpUsersGuide|User's Guide|",
     "CheckForUpdate|Check for Update\u2026|", "HelpJoineList\u2026|Join eList\u2026|",
     "HelpWebsite|Quorvane Widgetry on the Web|"},
};

// The items that the application answers, not the window. With a window alone they stay unbound
// and disabled, so tests on a plain ShellFixture have to treat them apart.
const QStringList AppItems{"EditPreferences\u2026", "HelpAboutLumicord", "HelpUsersGuide", "HelpWebsite",
                           "CheckForUpdate", "HelpJoineList\u2026", "FileQuit"};

// Every item of the bar that is not a separator, by name.
QStringList itemNames(const MenuBar1 &bar)
{
    // The names are read from ExpectedMenus, so barMatchesTheTables is what ties them to the real
    // bar.
    QStringList names;
    for (const QStringList &menu : ExpectedMenus) {
        // The first string of each menu is its own heading, so the entries begin at index 1.
        for (const QString &entry : menu.mid(1)) {
            const QStringList parts = entry.split('|');
            // WindowMenuItem stands for an open window in the Window menu, not for a fixed
            // command, so it is left out along with the separators.
            if (parts.at(1) != QLatin1String("-") && parts.at(0) != QLatin1String("WindowMenuItem"))
                names << parts.at(0);
        }
    }
    Q_UNUSED(bar);
    return names;
}

// The order of the members matters: fakes has to exist before its ports are moved into the
// application, and being declared first it is also destroyed last, after the application that uses
// it.
struct FakeApp {
    FakeApp()
        : fakes(makeFakePorts())
        , app(std::move(fakes.ports))
    {
    }
    FakePorts fakes;
    App app;
};

} // namespace

class MenusTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, so preferences left by one test do not reach
    // the next.
    void init() { test::forgetPreferences(); }
    void barMatchesTheTables();
    void everyItemHasOneHandler();
    void noShortcutIsAmbiguous();
    void updatesFollowTheFlags();
    void sharedShortcuts();
    void nothingCrashesWithoutARiff();
    void newRiffSwitchesToTheNormalView();
    void pageSetupKeepsWhatTheDialogLeaves();
    void namingARowDisablesTheMenusAtOnce();
};

void MenusTest::barMatchesTheTables()
{
    ShellFixture f;
    const MenuBar1 &bar = f.w().menuBar1();
    QList<QStringList> shown;
    for (QAction *menuAction : bar.actions()) {
        QMenu *menu = menuAction->menu();
        // Every action on the bar must open a menu, since the next line dereferences it.
        QVERIFY(menu);
        QStringList entries{menu->objectName() + '|' + menu->title()};
        for (QAction *action : menu->actions()) {
            // A separator gets a dash for its text and has no shortcut, as in
            // "UntitledSeparator1|-|". Portable text keeps the shortcut spelling the same on every
            // platform.
            entries << action->objectName() + '|' + (action->isSeparator() ? QStringLiteral("-") : action->text())
                           + '|' + action->shortcut().toString(QKeySequence::PortableText);
        }
        shown << entries;
    }
    // The menus are compared one by one before the count, so a failure shows the first menu that
    // differs. Stopping at the shorter list keeps at() within range when the counts do not match.
    for (int i = 0; i < qMin(shown.size(), ExpectedMenus.size()); ++i)
        QCOMPARE(shown.at(i), ExpectedMenus.at(i));
    QCOMPARE(shown.size(), 9);
    QVERIFY(!bar.isNativeMenuBar());
}

void MenusTest::everyItemHasOneHandler()
{
    ShellFixture f;
    MenuBar1 &bar = f.w().menuBar1();
    // The window binds its own items; the application's seven wait for the application.
    for (const QString &name : itemNames(bar)) {
        // ProgressionCategory has no handler of its own, in the window or in the application's
        // list.
        if (name == QLatin1String("ProgressionCategory"))
            QVERIFY(!bar.isBound(name));
        else
            QVERIFY2(bar.isBound(name) != AppItems.contains(name), qPrintable(name));
    }
    // A second handler for a bound item is refused, and so is one for a separator. bind reports
    // this by returning false.
    QVERIFY(!bar.bind(QStringLiteral("FileNewRiff"), [] { return true; }));
    QVERIFY(!bar.bind(QStringLiteral("UntitledSeparator1"), [] { return true; }));

    // The same seven items must be bound and enabled once the application has started with its own
    // window.
    FakeApp a;
    a.app.start();
    for (const QString &name : AppItems) {
        QVERIFY2(a.app.window()->menuBar1().isBound(name), qPrintable(name));
        QVERIFY2(a.app.window()->menuBar1().item(name)->isEnabled(), qPrintable(name));
    }
}

void MenusTest::noShortcutIsAmbiguous()
{
    ShellFixture f;
    // The shortcuts that work while the window is in front, whoever answers them.
    QStringList active;
    // An action with WidgetShortcut context answers only while its own widget has focus, so it
    // cannot compete for a key across the window and is not counted.
    for (QAction *action : f.w().findChildren<QAction *>()) {
        if (!action->shortcut().isEmpty() && action->shortcutContext() != Qt::WidgetShortcut)
            active << action->shortcut().toString(QKeySequence::PortableText);
    }
    for (QShortcut *shortcut : f.w().findChildren<QShortcut *>())
        active << shortcut->key().toString(QKeySequence::PortableText);
    // When two active shortcuts share a key, Qt reports the key as ambiguous instead of triggering
    // either, so any duplicate here would be a dead key.
    QStringList unique = active;
    unique.removeDuplicates();
    QCOMPARE(active.size(), unique.size());
    // The tables show Ctrl+A and Ctrl+M on two items each, yet one holder of each key may be
    // active. runSharedShortcut then picks the item.
    QCOMPARE(active.count("Ctrl+A"), 1);
    QCOMPARE(active.count("Ctrl+M"), 1);
}

void MenusTest::updatesFollowTheFlags()
{
    ShellFixture f;
    Window1 &w = f.w();
    MenuBar1 &bar = w.menuBar1();
    // The flags are plain data, so an update has to be asked for after they change. It takes
    // effect before the call returns, as the checks below rely on.
    w.state().DeleteSongMenuState = true;
    w.state().PrintMenuState = false;
    w.requestMenuUpdate();
    QVERIFY(bar.item("SongDeleteSong")->isEnabled());
    QVERIFY(!bar.item("FilePrint")->isEnabled());
    // No capture is running in this state, so the audio settings stay disabled.
    QVERIFY(!bar.item("RiffAudioSettingsMenu")->isEnabled());
    // Items the flags do not drive are enabled while something answers them.
    QVERIFY(bar.item("FilePageSetup\u2026")->isEnabled());
    QVERIFY(!bar.item("HelpAboutLumicord")->isEnabled()); // the application's, and there is none
    QVERIFY(!bar.item("ProgressionCategory")->isEnabled());
    // Opening a menu brings it up to date.
    w.state().DeleteSongMenuState = false;
    // Emitting the signal by hand stands in for the user opening the menu, without a popup on
    // screen. No requestMenuUpdate follows the changed flag, so the signal alone has to do the
    // work.
    emit bar.menu("SongMenu")->aboutToShow();
    QVERIFY(!bar.item("SongDeleteSong")->isEnabled());
    // The toolbar routine updates the menus itself.
    w.ActivateProperToolbarButtons();
    QVERIFY(bar.item("FileNewRiff")->isEnabled());
    QVERIFY(bar.item("ViewCollageView")->isEnabled());
    // The normal view is the one a new window starts in.
    QVERIFY(bar.item("ViewNormalView")->isChecked());
    QVERIFY(!bar.item("ViewListView")->isChecked());
}

void MenusTest::sharedShortcuts()
{
    ShellFixture f;
    Window1 &w = f.w();
    MenuBar1 &bar = w.menuBar1();
    w.show();
    // Keyboard focus needs a window that is on screen and active, and the choice for Ctrl+A
    // depends on whether a text field has the focus.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy selectAll(bar.item("EditSelectAll"), &QAction::triggered);
    QSignalSpy recordAudio(bar.item("RiffRecordAudio"), &QAction::triggered);
    QSignalSpy recordVideo(bar.item("RiffRecordVideo"), &QAction::triggered);
    QSignalSpy minimize(bar.item("WindowMinimize"), &QAction::triggered);
    QApplication::setActiveWindow(&w);
    // Focus on the window itself means that no text field holds it, which the next two steps need.
    w.setFocus();
    QTRY_VERIFY(w.hasFocus());

    // No riff open: Ctrl+A does nothing, Ctrl+M minimises.
    QVERIFY(!w.runSharedShortcut(SharedShortcut::CtrlA));
    QVERIFY(w.runSharedShortcut(SharedShortcut::CtrlM));
    QCOMPARE(minimize.size(), 1);
    // Ctrl+M has really minimised the window, so it is brought back before the later steps need
    // focus.
    w.showNormal();

    // A riff open in the normal view: the riff's recordings.
    w.state().RecordAudioMenuState = w.state().RecordVideoMenuState = true;
    QVERIFY(w.runSharedShortcut(SharedShortcut::CtrlA));
    QVERIFY(w.runSharedShortcut(SharedShortcut::CtrlM));
    QCOMPARE(recordAudio.size(), 1);
    QCOMPARE(recordVideo.size(), 1);

    // Typing keywords: Ctrl+A selects the field's text.
    TextField *keywords = w.controls().KeywordField;
    keywords->setText(QStringLiteral("slow blues"));
    // A field has focus only in the active window, so the window is activated again after it was
    // minimised.
    QApplication::setActiveWindow(&w);
    keywords->setFocus();
    QTRY_VERIFY(keywords->hasFocus());
    QVERIFY(w.runSharedShortcut(SharedShortcut::CtrlA));
    QCOMPARE(selectAll.size(), 1);
    QCOMPARE(keywords->selectedText(), QStringLiteral("slow blues"));
    // Still 1 from the step before, although the recording flag is still set: in the field, Ctrl+A
    // selected the text and did not record as well.
    QCOMPARE(recordAudio.size(), 1);
}

void MenusTest::nothingCrashesWithoutARiff()
{
    ShellFixture f;
    Window1 &w = f.w();
    MenuBar1 &bar = w.menuBar1();
    for (const QString &name : itemNames(bar)) {
        // Unbound items have nothing to run, and the application's items have no handler in this
        // fixture.
        if (AppItems.contains(name) || !bar.isBound(name))
            continue;
        QAction *action = bar.item(name);
        // A disabled action ignores trigger(), so each item is forced on to make its handler run
        // in a state where the menu would not offer it.
        action->setEnabled(true);
        action->trigger();
    }
    // Every menu opened with no riff and a capture whose slot is gone.
    w.state().SlotNumberBeingRecordedTo = 4;
    for (QMenu *menu : bar.findChildren<QMenu *>())
        emit menu->aboutToShow();
    // None of the commands run above may leave a riff selected.
    QVERIFY(w.state().SelectedSongRiff == nullptr);
}

void MenusTest::newRiffSwitchesToTheNormalView()
{
    ShellFixture f;
    Window1 &w = f.w();
    // The collage view comes first because the normal view is already the starting one, and a
    // switch to it could not be seen otherwise.
    QVERIFY(w.menuBar1().choose("ViewCollageView"));
    QVERIFY(w.controls().ViewMiniPickerButton->Value);
    QVERIFY(w.menuBar1().item("ViewCollageView")->isChecked());
    QVERIFY(!w.menuBar1().item("ViewNormalView")->isChecked());
    QVERIFY(w.menuBar1().choose("FileNewRiff"));
    QVERIFY(w.controls().ViewNormalButton->Value);
    QVERIFY(!w.controls().ViewMiniPickerButton->Value);
    // The window is not shown in this test, so isVisible() would be false for every control.
    // isVisibleTo asks whether the list would appear once the window does.
    QVERIFY(w.controls().SlotList->isVisibleTo(&w));
    // The same again from the list view, with a new song in place of a new riff.
    QVERIFY(w.menuBar1().choose("ViewListView"));
    QVERIFY(w.menuBar1().choose("FileNewSong"));
    QVERIFY(w.controls().ViewNormalButton->Value);
    QVERIFY(!w.controls().ViewListButton->Value);
}

void MenusTest::pageSetupKeepsWhatTheDialogLeaves()
{
    ShellFixture f;
    Window1 &w = f.w();
    // The page setup is dereferenced in the next line, so the window has to be opened first. The
    // copy taken there keeps its value whatever the command does later.
    w.Event_Open();
    const QPageLayout before = *w.state().myPageSetup;
    // Cancelled: the page setup stays, and the command counts as handled.
    QVERIFY(w.FilePageSetup_Action());
    QCOMPARE(f.fakes.pageSetup.requests().size(), 1);
    QVERIFY(w.state().myPageSetup->isEquivalentTo(before));
    const QPageLayout landscape(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    f.fakes.pageSetup.setAnswer(landscape);
    QVERIFY(w.menuBar1().choose("FilePageSetup\u2026"));
    // isEquivalentTo compares page size, margins and orientation and does not depend on the unit
    // the margins are given in.
    QVERIFY(w.state().myPageSetup->isEquivalentTo(landscape));
}

void MenusTest::namingARowDisablesTheMenusAtOnce()
{
    ShellFixture f;
    Window1 &w = f.w();
    w.Event_Open();
    MenuBar1 &bar = w.menuBar1();
    // Both items are enabled before the editor opens, so the change further down can only come
    // from the naming.
    QVERIFY(bar.item("FileNewRiff")->isEnabled());
    QVERIFY(bar.item("ViewListView")->isEnabled());

    // A row's name cell open for typing, as a new riff waits for its name.
    QTableView *list = w.controls().LibraryListbox;
    w.show();
    list->setCurrentIndex(list->model()->index(0, 0));
    w.libraryList().list().LibraryListbox().setListIndex(0);
    // Qt's item views keep an open cell editor as a child of the viewport, so a line edit placed
    // there looks like a name being typed. A child added to a window already on screen stays
    // hidden until show() is called.
    auto *editor = new QLineEdit(list->viewport());
    editor->show();
    w.ActivateProperToolbarButtons();
    // Nothing else can be chosen until the name is typed, in the menus as on the toolbar.
    QVERIFY(!bar.item("FileNewRiff")->isEnabled());
    QVERIFY(!bar.item("ViewListView")->isEnabled());
    QVERIFY(!bar.item("FileImport")->isEnabled());
    QVERIFY(!w.controls().PlusButton->isEnabled());

    // Deleted at once and not with deleteLater(), so the editor is already gone from the viewport
    // when the next call looks for it.
    delete editor;
    w.ActivateProperToolbarButtons();
    QVERIFY(bar.item("FileNewRiff")->isEnabled());
}

LUMICORD_TEST_MAIN_WIDGETS(MenusTest)
#include "tst_menus.moc"
