// beatkeeper on a real sound server: a PulseAudio server of the test's own, its null sink's
// monitor recorded, and every click found in the recording, on a quiet machine and on a busy one.

#include "LiveSound.h"

#include "beatkeeper/ClickClock.h"
#include "beatkeeper/LatencyLadder.h"

#include "TestMain.h"

#include <algorithm>
#include <cmath>

using namespace lumicord;
using namespace lumicord::test;

namespace {

constexpr double kMostErrorFrames = 44; // 1 ms
constexpr int kRunSeconds = 20;
constexpr qint64 kBackWithinMicroseconds = 2'000'000;
// How soon a Stop, a Start or a new tempo is heard, whatever the buffer holds: a turn of the click
// loop, what the server is about to take and the sound device's own buffer, with room for a
// recording timed to a few milliseconds. A buffer grown to its largest holds 250 ms.
constexpr qint64 kHeardWithinMicroseconds = 100'000;
// How far a click after a suspended sink may lie from its grid, beyond what is known of how long
// the sink stood: beatkeeper learns it from the stream's timing to a few milliseconds, and the
// commands that suspend and resume it are timed from outside.
constexpr double kOffGridWhenHeardFrames = 1102; // 25 ms

double idealInterval(int beatsPerMinute)
{
    return 60.0 * kLiveRate / beatsPerMinute / 2; // half beats on
}

qint64 now()
{
    return SteadyClickClock().nowMicroseconds();
}

// How far `frame` lies from the grid of `interval` that passes through `origin`.
double offGrid(qint64 frame, qint64 origin, double interval)
{
    const double steps = double(frame - origin) / interval;
    return std::fabs(steps - std::round(steps)) * interval;
}

// The figures of a run, for the log.
void report(const char *what, const std::vector<qint64> &onsets, double interval)
{
    const IntervalError error = intervalError(onsets, interval);
    qInfo("%s: %zu clicks, interval error median %.0f, worst %.0f frames", what, onsets.size(), error.median,
          error.worst);
}

QString describe(const std::vector<qint64> &onsets)
{
    QStringList gaps;
    for (std::size_t i = 1; i < onsets.size(); ++i)
        gaps << QString::number(onsets[i] - onsets[i - 1]);
    return QStringLiteral("%1 clicks, intervals %2").arg(onsets.size()).arg(gaps.join(QLatin1Char(' ')));
}

// True when every click from `first` on follows the one before it by the interval.
bool evenFrom(std::vector<qint64>::const_iterator first, const std::vector<qint64> &onsets, double interval)
{
    for (auto it = first; it != onsets.end(); ++it) {
        if (it != onsets.begin() && std::fabs(double(*it - *(it - 1)) - interval) > kMostErrorFrames)
            return false;
    }
    return true;
}

// How many steps the buffer grew to reach `latencyMilliseconds`.
int stepsClimbed(int latencyMilliseconds)
{
    const auto &steps = LatencyLadder::kStepsMilliseconds;
    return int(std::find(steps.begin(), steps.end(), latencyMilliseconds) - steps.begin());
}

QString describe(const ClickTally &tally)
{
    return QStringLiteral("%1 clicks due, %2 missing, %3 cut, quietest at %4 of the median peak")
        .arg(tally.due)
        .arg(tally.missing)
        .arg(tally.cut)
        .arg(tally.lowestPeak, 0, 'f', 2);
}

// True when every click found follows the one before it by a whole number of intervals: one
// when none is missing between them.
bool onTheGrid(const std::vector<qint64> &onsets, double interval)
{
    for (std::size_t i = 1; i < onsets.size(); ++i) {
        const double gap = double(onsets[i] - onsets[i - 1]);
        if (std::fabs(gap - std::round(gap / interval) * interval) > kMostErrorFrames || gap < interval / 2)
            return false;
    }
    return true;
}

// Stops the run and beatkeeper; the recording, and what beatkeeper said.
std::vector<float> finish(LiveBeatkeeper &beatkeeper, MonitorRecorder &recorder, QByteArray *said)
{
    beatkeeper.send("Stop,0\r");
    beatkeeper.waitMilliseconds(300);
    std::vector<float> recording = recorder.stop();
    *said = beatkeeper.quit();
    return recording;
}

// The messages sent once the buffer has grown, in turn.
struct GrownStep {
    const char *name;
    const char *message;
    int beatsPerMinute; // from then on; 0 when stopped
    int waitMilliseconds;
};
constexpr GrownStep kGrownSteps[] = {
    {"tempo 120 to 200", "BeatsPerMinute,200\r", 200, 2000},
    {"tempo 200 to 60", "BeatsPerMinute,60\r", 60, 3000},
    {"Stop", "Stop,0\r", 0, 1500},
    {"Start", "Start,0\r", 60, 2500},
};

} // namespace

class BeatkeeperLiveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void clicksKeepTheirIntervals_data();
    void clicksKeepTheirIntervals();
    void aHeldServerLeavesTheGridAlone();
    void aServerHeldLongIsReportedOnce();
    void aRestartedServerGetsTheClicksBack();
    void theGridOutlastsStallsAndSuspends_data();
    void theGridOutlastsStallsAndSuspends();
    void aServerThatStartsLateGetsTheClicks_data();
    void aServerThatStartsLateGetsTheClicks();
    void changesAreHeardAtOnceAfterTheBufferGrew_data();
    void changesAreHeardAtOnceAfterTheBufferGrew();

private:
    // Starts the server, or skips the test with the reason it cannot start.
    bool startServer(PrivateSoundServer &server);
    bool startBeatkeeper(LiveBeatkeeper &beatkeeper, int beatsPerMinute);
    bool startRecorded(MonitorRecorder &recorder, LiveBeatkeeper &beatkeeper, int beatsPerMinute);

    std::vector<float> mClick;
    // The run that the changes after a grown buffer are heard in.
    struct GrownRun {
        std::unique_ptr<MonitorRecorder> recorder;
        std::vector<float> recording;
        std::vector<qint64> sent; // when the buffer had grown, when each message went, when it ended
        int latency = 0;
    } mGrown;
};

void BeatkeeperLiveTest::initTestCase()
{
    QString why;
    mClick = referenceClick(100, &why);
    QVERIFY2(!mClick.empty(), qPrintable(why));
}

bool BeatkeeperLiveTest::startServer(PrivateSoundServer &server)
{
    QString why;
    if (server.start(&why))
        return true;
    qWarning("no sound server: %s", qPrintable(why));
    return false;
}

bool BeatkeeperLiveTest::startBeatkeeper(LiveBeatkeeper &beatkeeper, int beatsPerMinute)
{
    QString why;
    if (!beatkeeper.start(&why)) {
        qWarning("%s", qPrintable(why));
        return false;
    }
    // beatkeeper plays a stream once its sounds are loaded, and clicks as soon as it is told.
    if (!PrivateSoundServer::waitForPlayer(60000)) {
        qWarning("beatkeeper plays nothing");
        return false;
    }
    // One velocity for every click, so that one rendered click finds them all.
    const bool sent = beatkeeper.send(QStringLiteral("OneBeatVolume,100\rBeatVolume,100\rHalfBeatVolume,100\r"
                                                     "ClickOnHalfBeats,Yes\rBeatsPerMinute,%1\r")
                                          .arg(beatsPerMinute)
                                          .toLatin1());
    // A new stream's first second is the server settling its latency, with the sink taking large
    // pieces at a time; a user presses Start well after it.
    beatkeeper.waitMilliseconds(1500);
    return sent;
}

bool BeatkeeperLiveTest::startRecorded(MonitorRecorder &recorder, LiveBeatkeeper &beatkeeper, int beatsPerMinute)
{
    QString why;
    if (!recorder.start(&why)) {
        qWarning("%s", qPrintable(why));
        return false;
    }
    return startBeatkeeper(beatkeeper, beatsPerMinute);
}

void BeatkeeperLiveTest::clicksKeepTheirIntervals_data()
{
    QTest::addColumn<int>("beatsPerMinute");
    QTest::addColumn<int>("busyPerCore");
    QTest::addColumn<int>("copiersPerCore");
    for (const int beatsPerMinute : {120, 260}) {
        const QByteArray tempo = QByteArray::number(beatsPerMinute) + " bpm";
        QTest::newRow(tempo.constData()) << beatsPerMinute << 0 << 0;
        QTest::newRow((tempo + ", a busy process on every core").constData()) << beatsPerMinute << 1 << 0;
        QTest::newRow((tempo + ", two busy processes and a memory copier on every core").constData())
            << beatsPerMinute << 2 << 1;
    }
}

