/*
 * Runs the click engine in simulated time and compares every click it hands over with a list
 * worked out by hand. The clock moves only when the engine's loop sleeps, and during that sleep it
 * delivers the scripted messages, so they change the shared state between two turns of the loop,
 * on a single thread. The sink derives its render position from the same clock and keeps the
 * clicks as they are scheduled or taken back. A script has to be queued before the engine runs,
 * because nothing else moves time or ends the run.
 */
#include "beatkeeper/AppState.h"
#include "beatkeeper/ClickClock.h"
#include "beatkeeper/ClickEngine.h"
#include "beatkeeper/ClickSink.h"

#include "TestMain.h"

#include <functional>
#include <map>

using namespace lumicord;

namespace {

constexpr int kRate = 48000; // 48 frames per millisecond
// Two minutes of scripted time, far beyond the longest row (45 s). A run that has not ended by
// then is told to quit, so it fails on its comparisons instead of hanging.
constexpr qint64 kGiveUpMs = 120'000;

/// A clock that moves only when the click loop sleeps, running the scripted events on the way.
class ScriptedClock final : public ClickClock {
public:
    qint64 nowMicroseconds() const override { return mNow; }

    // Goes through the events due within the sleep in time order, setting the clock to each one's
    // own time first. A sleep of 5 ms from 1505 ms runs an event of 1507 ms with the clock at
    // 1507, then returns at 1510.
    void sleepMilliseconds(int milliseconds) override
    {
        const qint64 target = mNow + qint64(milliseconds) * 1000;
        // An event due exactly at the wake-up still runs, so the loop sees its effect in the turn
        // that follows.
        while (!mScript.empty() && mScript.begin()->first <= target) {
            auto event = mScript.extract(mScript.begin());
            // After a stall the clock can already be past the next event's time; that event then
            // runs late, and the clock does not go back.
            mNow = std::max(mNow, event.key());
            event.mapped()();
        }
        // A stall may have carried the clock beyond the target, and that delay must survive the
        // end of the sleep.
        mNow = std::max(mNow, target);
        if (mNow > kGiveUpMs * 1000 && mGiveUp)
            mGiveUp();
    }

    /// Runs `action` when the clock reaches `ms`.
    void at(qint64 ms, std::function<void()> action) { mScript.emplace(ms * 1000, std::move(action)); }
    /// Makes the loop's sleep at `ms` last `stallMs` longer, as a late wake-up would.
    void stall(qint64 ms, qint64 stallMs)
    {
        // The jump happens inside the sleep that covers `ms`: with a stall of 1000 at 1600 ms,
        // that sleep returns at 2600 ms or later.
        at(ms, [this, stallMs] { mNow += stallMs * 1000; });
    }

    std::function<void()> mGiveUp;

private:
    qint64 mNow = 0;
    // Keyed by microseconds. Events of equal time keep the order in which they were queued, so a
    // heartbeat and a "Start" both at 1000 ms run in script order.
    std::multimap<qint64, std::function<void()>> mScript;
};

/// Records the clicks; the timeline is rendered exactly as far as the clock has come.
class RecordingSink final : public ClickSink {
public:
    struct Click {
        qint64 frame;
        int pitch;
        int velocity;
    };

    explicit RecordingSink(const ScriptedClock &clock) : mClock(clock) {}

    int sampleRate() const override { return kRate; }
    qint64 renderPosition() const override
    {
        // Multiplies before dividing to keep whole frames exact: 1,010,000 microseconds give
        // 48,480 frames.
        return mClock.nowMicroseconds() * kRate / 1'000'000 + mRenderedAhead;
    }
    int blockFrames() const override { return mBlockOnRetract; }
    void prepare(int, int) override {}
    void schedule(qint64 frame, int pitch, int velocity) override
    {
        // A click exactly at the render position is still in time. A late one is counted but
        // recorded all the same, so the tests can check its frame too.
        if (frame < renderPosition())
            ++mLate;
        mClicks.push_back({frame, pitch, velocity});
    }
    // Takes clicks from the back until it meets one already rendered, which relies on them having
    // been scheduled in ascending order. The render position stays put during the loop, since the
    // extra block is added only afterwards.
    int retractPending() override
    {
        int taken = 0;
        while (!mClicks.empty() && mClicks.back().frame >= renderPosition()) {
            mClicks.pop_back();
            ++taken;
        }
        // The audio thread renders a block while the loop takes the clicks back.
        if (taken > 0)
            mRenderedAhead += mBlockOnRetract;
        return taken;
    }

