#pragma once

#include "beatkeeper/AppState.h"

#include <deque>
#include <functional>
#include <optional>

namespace lumicord {

class ClickClock;
class ClickSink;

/// The click loop: waits idle until a run of clicks is wanted, plays the run, and ends the program
/// when Lumicord says "Quit" or stops sending heartbeats.
///
/// The clicks of a run lie on a fixed grid of exact times (in frames of the sink's timeline), so
/// that a late wake-up of the loop never delays a click nor shifts the ones after it. The loop
/// queues each click well ahead of time; when a setting changes or the run ends, the clicks
/// queued but not yet rendered are taken back and planned again. Only a new pacing (tempo or half
/// beats) or a new run moves the grid: any other change queues the same frames again with the
/// new sound.
class ClickEngine {
public:
    /// Why the loop ended: the program quits in every case.
    enum class Ending { QuitMessage, IdleWatchdog, PeerGone };

    /// How far ahead clicks are queued, and how soon after "Start" the first one may sound. The
    /// look-ahead must exceed a turn of the loop plus the sink's render block.
    struct Timing {
        int lookaheadMilliseconds = 150;
        int startMarginMilliseconds = 10;
    };

    static constexpr qint64 kIdleLimitMicroseconds = 15'000'000;
    static constexpr qint64 kRunLimitMicroseconds = 10'000'000;
    static constexpr int kIdleSleepMilliseconds = 20;
    static constexpr int kRunSleepMilliseconds = 5;
    /// Two clicks are never closer than one turn of the loop, whatever tempo arrives.
    static constexpr double kShortestIntervalSeconds = 0.005;

    ClickEngine(AppState &state, ClickClock &clock, ClickSink &sink, Timing timing);
    ClickEngine(AppState &state, ClickClock &clock, ClickSink &sink)
        : ClickEngine(state, clock, sink, Timing{}) {}

    /// Runs the loop until the program has to end; returns why.
    Ending run();

    /// How many clicks were passed over because the loop woke too late to queue them in time.
    qint64 lateClicks() const { return mLateClicks; }

private:
    struct PlannedClick {
        double time = 0;   // exact place on the grid, in frames
        qint64 frame = 0;  // the frame it sounds at
        qint64 tick = 0;   // number within its bar, from 1
        quint64 run = 0;   // which run it belongs to
        qint64 index = 0;  // place on its grid; for clicks passed over, the first of them
        bool queued = true; // false for clicks passed over: counted, never handed to the sink
    };
    struct Pacing {
        double interval = 0; // frames between clicks; infinite when no click is due
        qint64 ticksPerBar = 0;
    };

    std::optional<Ending> waitIdle();
    void playRun();
    Pacing pacingFor(const MetronomeSettings &settings) const;
    void adoptSettings(const MetronomeSettings &settings);
    void anchorAfterLastClick();
    void planUntil(qint64 position);
    void passOverLateClicks(double firstLate, qint64 position);
    void forgetOld(qint64 position);
    void retakeAhead(const std::function<void(std::optional<qint64> firstTaken)> &replan);
    std::optional<qint64> forgetTaken(int taken);
    const PlannedClick *lastClick() const;
    qint64 tickAfter(qint64 steps) const;
    int velocityFor(qint64 tick) const;

    AppState &mState;
    ClickClock &mClock;
    ClickSink &mSink;
    const qint64 mLookaheadFrames;
    const qint64 mStartMarginFrames;

    MetronomeSettings mSettings;
    Pacing mPacing;
    quint64 mRun = 0;
    double mAnchor = 0;        // grid origin, in frames
    qint64 mNextIndex = 0;     // grid index of the next click
    qint64 mRetakeEnd = 0;     // grid indices below this were taken back and are queued again
    // The latest clicks queued or passed over, of any run, oldest first: the clicks the sink may
    // still hold, and the one before them, whose tick and time the next click follows.
    std::deque<PlannedClick> mClicks;
    qint64 mLateClicks = 0;
};

} // namespace lumicord