void BeatkeeperLiveTest::clicksKeepTheirIntervals()
{
    QFETCH(int, beatsPerMinute);
    QFETCH(int, busyPerCore);
    QFETCH(int, copiersPerCore);
    const double interval = idealInterval(beatsPerMinute);
    const double expected = kRunSeconds * kLiveRate / interval;
    // How many clicks a run holds also depends on how soon the first one follows Start, which a
    // loaded machine can hold up for a few clicks once; a run short at its edges is tried again,
    // and the reason printed. Every interval and every click is checked on every run.
    for (int attempt = 1;; ++attempt) {
        PrivateSoundServer server;
        if (!startServer(server))
            QSKIP("the sound server cannot start here");
        // The machine is busy before Start, as it is when a build or a browser runs.
        const MachineLoad load(busyPerCore, copiersPerCore);
        MonitorRecorder recorder;
        LiveBeatkeeper beatkeeper;
        QVERIFY(startRecorded(recorder, beatkeeper, beatsPerMinute));
        QVERIFY(beatkeeper.send("Start,0\r"));
        const qint64 started = now();
        beatkeeper.waitMilliseconds(kRunSeconds * 1000);
        const qint64 stopped = now();
        const double loadAverage = MachineLoad::loadAverage();
        QByteArray said;
        const std::vector<float> recording = finish(beatkeeper, recorder, &said);
        QCOMPARE(withoutLog(said), QByteArray()); // the buffer grows without a word

        const std::vector<qint64> onsets = findClicks(recording, mClick, qint64(interval / 2));
        const ClickTally tally = tallyClicks(recording, onsets, interval, mClick);
        // Stop comes a little after the run's last click is due: one more or less is the run's edge.
        report(QTest::currentDataTag(), onsets, interval);
        qInfo("%s; latency reached %d ms; %s, load average %.1f", qPrintable(describe(tally)),
              loggedLatencyMilliseconds(said), qPrintable(load.describe()), loadAverage);
        if (!onsets.empty())
            qInfo("first click %.0f ms after Start, last %.0f ms before Stop, recorded until %.0f ms after it",
                  double(recorder.playedAt(onsets.front()) - started) / 1000,
                  double(stopped - recorder.playedAt(onsets.back())) / 1000,
                  double(recorder.playedAt(qint64(recording.size()) - 1) - stopped) / 1000);
        QVERIFY2(onTheGrid(onsets, interval), qPrintable(describe(onsets)));
        // The buffer starts small, so that the first click follows Start at once, and grows when
        // the server falls behind: the hiccup that makes it grow a step may have cost the click
        // it fell on, and never more than that one. A machine loaded enough to make it grow
        // (other tests running beside this one, say) is no fault; a click lost while it did
        // not grow, or more than one a step, is. On an idle machine it does not grow at all.
        const int steps = stepsClimbed(loggedLatencyMilliseconds(said));
        QVERIFY2(tally.missing + tally.cut <= steps,
                 qPrintable(QStringLiteral("%1; the buffer grew %2 steps\n%3").arg(describe(tally)).arg(steps).arg(describe(onsets))));
        const bool wholeRun = std::fabs(double(tally.due) - expected) <= 2;
        if (wholeRun)
            return;
        QVERIFY2(attempt < 2, qPrintable(describe(onsets)));
        qWarning("%zu clicks where %.1f were due, all on their grid: trying the run once more", onsets.size(),
                 expected);
    }
}

