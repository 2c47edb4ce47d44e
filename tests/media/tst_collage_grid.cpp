// The collage view's grid: columns, tile widths, scrolling and which tile a click hits.

#include "media/CollageGrid.h"

#include "TestMain.h"

using namespace lumicord;

// The slots build a CollageGrid from a width, a height, a tile count and a scroll bar position,
// and compare plain numbers. The common 1227 px view has 7 columns and rows 109 px high, and the
// expected values below follow from those two figures.
class TestCollageGrid : public QObject {
    Q_OBJECT
private slots:
    void geometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("tileWidth");
        // 1227 / 7 is 175 with 2 px left over at the right, and a tile is 40 px narrower than its
        // column: 135.
        QTest::newRow("1227 px: 7 columns of 175") << 1227 << 7 << 175 << 135;
        QTest::newRow("160 px: one column") << 160 << 1 << 160 << 120;
        QTest::newRow("320 px: two columns") << 320 << 2 << 160 << 120;
        QTest::newRow("159 px: still one column") << 159 << 1 << 159 << 119;
        QTest::newRow("40 px: one column") << 40 << 1 << 40 << 0;
        // The column count stays at 1 here, so the width can be divided by it. The tile width is
        // not clamped and goes to 0 - 40.
        QTest::newRow("0 px: one column, no division by zero") << 0 << 1 << 0 << -40;
    }
    void geometry()
    {
        QFETCH(int, width);
        const CollageGrid grid(width, 500, 8, 0);
        QTEST(grid.columns(), "columns");
        QTEST(grid.columnWidth(), "columnWidth");
        QTEST(grid.tileWidth(), "tileWidth");
    }

    void rowsAndScrolling_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("overflows");
        QTest::addColumn<int>("offset");
        QTest::newRow("empty list") << 0 << 500 << 40 << 0 << false << 0;
        QTest::newRow("eight in seven columns: two rows") << 8 << 500 << 0 << 2 << false << 0;
        // One row of 109 px fits in 500 px, so a bar left at 100 must not shift it.
        QTest::newRow("fitting rows ignore the bar") << 7 << 500 << 100 << 1 << false << 0;
        // 10 rows of 109 = 1090, 400 px taller than a 690 px view.
        QTest::newRow("bar at 50: half the overflow") << 70 << 690 << 50 << 10 << true << 200;
        QTest::newRow("bar at 100: last row meets the bottom") << 70 << 690 << 100 << 10 << true << 400;
    }
    void rowsAndScrolling()
    {
        QFETCH(int, tiles);
        QFETCH(int, height);
        QFETCH(int, scroll);
        const CollageGrid grid(1227, height, tiles, scroll);
        QTEST(grid.rows(), "rows");
        QTEST(grid.overflows(), "overflows");
        QTEST(grid.scrollOffset(), "offset");
    }

    void cells()
    {
        const CollageGrid grid(1227, 690, 70, 50);
        QCOMPARE(grid.cell(0), QRect(0, -200, 175, 109));
        // Tile 8 is row 1, column 1. Its top is 109 px less the 200 px that a bar at 50 scrolls
        // away.
        QCOMPARE(grid.cell(8), QRect(175, 109 - 200, 175, 109));
        // The strip starts 20 px in from the cell's left edge and 40 px below its top.
        QCOMPARE(grid.playerStrip(8), QRect(195, 109 - 200 + 40, 135, 16));
    }

    void hits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("tile");
        // The hit test gives the boundary pixel to the column on its left, although cell() draws
        // column 1 from x 175.
        QTest::newRow("x 175 is still the first column") << 1227 << 14 << 0 << 175 << 10 << 0;
        QTest::newRow("x 176 is the second column") << 1227 << 14 << 0 << 176 << 10 << 1;
        // The 7 columns end at 1225, so x 1226 falls in the leftover pixels and has to be held in
        // column 6, not counted as the first tile of the next row.
        QTest::newRow("right edge of row 1 stays in row 1") << 1227 << 14 << 0 << 1226 << 10 << 6;
        QTest::newRow("right edge with no second row") << 1227 << 7 << 0 << 1226 << 10 << 6;
        QTest::newRow("x 0 of row 1 is its first tile") << 1227 << 14 << 0 << 0 << 10 << 0;
        QTest::newRow("x 0 of row 2 is its first tile") << 1227 << 14 << 0 << 0 << 120 << 7;
        // Row 1, column 2 would be tile 9, but the 8 tiles end at index 7.
        QTest::newRow("empty cell after the last tile") << 1227 << 8 << 0 << 400 << 120 << -1;
        QTest::newRow("below the last row") << 1227 << 8 << 0 << 10 << 300 << -1;
        // The offset of 200 makes y 10 into 210, which is row 1, counted from 0.
        QTest::newRow("scrolled: y 10 lies in row 2") << 1227 << 70 << 50 << 10 << 10 << 7;
        QTest::newRow("narrow view: one column") << 100 << 3 << 0 << 90 << 120 << 1;
        QTest::newRow("zero-width view hits nothing") << 0 << 3 << 0 << 0 << 10 << -1;
        QTest::newRow("empty list") << 1227 << 0 << 0 << 10 << 10 << -1;
    }
    void hits()
    {
        QFETCH(int, width);
        QFETCH(int, tiles);
        QFETCH(int, scroll);
        QFETCH(int, x);
        QFETCH(int, y);
        // The scrolled row needs the 690 px view, where 70 tiles overflow by 400 px. The others
        // fit in 500 px.
        const int height = scroll ? 690 : 500;
        QTEST(CollageGrid(width, height, tiles, scroll).tileAt(x, y), "tile");
    }
};

LUMICORD_TEST_MAIN_CORE(TestCollageGrid)
#include "tst_collage_grid.moc"
