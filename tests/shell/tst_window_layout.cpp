/*
 * Checks the main window as it stands after construction and after a resize: control places,
 * visibility, toolbar pictures, timers and initial state. Each test builds its own ShellFixture
 * and reaches the controls by name or through the window's control list. Tests that measure places
 * first show the window, wait until it is exposed, and then resize it by way of the central
 * widget's size. The last two follow work that a resize or a timer sets off, so they depend on
 * when the event loop runs.
 */
#include "ShellFixture.h"

#include "shell/Canvas.h"
#include "shell/CanvasButton.h"
#include "shell/CanvasToggleButton.h"
#include "shell/IconDisplayButton.h"
#include "shell/TextField.h"

#include "TestMain.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

using namespace lumicord;
using test::ShellFixture;

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and again before each data row. A resize stores
    // the window's bounds in the preferences, so the reset has to come before the next window is
    // built.
    void init() { test::forgetPreferences(); }
    void frame();
    void controls_data();
    void controls();
    void visibility();
    void toolbarButtons_data();
    void toolbarButtons();
    void timers_data();
    void timers();
    void freshState();
    void resizingKeepsThePlace();
    void repeatedRefresh_data();
    void repeatedRefresh();
};

void WindowLayoutTest::frame()
{
    ShellFixture f;
    f.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w()));
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Lumicord"));
    // The design sizes are those of the central widget, not of the window, which may be larger by
    // what surrounds that widget.
    QCOMPARE(f.w().centralWidget()->size(), QSize(1242, 843));
    QCOMPARE(f.w().centralWidget()->minimumSize(), QSize(1242, 740));
    QCOMPARE(f.w().centralWidget()->maximumSize(), QSize(2000, 32000));
}

void WindowLayoutTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("atStart");
    QTest::addColumn<QRect>("grown"); // after the window grew by 100 both ways

    // Regions.
    QTest::newRow("list") << "LibraryListbox" << QRect(0, 0, 282, 815) << QRect(0, 0, 282, 915);
    // Growth by 100 shows how each region is locked: the header gains width only, the keyword
    // field moves right at its own width, the scroll bar moves right and gains height, and the
    // slot list gains both ways.
    QTest::newRow("header") << "RiffHeader" << QRect(283, 0, 959, 182) << QRect(283, 0, 1059, 182);
    QTest::newRow("keywords") << "KeywordField" << QRect(713, 69, 525, 16) << QRect(813, 69, 525, 16);
    QTest::newRow("scroll bar") << "ScrollBar1" << QRect(1227, 182, 16, 633) << QRect(1327, 182, 16, 733);
    QTest::newRow("slot list") << "SlotList" << QRect(283, 182, 944, 633) << QRect(283, 182, 1044, 733);
    QTest::newRow("toolbar") << "LowerToolbarBackground" << QRect(0, 815, 1242, 28) << QRect(0, 915, 1342, 28);
    // Toolbar buttons locked left and bottom.
    const QList<QPair<const char *, QPair<int, int>>> left{
        {"PlusButton", {11, 39}},       {"MinusButton", {50, 39}},      {"ActionButton", {89, 40}},
        {"SearchButton", {129, 39}},    {"FlagButton", {191, 40}},      {"FlagPickerButton", {231, 16}},
        {"AddNoteButton", {333, 39}},   {"AddAudioButton", {372, 40}},  {"AddVideoButton", {412, 39}},
        {"AddTranscriptionButton", {451, 39}}, {"AddExternalFileLinkButton", {490, 39}}};
    // The left and width stay while the top moves from 820 to 920. The control's name also serves
    // as the row name, so a failure names the button.
    for (const auto &[name, place] : left) {
        QTest::newRow(name) << name << QRect(place.first, 820, place.second, 20)
                            << QRect(place.first, 920, place.second, 20);
    }
    // Toolbar buttons locked right and bottom.
    QTest::newRow("MetronomeButton") << "MetronomeButton" << QRect(1126, 820, 39, 20) << QRect(1226, 920, 39, 20);
    // The view buttons stand where they were designed until a resize places them: centred
    // between the Add Transcription button and the point 115 pixels left of the right edge.
    QTest::newRow("ViewListButton") << "ViewListButton" << QRect(728, 820, 39, 20) << QRect(800, 920, 39, 20);
    // In the grown window the group follows from the list button's left of 800: 800 + 39 = 839,
    // then 839 + 40 = 879.
    QTest::newRow("ViewNormalButton") << "ViewNormalButton" << QRect(767, 820, 40, 20) << QRect(839, 920, 40, 20);
    QTest::newRow("ViewMiniPickerButton") << "ViewMiniPickerButton" << QRect(807, 820, 39, 20)
                                          << QRect(879, 920, 39, 20);
    // Hidden controls, parked beyond the design width.
    QTest::newRow("collage") << "MiniPickerView" << QRect(1310, 442, 158, 111) << QRect(1310, 442, 158, 111);
    // The collage, the drag picture and the beep player are tied to the left and top, so both
    // rectangles are equal. The characteristic field below is tied to the right edge and moves by
    // 100 although it is hidden.
    QTest::newRow("drag picture") << "RiffDragImage" << QRect(1296, 594, 42, 34) << QRect(1296, 594, 42, 34);
    QTest::newRow("beep player") << "BeepPlayer" << QRect(1286, 681, 145, 15) << QRect(1286, 681, 145, 15);
    QTest::newRow("characteristic field") << "CharacteristicEntryField" << QRect(1325, 357, 76, 17)
                                          << QRect(1425, 357, 76, 17);
    // A resize keeps the progression field over the progression cell being edited (none: column 0),
    // wherever it was parked: the header is 1059 wide, so its left is 283 + 120 - 87 + 91 - 68.
    QTest::newRow("progression field") << "ProgressionEntryField" << QRect(1325, 393, 61, 17)
                                       << QRect(339, 393, 61, 17);
}

void WindowLayoutTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, atStart);
    QFETCH(QRect, grown);

    ShellFixture f;
    Window1 &w = f.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Checked before any rectangle is read, so a misspelt or renamed control fails here and not as
    // a wrong place.
    QVERIFY(w.control(name));
    QCOMPARE(w.controlRect(name), atStart);

    // resize() takes the size of the whole window, while the rows are written for the central
    // widget. The difference is measured from the live window and added, so the central widget
    // ends at exactly 1342 by 943.
    const QSize frameExtra = w.size() - w.centralWidget()->size();
    w.resize(QSize(1342, 943) + frameExtra);
    // The new size may reach the central widget only after events are processed, so this waits for
    // it; the rectangles are valid for comparison only from then on.
    QTRY_COMPARE(w.centralWidget()->size(), QSize(1342, 943));
    QCOMPARE(w.controlRect(name), grown);
}

// isVisible() is true only when the control and all its parents are shown, so the window has to be
// open first. Otherwise the hidden list would pass for the wrong reason.
void WindowLayoutTest::visibility()
{
    ShellFixture f;
    Window1 &w = f.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const char *shown : {"LibraryListbox", "RiffHeader", "KeywordField", "SlotList", "ScrollBar1",
                              "LowerToolbarBackground", "PlusButton", "MetronomeButton"})
        QVERIFY2(w.control(shown)->isVisible(), shown);
    for (const char *hidden : {"MiniPickerView", "RiffDragImage", "BeepPlayer", "CharacteristicEntryField",
                               "ProgressionEntryField"})
        QVERIFY2(!w.control(hidden)->isVisible(), hidden);
    // The scroll bar is in its place but disabled, and already has its range and page step while
    // there is no riff to scroll.
    QVERIFY(!w.controls().ScrollBar1->isEnabled());
    QCOMPARE(w.controls().ScrollBar1->maximum(), 100);
    QCOMPARE(w.controls().ScrollBar1->pageStep(), 20);
    QCOMPARE(w.controls().KeywordField->font().pixelSize(), 9);
    QCOMPARE(w.controls().ProgressionEntryField->font().pixelSize(), 10);
    // The list shows the name and the date of its 22 columns, side by side.
    QTableView *list = w.controls().LibraryListbox;
    QCOMPARE(list->model()->columnCount(), 22);
    QVERIFY(!list->isColumnHidden(0) && !list->isColumnHidden(1));
    // Columns 2 to 21 exist in the model but are hidden in the view, so code that addresses a
    // column by number has to count them too.
    for (int column = 2; column < 22; ++column)
        QVERIFY(list->isColumnHidden(column));
    // The two shown columns must fill the viewport exactly, with neither a gap nor a need to
    // scroll sideways.
    QCOMPARE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
    // The toolbar's background is its gradient picture.
    QVERIFY(!w.controls().LowerToolbarBackground->Backdrop().isNull());
    // The device-independent width is used so that the result does not depend on the picture's
    // pixel ratio. At 2048 the picture is wider than the central widget can become, which is 2000.
    QCOMPARE(w.controls().LowerToolbarBackground->Backdrop().deviceIndependentSize().width(), 2048);
}