    std::vector<Click> mClicks;
    int mLate = 0;
    int mBlockOnRetract = 0;
    // Grows by one block with each retraction that took something and is never reset, so the audio
    // stays ahead of the clock for the rest of the run.
    qint64 mRenderedAhead = 0;

private:
    const ScriptedClock &mClock;
};

// "ms:velocity" for each click on the grid from `fromMs` to `toMs`, velocities taken in turn
// from `pattern` starting at `first`.
QStringList grid(qint64 fromMs, qint64 toMs, qint64 stepMs, const QList<int> &pattern, int first = 0)
{
    QStringList clicks;
    // Both ends are included: 1000 to 5000 by 500 gives nine clicks, and the ninth, at index 8,
    // wraps to the pattern's first velocity. The pattern must not be empty.
    for (qint64 t = fromMs, i = first; t <= toMs; t += stepMs, ++i)
        clicks << QStringLiteral("%1:%2").arg(t).arg(pattern[i % pattern.size()]);
    return clicks;
}

// Four beats with half beats between them: the accent, then 27 on each half beat and 65 on the
// other beats.
const QList<int> kDefaultBar = {127, 27, 65, 27, 65, 27, 65, 27};

/// Queues the script's events on the clock. A line is "<ms> <message>" (the message with or
/// without its carriage return), "<from>-<to>/<step> <message>" for a message repeated,
/// "<ms> disconnect" when Lumicord goes, or "<ms> stall <ms>" for a late wake-up of the loop.
void loadScript(const QStringList &script, ScriptedClock &clock, AppState &state)
{
    for (const QString &line : script) {
        const QString when = line.section(QLatin1Char(' '), 0, 0);
        const QString what = line.section(QLatin1Char(' '), 1);
        QList<qint64> times;
        // Only the first word is searched for the dash, so a negative value in the message, as in
        // "BeatsPerMinute,-5", does not make a range.
        if (when.contains(QLatin1Char('-'))) {
            const qint64 from = when.section(QLatin1Char('-'), 0, 0).toLongLong();
            const qint64 to = when.section(QLatin1Char('-'), 1).section(QLatin1Char('/'), 0, 0).toLongLong();
            const qint64 step = when.section(QLatin1Char('/'), 1).toLongLong();
            // The step must be above zero or the loop would not end. `to` is included only if a
            // step lands on it: 1003-12100/74 gives 150 times, the last 12029.
            for (qint64 t = from; t <= to; t += step)
                times << t;
        } else {
            times << when.toLongLong();
        }
        for (const qint64 t : times) {
            if (what == QLatin1String("disconnect")) {
                clock.at(t, [&state] { state.setPeerConnected(false); });
            } else if (what.startsWith(QLatin1String("stall "))) {
                clock.stall(t, what.section(QLatin1Char(' '), 1).toLongLong());
            } else {
                // The added carriage return completes the last message, and a line with one inside
                // delivers two messages before the loop turns again. The time is read when the
                // event runs, so a stall shows in it.
                clock.at(t, [&state, &clock, text = what.toLatin1()] {
                    MetronomeMessageReader reader;
                    for (const MetronomeMessage &m : reader.feed(text + '\r'))
                        state.apply(m, clock.nowMicroseconds());
                });
            }
        }
    }
}

} // namespace

class ClickEngineTest : public QObject {
    Q_OBJECT
private slots:
    void runs_data();
    void runs();
    void onlyPacingMovesTheGrid_data();
    void onlyPacingMovesTheGrid();
};

