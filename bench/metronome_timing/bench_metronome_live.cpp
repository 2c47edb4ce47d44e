// Timing of the clicks as a listener hears them: beatkeeper on a PulseAudio server of the
// benchmark's own, the null sink's monitor recorded for 20 s at 120 and 260 beats a minute with
// half beats, idle, with a busy process on every core, and with two busy processes and a memory
// copier on every core, every click found by cross-correlation with the rendered click: how
// exact, how many missing or cut, and the latency the stream reached. Then ten minutes at 180
// beats a minute under the heaviest load, and how soon the clicks come back, and where, after the
// server is killed and started again. Beside a reference player: beatkeeper and paplay playing a
// rendered click track, each on a null sink of its own of the same server, both monitors recorded,
// under a heavy load, and the clicks each lost. And how soon a Stop, a Start and a new tempo are
// heard once the buffer has grown to its largest.

#include "../../tests/beatkeeper/LiveSound.h"

#include "beatkeeper/ClickClock.h"
#include "beatkeeper/WavFileWriter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace lumicord;
using namespace lumicord::test;

namespace {

constexpr int kRunSeconds = 20;

qint64 now()
{
    return SteadyClickClock().nowMicroseconds();
}

double machineLoad()
{
    return MachineLoad::loadAverage();
}

double intervalFor(int beatsPerMinute)
{
    return 60.0 * kLiveRate / beatsPerMinute / 2;
}

struct Session {
    PrivateSoundServer server;
    LiveBeatkeeper beatkeeper;
    std::vector<float> click;

