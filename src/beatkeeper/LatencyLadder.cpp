#include "beatkeeper/LatencyLadder.h"

#include <algorithm>

namespace lumicord {

LatencyLadder::LatencyLadder(int milliseconds)
{
    const auto step = std::find(kStepsMilliseconds.begin(), kStepsMilliseconds.end(), milliseconds);
    mStep = step == kStepsMilliseconds.end() ? 0 : int(step - kStepsMilliseconds.begin());
}

bool LatencyLadder::fellBehind(qint64 now, bool ranDry)
{
    ++mFalls;
    mCalmSince = now;
    if (mRaised && now < mHoldUntil)
        return false;
    const int top = int(kStepsMilliseconds.size()) - 1;
    if (mStep >= top)
        return false;
    mStep = std::min(top, mStep + (ranDry ? 2 : 1));
    mRaised = true;
    // The server fills the larger buffer a request at a time: twice the new latency covers it.
    mHoldUntil = now + 2LL * targetMilliseconds() * 1000;
    return true;
}

bool LatencyLadder::calmed(qint64 now)
{
    if (mCalmSince < 0)
        mCalmSince = now;
    if (mStep == 0 || now - mCalmSince < kCalmMicroseconds)
        return false;
    --mStep;
    mCalmSince = now;
    return true;
}

} // namespace lumicord
