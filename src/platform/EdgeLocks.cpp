/*
 * Moves or stretches a control when its window changes size: fromLetters turns letters into edge
 * flags, and anchoredGeometry applies one rule per axis, left and right for x, top and bottom for
 * y.
 */
#include "platform/EdgeLocks.h"

namespace lumicord {

EdgeLocks EdgeLocks::fromLetters(const char *letters)
{
    // Starts with nothing locked, unlike the struct's defaults, so null or empty letters lock no
    // edge.
    EdgeLocks locks{false, false, false, false};
    for (const char *c = letters; c && *c; ++c) {
        switch (*c) {
        case 'L': locks.left = true; break;
        case 'T': locks.top = true; break;
        case 'R': locks.right = true; break;
        case 'B': locks.bottom = true; break;
        default: break;
        }
    }
    return locks;
}

namespace {

// One axis: returns {start, length} for a control at [start, start + length) in a window of
// `designExtent` that now measures `extent`.
std::pair<int, int> anchorAxis(int start, int length, bool lockStart, bool lockEnd, int designExtent, int extent)
{
    // For a window grown from 800 to 1000, delta is 200: a control at 700 of length 80 becomes
    // {700, 280} with both ends locked, or {900, 80} with only the end locked.
    const int delta = extent - designExtent;
    if (lockStart && lockEnd)
        return {start, length + delta};
    if (lockEnd)
        return {start + delta, length};
    return {start, length};
}

} // namespace

QRect anchoredGeometry(const QRect &design, EdgeLocks locks, QSize designSize, QSize current)
{
    const auto [x, w] = anchorAxis(design.x(), design.width(), locks.left, locks.right,
                                   designSize.width(), current.width());
    const auto [y, h] = anchorAxis(design.y(), design.height(), locks.top, locks.bottom,
                                   designSize.height(), current.height());
    return QRect(x, y, w, h);
}

} // namespace lumicord
