#include "beatkeeper/LatencyLadder.h"

#include <algorithm>

namespace lumicord {

LatencyLadder::LatencyLadder(int milliseconds)
{
    const auto step = std::find(kStepsMilliseconds.begin(), kStepsMilliseconds.end(), milliseconds);
    mStep = step == kStepsMilliseconds.end() ? 0 : int(step - kStepsMilliseconds.begin());
}

bool LatencyLadder::fellBehind(qint64 now)
{
    ++mFalls;
    if (mRaised && now < mHoldUntil)
        return false;
    if (std::size_t(mStep) + 1 >= kStepsMilliseconds.size())
        return false;
    ++mStep;
    mRaised = true;
    // The server fills the larger buffer a request at a time: twice the new latency covers it.
    mHoldUntil = now + 2LL * targetMilliseconds() * 1000;
    return true;
}

} // namespace lumicord
