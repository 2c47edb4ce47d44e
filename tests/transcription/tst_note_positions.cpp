/*
 * Checks the arithmetic that turns columns and rows into pixels, the ledger lines built on it, and
 * the area that a pen line covers. Positions and line areas are compared as plain numbers, and
 * ledger lines through the log of a RecordingCanvas. The last test paints on real images at two
 * pixel ratios and compares the inked pixels one by one. Both pixel helpers list their points row
 * by row from the top, because the lists are compared in order.
 */
#include "transcription/render/NotePositions.h"
#include "transcription/render/RecordingCanvas.h"
#include "transcription/render/TranscriptionCanvas.h"

#include "TestMain.h"

#include <QPainter>

using namespace lumicord;

namespace {

// The pixels of `image` (in device pixels) that are not transparent, as "x,y" in row order.
QStringList inkedPixels(const QImage &image)
{
    QStringList pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                pixels << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    }
    return pixels;
}

// The pixels that a rectangle should ink, where width and height are counts: left 3 and width 2
// give x 3 and 4.
QStringList rectPixels(int left, int top, int width, int height)
{
    QStringList pixels;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x)
            pixels << QStringLiteral("%1,%2").arg(x).arg(y);
    }
    return pixels;
}

// A ledger line reaches 10 pixels to both sides of x and, with its 1x1 pen, covers 21 pixels.
QString ledger(int x, int y)
{
    return QStringLiteral("line %1,%3 %2,%3 pen 1x1 #000000").arg(x - 10).arg(x + 10).arg(y);
}

} // namespace

class NotePositionsTest : public QObject {
    Q_OBJECT
private slots:
    void columnX_data();
    void columnX();
    void rowY_data();
    void rowY();
    void ledgerLines_data();
    void ledgerLines();
    void ledgerLinesLeaveABlackPen();
    void sweptLines_data();
    void sweptLines();
    void crispAtEveryPixelRatio_data();
    void crispAtEveryPixelRatio();
};

// The result is the staff line's start plus 18 pixels for each local column: 154 + 2 * 18 = 190.
// Staff lines are numbered from 1, and a number without an entry in the list, such as 0 or 4 here,
// gives 0.
void NotePositionsTest::columnX_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("staff");
    QTest::addColumn<int>("local");
    QTest::addColumn<int>("x");
    QTest::newRow("first column of the first staff") << 0 << 1 << 0 << 154;
    QTest::newRow("second element column") << 2 << 1 << 2 << 190;
    // A column of a later staff line starts again from that staff line's own start.
    QTest::newRow("local column 0 of the second staff") << 48 << 2 << 0 << 113;
    // The global column is passed along but has no effect; 9999 gives the same 113 as 48 does.
    QTest::newRow("same point whatever the global column") << 9999 << 2 << 0 << 113;
    QTest::newRow("third staff") << 100 << 3 << 5 << 95 + 90;
    QTest::newRow("no such staff") << 0 << 4 << 0 << 0;
    QTest::newRow("staff 0") << 0 << 0 << 0 << 0;
}

void NotePositionsTest::columnX()
{
    QFETCH(int, column);
    QFETCH(int, staff);
    QFETCH(int, local);
    QFETCH(int, x);
    const QList<int> startX{154, 113, 95};
    // The column counts are the caller's; the position does not depend on them.
    QCOMPARE(getNoteXPosition(column, startX, 18, 40, 42, staff, local), x);
    QCOMPARE(getNoteXPosition(column, startX, 18, 0, 0, staff, local), x);
}

// The position is row zero minus half the spacing per row, and the fraction is dropped from the
// final result, not from the offset. Row 3 at spacing 13 gives 200 - 19.5 = 180.5, so 180; cutting
// the offset to 19 first would give 181.
void NotePositionsTest::rowY_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("rowZero");
    QTest::addColumn<int>("y");
    QTest::newRow("bottom line, spacing 12") << 10 << 12 << 190 << 130;
    QTest::newRow("top line, spacing 12") << 18 << 12 << 190 << 82;
    QTest::newRow("row 0") << 0 << 12 << 190 << 190;
    QTest::newRow("half pixel truncated, not rounded") << 3 << 13 << 200 << 180;
    // With row zero at 0 the exact value is -19.5. Dropping the fraction gives -19, where rounding
    // down would give -20.
    QTest::newRow("truncated toward zero below 0") << 3 << 13 << 0 << -19;
    QTest::newRow("tablature spacing 23") << 5 << 23 << 300 << 242;
    QTest::newRow("row below row 0") << -1 << 13 << 200 << 206;
}

