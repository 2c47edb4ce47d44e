/*
 * Pins down the pixel geometry of the riff header: where its parts stand at several page widths,
 * and which part a point hits. The placement rows show the progression staying centred as the page
 * widens. The hit rows all use one width and probe the pixels on and beside each zone's edge,
 * because bounds belong to no zone and a slip of one pixel would otherwise pass unseen. Each row
 * ends in a Hit whose kind, row and column are compared one by one.
 */
#include "riffpage/RiffHeaderGeometry.h"

#include "TestMain.h"

using namespace lumicord;
using Hit = RiffHeaderGeometry::Hit;

Q_DECLARE_METATYPE(Hit)

class HeaderZonesTest : public QObject {
    Q_OBJECT
private slots:
    void places_data();
    void places();
    void zones_data();
    void zones();
};

void HeaderZonesTest::places_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("progressionLeft");
    QTest::addColumn<int>("stripLeft");
    QTest::addColumn<int>("firstCentre");
    QTest::addColumn<int>("lastCentre");

    // Half of the width beyond 959 goes to the left, rounded up: 1000 has 41 spare, so 13 + 21 =
    // 34, and 960 has 1 spare, so 13 + 1 = 14. The strip starts 57 further right, the first cell's
    // centre lies 34 into the strip, and the twelfth is 11 cells of 68 beyond it: 104 + 748 = 852.
    QTest::newRow("designed width") << 959 << 13 << 70 << 104 << 852;
    QTest::newRow("1000") << 1000 << 34 << 91 << 125 << 873;
    QTest::newRow("odd spare width") << 960 << 14 << 71 << 105 << 853;
    QTest::newRow("widest window") << 1717 << 392 << 449 << 483 << 1231;
}

void HeaderZonesTest::places()
{
    QFETCH(int, width);
    QFETCH(int, progressionLeft);
    QCOMPARE(RiffHeaderGeometry::progressionLeft(width), progressionLeft);
    QFETCH(int, stripLeft);
    QCOMPARE(RiffHeaderGeometry::stripLeft(width), stripLeft);
    QFETCH(int, firstCentre);
    // Cells are numbered from 1 to 12 here, not from 0.
    QCOMPARE(RiffHeaderGeometry::cellCentre(width, 1), firstCentre);
    QFETCH(int, lastCentre);
    QCOMPARE(RiffHeaderGeometry::cellCentre(width, 12), lastCentre);
}

void HeaderZonesTest::zones_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("titleWidth");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<Hit>("hit");

    // Must equal W in zones(), since the x values below are worked out for this width.
    constexpr int W = 959;
    // The left edge of the header text; the characteristics' x values are counted from it.
    constexpr int G = W - RiffHeaderGeometry::HeaderTextWidth;
    const Hit none;
    QTest::newRow("date") << true << 100 << 170 << 70 << Hit{Hit::Date, 0, 0};
    QTest::newRow("date, no riff") << false << 0 << 170 << 70 << none;
    // Both bounds miss: at this height the date takes x from 161 to 177.
    QTest::newRow("date's left bound") << true << 100 << 160 << 70 << none;
    QTest::newRow("date's right bound") << true << 100 << 178 << 70 << none;
    QTest::newRow("date's inner corner") << true << 100 << 161 << 61 << Hit{Hit::Date, 0, 0};
    QTest::newRow("title") << true << 100 << 30 << 40 << Hit{Hit::Title, 0, 0};
    QTest::newRow("title's end") << true << 100 << 121 << 40 << none;
    QTest::newRow("title's top bound") << true << 100 << 30 << 21 << none;
    QTest::newRow("title, no riff") << false << 100 << 30 << 40 << none;
    QTest::newRow("Key") << true << 10 << G + 60 << 30 << Hit{Hit::Characteristic, 2, 1};
    // The title reaches over the grid here, and the same point that gave Key above now gives the
    // title, so the title must be tested before the characteristics.
    QTest::newRow("Key under a long title") << true << G + 100 << G + 60 << 30 << Hit{Hit::Title, 0, 0};
    // The grid answers with no riff open, unlike the date and the title, which need one.
    QTest::newRow("Genre, no riff") << false << 0 << G + 52 << 0 << Hit{Hit::Characteristic, 1, 1};
    QTest::newRow("Genre's top edge") << false << 0 << G + 52 << -1 << none;
    QTest::newRow("between columns 1 and 2") << true << 10 << G + 130 << 30 << none;
    // The rows fit bounds 17 apart, from -1 through 16 to 67, with each bound outside both its
    // neighbours: 16 misses, 17 is row 2, 66 is still row 4 and 67 is below the grid.
    QTest::newRow("row bound 16 is row 2's") << false << 0 << G + 60 << 16 << none;
    QTest::newRow("row 2 starts at 17") << false << 0 << G + 60 << 17 << Hit{Hit::Characteristic, 2, 1};
    QTest::newRow("Mode") << false << 0 << G + 60 << 66 << Hit{Hit::Characteristic, 4, 1};
    QTest::newRow("below the grid") << false << 0 << G + 60 << 67 << none;
    QTest::newRow("column 2's left bound") << false << 0 << G + 208 << 5 << none;
    QTest::newRow("Tempo") << false << 0 << G + 209 << 5 << Hit{Hit::Characteristic, 1, 2};
    QTest::newRow("Length") << false << 0 << G + 441 << 60 << Hit{Hit::Characteristic, 4, 3};
    QTest::newRow("TonalCharacter at the right edge") << false << 0 << W - 1 << 60 << Hit{Hit::Characteristic, 4, 4};
    QTest::newRow("past the right edge") << false << 0 << W << 60 << none;
    // Cells are 68 wide from the strip's left at 70, so cell 1 lies between 70 and 138 and the
    // strip ends at 70 + 12 * 68 = 886. Those three x values all miss.
    QTest::newRow("chord 1") << false << 0 << 104 << 130 << Hit{Hit::Progression, 1, 1};
    QTest::newRow("strip's left bound") << false << 0 << 70 << 130 << none;
    QTest::newRow("between cells 1 and 2") << false << 0 << 138 << 130 << none;
    QTest::newRow("time signature 12") << false << 0 << 852 << 170 << Hit{Hit::Progression, 3, 12};
    QTest::newRow("strip's right bound") << false << 0 << 886 << 170 << none;
    // Four cells take 272, so cell 5's left bound is 342 and this is the first pixel inside it,
    // 343.
    QTest::newRow("modifier 5") << false << 0 << 70 + 68 * 4 + 1 << 150 << Hit{Hit::Progression, 2, 5};
    QTest::newRow("between chords and modifiers") << false << 0 << 104 << 141 << none;
    QTest::newRow("chord row's top bound") << false << 0 << 104 << 118 << none;
    QTest::newRow("time row's bottom bound") << false << 0 << 104 << 180 << none;
}

void HeaderZonesTest::zones()
{
    QFETCH(bool, open);
    QFETCH(int, titleWidth);
    QFETCH(int, x);
    QFETCH(int, y);
    constexpr int W = 959;
    QFETCH(Hit, hit);
    // The text's left edge comes from headerTextLeft() here but from HeaderTextWidth in the table,
    // so the rows near the edges of the grid also fail if the two disagree.
    const Hit found = RiffHeaderGeometry::hitTest(W, RiffHeaderGeometry::headerTextLeft(W), open, titleWidth, x, y);
    QCOMPARE(found.kind, hit.kind);
    QCOMPARE(found.row, hit.row);
    QCOMPARE(found.column, hit.column);
}

LUMICORD_TEST_MAIN_CORE(HeaderZonesTest)
#include "tst_header_zones.moc"
