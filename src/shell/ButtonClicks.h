#pragma once

#include <QtGlobal>

namespace lumicord {

/// The mouse rules every picture button shares: a press that comes less than 0.3 s after the last
/// release is the second half of a double click, and only a release strictly inside counts.
struct ButtonClicks {
    /// Microseconds after a release within which a press counts as a double click.
    static constexpr qint64 DoubleClickMicroseconds = 300'000;

    /// Returns true when a press at clock reading `now` follows the release at `lastClickTime`
    /// closely enough to be the second half of a double click.
    static bool isDoubleClick(qint64 now, qint64 lastClickTime) { return now < lastClickTime + DoubleClickMicroseconds; }

    /// Returns true when (x, y) lies strictly inside a button `width` by `height`: a release on
    /// the edge counts as outside.
    static bool isInside(int x, int y, int width, int height) { return 0 < x && x < width && 0 < y && y < height; }
};

} // namespace lumicord
