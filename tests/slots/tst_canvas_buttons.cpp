// The slot buttons' mouse model and the picture each keeps for the slot list to draw.

#include "platform/fakes/FakeClock.h"
#include "slots/SlotCanvasButton.h"

#include "TestMain.h"

#include <QMouseEvent>
#include <QSignalSpy>

using namespace lumicord;

namespace {

// Makes a one-colour picture, so two pictures are equal exactly when colour and size agree. The
// default of 31 by 14 is the size PushFixture gives its button.
QImage solid(QRgb colour, QSize size = QSize(31, 14))
{
    QImage image(size, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, so the fill has to come before the
    // first comparison.
    image.fill(colour);
    return image;
}

// Sends a press or release straight to the button, wherever the point lies (a drag off the
// button still releases on it, as the mouse is grabbed).
void send(QWidget *button, QEvent::Type type, QPoint at)
{
    // The second button argument is the set still held after the event: the left button after a
    // press, none after a release. The global point is derived from the local one so that both
    // name the same spot.
    QMouseEvent event(type, QPointF(at), button->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and a test can check the button on its next line.
    QCoreApplication::sendEvent(button, &event);
}

// A shown push button whose press hook and signals write into one list, so that a test compares
// what was reported and in which order. The lambdas hold a pointer to the fixture, which therefore
// has to stay where it was built while the button lives.
struct PushFixture {
    PushFixture()
    {
        parent.resize(200, 100);
        // The parent owns the button and deletes it; the plain pointer is for access.
        button = new SlotCanvasButton(clock, &parent);
        // Local points on the button run from (0, 0) to (30, 13), the numbers behind the release
        // rows below.
        button->setGeometry(10, 10, 31, 14);
        button->PicNormal = solid(0xFF0000FF);
        button->PicPressed = solid(0xFF00FF00);
        button->PicDisabled = solid(0xFF808080);
        // Records the picture at the moment the owner is asked. "MouseDown 3,3 pressed" thus
        // proves that the pressed look was set before the hook ran, not after it.
        button->setMouseDownAnswer([this](int x, int y) {
            events << QStringLiteral("MouseDown %1,%2 %3").arg(x).arg(y).arg(pictureName(button->theDisplayPicture));
            return claim;
        });
        QObject::connect(button, &SlotCanvasButton::Action, button, [this] { events << QStringLiteral("Action"); });
        QObject::connect(button, &SlotCanvasButton::MouseUp, button,
                         [this](int x, int y) { events << QStringLiteral("MouseUp %1,%2").arg(x).arg(y); });
        QObject::connect(button, &SlotCanvasButton::DoubleClicked, button,
                         [this](int x, int y) { events << QStringLiteral("DoubleClicked %1,%2").arg(x).arg(y); });
        QObject::connect(button, &SlotCanvasButton::Open, button, [this] { events << QStringLiteral("Open"); });
        // Opening comes after the pictures are set, because it puts PicNormal on display. It also
        // emits Open, which the clear below takes out of the list.
        button->Event_Open();
        parent.show();
        events.clear();
    }
    // Compares pixels, not identity, and the first match wins; two roles given the same colour
    // would both be reported under the earlier name. A null picture gives "other".
    QString pictureName(const QImage &picture) const
    {
        if (picture == button->PicNormal)
            return QStringLiteral("normal");
        if (picture == button->PicPressed)
            return QStringLiteral("pressed");
        if (picture == button->PicDisabled)
            return QStringLiteral("disabled");
        return QStringLiteral("other");
    }
    QString shown() const { return pictureName(button->theDisplayPicture); }
    // Takes two points so that a press and a drag to another place fit in one call. The clock is
    // not advanced between the two events.
    void click(QPoint press, QPoint release)
    {
        send(button, QEvent::MouseButtonPress, press);
        send(button, QEvent::MouseButtonRelease, release);
    }

    // Declared before parent and so destroyed after it: the clock outlives the button that was
    // built with it.
    FakeClock clock;
    QWidget parent;
    SlotCanvasButton *button = nullptr;
    QStringList events;
    // The press hook's answer, read at each press, so a test can change it after the fixture is
    // built. False leaves the press untaken.
    bool claim = true;
};

} // namespace

// Push buttons are tested through PushFixture, toggles and the opening step on buttons built in
// the test itself. Each slot with a "_data" partner runs once for each row, with a new button
// every time, so no click time or picture carries over.
class CanvasButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void releaseInsideOnly_data();
    void releaseInsideOnly();
    void doubleClick();
    void disabledLook();
    void unclaimedPress();
    void openShowsNormalPicture();
    void toggleFlipsBeforeAction_data();
    void toggleFlipsBeforeAction();
    void togglePictures();
};

// The rows fix the area that counts as a click at 0 < x < 31 and 0 < y < 14. (30, 13) is in, while
// (0, 5) and (5, 0) are out although both points lie on the widget.
void CanvasButtonsTest::releaseInsideOnly_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("action");
    QTest::newRow("inside") << QPoint(1, 1) << true;
    QTest::newRow("last pixel inside") << QPoint(30, 13) << true;
    QTest::newRow("left edge") << QPoint(0, 5) << false;
    QTest::newRow("top edge") << QPoint(5, 0) << false;
    QTest::newRow("x = width") << QPoint(31, 5) << false;
    QTest::newRow("y = height") << QPoint(5, 14) << false;
    QTest::newRow("dragged off") << QPoint(-20, 40) << false;
}