void ClickEngineTest::runs_data()
{
    // Script lines as loadScript() reads them. Lumicord is connected from the start.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("clicks"); // "ms:velocity"
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("endingMs"); // the loop ends at most one idle turn after this

    const int quit = int(ClickEngine::Ending::QuitMessage);
    const int idle = int(ClickEngine::Ending::IdleWatchdog);
    const int gone = int(ClickEngine::Ending::PeerGone);

    QTest::newRow("start-up settings: every 500 ms, bar of 8 ticks")
        << QStringList{"0-6000/1000 Heartbeat,0", "1000 Start,0", "5100 Stop,0", "6000 Quit,0"}
        << grid(1000, 5000, 500, kDefaultBar) << quit << 6000;
    QTest::newRow("Stop and Start within one interval: one interval on, accented")
        << QStringList{"1000 Start,0", "1600 Stop,0", "1700 Start,0", "2600 Quit,0"}
        << QStringList{"1000:127", "1500:27", "2000:127", "2500:27"} << quit << 2600;
    QTest::newRow("Stop and Start in one delivery still start a new bar")
        << QStringList{"1000 Start,0", "1600 Stop,0\rStart,0", "2600 Quit,0"}
        << QStringList{"1000:127", "1500:27", "2000:127", "2500:27"} << quit << 2600;
    // The grid's next click would have been at 1500 ms, long past, so the grid starts afresh where
    // the loop notices the "Start".
    QTest::newRow("Start long after the last click sounds at once")
        << QStringList{"1000 Start,0", "1200 Stop,0", "4000 Start,0", "4600 Quit,0"}
        << QStringList{"1000:127", "4005:127", "4505:27"} << quit << 4600; // seen at the next idle turn
    // 120 beats with half beats make 250 ms, counted from the last click: 1500 + 250 = 1750, and
    // the bar goes on with its third tick, 65.
    QTest::newRow("tempo 60 to 120 shortens the next interval, same bar")
        << QStringList{"1000 Start,0", "1600 BeatsPerMinute,120", "2300 Quit,0"}
        << QStringList{"1000:127", "1500:27", "1750:65", "2000:27", "2250:65"} << quit << 2300;
    // The new interval is 125 ms, and 1000 + 125 = 1125 has passed by 1400. The click sounds at
    // once and the grid continues from it, at 1525.
    QTest::newRow("faster tempo whose next click is past sounds at once")
        << QStringList{"1000 Start,0", "1400 BeatsPerMinute,240", "1600 Quit,0"}
        << QStringList{"1000:127", "1400:27", "1525:65"} << quit << 1600;
    QTest::newRow("bar shortened after its last tick starts a new bar")
        << QStringList{"0 ClickOnHalfBeats,No", "1000 Start,0", "4500 BeatsPerMeasure,3", "6500 Quit,0"}
        << QStringList{"1000:127", "2000:65", "3000:65", "4000:65", "5000:127", "6000:65"} << quit << 6500;
    // Six ticks have sounded by 3500 ms. Without half beats the bar has four, so the next tick
    // lies outside it and becomes an accented first one.
    QTest::newRow("half beats off: interval doubles, ticks go on")
        << QStringList{"1000 Start,0", "3700 ClickOnHalfBeats,No", "5600 Quit,0"}
        << (grid(1000, 3500, 500, kDefaultBar) << "4500:127" << "5500:65") << quit << 5600;
    QTest::newRow("velocity change reaches a click already queued")
        << QStringList{"1000 Start,0", "1490 HalfBeatVolume,100", "1600 Quit,0"}
        << QStringList{"1000:127", "1500:100"} << quit << 1600;
    QTest::newRow("bar of no beats accents every click")
        << QStringList{"0 BeatsPerMeasure,0", "1000 Start,0", "2100 Quit,0"}
        << QStringList{"1000:127", "1500:127", "2000:127"} << quit << 2100;
    QTest::newRow("tempo 0 sounds nothing until a tempo comes")
        << QStringList{"0 BeatsPerMinute,0", "1000 Start,0", "2000 BeatsPerMinute,60", "2600 Quit,0"}
        << QStringList{"2000:127", "2500:27"} << quit << 2600;
    QTest::newRow("negative tempo sounds nothing")
        << QStringList{"0 BeatsPerMinute,-5", "1000 Start,0", "2000 Quit,0"} << QStringList{} << quit << 2000;
    QTest::newRow("absurd tempo: clicks no closer than 5 ms")
        << QStringList{"0 BeatsPerMinute,2147483647", "1000 Start,0", "1018 Quit,0"}
        << QStringList{"1000:127", "1005:27", "1010:65", "1015:27"} << quit << 1018;
    // The clock jumps from 1600 to 2600 ms, so the clicks of 2000 and 2500 are dropped rather than
    // handed over late, and 3000 is the next on the grid.
    QTest::newRow("late wake-up passes over clicks, keeps grid and bar")
        << QStringList{"1000 Start,0", "1600 stall 1000", "3600 Quit,0"}
        << QStringList{"1000:127", "1500:27", "3000:65", "3500:27"} << quit << 3600;
    QTest::newRow("Quit in a run ends it at once")
        << QStringList{"1000 Start,0", "1700 Quit,0"} << QStringList{"1000:127", "1500:27"} << quit << 1700;
    QTest::newRow("no message at all: quits after 15 s")
        << QStringList{} << QStringList{} << idle << 15000;
    QTest::newRow("heartbeats keep it alive; quits 15 s after the last")
        << QStringList{"1000-30000/1000 Heartbeat,0"} << QStringList{} << idle << 45000;
    QTest::newRow("run without heartbeat stops after 10 s, then idles 15 s")
        << QStringList{"1000 Start,0"} << grid(1000, 11000, 500, kDefaultBar) << idle << 26020;
    // The last heartbeat is at 3000 ms, so the run stops at 13000. With the peer gone, the 15 s of
    // idling are not waited for.
    QTest::newRow("Lumicord gone: run stops 10 s after the last heartbeat, then quits")
        << QStringList{"0-3000/1000 Heartbeat,0", "1000 Start,0", "3500 disconnect"}
        << grid(1000, 13000, 500, kDefaultBar) << gone << 13010;
}

