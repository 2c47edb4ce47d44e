#include "librarylist/LibraryListGeometry.h"

#include "librarylist/FakeFolderItemRow2.h"

namespace lumicord::ListGeometry {

Badge countBadge(int textWidth)
{
    if (textWidth <= 36)
        return {30, 40};
    return {66 - textWidth, textWidth + 4};
}

int nameOffset(const QString &kind)
{
    if (kind.compare(RowKind::Song, Qt::CaseInsensitive) == 0)
        return 5;
    if (kind.compare(RowKind::SongRiff, Qt::CaseInsensitive) == 0
        || kind.compare(RowKind::LinkedFile, Qt::CaseInsensitive) == 0)
        return 10;
    return 0;
}

int dropRowAt(int y, int rowHeight, int scrollPosition, int rowCount)
{
    const int k = rowHeight == 0 ? 0 : y / rowHeight;
    int row = k + scrollPosition;
    const int middle = int((k + 0.5) * rowHeight);
    if (y - middle < 0)
        --row;
    if (row >= rowCount)
        row = rowCount - 1;
    return row;
}

int autoScrollRows(QPoint pointer, const QRect &list)
{
    const int left = list.left();
    const int right = list.left() + list.width();
    const int top = list.top();
    const int bottom = list.top() + list.height();
    if (pointer.x() < left || pointer.x() > right)
        return 0;
    if (pointer.y() < top)
        return -((top - pointer.y()) / 10) - 1;
    return (pointer.y() - bottom) / 10 + 1;
}

} // namespace lumicord::ListGeometry
