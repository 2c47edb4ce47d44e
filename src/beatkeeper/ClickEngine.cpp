#include "beatkeeper/ClickEngine.h"

#include "beatkeeper/ClickClock.h"
#include "beatkeeper/ClickSink.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumicord {

ClickEngine::ClickEngine(AppState &state, ClickClock &clock, ClickSink &sink, Timing timing)
    : mState(state),
      mClock(clock),
      mSink(sink),
      mLookaheadFrames(qint64(sink.sampleRate()) * timing.lookaheadMilliseconds / 1000),
      mStartMarginFrames(qint64(sink.sampleRate()) * timing.startMarginMilliseconds / 1000)
{
}

ClickEngine::Ending ClickEngine::run()
{
    for (;;) {
        if (const auto ending = waitIdle())
            return *ending;
        playRun();
        mClock.sleepMilliseconds(kRunSleepMilliseconds);
        if (mState.QuitMessageReceived())
            return Ending::QuitMessage;
        if (!mState.peerConnected())
            return Ending::PeerGone;
    }
}

std::optional<ClickEngine::Ending> ClickEngine::waitIdle()
{
    qint64 idleStart = mClock.nowMicroseconds();
    for (;;) {
        if (mState.metronomeRunning())
            return std::nullopt;
        // A heartbeat moves the start of the wait forward before the limit is tested, so that the
        // program never quits right after a heartbeat.
        idleStart = std::max(idleStart, mState.LastHeartBeatTime());
        if (mClock.nowMicroseconds() - idleStart > kIdleLimitMicroseconds)
            return Ending::IdleWatchdog;
        if (mState.QuitMessageReceived())
            return Ending::QuitMessage;
        mClock.sleepMilliseconds(kIdleSleepMilliseconds);
    }
}

void ClickEngine::playRun()
{
    // A run always has the full heartbeat limit before the watchdog may end it. The running flag
    // is left as the messages set it: setting it here could undo a "Stop" that has just arrived.
    mState.setLastHeartBeatTime(mClock.nowMicroseconds());
    const quint64 stopsBefore = mState.stopCount();
    ++mRun;
    adoptSettings(mState.settings());
    // What the output holds ahead of what is heard is silence or the ringing of the last run:
    // the first click goes in right after what cannot be replaced any more.
    retakeAhead([this](std::optional<qint64>) {
        anchorAfterLastClick();
        planUntil(mSink.renderPosition());
    });

    for (;;) {
        forgetOld(mSink.renderPosition());
        const MetronomeSettings settings = mState.settings();
        if (settings != mSettings) {
            // Clicks queued or rendered with the old settings and not heard yet are planned
            // again: a change counts from the next click that has not started to sound. The grid
            // stays where it is unless the pacing changes, so a new velocity or pitch never
            // shifts a click.
            const double interval = mPacing.interval;
            adoptSettings(settings);
            retakeAhead([&](std::optional<qint64> firstTaken) {
                if (mPacing.interval != interval) {
                    anchorAfterLastClick();
                } else if (firstTaken) {
                    mRetakeEnd = mNextIndex;
                    mNextIndex = *firstTaken;
                }
                planUntil(mSink.renderPosition());
            });
        }
        planUntil(mSink.renderPosition());

        if (mClock.nowMicroseconds() - mState.LastHeartBeatTime() > kRunLimitMicroseconds)
            mState.setMetronomeRunning(false);
        mClock.sleepMilliseconds(kRunSleepMilliseconds);
        if (!mState.metronomeRunning() || mState.stopCount() != stopsBefore
            || mState.QuitMessageReceived())
            break;
    }
    retakeAhead([](std::optional<qint64>) {});
}

ClickEngine::Pacing ClickEngine::pacingFor(const MetronomeSettings &settings) const
{
    Pacing pacing;
    pacing.ticksPerBar = settings.BeatsPerMeasure;
    if (settings.BeatsPerMinute <= 0) {
        pacing.interval = std::numeric_limits<double>::infinity();
    } else {
        pacing.interval = 60.0 * mSink.sampleRate() / settings.BeatsPerMinute;
    }
    if (settings.clickOnHalfBeats) {
        pacing.interval /= 2;
        pacing.ticksPerBar *= 2;
    }
    pacing.interval = std::max(pacing.interval, kShortestIntervalSeconds * mSink.sampleRate());
    return pacing;
}

