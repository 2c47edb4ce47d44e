/*
 * Runs a real shell window under the test fixture and checks the controls that belong to each
 * slot: how they are made and placed, which index their handlers report, and what happens when
 * slots go. An observer turns each reported handler call into a line such as
 * "SlotEditButton_Action 2", so a test acts on a control and then compares the lines taken since.
 * Most tests first close the slot the window starts with, then create their own, so that indices
 * count from 0.
 */
#include "ShellFixture.h"

#include "media/MoviePlayer.h"
#include "shell/Canvas.h"
#include "shell/CanvasInvisibleButton.h"
#include "shell/SlotControls.h"
#include "slots/ExpandingFTC.h"
#include "slots/SlotCanvasButton.h"

#include "TestMain.h"

#include <QSignalSpy>

using namespace lumicord;
using test::ShellFixture;

namespace {

// Shell window plus a log of handler calls. The observer holds a pointer to this object, and it is
// set before the window is shown so that calls made during show are logged too.
struct Fixture : ShellFixture {
    Fixture()
    {
        controls().setEventObserver(
            [this](const QString &handler, int index) { events << QStringLiteral("%1 %2").arg(handler).arg(index); });
        w().show();
    }
    SlotControls &controls() { return w().slotControls(); }
    // A click well after the last one, so that it is no double click.
    void click(QWidget *widget, QPoint at = QPoint(3, 3))
    {
        // The clock is moved before the click, so two calls in a row count as separate clicks. The
        // default point (3, 3) lies inside even the 15 by 8 move arrows.
        fakes.clock.advance(1'000'000);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }
    // Returns the log and empties it, so a comparison sees only what came after the previous call.
    // Calling it and dropping the result discards the noise of setup.
    QStringList takeEvents()
    {
        QStringList taken = events;
        events.clear();
        return taken;
    }
    QStringList events;
};

} // namespace

class SlotControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function, so preferences saved by one test do not reach
    // the next.
    void init() { test::forgetPreferences(); }
    void prototypesAreClosedWhenTheWindowOpens();
    void membersAreMadeAsDesigned();
    void handlersGetTheSlotsIndex();
    void indicesFollowARemovedSlot();
    void buttonsAsTheSlotsNeedThem();
};

void SlotControlsTest::prototypesAreClosedWhenTheWindowOpens()
{
    Fixture f;
    SlotControls &c = f.controls();
    // Before the Open event one slot already exists, complete with controls.
    QCOMPARE(c.slotCount(), 1);
    QVERIFY(c.PreviewPlayer(0));
    QVERIFY(c.SlotMoveUpButton(0)->isVisibleTo(&f.w()));

    f.w().Event_Open();
    QCOMPARE(c.slotCount(), 0);
    QVERIFY(!c.PreviewPlayer(0));
    // An index past the last slot gives null instead of failing; with no slots left, even 0 is out
    // of range.
    QVERIFY(!c.SlotTextField(0) && !c.TranscriptionPaletteButton[11](0) && !c.RecordVideoButton(0));
    // No control is left showing in the empty slot list.
    QTRY_VERIFY(f.w().controls().SlotList->findChildren<QWidget *>().isEmpty());
}

