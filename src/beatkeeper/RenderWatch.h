#pragma once

#include <QtGlobal>

#include <optional>

namespace lumicord {

/// Watches a sound device through the render position of what it plays, read now and then: a
/// device that has stopped asking for sound leaves the position standing while time passes.
class RenderWatch {
public:
    /// How long the position must stand still, while watched, before the device counts as stalled.
    static constexpr qint64 kStallMicroseconds = 200'000;
    /// The same before the position has first moved: a sound server may take a while to start.
    static constexpr qint64 kStartMicroseconds = 3'000'000;
    /// Readings further apart than this mean the watcher itself was held up: the wait starts again.
    static constexpr qint64 kLongestGapMicroseconds = 100'000;

    /// Takes one reading of the position at `nowMicroseconds`; true exactly once, at the reading
    /// that finds the position standing still for the stall time.
    bool stalled(qint64 position, qint64 nowMicroseconds);

private:
    std::optional<qint64> mPosition;
    bool mMoved = false;
    qint64 mStillSince = 0;
    qint64 mLastReading = 0;
    bool mReported = false;
};

/// The usual sample rate (8 to 192 kHz) nearest to `frames` played in `microseconds`; 0 when
/// none lies within 2 % of it, as when the device did not play steadily.
int nominalSampleRate(qint64 frames, qint64 microseconds);

} // namespace lumicord
