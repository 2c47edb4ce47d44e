/*
 * Works the metronome window's controls and checks both what they show and the exact commands that
 * reach the player at the other end of the link. openReadyWindow connects, opens the window, waits
 * for its initial settings and empties the player's record, so that later comparisons see only
 * what the test caused. sentSoFar then waits for a delayed tempo, sends a marker behind everything
 * else and returns what arrived before it, emptying the record again. The closing tests rely on
 * the window staying visible for a second after it is told to close.
 */
#include "MetronomeFixture.h"

#include "library/Preferences.h"
#include "metronome/TempoEntry.h"
#include "shell/Canvas.h"
#include "shell/TextField.h"
#include "shell/WindowMenu.h"

#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace lumicord;
using test::MetronomeFixture;

using WindowAction = std::function<void(MetronomeWindow &)>;
// Lets a data row carry a function as a column value, so each row can bring its own steps to
// perform on the window.
Q_DECLARE_METATYPE(WindowAction)

namespace {

// Seven commands, each ended by a carriage return. Comparisons are byte for byte, so a change to a
// default value, to the order or to a terminator fails here.
const QByteArray InitialBurst("BeatsPerMinute,80\rPitch,85\rOneBeatVolume,127\rBeatVolume,65\rHalfBeatVolume,26\r"
                              "BeatsPerMeasure,4\rClickOnHalfBeats,Yes\r");

// What the window has sent once a deferred tempo has gone out: a marker written through the
// same link after it arrives after everything the window sent before.
QByteArray sentSoFar(MetronomeFixture &f)
{
    // The marker makes it possible to check that nothing was sent: a plain wait could not tell
    // silence from a message still on its way.
    const QByteArray marker("Marker\r");
    // This wait has to come first. A marker written while the timer is still running would
    // overtake the delayed tempo, which would then turn up in the next call's result.
    if (!QTest::qWaitFor([&] { return !f.metronomeWindow()->controls().SendTempoTimer->isActive(); }, 10000))
        return "<tempo never sent>";
    f.link().write(marker);
    if (!QTest::qWaitFor([&] { return f.player->messages().endsWith(marker); }, 10000))
        return "<marker never arrived>";
    QByteArray sent = f.player->messages();
    // The caller gets only the window's own commands. Clearing the record makes each call report
    // what was sent since the one before, so a call whose result is ignored serves to discard.
    sent.chop(marker.size());
    f.player->clear();
    return sent;
}

// A window open, its burst sent, and nothing received after it.
bool openReadyWindow(MetronomeFixture &f)
{
    if (!f.startConnected())
        return false;
    f.clickMetronomeButton();
    // The second wait allows for commands that have not yet reached the player when waitForBurst
    // returns. An equal comparison also means that nothing extra was sent.
    if (!f.waitForBurst() || !QTest::qWaitFor([&] { return f.player->messages() == InitialBurst; }, 10000))
        return false;
    f.player->clear();
    return true;
}

void press(QWidget *control)
{
    // A mouse click at the centre takes the same path as a user's, so it also tests that the
    // control is enabled and reacts.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, giving every one of them new preferences.
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void opensWithItsInitialValuesAndSendsThem();
    void controlsSendTheirMessages_data();
    void controlsSendTheirMessages();
    void tapTempo();
    void controlsInsideGroupsArePlain_data();
    void controlsInsideGroupsArePlain();
    void closingStopsTheClicksAndTurnsTheButtonOff();
    void aWindowOpenedWhileTheLastClosesKeepsTheButtonOn();
};

void WindowTest::opensWithItsInitialValuesAndSendsThem()
{
    MetronomeFixture f;
    QVERIFY(f.startConnected());
    // Set before opening, because the metronome window takes its place from the main window's
    // position and size at that moment.
    f.w().setGeometry(100, 80, 1242, 843);
    f.clickMetronomeButton();
    MetronomeWindow *window = f.metronomeWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(f.button().Value);
    QCOMPARE(window->windowTitle(), QStringLiteral("Metronome"));
    QVERIFY(window->windowFlags() & Qt::Tool);
    // The window sits 50 pixels in from the main window's right and bottom edges: 100 + 1242 - 202
    // - 50 = 1090 across and 80 + 843 - 499 - 50 = 374 down.
    QCOMPARE(window->geometry(), QRect(100 + 1242 - 202 - 50, 80 + 843 - 499 - 50, 202, 499));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());