void ClickEngineTest::runs()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, clicks);
    QFETCH(int, ending);
    QFETCH(int, endingMs);

    AppState state;
    QVERIFY(state.Initialize(AppState::defaultSettings()));
    state.setPeerConnected(true);
    ScriptedClock clock;
    clock.mGiveUp = [&state] { state.setQuitMessageReceived(); };
    RecordingSink sink(clock);
    // With these margins a "Start" at 1000 ms sounds at 1000 ms, as the expected lists have it;
    // the engine's own margins put it at 1010.
    ClickEngine engine(state, clock, sink, {30, 0});

    loadScript(script, clock, state);

    const ClickEngine::Ending ended = engine.run();
    const qint64 endedMs = clock.nowMicroseconds() / 1000;

    QStringList heard;
    for (const RecordingSink::Click &click : sink.mClicks) {
        QCOMPARE(click.frame % (kRate / 1000), 0); // the grid falls on whole milliseconds here
        QCOMPARE(click.pitch, 85);
        heard << QStringLiteral("%1:%2").arg(click.frame / (kRate / 1000)).arg(click.velocity);
    }
    QCOMPARE(heard, clicks);
    QCOMPARE(sink.mLate, 0);
    QCOMPARE(int(ended), ending);
    QVERIFY2(endedMs >= endingMs && endedMs <= endingMs + ClickEngine::kIdleSleepMilliseconds,
             qPrintable(QStringLiteral("ended at %1 ms").arg(endedMs)));
}