void BeatkeeperLiveTest::aHeldServerLeavesTheGridAlone()
{
    PrivateSoundServer server;
    if (!startServer(server))
        QSKIP("the sound server cannot start here");
    MonitorRecorder recorder;
    LiveBeatkeeper beatkeeper;
    QVERIFY(startRecorded(recorder, beatkeeper, 120));
    QVERIFY(beatkeeper.send("Start,0\r"));
    beatkeeper.waitMilliseconds(4000);
    server.suspend();
    beatkeeper.waitMilliseconds(1000);
    server.resume();
    const qint64 resumed = now();
    beatkeeper.waitMilliseconds(4000);
    QByteArray said;
    const std::vector<float> recording = finish(beatkeeper, recorder, &said);
    QCOMPARE(withoutLog(said), QByteArray()); // merely slow: nothing to tell

    const double interval = idealInterval(120);
    const std::vector<qint64> onsets = findClicks(recording, mClick, qint64(interval / 2));
    report("held for a second", onsets, interval);
    QVERIFY2(onsets.size() > 10, qPrintable(describe(onsets)));
    // Every click, before the hold and after it, on the one grid.
    for (const qint64 onset : onsets)
        QVERIFY2(offGrid(onset, onsets.front(), interval) <= kMostErrorFrames, qPrintable(describe(onsets)));
    // Back soon after the server goes on, and none missing from then on.
    const auto back = std::find_if(onsets.begin(), onsets.end(),
                                   [&](qint64 onset) { return recorder.playedAt(onset) > resumed; });
    QVERIFY2(back != onsets.end() && recorder.playedAt(*back) - resumed <= kBackWithinMicroseconds,
             qPrintable(describe(onsets)));
    QVERIFY2(evenFrom(back + 1, onsets, interval), qPrintable(describe(onsets)));
}

void BeatkeeperLiveTest::aServerHeldLongIsReportedOnce()
{
    PrivateSoundServer server;
    if (!startServer(server))
        QSKIP("the sound server cannot start here");
    MonitorRecorder recorder;
    LiveBeatkeeper beatkeeper;
    QVERIFY(startRecorded(recorder, beatkeeper, 120));
    QVERIFY(beatkeeper.send("Start,0\r"));
    beatkeeper.waitMilliseconds(1000);
    server.suspend();
    beatkeeper.waitMilliseconds(6000);
    server.resume();
    const qint64 resumed = now();
    beatkeeper.waitMilliseconds(3000);
    QByteArray said;
    const std::vector<float> recording = finish(beatkeeper, recorder, &said);
    QCOMPARE(withoutLog(said).count("\n"), 1);
    QVERIFY2(said.contains("the sound device does not play"), said.constData());

    const double interval = idealInterval(120);
    const std::vector<qint64> onsets = findClicks(recording, mClick, qint64(interval / 2));
    const auto back = std::find_if(onsets.begin(), onsets.end(),
                                   [&](qint64 onset) { return recorder.playedAt(onset) > resumed; });
    QVERIFY2(back != onsets.end() && recorder.playedAt(*back) - resumed <= kBackWithinMicroseconds,
             qPrintable(describe(onsets)));
    QVERIFY2(evenFrom(back + 1, onsets, interval), qPrintable(describe(onsets)));
}

void BeatkeeperLiveTest::aRestartedServerGetsTheClicksBack()
{
    PrivateSoundServer server;
    if (!startServer(server))
        QSKIP("the sound server cannot start here");
    LiveBeatkeeper beatkeeper;
    QVERIFY(startBeatkeeper(beatkeeper, 120));
    QVERIFY(beatkeeper.send("Start,0\r"));
    beatkeeper.waitMilliseconds(3000);
    server.kill();
    beatkeeper.waitMilliseconds(300);
    QString why;
    QVERIFY2(server.start(&why), qPrintable(why));
    const qint64 restarted = now();
    MonitorRecorder recorder;
    QVERIFY2(recorder.start(&why), qPrintable(why));
    beatkeeper.waitMilliseconds(5000);
    QByteArray said;
    const std::vector<float> recording = finish(beatkeeper, recorder, &said);
    QCOMPARE(withoutLog(said), QByteArray());

    const double interval = idealInterval(120);
    const std::vector<qint64> onsets = findClicks(recording, mClick, qint64(interval / 2));
    report("after a restart", onsets, interval);
    QVERIFY2(!onsets.empty(), "no click after the restart");
    qInfo("first click %.0f ms after the server was back", double(recorder.playedAt(onsets.front()) - restarted) / 1000);
    QVERIFY2(recorder.playedAt(onsets.front()) - restarted <= kBackWithinMicroseconds, qPrintable(describe(onsets)));
    QVERIFY2(evenFrom(onsets.begin(), onsets, interval), qPrintable(describe(onsets)));
}

