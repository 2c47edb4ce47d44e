// Timing of the metronome clicks: ten minutes at 260 beats a minute with half beats, rendered
// offline through the click engine and the drum kit as fast as the machine goes, then every click
// found in the audio and compared with the ideal grid. Beside it, the same run with a velocity
// change every two seconds (which must not move a click), and the same run with a loop that
// sleeps and measures each interval from the previous, already late, click.

#include "beatkeeper/AppState.h"
#include "beatkeeper/ClickClock.h"
#include "beatkeeper/ClickEngine.h"
#include "beatkeeper/ClickMixer.h"
#include "beatkeeper/ClickOnsets.h"
#include "beatkeeper/DrumKitSounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace lumicord;

namespace {

constexpr int kRate = 44100;
constexpr int kBeatsPerMinute = 260;
constexpr qint64 kRunMicroseconds = 10LL * 60 * 1'000'000;
constexpr int kCardBlock = 256; // frames the simulated sound card asks for at a time
constexpr double kInterval = 60.0 * kRate / kBeatsPerMinute / 2; // half beats on

/// A deterministic model of how late a sleeping thread wakes: 50 to 1050 microseconds, with a
/// 4 ms hiccup now and then, as on a busy desktop.
class WakeUpLatency {
public:
    qint64 next()
    {
        mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto draw = qint64((mState >> 33) % 1000);
        return 50 + draw + (++mWakes % 997 == 0 ? 4000 : 0);
    }

private:
    quint64 mState = 0x5eed;
    quint64 mWakes = 0;
};

/// Simulated time: a sleep lasts what was asked plus the wake-up latency, and meanwhile the
/// sound card renders the mixer block by block into the onset finder. Lumicord's heartbeat
/// arrives every second; at the end of the run "Quit" arrives. With `changeMicroseconds`, the
/// half-beat velocity changes that often, between two values that sound alike to the onset finder.
class SimulatedClock final : public ClickClock {
public:
    SimulatedClock(ClickMixer &mixer, ClickOnsets &onsets, AppState &state, qint64 changeMicroseconds)
        : mMixer(mixer), mOnsets(onsets), mState(state), mChangeMicroseconds(changeMicroseconds) {}

    qint64 nowMicroseconds() const override { return mNow; }

    void sleepMilliseconds(int milliseconds) override
    {
        mNow += qint64(milliseconds) * 1000 + mLatency.next();
        const qint64 due = mNow * kRate / 1'000'000;
        while (mMixer.renderPosition() + kCardBlock <= due) {
            mMixer.render(mLeft.data(), mRight.data(), kCardBlock);
            mOnsets.feed(mLeft.data(), mRight.data(), kCardBlock);
        }
        if (mNow - mState.LastHeartBeatTime() >= 1'000'000)
            mState.setLastHeartBeatTime(mNow);
        if (mChangeMicroseconds > 0 && mNow >= mNextChange) {
            mNextChange = mNow + mChangeMicroseconds;
            mHalfBeatLouder = !mHalfBeatLouder;
            mState.apply({MetronomeKey::HalfBeatVolume, mHalfBeatLouder ? "66" : "65"}, mNow);
            ++mChanges;
        }
        if (mNow >= kRunMicroseconds)
            mState.setQuitMessageReceived();
    }

    /// The frame the simulated time has reached.
    qint64 frameNow() const { return mNow * kRate / 1'000'000; }