void ClickEngineTest::onlyPacingMovesTheGrid_data()
{
    // At 120 beats a minute with half beats, with the loop's own margins, "Start" at 1000 ms puts
    // the clicks at 1010, 1260, 1510 ... ms; the loop turns every 5 ms from 1000 ms on.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("blockOnRetract"); // frames the audio renders while clicks are taken back
    QTest::addColumn<qint64>("lastMs");       // every click from 1010 ms to this one, no other
    QTest::addColumn<QStringList>("some");    // "ms:velocity:pitch" of some of them
    QTest::addColumn<int>("late");            // clicks handed over after their frame was rendered

    const QStringList start = {"0 BeatsPerMinute,120", "1000 Start,0"};
    QTest::newRow("beat velocity 6 ms before a click")
        << (start + QStringList{"1504 BeatVolume,81", "2300 Quit,0"}) << 0 << qint64(2260)
        << QStringList{"1260:27:85", "1510:81:85", "1760:27:85", "2010:81:85"} << 0;
    QTest::newRow("pitch 6 ms before a click")
        << (start + QStringList{"1504 Pitch,76", "2300 Quit,0"}) << 0 << qint64(2260)
        << QStringList{"1260:27:85", "1510:65:76", "1760:27:76"} << 0;
    // A bar of one beat has two ticks. The third tick, at 1510 ms, therefore starts a new bar with
    // 127, and accents then come every 500 ms.
    QTest::newRow("bar length 6 ms before a click")
        << (start + QStringList{"1504 BeatsPerMeasure,1", "2300 Quit,0"}) << 0 << qint64(2260)
        << QStringList{"1260:27:85", "1510:127:85", "1760:27:85", "2010:127:85"} << 0;
    // The two ranges give 150 messages each and interleave every 37 ms, so the velocity differs
    // each time. Heartbeats keep the run from stopping after 10 s. The click at 12010 ms has index
    // 44, the fifth tick of its bar, hence 65.
    QTest::newRow("300 half-beat velocity changes")
        << (start + QStringList{"0-15000/1000 Heartbeat,0", "1003-12100/74 HalfBeatVolume,40",
                                "1040-12100/74 HalfBeatVolume,50", "12500 Quit,0"})
        << 0 << qint64(12260) << QStringList{"1010:127:85", "12010:65:85"} << 0;
    // The loop sees the change at 1510 ms, when the click's frame 72,480 equals the render
    // position and can still be taken back. The 256 frames then rendered move the position to
    // 72,736, so the click comes back late, yet at its old frame.
    QTest::newRow("click taken back as the audio passes it sounds at once")
        << (start + QStringList{"1507 BeatVolume,81", "2300 Quit,0"}) << 256 << qint64(2260)
        << QStringList{"1260:27:85", "1510:81:85", "1760:27:85", "2010:81:85"} << 1;
}

// Checks each click against the exact frame of an even grid, so one that is moved, doubled or left
// out fails at the first place it shows.
void ClickEngineTest::onlyPacingMovesTheGrid()
{
    QFETCH(QStringList, script);
    QFETCH(int, blockOnRetract);
    QFETCH(qint64, lastMs);
    QFETCH(QStringList, some);
    QFETCH(int, late);

    AppState state;
    QVERIFY(state.Initialize(AppState::defaultSettings()));
    state.setPeerConnected(true);
    ScriptedClock clock;
    clock.mGiveUp = [&state] { state.setQuitMessageReceived(); };
    RecordingSink sink(clock);
    ClickEngine engine(state, clock, sink);
    loadScript(script, clock, state);
    sink.mBlockOnRetract = blockOnRetract;
    engine.run();

    const qint64 step = kRate / 4; // 250 ms
    QStringList heard;
    qint64 expected = 1010 * (kRate / 1000);
    for (const RecordingSink::Click &click : sink.mClicks) {
        QCOMPARE(click.frame, expected);
        expected += step;
        heard << QStringLiteral("%1:%2:%3").arg(click.frame / (kRate / 1000)).arg(click.velocity).arg(click.pitch);
    }
    // Clicks missing at the end would pass the loop above unnoticed, so the count is checked too:
    // up to 2260 ms it is (2260 - 1010) / 250 + 1 = 6.
    QCOMPARE(sink.mClicks.size(), std::size_t((lastMs - 1010) / 250 + 1));
    for (const QString &click : some)
        QVERIFY2(heard.contains(click), qPrintable(click));
    QCOMPARE(sink.mLate, late);
    // The engine's own count must stay 0 even in the row where the sink counts one late click
    // after a retraction.
    QCOMPARE(engine.lateClicks(), 0);
}

LUMICORD_TEST_MAIN_CORE(ClickEngineTest)
#include "tst_engine.moc"