    bool start(benchmark::State &state, int beatsPerMinute)
    {
        QString why;
        click = referenceClick(100, &why);
        if (click.empty() || !server.start(&why) || !beatkeeper.start(&why)
            || !PrivateSoundServer::waitForPlayer(60000)) {
            state.SkipWithError(qPrintable(why.isEmpty() ? QStringLiteral("beatkeeper plays nothing") : why));
            return false;
        }
        beatkeeper.send(QStringLiteral("OneBeatVolume,100\rBeatVolume,100\rHalfBeatVolume,100\r"
                                       "ClickOnHalfBeats,Yes\rBeatsPerMinute,%1\r")
                            .arg(beatsPerMinute)
                            .toLatin1());
        beatkeeper.waitMilliseconds(1500); // the server settles a new stream's latency
        return true;
    }
};

void BM_LiveClicks(benchmark::State &state)
{
    const int beatsPerMinute = int(state.range(0));
    const int busyPerCore = int(state.range(1));
    const int copiersPerCore = int(state.range(2));
    const int seconds = int(state.range(3));
    const double interval = intervalFor(beatsPerMinute);
    for (auto _ : state) {
        // The machine is busy before Start, as it is when a build or a browser runs.
        std::optional<MachineLoad> load(std::in_place, busyPerCore, copiersPerCore);
        Session session;
        if (!session.start(state, beatsPerMinute))
            return;
        MonitorRecorder recorder;
        QString why;
        if (!recorder.start(&why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        const qint64 started = now();
        session.beatkeeper.send("Start,0\r");
        double highestLoad = 0;
        for (int second = 0; second < seconds; ++second) {
            session.beatkeeper.waitMilliseconds(1000);
            highestLoad = std::max(highestLoad, machineLoad());
        }
        session.beatkeeper.send("Stop,0\r");
        session.beatkeeper.waitMilliseconds(300);
        const double loadAtEnd = machineLoad();
        const QString loadText = load->describe();
        load.reset();
        const std::vector<float> recording = recorder.stop();
        const QByteArray said = session.beatkeeper.quit();
        const std::vector<qint64> onsets = findClicks(recording, session.click, qint64(interval / 2));
        const IntervalError error = intervalError(onsets, interval);
        const ClickTally tally = tallyClicks(recording, onsets, interval, session.click);
        const double startLatency = onsets.empty() ? -1 : double(recorder.playedAt(onsets.front()) - started) / 1000;
        const int latency = loggedLatencyMilliseconds(said);
        const QByteArray message = withoutLog(said).trimmed();
        state.SetIterationTime(seconds);
        state.counters["clicks"] = double(onsets.size());
        state.counters["missing"] = double(tally.missing);
        state.counters["cut"] = double(tally.cut);
        state.counters["median_error_frames"] = error.median;
        state.counters["worst_error_frames"] = error.worst;
        state.counters["start_latency_ms"] = startLatency;
        state.counters["latency_reached_ms"] = latency;
        state.counters["load"] = loadAtEnd;
        std::printf("%d bpm with half beats, %s, %d s live: %zu clicks, %lld missing, %lld cut (quietest %.2f of the "
                    "median peak); interval error median %.0f, worst %.0f frames; Start to first click %.1f ms; "
                    "latency reached %d ms; load average %.1f at the end, %.1f at most%s%s\n",
                    beatsPerMinute, qPrintable(loadText), seconds, onsets.size(),
                    static_cast<long long>(tally.missing), static_cast<long long>(tally.cut), tally.lowestPeak,
                    error.median, error.worst, startLatency, latency, loadAtEnd, highestLoad,
                    message.isEmpty() ? "" : "; beatkeeper said: ", message.constData());
        std::fflush(stdout);
    }
}

void BM_LiveRestart(benchmark::State &state)
{
    const double interval = intervalFor(120);
    for (auto _ : state) {
        Session session;
        if (!session.start(state, 120))
            return;
        auto before = std::make_unique<MonitorRecorder>();
        QString why;
        if (!before->start(&why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        session.beatkeeper.send("Start,0\r");
        session.beatkeeper.waitMilliseconds(3000);
        session.server.kill();
        const std::vector<qint64> old = findClicks(before->stop(), session.click, qint64(interval / 2));
        session.beatkeeper.waitMilliseconds(300);
        if (old.empty() || !session.server.start(&why)) {
            state.SkipWithError(old.empty() ? "no click before the restart" : qPrintable(why));
            return;
        }
        const qint64 restarted = now();
        MonitorRecorder after;
        if (!after.start(&why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        session.beatkeeper.waitMilliseconds(4000);
        session.beatkeeper.send("Stop,0\r");
        session.beatkeeper.waitMilliseconds(300);
        const std::vector<qint64> onsets = findClicks(after.stop(), session.click, qint64(interval / 2));
        const QByteArray said = session.beatkeeper.quit();
        if (onsets.empty()) {
            state.SkipWithError("no click after the restart");
            return;
        }
        // Where the first click after the restart lies against the grid of the clicks before it,
        // by the times the two recordings give (each good to a few milliseconds).
        const double back = double(after.playedAt(onsets.front()) - restarted) / 1000;
        const double gap = double(after.playedAt(onsets.front()) - before->playedAt(old.back())) / 1e6 * kLiveRate;
        const double steps = gap / interval;
        const double offGrid = (steps - std::round(steps)) * interval * 1000 / kLiveRate;
        const IntervalError error = intervalError(onsets, interval);
        state.SetIterationTime(7);
        state.counters["back_after_ms"] = back;
        state.counters["grid_offset_ms"] = offGrid;
        state.counters["worst_error_frames"] = error.worst;
        std::printf("server killed and started again at 120 bpm: first click %.0f ms after it was back, %.1f ms off "
                    "the old grid; afterwards interval error worst %.0f frames; load %.1f%s%s\n",
                    back, offGrid, error.worst, machineLoad(), said.isEmpty() ? "" : "; beatkeeper said: ",
                    said.trimmed().constData());
    }
}

// The click track the reference plays: the same click on the same grid, `seconds` long.
bool writeClickTrack(const QString &path, const std::vector<float> &click, double interval, int seconds)
{
    std::vector<float> track(std::size_t(seconds) * kLiveRate);
    for (double at = 0; at < double(track.size()); at += interval)
        for (std::size_t i = 0; i < click.size() && std::size_t(std::llround(at)) + i < track.size(); ++i)
            track[std::size_t(std::llround(at)) + i] += click[i];
    WavFileWriter wav(path, kLiveRate);
    if (!wav.open())
        return false;
    for (std::size_t done = 0; done < track.size(); done += 4096) {
        const int n = int(std::min<std::size_t>(4096, track.size() - done));
        wav.write(track.data() + done, track.data() + done, n);
    }
    return wav.finish();
}

QString describe(const ClickTally &tally, std::size_t found)
{
    return QStringLiteral("%1 clicks, %2 missing, %3 cut").arg(found).arg(tally.missing).arg(tally.cut);
}

void BM_LiveBesideReference(benchmark::State &state)
{
    const int beatsPerMinute = int(state.range(0));
    const int busyPerCore = int(state.range(1));
    const int copiersPerCore = int(state.range(2));
    const int seconds = int(state.range(3));
    const double interval = intervalFor(beatsPerMinute);
    for (auto _ : state) {
        Session session;
        QTemporaryDir folder;
        const QString track = folder.filePath(QStringLiteral("clicks.wav"));
        QString why;
        if (!session.start(state, beatsPerMinute))
            return;
        if (!PrivateSoundServer::addSink(QStringLiteral("lumicord_reference"))
            || !writeClickTrack(track, session.click, interval, seconds + 2)) {
            state.SkipWithError("the reference cannot be set up");
            return;
        }
        MonitorRecorder recorder;
        MonitorRecorder referenceRecorder(QStringLiteral("lumicord_reference.monitor"));
        if (!recorder.start(&why) || !referenceRecorder.start(&why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        // A heavy load that yields to the rest of a shared machine.
        std::optional<MachineLoad> load(std::in_place, busyPerCore, copiersPerCore, 10);
        session.beatkeeper.waitMilliseconds(2000);
        QProcess reference;
        reference.start(QStringLiteral("paplay"), {QStringLiteral("--device=lumicord_reference"), track});
        session.beatkeeper.send("Start,0\r");
        double highestLoad = 0;
        for (int second = 0; second < seconds; ++second) {
            session.beatkeeper.waitMilliseconds(1000);
            highestLoad = std::max(highestLoad, machineLoad());
        }
        session.beatkeeper.send("Stop,0\r");
        const QString loadText = load->describe();
        load.reset();
        reference.waitForFinished(10000);
        session.beatkeeper.waitMilliseconds(300);
        const std::vector<float> recording = recorder.stop();
        const std::vector<float> referenceRecording = referenceRecorder.stop();
        const QByteArray said = session.beatkeeper.quit();
        const std::vector<qint64> onsets = findClicks(recording, session.click, qint64(interval / 2));
        const std::vector<qint64> referenceOnsets = findClicks(referenceRecording, session.click, qint64(interval / 2));
        const ClickTally tally = tallyClicks(recording, onsets, interval, session.click);
        const ClickTally referenceTally = tallyClicks(referenceRecording, referenceOnsets, interval, session.click);
        state.SetIterationTime(seconds);
        state.counters["lost"] = double(tally.missing + tally.cut);
        state.counters["reference_lost"] = double(referenceTally.missing + referenceTally.cut);
        state.counters["load"] = highestLoad;
        std::printf("%d bpm with half beats, %s, %d s side by side: beatkeeper %s (latency reached %d ms); reference "
                    "player %s; load average %.1f at most\n",
                    beatsPerMinute, qPrintable(loadText), seconds, qPrintable(describe(tally, onsets.size())),
                    loggedLatencyMilliseconds(said), qPrintable(describe(referenceTally, referenceOnsets.size())),
                    highestLoad);
        std::fflush(stdout);
    }
}

// The latency the server's sound device adds to beatkeeper's stream, as the server tells it.
double sinkLatencyMilliseconds()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(10000);
    for (const QByteArray &line : pactl.readAllStandardOutput().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("Sink Latency:"))
            return trimmed.mid(13).trimmed().split(' ').value(0).toDouble() / 1000;
    }
    return -1;
}

struct Spread {
    std::vector<double> values;
    QString text() const
    {
        if (values.empty())
            return QStringLiteral("none");
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return QStringLiteral("median %1 ms, worst %2 ms of %3")
            .arg(sorted[sorted.size() / 2], 0, 'f', 0)
            .arg(sorted.back(), 0, 'f', 0)
            .arg(sorted.size());
    }
};

void BM_LiveChangesOnAGrownBuffer(benchmark::State &state)
{
    const int busyPerCore = int(state.range(0));
    const int copiersPerCore = int(state.range(1));
    const int rounds = int(state.range(2));
    for (auto _ : state) {
        Session session;
        if (!session.start(state, 120))
            return;
        MonitorRecorder recorder;
        QString why;
        if (!recorder.start(&why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        std::optional<MachineLoad> load(std::in_place, busyPerCore, copiersPerCore, 10);
        session.beatkeeper.send("Start,0\r");
        session.beatkeeper.waitMilliseconds(1000);
        // Three hiccups of the server grow the buffer to its largest.
        for (int i = 0; i < 3; ++i) {
            session.server.suspend();
            session.beatkeeper.waitMilliseconds(300);
            session.server.resume();
            session.beatkeeper.waitMilliseconds(700);
        }
        session.beatkeeper.waitMilliseconds(1500);
        const double sinkLatency = sinkLatencyMilliseconds();
        // Each message, when it went, and the tempo from then on (0: stopped).
        struct Sent {
            qint64 at;
            int beatsPerMinute;
        };
        std::vector<Sent> sent;
        const auto send = [&](const char *message, int beatsPerMinute, int waitMilliseconds) {
            // A message at a random place within an interval, as a user's.
            session.beatkeeper.waitMilliseconds(int(std::rand() % 300));
            sent.push_back({now(), beatsPerMinute});
            session.beatkeeper.send(message);
            session.beatkeeper.waitMilliseconds(waitMilliseconds);
        };
        for (int round = 0; round < rounds; ++round) {
            send("BeatsPerMinute,200\r", 200, 1500);
            send("BeatsPerMinute,120\r", 120, 1500);
            send("Stop,0\r", 0, 1000);
            send("Start,0\r", 120, 1500);
        }
        sent.push_back({now(), 0});
        session.beatkeeper.send("Stop,0\r");
        session.beatkeeper.waitMilliseconds(300);
        const QString loadText = load->describe();
        const double loadAverage = machineLoad();
        load.reset();
        const std::vector<float> recording = recorder.stop();
        const QByteArray said = session.beatkeeper.quit();
        // Each click by its frame in the recording (exact, for intervals) and by when it was heard.
        const std::vector<qint64> onsets = findClicks(recording, session.click, qint64(intervalFor(200) / 2));
        Spread stop;
        Spread start;
        Spread tempo;
        qint64 doubled = 0;
        for (std::size_t i = 0; i + 1 < sent.size(); ++i) {
            std::vector<qint64> after; // onsets from the message to the next one
            qint64 lastBefore = -1;
            for (const qint64 onset : onsets) {
                const qint64 t = recorder.playedAt(onset);
                if (t > sent[i].at && t < sent[i + 1].at)
                    after.push_back(onset);
                else if (t <= sent[i].at)
                    lastBefore = onset;
            }
            const auto heardAfter = [&](qint64 onset) { return double(recorder.playedAt(onset) - sent[i].at) / 1000; };
            const int from = i == 0 ? 120 : sent[i - 1].beatsPerMinute;
            const int to = sent[i].beatsPerMinute;
            if (to == 0) {
                stop.values.push_back(after.empty() ? 0 : heardAfter(after.back()));
            } else if (from == 0) {
                if (!after.empty())
                    start.values.push_back(heardAfter(after.front()));
            } else {
                // The new interval is heard from the click that the rest follow at it: the last
                // at the old tempo, or the first at the new one when it came at once.
                if (lastBefore >= 0)
                    after.insert(after.begin(), lastBefore);
                const double step = intervalFor(to);
                std::size_t k = after.size();
                while (k > 1 && std::fabs(double(after[k - 1] - after[k - 2]) - step) <= 44)
                    --k;
                if (k > 0)
                    tempo.values.push_back(heardAfter(after[k - 1]));
                for (std::size_t j = 1; j < after.size(); ++j)
                    if (double(after[j] - after[j - 1]) < std::min(step, intervalFor(from)) - 44)
                        ++doubled;
            }
        }
        state.SetIterationTime(double(sent.back().at - sent.front().at) / 1e6);
        state.counters["stop_ms_worst"] = stop.values.empty() ? -1 : *std::max_element(stop.values.begin(), stop.values.end());
        state.counters["sink_latency_ms"] = sinkLatency;
        std::printf("after the buffer grew to %d ms (the sound device adds %.1f ms), %s, load average %.1f: Stop to the "
                    "last click %s (0: none after it); Start to the first click %s; a new tempo heard from %s after "
                    "the message (the last click at the old one, or the first at the new one when that came at "
                    "once); %lld intervals shorter than either tempo\n",
                    loggedLatencyMilliseconds(said), sinkLatency, qPrintable(loadText), loadAverage,
                    qPrintable(stop.text()), qPrintable(start.text()), qPrintable(tempo.text()),
                    static_cast<long long>(doubled));
        std::fflush(stdout);
    }
}

} // namespace

BENCHMARK(BM_LiveBesideReference)
    ->ArgNames({"bpm", "busy", "copiers", "seconds"})
    ->Args({180, 0, 0, 20})
    ->Args({180, 4, 1, 60})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_LiveChangesOnAGrownBuffer)
    ->ArgNames({"busy", "copiers", "rounds"})
    ->Args({0, 0, 6})
    ->Args({4, 1, 6})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_LiveClicks)
    ->ArgNames({"bpm", "busy", "copiers", "seconds"})
    ->Args({120, 0, 0, kRunSeconds})
    ->Args({260, 0, 0, kRunSeconds})
    ->Args({120, 1, 0, kRunSeconds})
    ->Args({260, 1, 0, kRunSeconds})
    ->Args({120, 2, 1, kRunSeconds})
    ->Args({260, 2, 1, kRunSeconds})
    ->Args({180, 2, 1, 600})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_LiveRestart)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // beatkeeper is started as a child process
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
