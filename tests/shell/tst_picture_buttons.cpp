/*
 * Plays mouse gestures on the picture buttons and checks the events they raise, the picture they
 * show and, for the toggle, the value they end with. Time comes from a FakeClock that the wait
 * steps move, so the limit for a double click is tested to the microsecond without real waiting.
 * The push button and the invisible button share one table of gestures, run through ShownButton
 * and checkGesture. The toggle has tests of its own, since its action is a handler whose answer
 * decides whether the value flips. The last two tests read single pixels of the icon button's face
 * and of the pale icon.
 */
#include "platform/fakes/FakeClock.h"
#include "shell/CanvasButton.h"
#include "shell/CanvasInvisibleButton.h"
#include "shell/CanvasToggleButton.h"
#include "shell/IconDisplayButton.h"

#include "TestMain.h"

#include <QPainter>

using namespace lumicord;

namespace {

// Opaque colours come back unchanged from the premultiplied format, so tests can compare pixels
// exactly.
QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Plays a gesture on a button: "press X Y", "release X Y" and "wait MICROSECONDS" steps.
void play(QWidget *button, FakeClock &clock, const QStringList &steps)
{
    // The events go straight to the button, so a release may lie outside it, as in "release 80
    // 30". The clock stands still between wait steps, and any word other than wait and press plays
    // as a release.
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words.at(0) == QLatin1String("wait")) {
            clock.advance(words.at(1).toLongLong());
            continue;
        }
        const QPoint at(words.at(1).toInt(), words.at(2).toInt());
        if (words.at(0) == QLatin1String("press"))
            QTest::mousePress(button, Qt::LeftButton, {}, at);
        else
            QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    }
}

// Writes down every event a button raises, in order.
template <typename Button>
QStringList *recordEvents(Button *button, QObject *context)
{
    // The list belongs to the context object and is deleted with it, so the returned pointer must
    // not be used after that.
    auto *log = new QStringList;
    QObject::connect(context, &QObject::destroyed, [log] { delete log; });
    // Action is left to the caller, because the toggle button takes a handler through
    // setActionHandler instead.
    QObject::connect(button, &Button::MouseDown, context,
                     [log](int x, int y) { *log << QStringLiteral("MouseDown %1 %2").arg(x).arg(y); });
    QObject::connect(button, &Button::MouseUp, context,
                     [log](int x, int y) { *log << QStringLiteral("MouseUp %1 %2").arg(x).arg(y); });
    QObject::connect(button, &Button::DoubleClicked, context,
                     [log](int x, int y) { *log << QStringLiteral("DoubleClicked %1 %2").arg(x).arg(y); });
    return log;
}

// A button 39 by 20 at the top left of a window on screen, with every event it raises written down.
template <typename Button>
struct ShownButton {
    ShownButton()
        : button(new Button(clock, &parent))
    {
        // With this size, x = 39 and y = 20 are the first positions past the right and bottom
        // edges, which the gesture rows use.
        button->setGeometry(0, 0, 39, 20);
        log = recordEvents(button, &parent);
        QObject::connect(button, &Button::Action, &parent, [this] { *log << QStringLiteral("Action"); });
        parent.show();
    }
    // To be checked before a gesture is played, since the constructor shows the window but does
    // not wait for it.
    bool exposed() { return QTest::qWaitForWindowExposed(&parent); }

    // The order matters: the button is built from the clock and the parent, and the parent deletes
    // it. Declared first, the clock outlives the button that refers to it.
    FakeClock clock;
    QWidget parent;
    Button *button;
    QStringList *log;
};

// Plays the gesture of the current data row on a button and compares the events it raised.
template <typename Button>
void checkGesture()
{
    // QFETCH reads the row of the running test, so it works in a helper too. A failed check
    // returns from this helper only, so the calling test should do nothing after it.
    QFETCH(QStringList, steps);
    QFETCH(QStringList, events);

    ShownButton<Button> b;
    QVERIFY(b.exposed());
    play(b.button, b.clock, steps);
    QCOMPARE(*b.log, events);
    // Whatever the gesture, the button must not stay pressed after its last release.
    QVERIFY(!b.button->Pressed);
}

} // namespace

class PictureButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void gestures_data();
    void pushButton();
    // Forwarding to the same rows holds both kinds of button to the same behaviour.
    void pushButton_data() { gestures_data(); }
    void invisibleButton();
    void invisibleButton_data() { gestures_data(); }
    void pressedLook();
    void disabledButtonTakesNoClicks();
    void toggleFlipsOnlyWhenActionAgrees_data();
    void toggleFlipsOnlyWhenActionAgrees();
    void toggleDoubleClickEndsWhereItBegan();
    void togglePictures_data();
    void togglePictures();
    void iconButton();
    void paleIconKeepsOutline();
};