    const MetronomeWindowControls &c = window->controls();
    QCOMPARE(c.SButton->text(), QStringLiteral("Start"));
    // The opening text has its ".0", unlike later whole values such as "81" or "260".
    QCOMPARE(c.BPM->text(), QStringLiteral("80.0"));
    QCOMPARE(c.BeatSlider->value(), 80);
    QCOMPARE(c.BeatSlider->minimum(), 40);
    QCOMPARE(c.BeatSlider->maximum(), 260);
    QCOMPARE(c.Slider2->value(), 127);
    QCOMPARE(c.Slider3->value(), 65);
    QCOMPARE(c.Slider4->value(), 26);
    QCOMPARE(c.PopupMenu1->currentText(), QStringLiteral("4/4"));
    QVERIFY(c.CheckBox1->isChecked());
    QCOMPARE(c.InstrumentSelector->currentText(), QStringLiteral("Click"));
    QCOMPARE(c.InstrumentSelector->count(), 12);
    QVERIFY(c.EditField2->text().isEmpty());
    QVERIFY(!c.BevelButton1->isEnabled());

    // Start does nothing until the settings have gone out.
    press(c.SButton);
    QVERIFY(!window->MetronomeRunning);
    QCOMPARE(c.SButton->text(), QStringLiteral("Start"));
    QVERIFY(f.waitForBurst());
    QTRY_COMPARE_WITH_TIMEOUT(f.player->messages(), InitialBurst, 10000);
    // The record has not been cleared since opening, so this compares the burst once more behind a
    // marker and catches anything that followed it, including a "Start" from the early press.
    QCOMPARE(sentSoFar(f), InitialBurst);
}