void WindowLayoutTest::toolbarButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");   // the picture it shows at start
    QTest::addColumn<QString>("helpTag");

    QTest::newRow("plus") << "PlusButton" << "PlusButtonImage" << "Add a new riff, song, or linked file";
    QTest::newRow("minus") << "MinusButton" << "MinusButtonImage" << "Delete an item from the library";
    QTest::newRow("action") << "ActionButton" << "ActionButtonImage" << "Perform actions on the selected item";
    QTest::newRow("search") << "SearchButton" << "SearchButtonImage" << "Search for a song riff";
    QTest::newRow("flag picker") << "FlagPickerButton" << "FlagPickerButtonImage" << "Choose marker color";
    QTest::newRow("note") << "AddNoteButton" << "AddNoteButtonImage" << "Add a text note";
    QTest::newRow("audio") << "AddAudioButton" << "AddAudioButtonImage" << "Add an audio recording";
    QTest::newRow("video") << "AddVideoButton" << "AddVideoButtonImage" << "Add a video recording";
    QTest::newRow("transcription") << "AddTranscriptionButton" << "AddTranscriptionButtonImage"
                                   << "Add a transcription";
    QTest::newRow("link") << "AddExternalFileLinkButton" << "AddExternalFileLinkButtonImage"
                          << "Add an external file link";
    QTest::newRow("list view") << "ViewListButton" << "ListViewButtonImage" << "Show list view";
    // The only row with an Active picture: the window starts in the detail view, so this toggle is
    // on and the other view buttons show their plain pictures.
    QTest::newRow("normal view") << "ViewNormalButton" << "NormalViewButtonActiveImage" << "Show detail view";
    QTest::newRow("collage view") << "ViewMiniPickerButton" << "PickerViewButtonImage" << "Show collage view";
    QTest::newRow("metronome") << "MetronomeButton" << "MetronomeButtonNormalImage" << "Show Metronome";
}

void WindowLayoutTest::toolbarButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(QString, helpTag);

    ShellFixture f;
    QWidget *button = f.w().control(name);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), helpTag);
    // A button without focus leaves the keyboard where it was when clicked, for instance in a
    // field being edited.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(button->isEnabled());
    const QImage expected = f.pictures.picture(shown);
    // The control's class decides the branch: qobject_cast gives null for a toggle button, and the
    // other branch then requires that class, so a control of a third kind fails.
    if (auto *push = qobject_cast<CanvasButton *>(button)) {
        QCOMPARE(push->shownPicture(), expected);
        // Once open, a push button draws only its own pictures.
        QVERIFY(push->Backdrop().isNull());
    } else {
        auto *toggle = qobject_cast<CanvasToggleButton *>(button);
        QVERIFY(toggle);
        QCOMPARE(toggle->shownPicture(), expected);
        // The expected value is derived from the name: true for ViewNormalButton and false for
        // every other toggle.
        QCOMPARE(toggle->Value, name == QLatin1String("ViewNormalButton"));
        // A toggle button keeps the backdrop it was given, its picture at start.
        QCOMPARE(toggle->Backdrop(), expected);
    }
}

// Intervals are in milliseconds. An interval of 1 puts the work off to a coming turn of the event
// loop, and the longer ones pace repeated or delayed work. Only the heartbeat is expected to run
// from the start.
void WindowLayoutTest::timers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("running");

    QTest::newRow("edit fields") << "RefreshEditFieldsTimer" << 1 << false;
    QTest::newRow("countdown") << "RecordingCountdownTimer" << 1000 << false;
    QTest::newRow("resize fields") << "ResizeEditFieldTimer" << 1 << false;
    QTest::newRow("list refresh") << "RefreshLibraryListboxTimer" << 1 << false;
    QTest::newRow("load preview") << "LoadMiniPickerMovie" << 1 << false;
    QTest::newRow("clear preview") << "ClearMiniPickerMovieTimer" << 1 << false;
    QTest::newRow("recording picture") << "RecordingAnimationThread" << 100 << false;
    QTest::newRow("drag") << "DragTimer" << 100 << false;
    QTest::newRow("riff drag") << "DragImageTimer1" << 50 << false;
    QTest::newRow("metronome connect") << "metronomeInitializationTimer" << 5000 << false;
    QTest::newRow("heartbeat") << "metronomeHeartBeatTimer" << 1000 << true;
    QTest::newRow("shutdown") << "ShutdownTimer" << 1000 << false;
    QTest::newRow("play preview") << "LoadMiniPickerMovieAndPlay" << 1 << false;
    QTest::newRow("repeat refresh") << "RefreshWindowWithRepeat" << 50 << false;
}