void NotePositionsTest::rowY()
{
    QFETCH(int, row);
    QFETCH(int, spacing);
    QFETCH(int, rowZero);
    QFETCH(int, y);
    // The second staff line's entry is offset by 170 so that reading the wrong entry shows up as a
    // wrong y.
    QCOMPARE(getNoteYPosition(row, 6, {rowZero, rowZero + 170}, spacing, 40, 42, 1), y);
    QCOMPARE(getNoteYPosition(row, 6, {0, rowZero}, spacing, 40, 42, 2), y);
    // A staff line without an entry in the list gives 0.
    QCOMPARE(getNoteYPosition(row, 6, {rowZero}, spacing, 40, 42, 2), 0);
}

// Ledger lines lie on even rows outside the staff, from row 20 up and from row 8 down. They are
// expected from the note towards the staff. A note on an odd row starts half a spacing nearer the
// staff: row 23 at y 52 gives 58, then 70.
void NotePositionsTest::ledgerLines_data()
{
    QTest::addColumn<bool>("above");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("row 18, the top line") << true << 18 << 82 << 12 << QList<int>{};
    QTest::newRow("row 19, above the top line") << true << 19 << 76 << 12 << QList<int>{};
    QTest::newRow("row 20, through the note") << true << 20 << 70 << 12 << QList<int>{70};
    QTest::newRow("row 21, half a spacing below") << true << 21 << 64 << 12 << QList<int>{70};
    QTest::newRow("row 23, rows 22 and 20") << true << 23 << 52 << 12 << QList<int>{58, 70};
    QTest::newRow("row 30, six lines") << true << 30 << 10 << 12 << QList<int>{10, 22, 34, 46, 58, 70};
    // Half of 13 is cut to 6, so the line is at 64 + 6 = 70 and not at 71.
    QTest::newRow("odd spacing truncates the half") << true << 21 << 64 << 13 << QList<int>{70};
    // Counting down from row 1001 would take hundreds of lines. The number stops at six, as many
    // as row 30 needs, and they are spaced from the given y of 0: 6, 18 and so on to 66.
    QTest::newRow("a damaged row draws no more than the grid's top") << true << 1001 << 0 << 12
                                                                     << QList<int>{6, 18, 30, 42, 54, 66};
    QTest::newRow("row 10, the bottom line") << false << 10 << 130 << 12 << QList<int>{};
    QTest::newRow("row 9, below the bottom line") << false << 9 << 136 << 12 << QList<int>{};
    QTest::newRow("row 8, through the note") << false << 8 << 142 << 12 << QList<int>{142};
    QTest::newRow("row 7, half a spacing above") << false << 7 << 148 << 12 << QList<int>{142};
    QTest::newRow("row 0, five lines") << false << 0 << 190 << 12 << QList<int>{190, 178, 166, 154, 142};
    // Below the staff the limit is five lines, as many as row 0 needs. The y fits the row, 190 +
    // 999 * 6 = 6184, and the first line is half a spacing above it.
    QTest::newRow("a damaged row draws no more than the grid's bottom") << false << -999 << 6184 << 12
                                                                        << QList<int>{6178, 6166, 6154, 6142, 6130};
}

void NotePositionsTest::ledgerLines()
{
    QFETCH(bool, above);
    QFETCH(int, row);
    QFETCH(int, y);
    QFETCH(int, spacing);
    QFETCH(QList<int>, lines);
    RecordingCanvas canvas;
    if (above)
        DrawUpperLedgerLines(canvas, 200, y, row, spacing);
    else
        DrawLowerLedgerLines(canvas, 200, y, row, spacing);
    QStringList expected;
    for (int lineY : lines)
        expected << ledger(200, lineY);
    QCOMPARE(canvas.log(), expected);
}

void NotePositionsTest::ledgerLinesLeaveABlackPen()
{
    // Starts with a red pen of another size to show that the ledger functions set their own pen.
    // Row 18 needs no line at all, yet the pen must still come back black and 1x1.
    RecordingCanvas canvas;
    canvas.setColor(Qt::red);
    canvas.setPenSize(3, 4);
    DrawUpperLedgerLines(canvas, 100, 50, 18, 12);
    QCOMPARE(canvas.penSize(), QSize(1, 1));
    QCOMPARE(canvas.color(), QColor(Qt::black));
    canvas.setPenSize(2, 9);
    DrawLowerLedgerLines(canvas, 100, 150, 6, 12);
    QCOMPARE(canvas.penSize(), QSize(1, 1));
    // Both entries come from the second call, for rows 6 and 8, so the first call logged nothing.
    QCOMPARE(canvas.log().size(), 2);
}