// "before" puts the window into a state and its messages are thrown away; "sent" covers only what
// "action" causes. "tempoText" is checked in every row, so controls that have nothing to do with
// the tempo are shown to leave it alone.
void WindowTest::controlsSendTheirMessages_data()
{
    QTest::addColumn<WindowAction>("before");
    QTest::addColumn<WindowAction>("action");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("tempoText");

    const WindowAction nothing = [](MetronomeWindow &) {};
    // Setting the text alone stands for typing that is not finished. The row's action then
    // supplies Return, the loss of focus or an arrow press.
    const auto typeTempo = [](const QString &text) {
        return [text](MetronomeWindow &w) { w.controls().BPM->setText(text); };
    };
    QTest::newRow("one-beat volume") << nothing
                                     << WindowAction([](MetronomeWindow &w) { w.controls().Slider2->setValue(100); })
                                     << QByteArray("OneBeatVolume,100\r") << "80.0";
    QTest::newRow("beat volume") << nothing
                                 << WindowAction([](MetronomeWindow &w) { w.controls().Slider3->setValue(50); })
                                 << QByteArray("BeatVolume,50\r") << "80.0";
    QTest::newRow("half-beat volume, on release only")
        << nothing << WindowAction([](MetronomeWindow &w) {
               // While the slider is held down, the positions 10 and 0 send nothing. Letting go
               // sends the last one only, so no volume of 10 appears in the result.
               QSlider *s = w.controls().Slider4;
               s->setSliderDown(true);
               s->setSliderPosition(10);
               s->setSliderPosition(0);
               s->setSliderDown(false);
           })
        << QByteArray("HalfBeatVolume,0\r") << "80.0";
    QTest::newRow("12/8") << nothing
                          << WindowAction([](MetronomeWindow &w) { w.controls().PopupMenu1->setCurrentIndex(3); })
                          << QByteArray("BeatsPerMeasure,12\r") << "80.0";
    QTest::newRow("Bell") << nothing
                          << WindowAction([](MetronomeWindow &w) { w.controls().InstrumentSelector->setCurrentIndex(11); })
                          << QByteArray("Pitch,68\r") << "80.0";
    // Index -1 means no selection. The row first picks index 2, whose pitch is 76, and expects
    // that pitch to be sent again rather than a default.
    QTest::newRow("no sound chosen keeps the note")
        << WindowAction([](MetronomeWindow &w) { w.controls().InstrumentSelector->setCurrentIndex(2); })
        << WindowAction([](MetronomeWindow &w) { w.controls().InstrumentSelector->setCurrentIndex(-1); })
        << QByteArray("Pitch,76\r") << "80.0";
    QTest::newRow("half beats off") << nothing << WindowAction([](MetronomeWindow &w) { press(w.controls().CheckBox1); })
                                    << QByteArray("ClickOnHalfBeats,No\r") << "80.0";
    QTest::newRow("300 and Return") << WindowAction(typeTempo("300"))
                                    << WindowAction([](MetronomeWindow &w) {
                                           QTest::keyClick(w.controls().BPM, Qt::Key_Return);
                                       })
                                    << QByteArray("BeatsPerMinute,260\r") << "260";
    QTest::newRow("emptied and left") << WindowAction(typeTempo(""))
                                      << WindowAction([](MetronomeWindow &w) { w.BPM_LostFocus(); })
                                      << QByteArray("BeatsPerMinute,40\r") << "40";
    // 80.3 rounds to the slider's present 80, so the tempo counts as unchanged: the field keeps
    // its tenths and nothing is sent.
    QTest::newRow("80.3 left as it is") << WindowAction(typeTempo("80.3"))
                                        << WindowAction([](MetronomeWindow &w) { w.BPM_LostFocus(); })
                                        << QByteArray() << "80.3";
    QTest::newRow("up arrow in tenths") << nothing
                                        << WindowAction([](MetronomeWindow &w) { press(w.controls().LittleArrowUp); })
                                        << QByteArray() << "80.1";
    QTest::newRow("up arrow at 260")
        << WindowAction([](MetronomeWindow &w) { w.controls().BeatSlider->setValue(260); })
        << WindowAction([](MetronomeWindow &w) { press(w.controls().LittleArrowUp); }) << QByteArray() << "260";
    // 80.4 plus a tenth is 80.5, which rounds to 81. The slider therefore moves, a tempo is sent
    // and the field takes the slider's whole number, whereas the step from 80.0 to 80.1 leaves the
    // slider at 80 and sends nothing.
    QTest::newRow("up arrow to a half")
        << WindowAction(typeTempo("80.4"))
        << WindowAction([](MetronomeWindow &w) { press(w.controls().LittleArrowUp); })
        << QByteArray("BeatsPerMinute,81\r") << "81";
    QTest::newRow("down arrow at 40")
        << WindowAction([](MetronomeWindow &w) { w.controls().BeatSlider->setValue(40); })
        << WindowAction([](MetronomeWindow &w) { press(w.controls().LittleArrowDown); }) << QByteArray() << "40";
    QTest::newRow("slider dragged within one turn")
        << nothing << WindowAction([](MetronomeWindow &w) {
               // Forty changes are made without returning to the event loop, so the send timer
               // cannot fire in between and only the final 120 goes out.
               for (int tempo = 81; tempo <= 120; ++tempo)
                   w.controls().BeatSlider->setValue(tempo);
           })
        << QByteArray("BeatsPerMinute,120\r") << "120";
    QTest::newRow("start") << nothing << WindowAction([](MetronomeWindow &w) { press(w.controls().SButton); })
                           << QByteArray("Start,0\r") << "80.0";
    QTest::newRow("start and stop") << nothing << WindowAction([](MetronomeWindow &w) {
        press(w.controls().SButton);
        press(w.controls().SButton);
    }) << QByteArray("Start,0\rStop,0\r") << "80.0";
}

