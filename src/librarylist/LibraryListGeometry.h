#pragma once

#include <QLatin1StringView>
#include <QPoint>
#include <QRect>
#include <QString>

namespace lumicord::ListGeometry {

/// The list's row height, the same for every row.
inline constexpr int RowHeight = 28;

/// Where the count badge of a folder or song row lies in its second cell: 40 wide from x 30 while
/// the number is at most 36 px wide, else growing to the left so that its right edge stays at 70.
struct Badge {
    int x;
    int width;
};
Badge countBadge(int textWidth);

/// How far right of the list's text position the name of a row of `kind` starts: top folders at
/// once, songs 5 px in, riffs and linked files 10 px in.
int nameOffset(const QString &kind);

/// The row a dragged row would be put after, for the pointer at `y` in the list (rows of
/// `rowHeight`, the first shown row `scrollPosition`, `rowCount` rows): the upper half of a row
/// gives the row above it, the lower half the row itself; below the last row the last row.
/// There is no lower bound: above the first row of a list scrolled to the top it is -1 or less.
int dropRowAt(int y, int rowHeight, int scrollPosition, int rowCount);

/// How many rows to scroll while a drag holds the pointer outside the list (`list` in screen
/// coordinates, edges included): one row per tick plus one for every full 10 px between the
/// pointer and the edge it passed, negative upwards; 0 beside the list.
int autoScrollRows(QPoint pointer, const QRect &list);

} // namespace lumicord::ListGeometry