void ClickEngine::adoptSettings(const MetronomeSettings &settings)
{
    mSettings = settings;
    mPacing = pacingFor(settings);
    // Render the three sounds of the bar now, before any of them is due.
    mSink.prepare(settings.Pitch, settings.OneBeatVolume);
    mSink.prepare(settings.Pitch, settings.BeatVolume);
    if (settings.clickOnHalfBeats)
        mSink.prepare(settings.Pitch, settings.HalfBeatVolume);
}

void ClickEngine::anchorAfterLastClick()
{
    // The next click comes one interval after the last one, or at once when that time has passed.
    const double earliest = double(mSink.renderPosition() + mStartMarginFrames);
    const PlannedClick *last = lastClick();
    if (last && last->time + mPacing.interval >= earliest) {
        mAnchor = last->time;
        mNextIndex = 1;
    } else {
        mAnchor = earliest;
        mNextIndex = 0;
    }
    mRetakeEnd = mNextIndex;
}

void ClickEngine::planUntil(qint64 position)
{
    if (!std::isfinite(mPacing.interval))
        return;
    const double horizon = double(position + mLookaheadFrames);
    for (;;) {
        const double time = mAnchor + double(mNextIndex) * mPacing.interval;
        if (!(time < horizon))
            return;
        const qint64 frame = std::llround(time);
        // A click taken back an instant ago may have been passed by the block rendered since:
        // it still sounds, at once, rather than being lost to a change of its sound.
        const bool retaken = mNextIndex < mRetakeEnd;
        if (frame < position && !(retaken && position - frame <= mSink.blockFrames())) {
            passOverLateClicks(time, position);
            continue;
        }
        const PlannedClick click{time, frame, tickAfter(1), mRun, mNextIndex, true};
        mSink.schedule(frame, mSettings.Pitch, velocityFor(click.tick));
        mClicks.push_back(click);
        ++mNextIndex;
    }
}

void ClickEngine::passOverLateClicks(double firstLate, qint64 position)
{
    // The loop woke too late for these: they are counted, so the bar goes on, but not sounded,
    // since a burst of late clicks would be worse than a gap. Clicks taken back are looked at one
    // by one, since the next of them may still be in time.
    qint64 steps =
        std::max<qint64>(1, qint64(std::ceil((double(position) - firstLate) / mPacing.interval)));
    if (mNextIndex < mRetakeEnd)
        steps = 1;
    const double time = firstLate + double(steps - 1) * mPacing.interval;
    const PlannedClick click{time, std::llround(time), tickAfter(steps), mRun, mNextIndex, false};
    mClicks.push_back(click);
    mNextIndex += steps;
    mLateClicks += steps;
}

void ClickEngine::forgetOld(qint64 position)
{
    // Clicks a second in the past are out of the sink's queue; the latest of them is kept.
    const qint64 before = position - mSink.sampleRate();
    while (mClicks.size() > 1 && mClicks[1].frame < before)
        mClicks.pop_front();
}

void ClickEngine::retakeAhead(const std::function<void(std::optional<qint64> firstTaken)> &replan)
{
    mSink.retakeAhead([&](int taken) { replan(forgetTaken(taken)); });
}

std::optional<qint64> ClickEngine::forgetTaken(int taken)
{
    // The clicks taken back are always the latest ones queued; clicks passed over among them
    // go with them, so that planning again starts from the first of them.
    taken = std::max(0, taken);
    std::optional<qint64> first;
    while (taken > 0 && !mClicks.empty()) {
        if (mClicks.back().queued)
            --taken;
        first = mClicks.back().index;
        mClicks.pop_back();
    }
    return first;
}

const ClickEngine::PlannedClick *ClickEngine::lastClick() const
{
    return mClicks.empty() ? nullptr : &mClicks.back();
}

qint64 ClickEngine::tickAfter(qint64 steps) const
{
    // Tick 1 follows the last tick of the bar, or a last tick beyond a bar that has just become
    // shorter; a bar of no beats makes every click tick 1.
    const qint64 ticksPerBar = mPacing.ticksPerBar;
    if (ticksPerBar < 1)
        return 1;
    const PlannedClick *last = lastClick();
    const qint64 previous = last && last->run == mRun ? last->tick : ticksPerBar;
    const qint64 first = previous + 1 > ticksPerBar ? 1 : previous + 1;
    return (first - 1 + steps - 1) % ticksPerBar + 1;
}

int ClickEngine::velocityFor(qint64 tick) const
{
    if (tick == 1)
        return mSettings.OneBeatVolume;
    if (mSettings.clickOnHalfBeats && tick % 2 == 0)
        return mSettings.HalfBeatVolume;
    return mSettings.BeatVolume;
}

} // namespace lumicord
