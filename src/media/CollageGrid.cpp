#include "media/CollageGrid.h"

#include <algorithm>

namespace lumicord {

namespace {

// The integer part of a division done in double precision.
int intOf(double value)
{
    return int(value);
}

} // namespace

CollageGrid::CollageGrid(int width, int height, int tileCount, int scrollValue)
    : mWidth(std::max(0, width))
    , mHeight(std::max(0, height))
    , mTileCount(std::max(0, tileCount))
{
    // A view narrower than one nominal tile still has one column, so nothing divides by zero.
    mColumns = std::max(1, intOf(double(mWidth) / NominalColumnWidth));
    mColumnWidth = intOf(double(mWidth) / mColumns);
    mRows = mTileCount == 0 ? 0 : intOf(double(mTileCount - 1) / mColumns + 1);
    mScrollOffset = overflows() ? intOf(double(scrollValue) * (contentHeight() - mHeight) / 100) : 0;
}

int CollageGrid::rowOf(int index) const
{
    return intOf(double(index) / mColumns + 1);
}

int CollageGrid::columnOf(int index) const
{
    return index % mColumns + 1;
}

QRect CollageGrid::cell(int index) const
{
    return QRect((columnOf(index) - 1) * mColumnWidth, (rowOf(index) - 1) * RowHeight - mScrollOffset, mColumnWidth,
                 RowHeight);
}

QRect CollageGrid::playerStrip(int index) const
{
    const QRect c = cell(index);
    return QRect(c.left() + Margin, c.top() + 40, tileWidth(), 16);
}

int CollageGrid::tileAt(int x, int y) const
{
    if (mColumnWidth <= 0)
        return -1;
    // The left-most pixel column of a cell counts to the cell on its left; a point right of the
    // last column stays in the last column rather than running on into the next row.
    int column = intOf(double(x - 1) / mColumnWidth + 1);
    column = std::clamp(column, 1, mColumns);
    const double rowValue = double(mScrollOffset + y) / RowHeight + 1;
    if (rowValue < 1)
        return -1;
    const int row = intOf(rowValue);
    const int index = (row - 1) * mColumns + column - 1;
    return index >= 0 && index < mTileCount ? index : -1;
}

} // namespace lumicord
