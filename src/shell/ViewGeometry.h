#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace lumicord {

/// Left edges of the three view buttons.
struct ViewButtonLefts {
    int list = 0;
    int normal = 0;
    int collage = 0;
};

/// Returns where the view buttons stand: side by side, a group three list-button widths wide
/// centred between the right edge of the Add Transcription button and the point 115 pixels left
/// of the window's right edge. A window so narrow that there is no room moves the group left.
ViewButtonLefts viewButtonLefts(int addTranscriptionRight, int windowWidth, int listWidth, int normalWidth);

/// The 22 headings of the library list in the list view, one per field of the row string.
const QList<QString> &listViewHeadings();

/// The 22 column widths of the library list in the list view; 0 hides a column.
const QList<int> &listViewColumnWidths();

/// The widths of the name and date columns of the library list in the normal view, which share
/// the list's width 72 to 28.
QPair<int, int> normalViewColumnWidths(int listWidth);

/// The library list's width in the normal view: it reaches the riff page's left edge.
inline constexpr int NormalViewListWidth = 283;

/// Returns how many collage tiles stand in a row of a collage `width` pixels wide: a 120-pixel
/// tile with 20 pixels on each side, at least one however narrow the collage is.
int collageColumns(int width);

/// Returns the collage view's place: from the window's left edge to the scroll bar, as high as
/// the library list.
QRect collageRect(const QRect &listRect, int windowWidth, int scrollBarWidth);

} // namespace lumicord
