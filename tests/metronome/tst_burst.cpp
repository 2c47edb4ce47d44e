#include "metronome/StartupBurst.h"
#include "platform/fakes/FakeClock.h"

#include "TestMain.h"

using namespace lumicord;

namespace {

// The opening burst on a fake clock, with a link that is up or down as the test says.
struct Burst {
    Burst()
        : burst(clock, StartupBurst::Hooks{
                           [this] { return connected; },
                           [this] { return pending; },
                           [this] { return settings; },
                           [this](const QByteArray &message) { sent.append(message); },
                       })
    {
        burst.start();
    }

    FakeClock clock;
    bool connected = false;
    bool pending = false;
    MetronomeSettings settings;
    QList<QByteArray> sent;
    StartupBurst burst;
};

} // namespace

class BurstTest : public QObject {
    Q_OBJECT
private slots:
    void waitsForTheConnectionThenSendsMessagesApart();
    void readsEachSettingAsItGoesOut();
    void givesUpAfterFiveSecondsWithoutConnection_data();
    void givesUpAfterFiveSecondsWithoutConnection();
};

void BurstTest::waitsForTheConnectionThenSendsMessagesApart()
{
    Burst b;
    for (int i = 0; i < 100; ++i) {
        QCOMPARE(b.burst.step(), StartupBurst::State::Waiting);
        b.clock.advance(1000);
    }
    QVERIFY(b.sent.isEmpty());

    b.connected = true;
    QCOMPARE(b.burst.step(), StartupBurst::State::Sending);
    QCOMPARE(b.sent.size(), 1);
    // The next message waits until a whole millisecond has passed since the last one.
    b.clock.advance(999);
    b.burst.step();
    b.burst.step();
    QCOMPARE(b.sent.size(), 1);
    for (int message = 2; message <= kStartupMessageCount; ++message) {
        b.clock.advance(1);
        b.burst.step();
        QCOMPARE(b.sent.size(), message);
        b.clock.advance(999);
        b.burst.step();
        QCOMPARE(b.sent.size(), message);
    }
    QCOMPARE(b.burst.state(), StartupBurst::State::Sent);
    QCOMPARE(b.sent.join(), QByteArray("BeatsPerMinute,80\rPitch,85\rOneBeatVolume,127\rBeatVolume,65\r"
                                       "HalfBeatVolume,26\rBeatsPerMeasure,4\rClickOnHalfBeats,Yes\r"));
    b.clock.advance(5'000'000);
    QCOMPARE(b.burst.step(), StartupBurst::State::Sent);
    QCOMPARE(b.sent.size(), kStartupMessageCount);
}

void BurstTest::readsEachSettingAsItGoesOut()
{
    Burst b;
    b.connected = true;
    b.burst.step();
    // The user moves the controls while the burst goes out: later messages carry the new values.
    b.settings.tempo = 120;
    b.settings.timeSignature = QStringLiteral("7/8");
    while (b.burst.step() != StartupBurst::State::Sent)
        b.clock.advance(1000);
    QCOMPARE(b.sent.first(), QByteArray("BeatsPerMinute,80\r"));
    QCOMPARE(b.sent.at(5), QByteArray("BeatsPerMeasure,7\r"));
}

void BurstTest::givesUpAfterFiveSecondsWithoutConnection_data()
{
    QTest::addColumn<qint64>("pendingFor");
    QTest::newRow("no connection on its way") << qint64(0);
    // beatkeeper started with the window: the wait counts from its connection attempt.
    QTest::newRow("connection attempt 4.5 s later") << qint64(4'500'000);
}

void BurstTest::givesUpAfterFiveSecondsWithoutConnection()
{
    QFETCH(qint64, pendingFor);
    Burst b;
    b.pending = pendingFor > 0;
    b.clock.advance(pendingFor);
    QCOMPARE(b.burst.step(), StartupBurst::State::Waiting);
    b.pending = false;
    b.clock.advance(StartupBurst::kConnectionWaitMicroseconds);
    QCOMPARE(b.burst.step(), StartupBurst::State::Waiting);
    b.clock.advance(1);
    QCOMPARE(b.burst.step(), StartupBurst::State::GaveUp);
    // A link that comes up afterwards finds nothing sent and nothing to send.
    b.connected = true;
    b.clock.advance(1000);
    QCOMPARE(b.burst.step(), StartupBurst::State::GaveUp);
    QVERIFY(b.sent.isEmpty());
}

LUMICORD_TEST_MAIN_CORE(BurstTest)
#include "tst_burst.moc"