void PictureButtonsTest::gestures_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("events");

    // The buttons are 39 by 20.
    QTest::newRow("click") << QStringList{"press 10 10", "release 10 10"}
                           << QStringList{"MouseDown 10 10", "Action", "MouseUp 10 10"};
    // The edges are outside: a click needs 0 < x < 39 and 0 < y < 20. A release at x = 0 raises
    // MouseUp but no Action, while 38, 19 further down is just inside.
    QTest::newRow("release at the left edge") << QStringList{"press 10 10", "release 0 10"}
                                              << QStringList{"MouseDown 10 10", "MouseUp 0 10"};
    QTest::newRow("release at the top edge") << QStringList{"press 10 10", "release 10 0"}
                                             << QStringList{"MouseDown 10 10", "MouseUp 10 0"};
    QTest::newRow("release at the right edge") << QStringList{"press 10 10", "release 39 10"}
                                               << QStringList{"MouseDown 10 10", "MouseUp 39 10"};
    QTest::newRow("release at the bottom edge") << QStringList{"press 10 10", "release 10 20"}
                                                << QStringList{"MouseDown 10 10", "MouseUp 10 20"};
    QTest::newRow("release just inside") << QStringList{"press 10 10", "release 38 19"}
                                         << QStringList{"MouseDown 10 10", "Action", "MouseUp 38 19"};
    QTest::newRow("dragged out") << QStringList{"press 10 10", "release 80 30"}
                                 << QStringList{"MouseDown 10 10", "MouseUp 80 30"};
    // The second press comes 299999 microseconds after the release, one short of the limit, and
    // raises DoubleClicked in place of MouseDown. Its release still raises Action. At exactly
    // 300000, in the next row, it is a new click.
    QTest::newRow("double click")
        << QStringList{"press 10 10", "release 10 10", "wait 299999", "press 11 10", "release 11 10"}
        << QStringList{"MouseDown 10 10", "Action", "MouseUp 10 10", "DoubleClicked 11 10", "Action", "MouseUp 11 10"};
    QTest::newRow("two clicks 0.3 s apart")
        << QStringList{"press 10 10", "release 10 10", "wait 300000", "press 11 10", "release 11 10"}
        << QStringList{"MouseDown 10 10", "Action", "MouseUp 10 10", "MouseDown 11 10", "Action", "MouseUp 11 10"};
    // The first release raised no Action, yet the press 100000 microseconds later is a double
    // click, so the time is noted for a release outside as well.
    QTest::newRow("a release outside still counts for a double click")
        << QStringList{"press 10 10", "release 80 10", "wait 100000", "press 10 10", "release 10 10"}
        << QStringList{"MouseDown 10 10", "MouseUp 80 10", "DoubleClicked 10 10", "Action", "MouseUp 10 10"};
    // The interval runs from the release, not from the press: the second press comes 200000
    // microseconds after the release but 2200000 after the first press, and still counts as a
    // double click.
    QTest::newRow("long press, then a quick click")
        << QStringList{"press 10 10", "wait 2000000", "release 10 10", "wait 200000", "press 10 10", "release 10 10"}
        << QStringList{"MouseDown 10 10", "Action", "MouseUp 10 10", "DoubleClicked 10 10", "Action", "MouseUp 10 10"};
}

void PictureButtonsTest::pushButton()
{
    checkGesture<CanvasButton>();
}

void PictureButtonsTest::invisibleButton()
{
    checkGesture<CanvasInvisibleButton>();
}

void PictureButtonsTest::pressedLook()
{
    FakeClock clock;
    QWidget parent;
    auto *button = new CanvasButton(clock, &parent);
    button->setGeometry(0, 0, 39, 20);
    button->PicNormal = solid({39, 20}, Qt::white);
    button->PicPressed = solid({39, 20}, Qt::gray);
    button->PicDisabled = solid({39, 20}, Qt::lightGray);
    // Starts as true so that the check after the release also fails if Action is not raised at
    // all.
    bool pressedDuringAction = true;
    connect(button, &CanvasButton::Action, &parent, [&] { pressedDuringAction = button->Pressed; });
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QCOMPARE(button->shownPicture(), button->PicNormal);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(button->Pressed);
    QCOMPARE(button->shownPicture(), button->PicPressed);
    // The pressed look stays while the mouse is dragged off the button.
    QTest::mouseMove(button, QPoint(70, 5));
    QCOMPARE(button->shownPicture(), button->PicPressed);
    // The release is back inside the button, so Action is raised even though the mouse left it in
    // between.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Pressed is cleared before Action goes out, so a handler that repaints or opens a dialog
    // finds the button in its normal look.
    QVERIFY(!pressedDuringAction);
    QCOMPARE(button->shownPicture(), button->PicNormal);
    button->setEnabled(false);
    QCOMPARE(button->shownPicture(), button->PicDisabled);
}