// Presses at (4, 5) and lets the row's point decide. The point affects Action alone: the button is
// let go, its normal picture comes back and MouseUp is reported in each row.
void CanvasButtonsTest::releaseInsideOnly()
{
    QFETCH(QPoint, release);
    QFETCH(bool, action);
    PushFixture f;
    send(f.button, QEvent::MouseButtonPress, QPoint(4, 5));
    QVERIFY(f.button->Pressed);
    QCOMPARE(f.shown(), QStringLiteral("pressed"));
    send(f.button, QEvent::MouseButtonRelease, release);
    QStringList expected{QStringLiteral("MouseDown 4,5 pressed")};
    // Action comes before MouseUp, and the order in the list is part of the check. MouseUp carries
    // the point as sent, so the dragged row expects "MouseUp -20,40", not a point clamped to the
    // button.
    if (action)
        expected << QStringLiteral("Action");
    expected << QStringLiteral("MouseUp %1,%2").arg(release.x()).arg(release.y());
    QCOMPARE(f.events, expected);
    QVERIFY(!f.button->Pressed);
    QCOMPARE(f.shown(), QStringLiteral("normal"));
    // The click time is taken from the injected clock even when the release was outside.
    QCOMPARE(f.button->LastClickTime, f.clock.microseconds());
}

