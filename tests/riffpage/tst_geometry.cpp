/*
 * Checks the riff page's layout arithmetic and its text contrast rule without creating a page or
 * widget. Each test has a _data partner that supplies rows, and QTest runs the test once per row,
 * so column names and types must agree with the QFETCH lines. The rows cover scrolling, note
 * heights, finding the slot under a y position, whether a list of slots can be printed, and the
 * colour chosen for text on a background.
 */
#include "riffpage/SlotGeometry.h"
#include "riffpage/SlotListPainter.h"

#include "TestMain.h"

#include <limits>

using namespace lumicord;

class GeometryTest : public QObject {
    Q_OBJECT
private slots:
    void offset_data();
    void offset();
    void noteHeights_data();
    void noteHeights();
    void hitTest_data();
    void hitTest();
    void printable_data();
    void printable();
    void readableText_data();
    void readableText();
};

// The offset is the scroll value held between 0 and total minus visible. For 1000 and 633 that
// limit is 367, so 183 stays, 500 becomes 367 and -5 becomes 0.
void GeometryTest::offset_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("offset");

    QTest::newRow("rows from the top") << 1000 << 633 << 183 << 183;
    QTest::newRow("bottom") << 1000 << 633 << 367 << 367;
    QTest::newRow("top") << 1000 << 633 << 0 << 0;
    QTest::newRow("beyond the bottom stops there") << 1000 << 633 << 500 << 367;
    QTest::newRow("one row over, bottom") << 634 << 633 << 1 << 1;
    QTest::newRow("one row over, beyond") << 634 << 633 << 100 << 1;
    QTest::newRow("page shorter") << 300 << 633 << 50 << 0;
    QTest::newRow("page as tall as the canvas") << 633 << 633 << 20 << 0;
    QTest::newRow("negative value") << 1000 << 633 << -5 << 0;
    // Guards against overflow: with these inputs, adding even 1 to the total would exceed int.
    QTest::newRow("largest page") << std::numeric_limits<int>::max() << 0 << std::numeric_limits<int>::max()
                                  << std::numeric_limits<int>::max();
}

void GeometryTest::offset()
{
    QFETCH(int, total);
    QFETCH(int, visible);
    QFETCH(int, value);
    QFETCH(int, offset);
    QCOMPARE(SlotGeometry::scrollOffset(total, visible, value), offset);
    QCOMPARE(SlotGeometry::scrollRange(total, visible), std::max(0, total - visible));
}

// The field is the content height with its fraction dropped, but at least 38, and the band is 80
// taller: 300.7 gives 300 and 380.
void GeometryTest::noteHeights_data()
{
    QTest::addColumn<double>("content");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("band");

    QTest::newRow("one short line") << 15.0 << 38 << 118;
    QTest::newRow("exactly the minimum") << 38.0 << 38 << 118;
    QTest::newRow("just under 39") << 38.99 << 38 << 118;
    QTest::newRow("fraction dropped") << 300.7 << 300 << 380;
    QTest::newRow("empty") << 0.0 << 38 << 118;
    // NaN fails every ordered comparison and has no defined conversion to int, so it has to end at
    // the minimum before any cast.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 38 << 118;
}

void GeometryTest::noteHeights()
{
    QFETCH(double, content);
    QFETCH(int, field);
    QFETCH(int, band);
    QCOMPARE(SlotGeometry::noteFieldHeight(content), field);
    QCOMPARE(SlotGeometry::noteBandHeight(content), band);
}

void GeometryTest::hitTest_data()
{
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("slot");

    // The y values below rest on heights of 160, 44 and 168, which put the band tops at 0, 160 and
    // 204 and the end at 372. Changing one of these constants means reworking the rows.
    const QList<int> three{SlotGeometry::TranscriptionHeight, SlotGeometry::AudioHeight,
                           SlotGeometry::LinkedFileHeight};
    QTest::newRow("first band") << three << 0 << 0 << 0;
    QTest::newRow("above the page") << three << 0 << -5 << 0;
    QTest::newRow("last row of first") << three << 0 << 159 << 0;
    QTest::newRow("bottom edge belongs to next") << three << 0 << 160 << 1;
    QTest::newRow("third band top") << three << 0 << 204 << 2;
    QTest::newRow("last row of last") << three << 0 << 371 << 2;
    QTest::newRow("below the last") << three << 0 << 372 << -1;
    // The offset is added to y before the search: 632 + 367 = 999, the last row of the second
    // band. In the next two rows, 499 is still in the first band and 500 starts the second.
    QTest::newRow("scrolled to bottom") << QList<int>{500, 500} << 367 << 632 << 1;
    QTest::newRow("scrolled, first band gone") << QList<int>{500, 500} << 367 << 132 << 0;
    QTest::newRow("scrolled, second band") << QList<int>{500, 500} << 367 << 133 << 1;
    QTest::newRow("no slots") << QList<int>{} << 0 << 0 << -1;
}

void GeometryTest::hitTest()
{
    QFETCH(QList<int>, heights);
    QFETCH(int, offset);
    QFETCH(int, y);
    QFETCH(int, slot);
    QCOMPARE(SlotGeometry::slotAtY(heights, y, offset), slot);
    if (slot >= 0) {
        const int top = SlotGeometry::slotTop(heights, slot, offset);
        // A y above the page counts as slot 0, whose top then lies below y, so that slot is
        // exempt.
        QVERIFY(top <= y || slot == 0);
        QVERIFY(y < top + heights[slot]);
    }
}

// One note or transcription anywhere in the list is enough, and the case of the type name doesn't
// matter.
void GeometryTest::printable_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<bool>("printable");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("media and links") << QStringList{"Audio", "Video", "LinkedFile"} << false;
    QTest::newRow("a note last") << QStringList{"Audio", "note"} << true;
    QTest::newRow("a transcription") << QStringList{"TRANSCRIPTION"} << true;
}

void GeometryTest::printable()
{
    QFETCH(QStringList, types);
    QFETCH(bool, printable);
    QCOMPARE(SlotGeometry::hasPrintableSlot(types), printable);
}

// kept tells whether the colour already reaches a contrast of 4.5 and must come back unchanged. On
// the page grey, white reaches only about 4.1, while black reaches about 5.2.
void GeometryTest::readableText_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");
    const QColor page(0x7E, 0x7E, 0x7E);
    QTest::newRow("grey labels on the page") << QColor(0x55, 0x55, 0x55) << page << false;
    QTest::newRow("white values on the page") << QColor(Qt::white) << page << false;
    QTest::newRow("black on the page") << QColor(Qt::black) << page << true;
    QTest::newRow("white on the header's slate") << QColor(Qt::white) << QColor(0x2B, 0x2B, 0x2B) << true;
    QTest::newRow("dark red on white paper") << QColor(0x99, 0x00, 0x00) << QColor(Qt::white) << true;
}

void GeometryTest::readableText()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    const QColor shown = SlotListPainter::readableOn(text, background);
    QVERIFY(SlotListPainter::contrastRatio(shown, background) >= 4.5);
    QCOMPARE(shown == text, kept);
    // A replacement may only be darker. A row with dim text on a dark background could not meet
    // both this and the 4.5 above.
    QVERIFY(shown.lightnessF() <= text.lightnessF());
    // Pins the scale of the ratio at its upper end: (1 + 0.05) / (0 + 0.05) = 21.
    QCOMPARE(SlotListPainter::contrastRatio(Qt::black, Qt::white), 21.0);
}

LUMICORD_TEST_MAIN_CORE(GeometryTest)
#include "tst_geometry.moc"