void PictureButtonsTest::disabledButtonTakesNoClicks()
{
    FakeClock clock;
    QWidget parent;
    auto *button = new CanvasButton(clock, &parent);
    button->setGeometry(0, 0, 39, 20);
    button->setEnabled(false);
    int actions = 0;
    connect(button, &CanvasButton::Action, &parent, [&] { ++actions; });
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    play(button, clock, {"press 10 10", "release 10 10"});
    QCOMPARE(actions, 0);
    // The time of the last click must stay untouched too, not just the action count.
    QCOMPARE(button->LastClickTime, 0);
}

void PictureButtonsTest::toggleFlipsOnlyWhenActionAgrees_data()
{
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("startValue");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("endValue");

    // The value flips when the handler answers true, in either direction: off to on here, on to
    // off in the next row.
    QTest::newRow("answers true") << true << true << false << QPoint(10, 10) << true;
    QTest::newRow("answers true when on") << true << true << true << QPoint(10, 10) << false;
    QTest::newRow("answers false") << true << false << false << QPoint(10, 10) << false;
    // Without a handler the value stays as it was; the answer column is not used in this row.
    QTest::newRow("no handler") << false << true << false << QPoint(10, 10) << false;
    // x = 39 is the right edge and so outside the button: the handler is not asked and the value
    // stays.
    QTest::newRow("released outside") << true << true << false << QPoint(39, 10) << false;
}

void PictureButtonsTest::toggleFlipsOnlyWhenActionAgrees()
{
    QFETCH(bool, handler);
    QFETCH(bool, answer);
    QFETCH(bool, startValue);
    QFETCH(QPoint, release);
    QFETCH(bool, endValue);

    FakeClock clock;
    QWidget parent;
    auto *button = new CanvasToggleButton(clock, &parent);
    button->setGeometry(0, 0, 39, 20);
    button->Value = startValue;
    QList<bool> seenByAction;
    // The handler notes the value it sees on each call, so the list also tells how often it was
    // called.
    if (handler) {
        button->setActionHandler([&] {
            seenByAction << button->Value;
            return answer;
        });
    }
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(button, Qt::LeftButton, {}, release);
    QCOMPARE(button->Value, endValue);
    // The handler sees the state from before the click.
    const bool inside = release == QPoint(10, 10);
    // One call with the old value is expected after a click inside, and none without a handler or
    // after a release outside.
    QCOMPARE(seenByAction, handler && inside ? QList<bool>{startValue} : QList<bool>{});
}

void PictureButtonsTest::toggleDoubleClickEndsWhereItBegan()
{
    FakeClock clock;
    QWidget parent;
    auto *button = new CanvasToggleButton(clock, &parent);
    button->setGeometry(0, 0, 39, 20);
    button->setActionHandler([] { return true; });
    QStringList *log = recordEvents(button, &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // The second press comes 100000 microseconds after the release, well below the 300000 limit,
    // so it is a double click.
    play(button, clock, {"press 10 10", "release 10 10", "wait 100000", "press 10 10"});
    QVERIFY(button->Value);
    // The press of a double click does not set Pressed on a toggle, yet its release below still
    // flips the value, so flipping must not depend on Pressed.
    QVERIFY(!button->Pressed);
    play(button, clock, {"release 10 10"});
    QVERIFY(!button->Value);
    // The value went from off to on and back to off, one flip for each release. The handler's
    // calls are not in this log.
    QCOMPARE(*log, (QStringList{"MouseDown 10 10", "MouseUp 10 10", "DoubleClicked 10 10", "MouseUp 10 10"}));
}

void PictureButtonsTest::togglePictures_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("value");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("off") << true << false << false << "normal";
    QTest::newRow("off, pressed") << true << false << true << "normal pressed";
    QTest::newRow("on") << true << true << false << "toggled";
    QTest::newRow("on, pressed") << true << true << true << "toggled pressed";
    // Disabled wins over the value: both rows expect the same picture, so a disabled toggle does
    // not show whether it is on.
    QTest::newRow("disabled off") << false << false << false << "disabled";
    QTest::newRow("disabled on") << false << true << false << "disabled";
}