void BeatkeeperLiveTest::theGridOutlastsStallsAndSuspends_data()
{
    // Each hiccup in turn in one run, and the clicks after it on the grid begun by Start, by the
    // time each was heard (the recording itself stops while the sink is suspended).
    QTest::addColumn<QStringList>("hiccups"); // "hold" or "suspend", and milliseconds
    QTest::newRow("server held 0.3 s, sink suspended 0.3 s, 3.1 s, held 0.3 s")
        << QStringList{"hold 300", "suspend 300", "suspend 3100", "hold 300"};
}

void BeatkeeperLiveTest::theGridOutlastsStallsAndSuspends()
{
    QFETCH(QStringList, hiccups);
    PrivateSoundServer server;
    if (!startServer(server))
        QSKIP("the sound server cannot start here");
    MonitorRecorder recorder;
    LiveBeatkeeper beatkeeper;
    QVERIFY(startRecorded(recorder, beatkeeper, 120));
    QVERIFY(beatkeeper.send("Start,0\r"));
    beatkeeper.waitMilliseconds(2000);
    // When each hiccup began and ended, each told by when the command to it was given and done.
    struct Hiccup {
        qint64 beginning[2];
        qint64 end[2];
        bool suspended;
    };
    std::vector<Hiccup> done;
    for (const QString &hiccup : hiccups) {
        const int milliseconds = hiccup.section(QLatin1Char(' '), 1).toInt();
        Hiccup each{};
        each.suspended = hiccup.startsWith(QLatin1String("suspend"));
        each.beginning[0] = now();
        if (each.suspended)
            QVERIFY(PrivateSoundServer::suspendSink(true));
        else
            server.suspend();
        each.beginning[1] = now();
        beatkeeper.waitMilliseconds(milliseconds);
        each.end[0] = now();
        if (each.suspended)
            QVERIFY(PrivateSoundServer::suspendSink(false));
        else
            server.resume();
        each.end[1] = now();
        done.push_back(each);
        beatkeeper.waitMilliseconds(2500);
    }
    QByteArray said;
    const std::vector<float> recording = finish(beatkeeper, recorder, &said);

    const double interval = idealInterval(120);
    const std::vector<qint64> onsets = findClicks(recording, mClick, qint64(interval / 2));
    for (std::size_t i = 0; i < done.size(); ++i) {
        const Hiccup &hiccup = done[i];
        const QString what = QStringLiteral("after %1: %2").arg(hiccups[qsizetype(i)], describe(onsets));
        const auto firstAfter = std::find_if(onsets.begin(), onsets.end(),
                                             [&](qint64 onset) { return recorder.playedAt(onset) > hiccup.end[1]; });
        QVERIFY2(firstAfter != onsets.begin() && firstAfter != onsets.end(), qPrintable(what));
        const auto lastBefore = std::find_if(onsets.rbegin(), onsets.rend(), [&](qint64 onset) {
            return recorder.playedAt(onset) < hiccup.beginning[0] - 50'000;
        });
        QVERIFY2(lastBefore != onsets.rend(), qPrintable(what));
        // A held server plays on where it should be by now: the recording goes on without a
        // gap. A suspended sink records nothing while it stands: the clicks after it come that
        // much sooner in the recording. The sink stands from just before the command to suspend
        // it is done (most of that time is the command starting) to just before the command to
        // resume it is.
        const double stood = hiccup.suspended ? double(hiccup.end[1] - hiccup.beginning[1]) / 1e6 * kLiveRate : 0;
        const double gap = double(*firstAfter - *lastBefore) + stood;
        const double off = gap - std::round(gap / interval) * interval;
        qInfo("after %s: back %.0f ms after it ended, %.1f ms off the grid", qPrintable(hiccups[qsizetype(i)]),
              double(recorder.playedAt(*firstAfter) - hiccup.end[1]) / 1000, off * 1000 / kLiveRate);
        QVERIFY2(std::fabs(off) <= kMostErrorFrames + (hiccup.suspended ? kOffGridWhenHeardFrames : 0), qPrintable(what));
        QVERIFY2(recorder.playedAt(*firstAfter) - hiccup.end[1] <= kBackWithinMicroseconds, qPrintable(what));
        const qint64 until = i + 1 < done.size() ? done[i + 1].beginning[0] : hiccup.end[1] + 2'500'000;
        const auto lastOfIt = std::find_if(firstAfter, onsets.end(), [&](qint64 onset) { return recorder.playedAt(onset) > until; });
        const std::vector<qint64> back(firstAfter, lastOfIt);
        QVERIFY2(evenFrom(back.begin(), back, interval), qPrintable(what));
    }
}