void WindowTest::controlsSendTheirMessages()
{
    QFETCH(WindowAction, before);
    QFETCH(WindowAction, action);
    QFETCH(QByteArray, sent);
    QFETCH(QString, tempoText);
    MetronomeFixture f;
    QVERIFY(openReadyWindow(f));
    MetronomeWindow &window = *f.metronomeWindow();
    before(window);
    // Called to discard what "before" sent, such as the tempo of 260 in the "up arrow at 260" row.
    // It also lets the delayed tempo finish, so it cannot mix with the action's messages.
    sentSoFar(f);

    action(window);
    QCOMPARE(sentSoFar(f), sent);
    QCOMPARE(window.controls().BPM->text(), tempoText);
    // Field and slider must agree after every action, with the field's number rounded: "80.3"
    // belongs to 80.
    QCOMPARE(window.controls().BeatSlider->value(), qRound(leadingDecimal(tempoText)));
}

void WindowTest::tapTempo()
{
    MetronomeFixture f;
    QVERIFY(openReadyWindow(f));
    MetronomeWindow &window = *f.metronomeWindow();
    const MetronomeWindowControls &c = window.controls();
    // The fake clock moves by the given number of microseconds before each tap, so the intervals
    // are exact however slowly the test runs.
    const auto tap = [&](qint64 after) {
        f.fakes.clock.advance(after);
        QTest::mousePress(c.Rectangle1, Qt::LeftButton, {}, QPoint(25, 25));
        QTest::mouseRelease(c.Rectangle1, Qt::LeftButton, {}, QPoint(25, 25));
    };

    // A first tap has no earlier tap to be measured from, so it gives no tempo and "Use" stays
    // off.
    tap(0);
    QVERIFY(c.EditField2->text().isEmpty());
    QVERIFY(!c.BevelButton1->isEnabled());
    tap(500'000);
    QCOMPARE(c.EditField2->text(), QStringLiteral("120"));
    QVERIFY(c.BevelButton1->isEnabled());
    // 60,000,000 / 510,000 is 117.647, shown with one decimal. Using it below sets the slider,
    // which holds whole numbers, to 118.
    tap(510'000);
    QCOMPARE(c.EditField2->text(), QStringLiteral("117.6"));

    press(c.BevelButton1);
    QCOMPARE(c.BeatSlider->value(), 118);
    QCOMPARE(sentSoFar(f), QByteArray("BeatsPerMinute,118\r"));

    // A pause, then taps too quick: no tempo, and "Use" goes off.
    tap(2'000'000);
    QVERIFY(c.EditField2->text().isEmpty());
    QVERIFY(!c.BevelButton1->isEnabled());
    // 200,000 microseconds would be 300 a minute, above the maximum, just as the two seconds
    // before gave 30, below the minimum. Each tap still becomes the starting point for the next,
    // so 1,500,000 after this one gives exactly 40.
    tap(200'000);
    QVERIFY(c.EditField2->text().isEmpty());
    tap(1'500'000);
    QCOMPARE(c.EditField2->text(), QStringLiteral("40"));
}

// The values are Qt object names, which the test looks up at run time; renaming a control's object
// makes its row fail at the lookup.
void WindowTest::controlsInsideGroupsArePlain_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("tempo field") << QStringLiteral("BPM");
    QTest::newRow("half beats") << QStringLiteral("CheckBox1");
    QTest::newRow("sound menu") << QStringLiteral("InstrumentSelector");
    QTest::newRow("use button") << QStringLiteral("BevelButton1");
}

void WindowTest::controlsInsideGroupsArePlain()
{
    QFETCH(QString, control);
    MetronomeFixture f;
    QVERIFY(f.startConnected());
    f.clickMetronomeButton();
    MetronomeWindow *window = f.metronomeWindow();
    QVERIFY(window);
    const auto *widget = window->findChild<QWidget *>(control);
    QVERIFY(widget);
    // Qt passes a parent's font on to its children, so a bold group would make these controls bold
    // unless their own font says otherwise. The bold parent is checked first, as the rest proves
    // nothing without it.
    QVERIFY(widget->parentWidget()->font().bold()); // the group's caption weight
    QVERIFY(!widget->font().bold());
    QCOMPARE(widget->font().pixelSize(), 12);
    // QFontInfo describes the font actually chosen for drawing, which can differ from the one
    // asked for.
    QVERIFY(!QFontInfo(widget->font()).bold());
}

void WindowTest::closingStopsTheClicksAndTurnsTheButtonOff()
{
    MetronomeFixture f;
    QVERIFY(openReadyWindow(f));
    // A QPointer turns null when the window is deleted, so the end of the test can check for
    // deletion without touching a dangling pointer.
    QPointer<MetronomeWindow> window = f.metronomeWindow();
    // An open window has its entry in the Window menu.
    QVERIFY(f.w().windowMenu().windows().contains(window.data()));
    press(window->controls().SButton);
    QCOMPARE(sentSoFar(f), QByteArray("Start,0\r"));

    // The close box: "Stop" at once, the window goes a second later and the button reads off.
    QVERIFY(!window->close());
    QCOMPARE(sentSoFar(f), QByteArray("Stop,0\r"));
    QVERIFY(window->isVisible());
    QVERIFY(window->controls().ShutdownTimer->isActive());
    QCOMPARE(window->controls().ShutdownTimer->interval(), 1000);
    QVERIFY(f.button().Value);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
    QVERIFY(!f.button().Value);
    // The menu's list is brought up to date by hand here before it is read, so the hidden window
    // can be seen to have dropped out.
    f.w().windowMenu().update(&f.w());
    QVERIFY(!f.w().windowMenu().windows().contains(window.data()));

    // A new opening starts afresh and sends its settings again.
    f.player->clear();
    // The record was emptied just before this, so the comparison below holds only what the new
    // window sends.
    f.clickMetronomeButton();
    QVERIFY(f.metronomeWindow() != window);
    QCOMPARE(f.metronomeWindow()->controls().SButton->text(), QStringLiteral("Start"));
    QCOMPARE(f.metronomeWindow()->controls().Slider2->value(), 127);
    QVERIFY(f.waitForBurst());
    QCOMPARE(sentSoFar(f), InitialBurst);
    // Deletion comes separately from hiding, so it gets its own wait; the replacement window is
    // already open by then.
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
}

void WindowTest::aWindowOpenedWhileTheLastClosesKeepsTheButtonOn()
{
    MetronomeFixture f;
    QVERIFY(openReadyWindow(f));
    QPointer<MetronomeWindow> closing = f.metronomeWindow();
    // The toolbar click turns the button off immediately while the window is still visible. With
    // the close box the button stays on until the window has gone.
    f.clickMetronomeButton();
    QVERIFY(!f.button().Value);
    QVERIFY(closing->isVisible());
    // This second click comes within the closing delay, so two windows exist for a time and the
    // fixture now reports the new one.
    f.clickMetronomeButton();
    QVERIFY(f.button().Value);
    QPointer<MetronomeWindow> opened = f.metronomeWindow();
    QVERIFY(opened != closing);

    // The last window finishing its close leaves the button to the open one.
    QTRY_VERIFY_WITH_TIMEOUT(closing.isNull() || !closing->isVisible(), 10000);
    // Hiding the old window is the moment that normally turns the button off, so this is checked
    // right after it and not at the end.
    QVERIFY(f.button().Value);
    QVERIFY(opened->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(closing.isNull(), 10000);
    // Only the first seven bytes are compared, the length of "Stop,0\r", because the new window's
    // settings may follow in the same record. "Stop" is sent on closing even though the clicks
    // were never started.
    QCOMPARE(sentSoFar(f).left(7), QByteArray("Stop,0\r"));
}

LUMICORD_TEST_MAIN_WIDGETS(WindowTest)
#include "tst_window.moc"