void PictureButtonsTest::togglePictures()
{
    QFETCH(bool, enabled);
    QFETCH(bool, value);
    QFETCH(bool, pressed);
    QFETCH(QString, shown);

    FakeClock clock;
    // Value and Pressed are set directly further down and the button is not shown, as shownPicture
    // works from the fields alone.
    CanvasToggleButton button(clock);
    const QMap<QString, QImage> pictures{{"normal", solid({4, 4}, Qt::white)},
                                         {"normal pressed", solid({4, 4}, Qt::gray)},
                                         {"toggled", solid({4, 4}, Qt::blue)},
                                         {"toggled pressed", solid({4, 4}, Qt::darkBlue)},
                                         {"disabled", solid({4, 4}, Qt::lightGray)}};
    button.PicNormal = pictures["normal"];
    button.PicNormalPressed = pictures["normal pressed"];
    button.PicToggled = pictures["toggled"];
    button.PicToggledPressed = pictures["toggled pressed"];
    button.PicDisabled = pictures["disabled"];
    button.setEnabled(enabled);
    button.Value = value;
    button.Pressed = pressed;
    // Copies of a QImage share their cache key until one is changed, so equal keys mean that this
    // very picture was chosen, not merely one that looks alike.
    QCOMPARE(button.shownPicture().cacheKey(), pictures[shown].cacheKey());
}

void PictureButtonsTest::iconButton()
{
    FakeClock clock;
    QWidget parent;
    auto *button = new IconDisplayButton(clock, &parent);
    button->setGeometry(0, 0, 40, 20);
    button->PicNormal = solid({40, 20}, Qt::white);
    button->PicPressed = solid({40, 20}, Qt::gray);
    // The disabled face has the same background as the normal one, so any difference further down
    // comes from the icon.
    button->PicDisabled = button->PicNormal;
    button->Icon = solid({16, 12}, Qt::red);
    button->IconDy = -1;
    int actions = 0;
    connect(button, &IconDisplayButton::Action, &parent, [&] { ++actions; });
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // The icon is centred and then moved by IconDy: x = (40 - 16) / 2 = 12 and y = (20 - 12) / 2 -
    // 1 = 3.
    QCOMPARE(button->iconPosition(), QPoint(12, 3));
    QImage face = button->face();
    // The icon covers x 12 to 27 and y 3 to 14. The first two pixels are its opposite corners, the
    // other two lie just left of it and just below it.
    QCOMPARE(face.pixelColor(12, 3), QColor(Qt::red));
    QCOMPARE(face.pixelColor(27, 14), QColor(Qt::red));
    QCOMPARE(face.pixelColor(11, 3), QColor(Qt::white));
    QCOMPARE(face.pixelColor(12, 15), QColor(Qt::white));

    play(button, clock, {"press 5 5"});
    // Pixel 2, 2 lies outside the icon, so it shows the background picture, here the pressed one.
    QCOMPARE(button->face().pixelColor(2, 2), QColor(Qt::gray));
    play(button, clock, {"release 5 5"});
    QCOMPARE(actions, 1);

    // Disabled: the same face, with a pale copy of the icon.
    button->setEnabled(false);
    face = button->face();
    QCOMPARE(face.pixelColor(2, 2), QColor(Qt::white));
    // Red 255 stays 255 when mixed with white, while green and blue rise from 0 to 80 % of 255,
    // which is 204.
    QCOMPARE(face.pixelColor(12, 3), QColor(255, 204, 204));
}

void PictureButtonsTest::paleIconKeepsOutline()
{
    QImage icon(2, 1, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be filled before one pixel is set.
    icon.fill(Qt::transparent);
    icon.setPixel(0, 0, qRgba(0, 0, 0, 255));
    const QImage pale = paleIcon(icon);
    // White covers 55 % of red and 80 % of green and blue; transparent stays transparent.
    QCOMPARE(pale.pixel(0, 0), qRgba(140, 204, 204, 255));
    // Only alpha is compared, since the colour of a fully transparent pixel has no meaning.
    QCOMPARE(qAlpha(pale.pixel(1, 0)), 0);
}

LUMICORD_TEST_MAIN_WIDGETS(PictureButtonsTest)
#include "tst_picture_buttons.moc"