void CanvasButtonsTest::doubleClick()
{
    PushFixture f;
    f.click(QPoint(3, 3), QPoint(3, 3));
    // One microsecond short of 0.3 s, the last moment at which a second press still makes a double
    // click.
    f.clock.advance(299'999);
    // The second press within 0.3 s: no pressed look, no MouseDown; its release is a click again.
    send(f.button, QEvent::MouseButtonPress, QPoint(5, 6));
    QVERIFY(!f.button->Pressed);
    QCOMPARE(f.shown(), QStringLiteral("normal"));
    send(f.button, QEvent::MouseButtonRelease, QPoint(5, 6));
    // A double click yields Action twice, once for each release, and DoubleClicked takes the place
    // of the second MouseDown.
    QCOMPARE(f.events, (QStringList{"MouseDown 3,3 pressed", "Action", "MouseUp 3,3", "DoubleClicked 5,6", "Action",
                                    "MouseUp 5,6"}));
    // 0.3 s after the last release the next press is a press of its own.
    f.events.clear();
    // Exactly 300'000 microseconds is already outside the window, so the limit itself does not
    // count as a double click.
    f.clock.advance(300'000);
    f.click(QPoint(2, 2), QPoint(2, 2));
    QCOMPARE(f.events, (QStringList{"MouseDown 2,2 pressed", "Action", "MouseUp 2,2"}));
}

// SetEnabled is the button's own method and changes the look. Qt's setEnabled(false) would be no
// substitute, since a QWidget disabled that way gets no mouse presses.
void CanvasButtonsTest::disabledLook()
{
    PushFixture f;
    f.button->SetEnabled(false);
    QCOMPARE(f.shown(), QStringLiteral("disabled"));
    // A disabled look still takes the mouse, and keeps its picture through the press.
    f.click(QPoint(3, 3), QPoint(3, 3));
    QCOMPARE(f.events, (QStringList{"MouseDown 3,3 disabled", "Action", "MouseUp 3,3"}));
    QCOMPARE(f.shown(), QStringLiteral("disabled"));
    f.button->SetEnabled(true);
    QCOMPARE(f.shown(), QStringLiteral("normal"));
}

void CanvasButtonsTest::unclaimedPress()
{
    PushFixture f;
    f.claim = false;
    f.click(QPoint(3, 3), QPoint(3, 3));
    // Without the owner taking the press, the release does not reach the button.
    QCOMPARE(f.events, (QStringList{"MouseDown 3,3 pressed"}));
}

// Builds its own button because the fixture's has already been opened. Setting PicNormal does not
// show it; Event_Open does, and it also clears the backdrop and emits Open once.
void CanvasButtonsTest::openShowsNormalPicture()
{
    FakeClock clock;
    QWidget parent;
    auto *button = new SlotCanvasButton(clock, &parent);
    button->PicNormal = solid(0xFF0000FF);
    // A backdrop must be there first, or finding it null after opening would prove nothing.
    button->setBackdrop(button->PicNormal);
    QSignalSpy opened(button, &SlotCanvasButton::Open);
    QVERIFY(button->theDisplayPicture.isNull());
    button->Event_Open();
    QCOMPARE(button->theDisplayPicture, button->PicNormal);
    QVERIFY(button->Backdrop().isNull());
    QCOMPARE(opened.size(), 1);
}

// For the 37 by 37 toggle, x = 0 is out just as on the push button, and x = 40 lies past its last
// column, 36.
void CanvasButtonsTest::toggleFlipsBeforeAction_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("flips");
    QTest::newRow("inside") << QPoint(18, 18) << true;
    QTest::newRow("on the edge") << QPoint(0, 18) << false;
    QTest::newRow("outside") << QPoint(40, 18) << false;
}

void CanvasButtonsTest::toggleFlipsBeforeAction()
{
    QFETCH(QPoint, release);
    QFETCH(bool, flips);
    FakeClock clock;
    QWidget parent;
    auto *button = new SlotCanvasToggleButton(clock, &parent);
    button->setGeometry(0, 0, 37, 37);
    parent.show();
    QList<bool> valuesAtAction;
    // Stores Value as it is when Action arrives. A single true shows both that the flip came first
    // and that Action was emitted once.
    QObject::connect(button, &SlotCanvasToggleButton::Action, button, [&] { valuesAtAction << button->Value; });
    send(button, QEvent::MouseButtonPress, QPoint(18, 18));
    send(button, QEvent::MouseButtonRelease, release);
    QCOMPARE(button->Value, flips);
    QCOMPARE(valuesAtAction, flips ? QList<bool>{true} : QList<bool>{});
}

// Walks one toggle through its five pictures. The colours differ by one step in blue, which is
// enough because image comparison is exact.
void CanvasButtonsTest::togglePictures()
{
    FakeClock clock;
    QWidget parent;
    auto *button = new SlotCanvasToggleButton(clock, &parent);
    button->setGeometry(0, 0, 37, 37);
    button->PicNormal = solid(0xFF000001, QSize(37, 37));
    button->PicNormalPressed = solid(0xFF000002, QSize(37, 37));
    button->PicDisabled = solid(0xFF000003, QSize(37, 37));
    button->PicToggled = solid(0xFF000004, QSize(37, 37));
    button->PicToggledPressed = solid(0xFF000005, QSize(37, 37));
    button->Event_Open();
    parent.show();
    QCOMPARE(button->theDisplayPicture, button->PicNormal);
    send(button, QEvent::MouseButtonPress, QPoint(5, 5));
    QCOMPARE(button->theDisplayPicture, button->PicNormalPressed);
    send(button, QEvent::MouseButtonRelease, QPoint(5, 5));
    QCOMPARE(button->theDisplayPicture, button->PicToggled);
    // Moves well past the 0.3 s of a double click, so that the next press is a first press and
    // gets its pressed picture.
    clock.advance(1'000'000);
    send(button, QEvent::MouseButtonPress, QPoint(5, 5));
    QCOMPARE(button->theDisplayPicture, button->PicToggledPressed);
    // Released at x = 50, outside the 37 pixels: the value stays true, so the picture goes back to
    // PicToggled and not to PicNormal.
    send(button, QEvent::MouseButtonRelease, QPoint(50, 5));
    QCOMPARE(button->theDisplayPicture, button->PicToggled);
    // Set by its owner (a take that starts from the edit button) it shows the stop picture too.
    button->setValue(false);
    QCOMPARE(button->theDisplayPicture, button->PicNormal);
    button->setValue(true);
    QCOMPARE(button->theDisplayPicture, button->PicToggled);
    // Value is still true here, so the disabled look takes precedence over the toggled one.
    button->SetEnabled(false);
    QCOMPARE(button->theDisplayPicture, button->PicDisabled);
    QCOMPARE(button->shownPicture(), button->PicDisabled);
}

// The moc file has to be included after this because the Q_OBJECT class is defined in a .cpp file,
// not in a header.
LUMICORD_TEST_MAIN_WIDGETS(CanvasButtonsTest)
#include "tst_canvas_buttons.moc"
