/*
 * Checks how `AppState` takes in its start values and the messages that change it. Text goes
 * through a `MetronomeMessageReader` and then to `apply`, as `deliver` shows, and the seven
 * settings are compared as one line of text. `Initialize` comes first in the tests that depend on
 * settings, because a new state has them all at zero.
 */
#include "beatkeeper/AppState.h"

#include "TestMain.h"

#include <limits>

using namespace lumicord;

class AppStateTest : public QObject {
    Q_OBJECT
private slots:
    void startsFromDefaults();
    void initializeNeedsSevenItems();
    void settingMessages_data();
    void settingMessages();
    void flagsAndHeartbeat();
};

namespace {

// The settings as "tempo one beat half bar halves pitch", to compare with a table.
QString describe(const MetronomeSettings &s)
{
    // The order is that of the list given to `Initialize`, so an expected line can be read against
    // such a list item by item.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(s.BeatsPerMinute)
        .arg(s.OneBeatVolume)
        .arg(s.BeatVolume)
        .arg(s.HalfBeatVolume)
        .arg(s.BeatsPerMeasure)
        .arg(s.clickOnHalfBeats ? "Yes" : "No")
        .arg(s.Pitch);
}

// Every call uses a new reader, so each text must end its messages with a carriage return: an
// unfinished one is lost with the reader. All messages of a call get the same time.
void deliver(AppState &state, const QByteArray &text, qint64 now = 0)
{
    MetronomeMessageReader reader;
    for (const MetronomeMessage &m : reader.feed(text))
        state.apply(m, now);
}

} // namespace

void AppStateTest::startsFromDefaults()
{
    AppState state;
    QCOMPARE(describe(state.settings()), QStringLiteral("0 0 0 0 0 No 0"));
    QVERIFY(state.Initialize(AppState::defaultSettings()));
    QCOMPARE(describe(state.settings()), QStringLiteral("60 127 65 27 4 Yes 85"));
    QVERIFY(!state.metronomeRunning());
    QVERIFY(!state.QuitMessageReceived());
}

void AppStateTest::initializeNeedsSevenItems()
{
    AppState state;
    QVERIFY(state.Initialize(AppState::defaultSettings()));
    // Six items are refused as a whole. The settings must stay at the defaults, with not even the
    // tempo of 120 taken over.
    QVERIFY(!state.Initialize({"120", "1", "2", "3", "5", "No"}));
    QCOMPARE(describe(state.settings()), QStringLiteral("60 127 65 27 4 Yes 85"));
    // Items after the seventh are ignored.
    QVERIFY(state.Initialize({"120", "1", "2", "3", "5", "no", "37", "ignored"}));
    QCOMPARE(describe(state.settings()), QStringLiteral("120 1 2 3 5 No 37"));
}

void AppStateTest::settingMessages_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QString>("settings"); // tempo, one beat, beat, half beat, bar, halves, pitch

    // The messages come in a different order from the expected line, which shows that each value
    // is stored by its key.
    QTest::newRow("every setting")
        << QByteArray("BeatsPerMinute,80\rPitch,37\rOneBeatVolume,100\rBeatVolume,64\r"
                      "HalfBeatVolume,26\rBeatsPerMeasure,3\rClickOnHalfBeats,No\r")
        << "80 100 64 26 3 No 37";
    // Switched off first, because the default is already Yes and an ignored second message would
    // otherwise go unnoticed.
    QTest::newRow("half beats on in lower case") << QByteArray("ClickOnHalfBeats,No\rclickonhalfbeats,yes\r")
                                                 << "60 127 65 27 4 Yes 85";
    QTest::newRow("half beats value 1 is off") << QByteArray("ClickOnHalfBeats,1\r") << "60 127 65 27 4 No 85";
    QTest::newRow("tempo of letters is 0") << QByteArray("BeatsPerMinute,abc\r") << "0 127 65 27 4 Yes 85";
    QTest::newRow("pitch takes the first value") << QByteArray("Pitch,40,50\r") << "60 127 65 27 4 Yes 40";
    // Velocities are kept within 0 to 127. The third value does not even fit 32 bits: it is first
    // held at 2147483647 while being read and then clamped to 127.
    QTest::newRow("velocities clamped")
        << QByteArray("OneBeatVolume,200\rBeatVolume,-5\rHalfBeatVolume,99999999999\r")
        << "60 127 0 127 4 Yes 85";
    QTest::newRow("pitch clamped") << QByteArray("Pitch,300\r") << "60 127 65 27 4 Yes 127";
    QTest::newRow("negative pitch clamped") << QByteArray("Pitch,-1\r") << "60 127 65 27 4 Yes 0";
    QTest::newRow("tempo saturates") << QByteArray("BeatsPerMinute,99999999999\r")
                                     << QStringLiteral("%1 127 65 27 4 Yes 85").arg(std::numeric_limits<qint32>::max());
    // Unlike volumes and pitch, the bar length is not clamped, so code that uses it must cope with
    // zero and negative values.
    QTest::newRow("bar length kept as sent") << QByteArray("BeatsPerMeasure,-3\r") << "60 127 65 27 -3 Yes 85";
    QTest::newRow("only carriage returns") << QByteArray("\r\r\r") << "60 127 65 27 4 Yes 85";
}

void AppStateTest::settingMessages()
{
    QFETCH(QByteArray, messages);
    QFETCH(QString, settings);
    AppState state;
    QVERIFY(state.Initialize(AppState::defaultSettings()));
    deliver(state, messages);
    QCOMPARE(describe(state.settings()), settings);
    // Settings alone must not start the metronome.
    QVERIFY(!state.metronomeRunning());
}

void AppStateTest::flagsAndHeartbeat()
{
    AppState state;
    deliver(state, "Heartbeat,0\r", 1234);
    // The stored time is the one passed to `apply`, not the 0 in the message.
    QCOMPARE(state.LastHeartBeatTime(), 1234);
    deliver(state, "Start\r");
    QVERIFY(state.metronomeRunning());
    QCOMPARE(state.stopCount(), 0u);
    // Both messages arrive before anyone looks at the state, so the running flag alone would show
    // no change. The count is what keeps the stop visible.
    deliver(state, "Stop,0\rStart,0\r");
    QVERIFY(state.metronomeRunning());
    QCOMPARE(state.stopCount(), 1u); // the click loop still sees that the run was stopped
    QVERIFY(!state.QuitMessageReceived());
    deliver(state, "Quit,0\r");
    QVERIFY(state.QuitMessageReceived());
}

LUMICORD_TEST_MAIN_CORE(AppStateTest)
#include "tst_state.moc"