// The area is what a pen rectangle covers when its top left corner travels along the line. A stem
// from 128 to 80 with a 2x2 pen therefore reaches down to 130 and right to 162.
void NotePositionsTest::sweptLines_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QSize>("pen");
    QTest::addColumn<QPolygon>("area");
    QTest::newRow("stem up") << QPoint(160, 128) << QPoint(160, 80) << QSize(2, 2)
                             << QPolygon(QList<QPoint>{{160, 80}, {160, 130}, {162, 130}, {162, 80}});
    QTest::newRow("beam") << QPoint(162, 78) << QPoint(195, 78) << QSize(1, 9)
                          << QPolygon(QList<QPoint>{{162, 78}, {162, 87}, {196, 87}, {196, 78}});
    // On a slope the pen's corners at both ends form the outline, which has six points and not
    // four. Two of them are the lower corners at the left end, 162,87 and 163,87.
    QTest::newRow("sloped beam") << QPoint(162, 78) << QPoint(195, 66) << QSize(1, 9)
                                 << QPolygon(QList<QPoint>{{162, 78}, {162, 87}, {163, 87}, {196, 75}, {196, 66},
                                                           {195, 66}});
    QTest::newRow("a point") << QPoint(5, 5) << QPoint(5, 5) << QSize(1, 1)
                             << QPolygon(QList<QPoint>{{5, 5}, {5, 6}, {6, 6}, {6, 5}});
    QTest::newRow("pen below 1 counts as 1") << QPoint(0, 0) << QPoint(4, 0) << QSize(0, -3)
                                             << QPolygon(QList<QPoint>{{0, 0}, {0, 1}, {5, 1}, {5, 0}});
}

void NotePositionsTest::sweptLines()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QSize, pen);
    QFETCH(QPolygon, area);
    // The corners of the convex area, in any order.
    const auto corners = [](const QPolygon &polygon) {
        // Sorting the points as text removes the starting corner and the direction round the
        // outline, neither of which matters for filling it.
        QStringList list;
        for (const QPoint &p : polygon)
            list << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
        list.sort();
        return list;
    };
    QCOMPARE(corners(sweptLinePolygon(from, to, pen)), corners(area));
    // Drawing the line from the other end must cover the same area.
    QCOMPARE(corners(sweptLinePolygon(to, from, pen)), corners(area));
}

void NotePositionsTest::crispAtEveryPixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

// Pen lines and rectangles cover whole pixels exactly, also on a high-density surface.
void NotePositionsTest::crispAtEveryPixelRatio()
{
    QFETCH(qreal, ratio);
    const int r = int(ratio);
    const auto draw = [ratio](const std::function<void(TranscriptionCanvas &)> &paint) {
        QImage image(QSize(24, 24) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Smoothing is switched on deliberately for this check: an edge off the pixel grid would
        // then tint neighbouring pixels, and these would appear as extra entries in the list.
        painter.setRenderHint(QPainter::Antialiasing, true);
        PainterCanvas canvas(painter, 24);
        paint(canvas);
        // The painter has to finish before the image is read, so that all drawing has arrived in
        // it.
        painter.end();
        return inkedPixels(image);
    };
    // The line runs upwards from y 8 to 2, and the 2 pixel pen adds a row below 8, so rows 2 to 9
    // are inked: 8 rows, 2 wide, multiplied by the ratio.
    QCOMPARE(draw([](TranscriptionCanvas &g) {
                 g.setPenSize(2, 2);
                 g.drawLine(QPoint(3, 8), QPoint(3, 2));
             }),
             rectPixels(3 * r, 2 * r, 2 * r, 8 * r));
    // Row 20 needs a single ledger line, at the given y of 5. It spans x 1 to 21, which makes 21
    // pixels and just fits the 24 pixel image.
    QCOMPARE(draw([](TranscriptionCanvas &g) { DrawUpperLedgerLines(g, 11, 5, 20, 12); }),
             rectPixels(1 * r, 5 * r, 21 * r, 1 * r));
    QCOMPARE(draw([](TranscriptionCanvas &g) { g.fillRect(QRect(4, 6, 7, 3)); }), rectPixels(4 * r, 6 * r, 7 * r, 3 * r));
}

LUMICORD_TEST_MAIN_GUI(NotePositionsTest)
#include "tst_note_positions.moc"