void WindowLayoutTest::timers()
{
    QFETCH(QString, name);
    QFETCH(int, interval);
    QFETCH(bool, running);

    ShellFixture f;
    // The lookup is by object name and the cast gives null for anything that is not a QTimer, so
    // the check below covers both a missing object and one of the wrong class.
    auto *timer = qobject_cast<QTimer *>(f.w().named(name));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), interval);
    // The test itself neither shows the window nor starts a timer, so an active one was started
    // while the fixture was being built.
    QCOMPARE(timer->isActive(), running);
}

// Pins the values a new window begins with, before a riff is selected. Code elsewhere may read
// them without setting them first, so a changed default has to be changed here on purpose.
void WindowLayoutTest::freshState()
{
    ShellFixture f;
    const Window1State &s = f.w().state();
    QVERIFY(!s.SelectedSongRiff);
    // -1 stands for no slot, since 0 is a valid index; the key tests use the same value for no
    // recording.
    QCOMPARE(s.SlotNumberBeingRecordedTo, -1);
    QVERIFY(!s.IsRecording);
    QVERIFY(!s.q);
    QVERIFY(!s.theMetronomeWindow);
    QCOMPARE(s.RecordCountDownNumber, 3);
    QCOMPARE(s.RecordingAnimationStepCount, 15);
    QCOMPARE(s.SlotListBackgroundColor, QColor(0x7E, 0x7E, 0x7E));
    QCOMPARE(s.VideoDisplayHeight, 480);
    QVERIFY(s.ApplicationDocumentsFolder.isEmpty());
    QVERIFY(!s.WindowShouldClose);
    // The flags are listed by hand, so a new menu state member is covered only once it is added
    // here. All 27 must start false.
    for (const bool flag :
         {s.ASCIITabExportMenuState, s.ImportToCurrentMenuState, s.ExportMenuState, s.PrintMenuState,
          s.NewRiffMenuState, s.NewSongMenuState, s.PaletteMenusState, s.TranscriptionPaletteNextMenuState,
          s.TranscriptionPalettePreviousMenuState, s.ProgressionMenuState, s.DeleteRiffMenuState,
          s.DeleteSongMenuState, s.AddNoteMenuState, s.RecordAudioMenuState, s.RecordVideoMenuState,
          s.AddTranscriptionMenuState, s.AddLinkedFileMenuState, s.SearchMenuState, s.AddToSongMenuState,
          s.SongCompleteMenuState, s.SongInProgressMenuState, s.AddLinkedFileToSongMenuState,
          s.ChangeRiffDateMenuState, s.ViewListMenuState, s.ViewNormalMenuState, s.ViewCollageMenuState,
          s.ImportToNewMenuState})
        QVERIFY(!flag);
}

void WindowLayoutTest::resizingKeepsThePlace()
{
    ShellFixture f;
    Window1 &w = f.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QSize frameExtra = w.size() - w.centralWidget()->size();
    w.resize(QSize(1300, 800) + frameExtra);
    QTRY_COMPARE(w.centralWidget()->size(), QSize(1300, 800));
    // The stored order is left, top, width, height. The bounds are those of the window itself, not
    // of the central widget, and geometry() leaves out the window frame. They are read without a
    // further wait, so the resize handling must already have written them.
    QList<int> stored;
    Preferences::Prefs().Get(QStringLiteral("MainWindow_LeftTopWidthHeight"), stored);
    QCOMPARE(stored, (QList<int>{w.geometry().left(), w.geometry().top(), w.width(), w.height()}));
    // The note slots are fitted to the new width on the next turn of the event loop.
    QVERIFY(w.controls().ResizeEditFieldTimer->isActive());
}

// The timer fires once before the count can stop it, so 0 and 1 both give one refresh, and 10
// gives ten.
void WindowLayoutTest::repeatedRefresh_data()
{
    QTest::addColumn<int>("repetitions");
    QTest::addColumn<int>("refreshes");

    QTest::newRow("list view") << 10 << 10;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("none still refreshes once") << 0 << 1;
}

void WindowLayoutTest::repeatedRefresh()
{
    QFETCH(int, repetitions);
    QFETCH(int, refreshes);

    ShellFixture f;
    QTimer *timer = f.w().controls().RefreshWindowWithRepeat;
    // The spy has to be connected before start(), or a first timeout could be missed.
    QSignalSpy fired(timer, &QTimer::timeout);
    // The count is set before the timer starts, because the timeouts work from it. Ten turns of 50
    // ms take about half a second, well within the default wait of QTRY_VERIFY.
    f.w().state().RepetitionCount = repetitions;
    timer->start();
    // Once the timer stops arming itself, no refresh can follow.
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(fired.count(), refreshes);
}

LUMICORD_TEST_MAIN_WIDGETS(WindowLayoutTest)
#include "tst_window_layout.moc"
