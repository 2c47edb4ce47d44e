#pragma once

#include <QRect>

namespace lumicord {

/// The collage view's grid of tiles, worked out afresh from the view's size, the number of riffs
/// and the scroll bar (0 to 100, the scrolled share of the overflow in percent). Tiles are counted
/// from 0; rows and columns from 1.
class CollageGrid {
public:
    static constexpr int NominalColumnWidth = 160;
    static constexpr int RowHeight = 109;
    static constexpr int Margin = 20;

    CollageGrid(int width, int height, int tileCount, int scrollValue);

    int columns() const { return mColumns; }
    int columnWidth() const { return mColumnWidth; }
    int tileWidth() const { return mColumnWidth - 2 * Margin; }
    int rows() const { return mRows; }
    int contentHeight() const { return mRows * RowHeight; }
    /// True when the rows are taller than the view, so the scroll bar is needed.
    bool overflows() const { return mHeight < contentHeight(); }
    /// Pixels the grid is shifted up: 0 when everything fits.
    int scrollOffset() const { return mScrollOffset; }
    /// Row (from 1) of tile `index`.
    int rowOf(int index) const;
    /// Column (from 1) of tile `index`.
    int columnOf(int index) const;
    /// The cell of tile `index` in view coordinates, scrolled.
    QRect cell(int index) const;
    /// The player strip of tile `index` in view coordinates, scrolled.
    QRect playerStrip(int index) const;
    /// The tile under the view point (x, y), or -1 when the point lies beside every tile. A point
    /// right of the last column counts to the last column of its row.
    int tileAt(int x, int y) const;

private:
    int mWidth;
    int mHeight;
    int mTileCount;
    int mColumns;
    int mColumnWidth;
    int mRows;
    int mScrollOffset;
};

} // namespace lumicord
