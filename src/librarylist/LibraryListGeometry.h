#pragma once

#include <QDate>
#include <QFont>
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

/// The date a date cell holds: year, month and day joined by "-", the day perhaps followed by a
/// time ("2026-12-17 12:20:00"); each part counts by its leading digits. Invalid for other text.
QDate cellDate(const QString &text);

/// The form in which dates fit `width` pixels in `font` (bold, as the selected row shows them, so
/// that every row shows the same form): the system's short date form, else that form with a
/// two-digit year, else year, month and day as numbers ("yyyy-MM-dd", then "yy-MM-dd").
QString dateFormatFitting(QFont font, int width);

/// The date as a date cell shows it in `width` pixels of `font`; empty for an invalid date.
QString dateText(const QDate &date, const QFont &font, int width);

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
