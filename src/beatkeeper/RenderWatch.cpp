/*
 * Judges a sound device by numbers alone: whether its render position has stood still for too
 * long, and which usual sample rate its playing comes to.
 */
#include "beatkeeper/RenderWatch.h"

#include <cmath>

namespace lumicord {

bool RenderWatch::stalled(qint64 position, qint64 nowMicroseconds)
{
    if (mReported)
        return false;
    if (!mPosition || position != *mPosition || nowMicroseconds - mLastReading > kLongestGapMicroseconds) {
        // A first reading is no movement, so the longer start time applies until a different
        // position is seen.
        mMoved = mMoved || (mPosition && position != *mPosition);
        mPosition = position;
        mStillSince = nowMicroseconds;
        mLastReading = nowMicroseconds;
        return false;
    }
    mLastReading = nowMicroseconds;
    if (nowMicroseconds - mStillSince < (mMoved ? kStallMicroseconds : kStartMicroseconds))
        return false;
    mReported = true;
    return true;
}

int nominalSampleRate(qint64 frames, qint64 microseconds)
{
    if (frames <= 0 || microseconds <= 0)
        return 0;
    const double measured = double(frames) * 1e6 / double(microseconds);
    for (const int rate : {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000, 176400, 192000}) {
        // These 2 % bands do not overlap, so at most one rate matches: 47,500 is outside 44,100 ±
        // 882 but inside 48,000 ± 960.
        if (std::fabs(measured - rate) <= 0.02 * rate)
            return rate;
    }
    return 0;
}

} // namespace lumicord
