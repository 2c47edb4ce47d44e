#pragma once

#include <QtGlobal>

#include <vector>

namespace lumicord {

/// Finds where clicks begin in rendered audio, to measure their timing: a click begins at the
/// first sample above the threshold after a stretch of at least `gapFrames` frames at or below it.
class ClickOnsets {
public:
    ClickOnsets(float threshold, qint64 gapFrames);

    /// Scans the next frames of the audio, in order.
    void feed(const float *left, const float *right, qint64 frames);

    /// Frame of each click found so far, counted from the first frame fed.
    const std::vector<qint64> &onsets() const { return mOnsets; }

private:
    const float mThreshold;
    const qint64 mGapFrames;
    qint64 mPosition = 0;
    qint64 mQuietRun = 0;
    std::vector<qint64> mOnsets;
};

} // namespace lumicord
