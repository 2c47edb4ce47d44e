/*
 * Finds onsets sample by sample, carrying the position and the quiet run across calls so that
 * block boundaries change nothing.
 */
#include "beatkeeper/ClickOnsets.h"

#include <algorithm>
#include <cmath>

namespace lumicord {

// The quiet run starts at the full gap, so a click on frame 0 counts.
ClickOnsets::ClickOnsets(float threshold, qint64 gapFrames)
    : mThreshold(threshold), mGapFrames(gapFrames), mQuietRun(gapFrames)
{
}

void ClickOnsets::feed(const float *left, const float *right, qint64 frames)
{
    for (qint64 i = 0; i < frames; ++i, ++mPosition) {
        const float level = std::max(std::fabs(left[i]), std::fabs(right[i]));
        if (level <= mThreshold) {
            ++mQuietRun;
            continue;
        }
        if (mQuietRun >= mGapFrames)
            mOnsets.push_back(mPosition);
        mQuietRun = 0;
    }
}

} // namespace lumicord