void BeatkeeperLiveTest::aServerThatStartsLateGetsTheClicks_data()
{
    QTest::addColumn<int>("absentMilliseconds");
    QTest::newRow("server after 2 s") << 2000;
    if (qEnvironmentVariableIsSet("LUMICORD_LIVE_LONG"))
        QTest::newRow("server after 20 s") << 20000;
}

void BeatkeeperLiveTest::aServerThatStartsLateGetsTheClicks()
{
    QFETCH(int, absentMilliseconds);
    PrivateSoundServer server;
    QString why;
    if (!server.prepare(&why))
        QSKIP(qPrintable(why));
    LiveBeatkeeper beatkeeper;
    QVERIFY2(beatkeeper.start(&why), qPrintable(why));
    QVERIFY(beatkeeper.send("OneBeatVolume,100\rBeatVolume,100\rHalfBeatVolume,100\rClickOnHalfBeats,Yes\r"
                            "BeatsPerMinute,120\r"));
    // Once it has said so, it keeps time without a server (a busy machine takes a while to load
    // the sounds and to find no sound card).
    QVERIFY(beatkeeper.waitForSaying("until a sound server starts", 60000));
    const qint64 started = now();
    QVERIFY(beatkeeper.send("Start,0\r"));
    beatkeeper.waitMilliseconds(absentMilliseconds);
    if (!server.start(&why))
        QSKIP(qPrintable(why));
    const qint64 up = now();
    MonitorRecorder recorder;
    QVERIFY2(recorder.start(&why), qPrintable(why));
    beatkeeper.waitMilliseconds(4000);
    QByteArray said;
    const std::vector<float> recording = finish(beatkeeper, recorder, &said);

    const double interval = idealInterval(120);
    const std::vector<qint64> onsets = findClicks(recording, mClick, qint64(interval / 2));
    QVERIFY2(!onsets.empty(), "no click once the server was there");
    const qint64 first = recorder.playedAt(onsets.front());
    // The grid is the one Start began: its first click came a turn of the idle loop and the
    // start margin after the message. A recording's first second tells the time less well: the
    // last click says where the grid is.
    const double phase =
        std::fmod(double(recorder.playedAt(onsets.back()) - started) / 1e6 * kLiveRate, interval) * 1000 / kLiveRate;
    qInfo("first click %.0f ms after the server was there, %.0f ms into an interval of the grid begun by Start",
          double(first - up) / 1000, phase);
    QVERIFY2(first - up <= kBackWithinMicroseconds, qPrintable(describe(onsets)));
    QVERIFY2(phase <= 60, qPrintable(describe(onsets)));
    QVERIFY2(evenFrom(onsets.begin(), onsets, interval), qPrintable(describe(onsets)));
    QCOMPARE(withoutLog(said), QByteArray("beatkeeper: no sound device: the clicks play silently until a sound server "
                                          "starts\nbeatkeeper: the sound server has started: the clicks play\n"));
}

void BeatkeeperLiveTest::changesAreHeardAtOnceAfterTheBufferGrew_data()
{
    // One run, the messages sent in turn (the rows' order) once the buffer has grown; each row
    // looks at what followed its own message, until the next one.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("beatsPerMinute"); // before the message
    QTest::addColumn<int>("newBeatsPerMinute"); // after it; 0 for Stop
    for (int step = 0; step < int(std::size(kGrownSteps)); ++step)
        QTest::newRow(kGrownSteps[step].name) << step << (step == 0 ? 120 : kGrownSteps[step - 1].beatsPerMinute)
                                              << kGrownSteps[step].beatsPerMinute;
}

