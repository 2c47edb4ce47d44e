#pragma once

#include <QtGlobal>

#include <array>

namespace lumicord {

/// How much sound the stream keeps buffered: the least that a quiet machine needs, and more, step
/// by step, each time the sound server falls behind (an underrun, or a request answered too
/// late); a step less again each time the server has kept up for kCalmMicroseconds. A longer
/// buffer moves no click: the clicks are placed by the stream's own sample count.
class LatencyLadder {
public:
    /// The steps of the target latency, in milliseconds; the first is where every run starts.
    static constexpr std::array<int, 4> kStepsMilliseconds{40, 80, 150, 250};

    /// Starts at `milliseconds` (a step of the ladder; the lowest one when it is none).
    explicit LatencyLadder(int milliseconds = kStepsMilliseconds.front());

    /// The latency asked of the server now.
    int targetMilliseconds() const { return kStepsMilliseconds[std::size_t(mStep)]; }

    /// The server fell behind at `nowMicroseconds`, leaving the buffer short, or `ranDry`: it
    /// played past what was written. True when that raises the target: a step when it was left
    /// short, two when it ran dry, since a hiccup longer than the whole buffer is seldom the last
    /// of its length. One hiccup often shows several times in a row (an underrun, then its late
    /// request): a raise is only followed by another once the new buffer has had time to fill and
    /// has run short again, so that a single hiccup raises once.
    bool fellBehind(qint64 nowMicroseconds, bool ranDry = false);

    /// The server has kept up until `nowMicroseconds`. True when that lowers the target a step:
    /// the last step, up or down, and the last fall behind are kCalmMicroseconds ago.
    bool calmed(qint64 nowMicroseconds);

    /// How long the server keeps up before the buffer is made a step shorter.
    static constexpr qint64 kCalmMicroseconds = 30'000'000;

    /// How often the server fell behind, counted or not for a raise.
    qint64 fallsBehind() const { return mFalls; }

    /// The largest target of the ladder: what a look-ahead must cover.
    static constexpr int largestMilliseconds() { return kStepsMilliseconds.back(); }

private:
    int mStep = 0;
    qint64 mFalls = 0;
    qint64 mHoldUntil = 0;
    bool mRaised = false;
    qint64 mCalmSince = -1; // not known yet
};

} // namespace lumicord
