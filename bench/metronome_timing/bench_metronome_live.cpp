// Timing of the clicks as a listener hears them: beatkeeper on a PulseAudio server of the
// benchmark's own, the null sink's monitor recorded for 20 s at 120 and 260 beats a minute with
// half beats, idle and with a busy thread on every core, every click found by cross-correlation
// with the rendered click. Beside it, how soon the clicks come back, and where, after the server
// is killed and started again.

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
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readLine().split(' ').value(0).toDouble() : 0;
}

double intervalFor(int beatsPerMinute)
{
    return 60.0 * kLiveRate / beatsPerMinute / 2;
}

// Clicks missing between the first and the last found.
qint64 missingClicks(const std::vector<qint64> &onsets, double interval)
{
    qint64 missing = 0;
    for (std::size_t i = 1; i < onsets.size(); ++i)
        missing += std::max<qint64>(0, std::llround(double(onsets[i] - onsets[i - 1]) / interval) - 1);
    return missing;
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
    const bool busy = state.range(1) != 0;
    const double interval = intervalFor(beatsPerMinute);
    for (auto _ : state) {
        Session session;
        if (!session.start(state, beatsPerMinute))
            return;
        MonitorRecorder recorder;
        QString why;
        if (!recorder.start(&why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        std::optional<BusyCores> cores;
        if (busy)
            cores.emplace();
        const qint64 started = now();
        session.beatkeeper.send("Start,0\r");
        session.beatkeeper.waitMilliseconds(kRunSeconds * 1000);
        session.beatkeeper.send("Stop,0\r");
        session.beatkeeper.waitMilliseconds(300);
        const double load = machineLoad();
        cores.reset();
        const std::vector<float> recording = recorder.stop();
        const QByteArray said = session.beatkeeper.quit();
        const std::vector<qint64> onsets = findClicks(recording, session.click, qint64(interval / 2));
        const IntervalError error = intervalError(onsets, interval);
        const double startLatency = onsets.empty() ? -1 : double(recorder.playedAt(onsets.front()) - started) / 1000;
        const qint64 missing = missingClicks(onsets, interval);
        state.SetIterationTime(kRunSeconds);
        state.counters["clicks"] = double(onsets.size());
        state.counters["missing"] = double(missing);
        state.counters["median_error_frames"] = error.median;
        state.counters["worst_error_frames"] = error.worst;
        state.counters["start_latency_ms"] = startLatency;
        state.counters["load"] = load;
        std::printf("%d bpm with half beats%s, %d s live: %zu clicks, %lld missing; interval error median %.0f, "
                    "worst %.0f frames; Start to first click %.1f ms; load %.1f on %u cores%s%s\n",
                    beatsPerMinute, busy ? ", a busy thread on every core" : "", kRunSeconds, onsets.size(),
                    static_cast<long long>(missing), error.median, error.worst, startLatency, load,
                    std::thread::hardware_concurrency(), said.isEmpty() ? "" : "; beatkeeper said: ",
                    said.trimmed().constData());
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
    ->ArgNames({"bpm", "busy"})
    ->Args({120, 0})
    ->Args({260, 0})
    ->Args({120, 1})
    ->Args({260, 1})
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