void BeatkeeperLiveTest::changesAreHeardAtOnceAfterTheBufferGrew()
{
    QFETCH(int, step);
    QFETCH(int, beatsPerMinute);
    QFETCH(int, newBeatsPerMinute);
    if (!mGrown.recorder) {
        PrivateSoundServer server;
        if (!startServer(server))
            QSKIP("the sound server cannot start here");
        mGrown.recorder = std::make_unique<MonitorRecorder>();
        LiveBeatkeeper beatkeeper;
        QVERIFY(startRecorded(*mGrown.recorder, beatkeeper, 120));
        QVERIFY(beatkeeper.send("Start,0\r"));
        beatkeeper.waitMilliseconds(1000);
        // Three hiccups of the server grow the buffer to its largest.
        for (int i = 0; i < 3; ++i) {
            server.suspend();
            beatkeeper.waitMilliseconds(300);
            server.resume();
            beatkeeper.waitMilliseconds(700);
        }
        beatkeeper.waitMilliseconds(1500);
        mGrown.sent.push_back(now());
        beatkeeper.waitMilliseconds(1500);
        for (const GrownStep &each : kGrownSteps) {
            mGrown.sent.push_back(now());
            QVERIFY(beatkeeper.send(each.message));
            beatkeeper.waitMilliseconds(each.waitMilliseconds);
        }
        mGrown.sent.push_back(now());
        QByteArray said;
        mGrown.recording = finish(beatkeeper, *mGrown.recorder, &said);
        mGrown.latency = loggedLatencyMilliseconds(said);
    }
    QVERIFY2(!mGrown.recording.empty(), "the run failed");
    QCOMPARE(mGrown.latency, LatencyLadder::largestMilliseconds());

    const qint64 previous = mGrown.sent[std::size_t(step)];
    const qint64 sent = mGrown.sent[std::size_t(step) + 1];
    const qint64 next = mGrown.sent[std::size_t(step) + 2];
    const MonitorRecorder &recorder = *mGrown.recorder;
    std::vector<qint64> onsets; // from the message before to the next one
    std::vector<qint64> after;  // when each click after the message was heard, from the message on
    for (const qint64 onset : findClicks(mGrown.recording, mClick, qint64(idealInterval(200) / 2))) {
        const qint64 played = recorder.playedAt(onset);
        if (played >= next)
            break;
        if (played < previous)
            continue;
        onsets.push_back(onset);
        if (played > sent)
            after.push_back(played - sent);
    }
    QStringList times;
    for (const qint64 t : after)
        times << QString::number(t / 1000);
    const QString heard = QStringLiteral("%1; heard after the message at %2 ms").arg(describe(onsets), times.join(QLatin1Char(' ')));
    if (newBeatsPerMinute == 0) {
        // Nothing sounds after a Stop but what the server was about to play.
        qInfo("last click %.0f ms after Stop", after.empty() ? 0.0 : double(after.back()) / 1000);
        QVERIFY2(after.empty() || after.back() <= kHeardWithinMicroseconds, qPrintable(heard));
        return;
    }
    QVERIFY2(!after.empty(), qPrintable(heard));
    if (beatsPerMinute == 0) {
        qInfo("first click %.0f ms after Start", double(after.front()) / 1000);
        QVERIFY2(after.front() <= kHeardWithinMicroseconds, qPrintable(heard));
        QVERIFY2(evenFrom(onsets.end() - qsizetype(after.size()) + 1, onsets, idealInterval(newBeatsPerMinute)),
                 qPrintable(heard));
        return;
    }
    // The clicks at the new tempo follow the last one at the old tempo, which sounded before the
    // message or right after it; none is doubled or lost.
    const double interval = idealInterval(newBeatsPerMinute);
    const double oldInterval = idealInterval(beatsPerMinute);
    auto last = onsets.end() - 1;
    while (last != onsets.begin() && std::fabs(double(*last - *(last - 1)) - interval) <= kMostErrorFrames)
        --last;
    qInfo("the new tempo is heard from %.0f ms after the message", double(recorder.playedAt(*last) - sent) / 1000);
    QVERIFY2(recorder.playedAt(*last) - sent <= kHeardWithinMicroseconds, qPrintable(heard));
    QVERIFY2(onsets.end() - last >= 4, qPrintable(heard));
    QVERIFY2(onTheGrid(std::vector<qint64>(onsets.begin(), last), oldInterval), qPrintable(heard));
    QVERIFY2(last == onsets.begin() || double(*last - *(last - 1)) >= std::min(interval, oldInterval) - kMostErrorFrames,
             qPrintable(heard));
}

LUMICORD_TEST_MAIN_CORE(BeatkeeperLiveTest)
#include "tst_live.moc"