    /// How many changes of the velocity were sent.
    qint64 changes() const { return mChanges; }

private:
    ClickMixer &mMixer;
    ClickOnsets &mOnsets;
    AppState &mState;
    const qint64 mChangeMicroseconds;
    qint64 mNextChange = 0;
    qint64 mChanges = 0;
    bool mHalfBeatLouder = false;
    WakeUpLatency mLatency;
    qint64 mNow = 0;
    std::array<float, kCardBlock> mLeft{};
    std::array<float, kCardBlock> mRight{};
};

/// The loop that sleeps 5 ms a turn and sounds a click once a full interval has passed since the
/// previous click was sounded, placing it where the thread happens to be.
void runSleepingLoop(SimulatedClock &clock, ClickMixer &mixer, const AppState &state)
{
    const MetronomeSettings s = state.settings();
    const double intervalMicroseconds = 60'000'000.0 / s.BeatsPerMinute / 2;
    const qint64 ticksPerBar = qint64(s.BeatsPerMeasure) * 2;
    qint64 tick = ticksPerBar;
    double lastClick = -1e18;
    while (!state.QuitMessageReceived()) {
        if (double(clock.nowMicroseconds()) - lastClick >= intervalMicroseconds) {
            tick = tick + 1 > ticksPerBar ? 1 : tick + 1;
            const int velocity = tick == 1 ? s.OneBeatVolume : tick % 2 == 0 ? s.HalfBeatVolume : s.BeatVolume;
            mixer.schedule(clock.frameNow(), s.Pitch, velocity);
            lastClick = double(clock.nowMicroseconds());
        }
        clock.sleepMilliseconds(ClickEngine::kRunSleepMilliseconds);
    }
}

struct Timing {
    qint64 clicks = 0;
    double maxError = 0; // samples, largest distance of a click from the ideal grid
    double drift = 0;    // samples, how far the clicks wander from the grid over the run (fitted line)
};

// Compares the clicks found with the ideal grid that starts at the first one.
Timing measure(const std::vector<qint64> &onsets)
{
    Timing t;
    t.clicks = qint64(onsets.size());
    if (onsets.size() < 2)
        return t;
    double sumK = 0, sumE = 0, sumKK = 0, sumKE = 0;
    for (std::size_t k = 0; k < onsets.size(); ++k) {
        const double error = double(onsets[k] - onsets.front()) - double(k) * kInterval;
        t.maxError = std::max(t.maxError, std::fabs(error));
        sumK += double(k);
        sumE += error;
        sumKK += double(k) * double(k);
        sumKE += double(k) * error;
    }
    const double n = double(onsets.size());
    const double slope = (n * sumKE - sumK * sumE) / (n * sumKK - sumK * sumK);
    t.drift = slope * (n - 1);
    return t;
}

enum class Loop { Grid, GridWithChanges, Sleeping };

void runTenMinutes(benchmark::State &benchState, Loop loop)
{
    silenceFluidSynthLog();
    QString error;
    const auto kit = DrumKitSounds::load(DrumKitSounds::defaultSoundFontPath(), kRate, &error);
    if (!kit) {
        benchState.SkipWithError(qPrintable(error));
        return;
    }
    Timing timing;
    qint64 lateClicks = 0;
    qint64 changes = 0;
    for (auto _ : benchState) {
        AppState state;
        state.Initialize(AppState::defaultSettings());
        state.apply({MetronomeKey::BeatsPerMinute, QByteArray::number(kBeatsPerMinute)}, 0);
        state.apply({MetronomeKey::Start, "0"}, 0);
        state.setPeerConnected(true);
        ClickMixer mixer(kRate, kit.get());
        // A quiet stretch shorter than any gap between two clicks, longer than a pause inside one.
        ClickOnsets onsets(0.0f, 256);
        SimulatedClock clock(mixer, onsets, state, loop == Loop::GridWithChanges ? 2'000'000 : 0);
        if (loop == Loop::Sleeping) {
            runSleepingLoop(clock, mixer, state);
        } else {
            ClickEngine engine(state, clock, mixer);
            engine.run();
            lateClicks = engine.lateClicks();
        }
        changes = clock.changes();
        timing = measure(onsets.onsets());
    }
    benchState.counters["clicks"] = double(timing.clicks);
    benchState.counters["max_error_samples"] = timing.maxError;
    benchState.counters["drift_samples"] = timing.drift;
    std::printf("%s: %lld clicks in 10 min at %d bpm with half beats (%lld expected); largest onset "
                "error %.2f samples (%.3f ms), drift over the run %.2f samples (%.3f ms)%s\n",
                loop == Loop::Grid              ? "grid engine"
                : loop == Loop::GridWithChanges ? qPrintable(QStringLiteral("grid engine, %1 velocity changes").arg(changes))
                                                : "sleeping loop",
                timing.clicks, kBeatsPerMinute,
                qint64(std::ceil(kRunMicroseconds * 1e-6 * kRate / kInterval)), timing.maxError,
                timing.maxError * 1000.0 / kRate, timing.drift, timing.drift * 1000.0 / kRate,
                loop != Loop::Sleeping ? qPrintable(QStringLiteral("; %1 clicks passed over").arg(lateClicks)) : "");
}

void BM_GridEngineTenMinutes(benchmark::State &state)
{
    runTenMinutes(state, Loop::Grid);
}

void BM_GridEngineWithChangesTenMinutes(benchmark::State &state)
{
    runTenMinutes(state, Loop::GridWithChanges);
}

void BM_SleepingLoopTenMinutes(benchmark::State &state)
{
    runTenMinutes(state, Loop::Sleeping);
}

} // namespace

BENCHMARK(BM_GridEngineTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridEngineWithChangesTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SleepingLoopTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