void SlotControlsTest::membersAreMadeAsDesigned()
{
    Fixture f;
    SlotControls &c = f.controls();
    // Without this the starting slot would still be counted, and three new ones would not give
    // exactly the indices 0 to 2.
    c.CloseControlArraysOnStartup();
    for (int slot = 0; slot < 3; ++slot)
        c.CreateControlsForNewSlot();
    QCOMPARE(c.slotCount(), 3);
    // The Open handlers ran for each new member with its slot's index.
    for (const char *open : {"SlotTextField_Open 2", "SlotEditButton_Open 2", "SlotShowLinkedFileButton_Open 2",
                             "SlotAudioPlayer_Open 2"})
        QVERIFY2(f.events.contains(QLatin1String(open)), open);
    // Object names carry no slot index, so the same name recurs in every slot. The palette array
    // counts from 0 but its names from 1: element 6 is button 7.
    QCOMPARE(c.SlotEditButton(2)->objectName(), QStringLiteral("SlotEditButton"));
    QCOMPARE(c.TranscriptionPaletteButton[6](1)->objectName(), QStringLiteral("TranscriptionPaletteButton7"));

    // Places inside the slot list, which is designed at 283, 182.
    QCOMPARE(c.TranscriptionPaletteButton[0](0)->geometry(), QRect(760 - 283, 450 - 182, 36, 22));
    // Twelve cells span 1167 - 760 = 407 = 11 x 37 pixels, a step one pixel wider than a cell. The
    // bank-down button at 1204 is one more step along.
    QCOMPARE(c.TranscriptionPaletteButton[11](0)->geometry(), QRect(1167 - 283, 450 - 182, 36, 22));
    QCOMPARE(c.TranscriptionPaletteBankUpButton(0)->geometry().left() + 283, 739);
    QCOMPARE(c.TranscriptionPaletteBankDownButton(0)->geometry().left() + 283, 1204);
    // Positions have no offset for the slot number: slot 1's arrow is at 244 - 182 = 62, just as
    // designed.
    QCOMPARE(c.SlotMoveDownButton(1)->geometry(), QRect(959 - 283, 244 - 182, 15, 8));
    QCOMPARE(c.SlotAudioPlayer(2)->geometry(), QRect(302 - 283, 246 - 182, 252, 20));
    QCOMPARE(c.TranscriptionClefButton(0)->toolTip(), QStringLiteral("Set the clef"));
    QCOMPARE(c.SlotMoveUpButton(0)->toolTip(), QStringLiteral("Move Up"));
    // Some controls start visible and others hidden, which is why later tests call show before
    // they click.
    QVERIFY(c.SlotMoveUpButton(0)->isVisibleTo(&f.w()));
    QVERIFY(!c.SlotEditButton(0)->isVisibleTo(&f.w()));
    // The linked-file and move buttons dropped their backdrop when they opened.
    QVERIFY(c.SlotOpenLinkedFileButton(0)->Backdrop().isNull());
    QVERIFY(!c.SlotOpenLinkedFileButton(0)->PicDisabled.isNull());
    QVERIFY(!c.RecordAudioButton(2)->theDisplayPicture.isNull());
    QCOMPARE(c.RecordAudioButton(2)->theDisplayPicture, c.RecordAudioButton(2)->PicNormal);
    QCOMPARE(c.RecordAudioButton(2)->PicToggled, c.RecordVideoButton(2)->PicToggled);

    // The note field: "Arial" 24, black text, half-inch tabs, only it takes the focus.
    ExpandingFTC *note = c.SlotTextField(1);
    QCOMPARE(note->document()->defaultFont().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(note->document()->defaultFont().pixelSize(), 24);
    // Half an inch at 72 units to the inch is 36.
    QCOMPARE(note->tabStopDistance(), 36.0);
    QCOMPARE(note->UndoLimit, 128);
    QCOMPARE(note->minimumHeight(), 38);
    QCOMPARE(note->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(c.SlotEditButton(1)->focusPolicy(), Qt::NoFocus);
    QVERIFY(note->acceptDrops() && !note->isReadOnly());
    // Each note keeps its own undo history.
    c.SlotTextField(0)->setPlainText(QStringLiteral("first"));
    note->setPlainText(QStringLiteral("second"));
    // Setting the text leaves the cursor at the start, so without this move the insertion would
    // land before "second".
    note->moveCursor(QTextCursor::End);
    note->insertPlainText(QStringLiteral(" line"));
    // The undo goes to slot 0 although the latest edit was in slot 1; a shared history would take
    // " line" away.
    c.SlotTextField(0)->undo();
    QCOMPARE(note->toPlainText(), QStringLiteral("second line"));
}

void SlotControlsTest::handlersGetTheSlotsIndex()
{
    Fixture f;
    SlotControls &c = f.controls();
    c.CloseControlArraysOnStartup();
    for (int slot = 0; slot < 3; ++slot)
        c.CreateControlsForNewSlot();
    for (int slot = 0; slot < 3; ++slot) {
        c.SlotEditButton(slot)->show();
        c.SlotMoveUpButton(slot)->show();
        c.TranscriptionKeyButton(slot)->show();
        c.TranscriptionPaletteButton[6](slot)->show();
        c.RecordAudioButton(slot)->show();
    }
    f.takeEvents();

    f.click(c.SlotEditButton(2));
    QCOMPARE(f.takeEvents(),
             (QStringList{"SlotEditButton_MouseDown 2", "SlotEditButton_Action 2", "SlotEditButton_MouseUp 2"}));
    // The arrows have no MouseUp handler.
    f.click(c.SlotMoveUpButton(1));
    QCOMPARE(f.takeEvents(), (QStringList{"SlotMoveUpButton_MouseDown 1", "SlotMoveUpButton_Action 1"}));
    f.click(c.TranscriptionKeyButton(0));
    QCOMPARE(f.takeEvents(), (QStringList{"TranscriptionKeyButton_MouseDown 0", "TranscriptionKeyButton_Action 0",
                                          "TranscriptionKeyButton_MouseUp 0"}));
    // Palette cells report press and release but no Action.
    f.click(c.TranscriptionPaletteButton[6](2));
    QCOMPARE(f.takeEvents(),
             (QStringList{"TranscriptionPaletteButton7_MouseDown 2", "TranscriptionPaletteButton7_MouseUp 2"}));
    // Text set from code reports a change just as typing would, and only once.
    c.SlotTextField(1)->setPlainText(QStringLiteral("a riff"));
    QCOMPARE(f.takeEvents(), (QStringList{"SlotTextField_TextChanged 1"}));
}

void SlotControlsTest::indicesFollowARemovedSlot()
{
    Fixture f;
    SlotControls &c = f.controls();
    c.CloseControlArraysOnStartup();
    for (int slot = 0; slot < 3; ++slot)
        c.CreateControlsForNewSlot();
    // These pointers are kept across the removal to show that the widgets survive and only their
    // index changes.
    SlotCanvasButton *lastEdit = c.SlotEditButton(2);
    SlotCanvasToggleButton *lastRecord = c.RecordVideoButton(2);
    Canvas *lastCell = c.TranscriptionPaletteButton[0](2);

    // The middle slot goes: the last slot's controls are now those of slot 1.
    c.RemoveSlotControls(1);
    QCOMPARE(c.slotCount(), 2);
    QCOMPARE(c.SlotEditButton(1), lastEdit);
    QVERIFY(!c.SlotEditButton(2));
    lastEdit->show();
    lastRecord->show();
    lastCell->show();
    f.takeEvents();
    // The same widget was slot 2 when made and must now report 1, so an index fixed at creation
    // would fail here.
    f.click(lastEdit);
    QCOMPARE(f.takeEvents(),
             (QStringList{"SlotEditButton_MouseDown 1", "SlotEditButton_Action 1", "SlotEditButton_MouseUp 1"}));
    f.click(lastRecord);
    QCOMPARE(f.takeEvents(), (QStringList{"RecordVideoButton_Action 1"}));
    f.click(lastCell);
    QCOMPARE(f.takeEvents(),
             (QStringList{"TranscriptionPaletteButton1_MouseDown 1", "TranscriptionPaletteButton1_MouseUp 1"}));

    // A new slot's controls come after them.
    c.CreateControlsForNewSlot();
    QCOMPARE(c.slotCount(), 3);
    // The new slot takes index 2 and leaves the shifted one where it was.
    QCOMPARE(c.SlotEditButton(1), lastEdit);
}

void SlotControlsTest::buttonsAsTheSlotsNeedThem()
{
    Fixture f;
    SlotControls &c = f.controls();
    c.CloseControlArraysOnStartup();
    c.CreateControlsForNewSlot();
    SlotCanvasToggleButton *record = c.RecordAudioButton(0);
    record->show();
    bool valueAtAction = false;
    QObject::connect(record, &SlotCanvasToggleButton::Action, record, [&] { valueAtAction = record->Value; });
    // The button flips before it raises Action.
    f.click(record);
    // The second click must turn the captured value back to false, which proves that Action is
    // raised on both clicks.
    QVERIFY(record->Value && valueAtAction);
    f.click(record);
    QVERIFY(!record->Value && !valueAtAction);

    // A disabled look still takes the mouse.
    SlotCanvasButton *remove = c.SlotRemoveButton(0);
    remove->show();
    remove->SetEnabled(false);
    // SetEnabled changes the look but not Qt's own enabled state, since Qt would keep mouse events
    // from a disabled widget.
    QVERIFY(remove->isEnabled());
    f.takeEvents();
    f.click(remove);
    QCOMPARE(f.takeEvents(), (QStringList{"SlotRemoveButton_MouseDown 0", "SlotRemoveButton_Action 0",
                                          "SlotRemoveButton_MouseUp 0"}));
    QCOMPARE(remove->theDisplayPicture, remove->PicDisabled);

    // A second press within 0.3 s is a double click: no second press, no second Action.
    c.SlotEditButton(0)->show();
    QSignalSpy doubles(c.SlotEditButton(0), &SlotCanvasButton::DoubleClicked);
    f.click(c.SlotEditButton(0));
    f.takeEvents();
    // Sent directly, because the click helper would advance the clock and make this a separate
    // click. The log then has Action and MouseUp but no MouseDown, and DoubleClicked is raised
    // once.
    QTest::mouseClick(c.SlotEditButton(0), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(doubles.size(), 1);
    QCOMPARE(f.takeEvents(), (QStringList{"SlotEditButton_Action 0", "SlotEditButton_MouseUp 0"}));
}

LUMICORD_TEST_MAIN_WIDGETS(SlotControlsTest)
#include "tst_slot_controls.moc"
