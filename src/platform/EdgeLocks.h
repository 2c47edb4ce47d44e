#pragma once

#include <QRect>
#include <QSize>

namespace lumicord {

/// Which edges of a control keep their distance to the same edge of the window on resize.
struct EdgeLocks {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;

    /// Parses letters such as "L T R B" or "LTB"; any other character is ignored.
    static EdgeLocks fromLetters(const char *letters);
};

/// Returns where a control designed at `design` inside a window of `designSize` lies when the
/// window is `current`: a locked edge keeps its distance to its window edge; a control locked on
/// both opposite edges stretches, one locked on neither keeps its design position.
QRect anchoredGeometry(const QRect &design, EdgeLocks locks, QSize designSize, QSize current);

} // namespace lumicord
