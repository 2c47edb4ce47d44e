// Timing of the clicks as a listener hears them: beatkeeper on a PulseAudio server of the
// benchmark's own, the null sink's monitor recorded for 20 s at 120 and 260 beats a minute with
// half beats, idle, with a busy process on every core, and with two busy processes and a memory
// copier on every core, every click found by cross-correlation with the rendered click: how
// exact, how many missing or cut, and the latency the stream reached. Then ten minutes at 180
// beats a minute under the heaviest load, and how soon the clicks come back, and where, after the
// server is killed and started again.

#include "../../tests/beatkeeper/LiveSound.h"

#include "beatkeeper/ClickClock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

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

} // namespace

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
