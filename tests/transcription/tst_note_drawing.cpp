// Stems, beams, secondary lines and flags of beam groups, by their coordinates on a recording
// canvas: a standard staff whose first staff line starts at x 154 with row 0 at y 190 (the bottom
// line, row 10, at 130; the top line, row 18, at 82).

#include "transcription/render/NoteDrawing.h"

#include "transcription/render/TranscriptionCanvas.h"

#include "GeneratedMusic.h"
#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QPainter>
#include <QTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Columns are 18 pixels apart, so column 2 of the first staff line lies at 154 + 36 = 190. A row
// is half of Spacing, 6 pixels, and y falls as rows rise: row 12 is at 190 - 72 = 118.
const QList<int> StartX{154, 118};
const QList<int> RowZeroY{190, 360};
constexpr int Spacing = 12;
// Column 42 comes out one column into the second staff line, at 118 + 18 = 136, as the stem at 142
// in the "second staff line" row shows. Changing these two counts moves the expected numbers of
// that row.
constexpr int FirstLine = 40;
constexpr int LaterLine = 42;

// Runs the drawing against a canvas that logs its calls as text, in drawing order. Comparing the
// log therefore checks the order of stems, beams and flags as well as their coordinates.
QStringList drawGroups(const RiffSlot &slot, QSize *penAfter = nullptr)
{
    RecordingCanvas g = recordingCanvas();
    DrawBeamedNotes(g, paintPictures(), slot, StartX, RowZeroY, Spacing, FirstLine, LaterLine);
    if (penAfter)
        *penAfter = g.penSize();
    QStringList lines = g.log();
    // Black is cut from the entries to keep the expected rows short. An entry in another colour
    // keeps its colour text and so fails the comparison.
    for (QString &line : lines)
        line.remove(QLatin1String(" #000000"));
    return lines;
}

// The groups of the slot painted black on white through a painter, at a device pixel ratio.
QImage paintGroups(const RiffSlot &slot, qreal ratio, const QRect &area = {})
{
    QImage image(QSize(400, 400) * ratio, QImage::Format_ARGB32_Premultiplied);
    // The ratio has to be set before the painter opens on the image. From then on the drawing uses
    // the same 400 by 400 logical coordinates at 1x and 2x, and only the device pixels get finer.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas g(painter, 400);
    DrawBeamedNotes(g, paintPictures(), slot, StartX, RowZeroY, Spacing, FirstLine, LaterLine, area);
    return image;
}

// The runs of dark pixels down the device column at logical x, as "top-bottom" in device rows.
QStringList darkRuns(const QImage &image, int x)
{
    const int column = int(x * image.devicePixelRatio());
    QStringList runs;
    int start = -1;
    // The loop goes one row past the image so that a run touching the bottom edge is closed too.
    // In that extra row the height test comes first and keeps pixel() from being read out of
    // range.
    for (int y = 0; y <= image.height(); ++y) {
        const bool dark = y < image.height() && qGray(image.pixel(column, y)) < 128;
        if (dark && start < 0)
            start = y;
        if (!dark && start >= 0) {
            runs << QStringLiteral("%1-%2").arg(start).arg(y - 1);
            start = -1;
        }
    }
    return runs;
}

// The pixels that are neither white nor black, in the logical rectangle.
int greyPixels(const QImage &image, const QRect &area)
{
    const qreal r = image.devicePixelRatio();
    int count = 0;
    // QRect::bottom() is the last row inside the rectangle, so 1 is added before scaling. For a
    // rectangle with rows 240 to 254 at 2x the loop covers device rows 480 to 509; without the 1
    // it would stop at 507.
    for (int y = int(area.top() * r); y < int((area.bottom() + 1) * r); ++y) {
        for (int x = int(area.left() * r); x < int((area.right() + 1) * r); ++x) {
            const int grey = qGray(image.pixel(x, y));
            // The comparison gives 0 or 1, so it counts the pixel directly. Pure black and pure
            // white add nothing, which leaves the half-covered pixels of smoothed edges.
            count += grey > 0 && grey < 255;
        }
    }
    return count;
}

// Height in logical pixels, needed because an inverted flag is placed by its bottom edge. Its
// expected top then follows from the picture and survives a change of artwork.
int pictureHeight(const char *name)
{
    return paintPictures().picture(QString::fromLatin1(name)).deviceIndependentSize().toSize().height();
}

} // namespace

class NoteDrawingTest : public QObject {
    Q_OBJECT

private slots:
    // An upward stem stands 6 pixels right of the column and starts 2 above the row: 160,128 for
    // note 0/10. A downward stem stands 7 to the left and starts on the row: 147,82 for note 0/18.
    // The basic length is 48, four spaces. The beam's 5 pixel pen starts 2 pixels before the stem
    // end, so 80 gives a beam covering 78 to 82. It runs from 162 to 195, just between stems 2
    // pixels wide at 160 and 196.
    void groups_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("rise");
        QTest::addColumn<QString>("sixteenth");
        QTest::addColumn<QString>("thirtysecond");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("level, stems up") << "8th Note 0/10; 8th Note 2/10" << false << 0 << "" << ""
            << QStringList{"line 160,128 160,80 pen 2x2", "line 196,128 196,80 pen 2x2", "line 162,78 195,78 pen 1x5"};
        QTest::newRow("level, stems down") << "8th Note 0/18; 8th Note 2/18" << true << 0 << "" << ""
            << QStringList{"line 147,82 147,130 pen 2x2", "line 183,82 183,130 pen 2x2",
                           "line 149,128 182,128 pen 1x5"};
        // The rise is counted in rows, so 2 lifts the right end by 12 pixels. The second head is
        // also 12 higher, at 118, and both stems keep their 48 pixels: 128 to 80 and 116 to 68.
        QTest::newRow("rising, stems up") << "8th Note 0/10; 8th Note 2/12" << false << 2 << "" << ""
            << QStringList{"line 160,128 160,80 pen 2x2", "line 196,116 196,68 pen 2x2", "line 162,78 195,66 pen 1x5"};
        // With stems down the rise keeps its sign: -2 rows puts the right end 12 pixels lower,
        // from 128 to 140.
        QTest::newRow("falling, stems down") << "8th Note 0/18; 8th Note 2/16" << true << -2 << "" << ""
            << QStringList{"line 147,82 147,130 pen 2x2", "line 183,94 183,142 pen 2x2",
                           "line 149,128 182,140 pen 1x5"};
        // "0-1" names the first and last member of a secondary line by index. The line lies 8
        // pixels from the beam towards the heads, at 78 + 8 = 86.
        QTest::newRow("16th line over both") << "16th Note 0/10; 16th Note 2/10" << false << 0 << "0-1" << ""
            << QStringList{"line 160,128 160,80 pen 2x2", "line 196,128 196,80 pen 2x2", "line 162,78 195,78 pen 1x5",
                           "line 162,86 195,86 pen 1x5"};
        // A range of one member has no second stem to reach, so it becomes a stub 15 pixels long.
        // On the last note it has to point back into the group, from 194 to 179; on the first note
        // it points forward, from 162 to 177.
        QTest::newRow("stub on the last note points left") << "8th Note 0/10; 16th Note 2/10" << false << 0 << "1-1" << ""
            << QStringList{"line 160,128 160,80 pen 2x2", "line 196,128 196,80 pen 2x2", "line 162,78 195,78 pen 1x5",
                           "line 194,86 179,86 pen 1x5"};
        QTest::newRow("stub on the first note points right") << "16th Note 0/10; 8th Note 2/10" << false << 0 << "0-0"
            << "" << QStringList{"line 160,128 160,80 pen 2x2", "line 196,128 196,80 pen 2x2",
                                 "line 162,78 195,78 pen 1x5", "line 162,86 177,86 pen 1x5"};
        // Three lines need more room, so the stems grow from 48 to 60 pixels and the beam moves to
        // 66. The 32nd range draws at 74 and 82, and its line at 74 falls on the 16th line, so
        // three separate lines are visible.
        QTest::newRow("32nd lines lengthen the stems") << "32nd Note 0/10; 32nd Note 2/10" << false << 0 << "0-1" << "0-1"
            << QStringList{"line 160,128 160,68 pen 2x2", "line 196,128 196,68 pen 2x2", "line 162,66 195,66 pen 1x5",
                           "line 162,74 195,74 pen 1x5", "line 162,74 195,74 pen 1x5", "line 162,82 195,82 pen 1x5"};
        // Both members of the range stand in column 0, so "0-1" gives a stub here and not a line
        // across to the next stem. The stem length is measured from the upper head, 116 - 48 = 68,
        // and the lower head's stem goes up to that same end.
        QTest::newRow("chord stub points right") << "16th Note 0/10; 16th Note 0/12; 8th Note 2/10" << false << 0
            << "0-1" << ""
            << QStringList{"line 160,128 160,68 pen 2x2", "line 160,116 160,68 pen 2x2", "line 196,128 196,68 pen 2x2",
                           "line 162,66 195,66 pen 1x5", "line 162,74 177,74 pen 1x5"};
        // A group within one column has nothing to beam to, so a flag picture takes the place of
        // the beam. It starts at x 162, right beside the 2 pixel stem.
        QTest::newRow("chord with a flag, stems up") << "8th Note 0/10; 8th Note 0/12" << false << 0 << "" << ""
            << QStringList{"line 160,128 160,68 pen 2x2", "line 160,116 160,68 pen 2x2",
                           "picture EigthNoteFlagImage 162,74"};
        // The flag hangs from its bottom edge: the picture ends at 146, 4 pixels past the stem end
        // at 142, whatever its height.
        QTest::newRow("chord with a flag, stems down") << "8th Note 0/18; 8th Note 0/16" << true << 0 << "" << ""
            << QStringList{"line 147,82 147,142 pen 2x2", "line 147,94 147,142 pen 2x2",
                           QStringLiteral("picture EigthNoteFlagInvertedImage 149,%1")
                               .arg(146 - pictureHeight("EigthNoteFlagInvertedImage"))};
        // The X head's stem starts at 124 and not at 128, but it ends at 80 like its neighbour, so
        // the beam stays level.
        QTest::newRow("X note stem starts nearer the tip") << "8th X Note 0/10; 8th Note 2/10" << false << 0 << "" << ""
            << QStringList{"line 160,124 160,80 pen 2x2", "line 196,128 196,80 pen 2x2", "line 162,78 195,78 pen 1x5"};
        // Neither flag nor beam belongs to these notes, but the stems still meet at one end,
        // counted from the upper head: 104 - 48 = 56.
        QTest::newRow("large notes share one stem end") << "Half Note 0/10; Quarter Note 0/14" << false << 0 << "" << ""
            << QStringList{"line 160,128 160,56 pen 2x2", "line 160,104 160,56 pen 2x2"};
        QTest::newRow("whole notes draw nothing") << "Whole Note 0/10; Whole Note 0/14" << false << 0 << "" << ""
            << QStringList{};
        // Whole notes alone get no stem, but behind a half note in the same group the whole note
        // is given one too, up to the shared end at 56.
        QTest::newRow("half then whole gets stems") << "Half Note 0/10; Whole Note 0/14" << false << 0 << "" << ""
            << QStringList{"line 160,128 160,56 pen 2x2", "line 160,104 160,56 pen 2x2"};
        QTest::newRow("second staff line") << "8th Note 42/10; 8th Note 44/10" << false << 0 << "" << ""
            << QStringList{"line 142,298 142,250 pen 2x2", "line 178,298 178,250 pen 2x2",
                           "line 144,248 177,248 pen 1x5"};
        // Mended: the first note of a chord in the first column reaches the beam too.
        QTest::newRow("sloped chord reaches the beam") << "8th Note 0/18; 8th Note 0/4; 8th Note 2/16" << true << -2
            << "" << ""
            << QStringList{"line 147,82 147,214 pen 2x2", "line 147,166 147,214 pen 2x2",
                           "line 183,94 183,226 pen 2x2", "line 149,212 182,224 pen 1x5"};
        // Mended: an inner note reaching past the beam moves the beam away to keep 30 px of stem.
        QTest::newRow("inner note keeps its stem") << "8th Note 0/10; 8th Note 2/22; 8th Note 4/12" << false << 2
            << "" << ""
            << QStringList{"line 160,128 160,32 pen 2x2", "line 196,56 196,26 pen 2x2",
                           "line 232,116 232,20 pen 2x2", "line 162,30 231,18 pen 1x5"};
    }

    // Each row puts one group into an otherwise empty slot, so the log holds that group's drawing
    // and nothing else.
    void groups()
    {
        QFETCH(QString, members);
        QFETCH(bool, down);
        QFETCH(int, rise);
        QFETCH(QString, sixteenth);
        QFETCH(QString, thirtysecond);
        QFETCH(QStringList, expected);
        RiffSlot slot = slotWith({});
        addGroup(slot, members, down, rise, sixteenth, thirtysecond);
        QSize pen;
        QCOMPARE(drawGroups(slot, &pen), expected);
        // The drawing has to leave a 1x1 pen behind, also for rows such as the whole notes where
        // it draws nothing.
        QCOMPARE(pen, QSize(1, 1));
    }

    void beamLinesStayApart_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("sixteenth");
        QTest::addColumn<QString>("thirtysecond");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("lines");

        // Both ratios run the same groups, because lines that stand apart at 2x could still merge
        // when rounded to the coarser pixels of 1x.
        for (qreal ratio : {1.0, 2.0}) {
            const QByteArray at = ratio == 1 ? ", 1x" : ", 2x";
            QTest::newRow("8ths" + at) << "8th Note 0/10; 8th Note 2/10" << "" << "" << ratio << 1;
            QTest::newRow("16ths" + at) << "16th Note 0/10; 16th Note 2/10" << "0-1" << "" << ratio << 2;
            QTest::newRow("32nds" + at) << "32nd Note 0/10; 32nd Note 2/10" << "0-1" << "0-1" << ratio << 3;
        }
    }

    // Each beam line 8 pixels from the next stands apart from it, so that 16ths and 32nds can be
    // counted: between the stems every line is its own run of dark pixels, with white between.
    void beamLinesStayApart()
    {
        QFETCH(QString, members);
        QFETCH(QString, sixteenth);
        QFETCH(QString, thirtysecond);
        QFETCH(qreal, ratio);
        QFETCH(int, lines);
        RiffSlot slot = slotWith({});
        addGroup(slot, members, false, 0, sixteenth, thirtysecond);
        // Column 178 lies midway between the stems at 160 and 196, so the runs found there are
        // beam lines and no stem joins them into one.
        const QStringList runs = darkRuns(paintGroups(slot, ratio), 178);
        QCOMPARE(runs.size(), lines);
        for (qsizetype i = 1; i < runs.size(); ++i) {
            // Each run reads "top-bottom", so this counts the light rows between two neighbours.
            // For 16ths at 1x the runs are expected around 78-82 and 86-90, which gives 86 - 82 -
            // 1 = 3, above the 2 asked for.
            const int gap = runs.at(i).section(QLatin1Char('-'), 0, 0).toInt() - runs.at(i - 1).section(QLatin1Char('-'), 1).toInt() - 1;
            QVERIFY2(gap >= 2 * ratio, qPrintable(runs.join(QLatin1Char(' '))));
        }
    }

    // A sloped beam has smoothed edges; level beams and stems land on whole pixels.
    void slopedBeamsAreSmoothed()
    {
        // One image holds both cases: a sloped beam on the first staff line and a level one on the
        // second. The same painter settings must therefore smooth the one and leave the other
        // sharp.
        RiffSlot slot = slotWith({});
        addGroup(slot, "8th Note 0/10; 8th Note 2/12", false, 2);
        addGroup(slot, "8th Note 42/10; 8th Note 44/10", false, 0);
        for (qreal ratio : {1.0, 2.0}) {
            const QImage image = paintGroups(slot, ratio);
            QVERIFY(greyPixels(image, QRect(163, 60, 30, 25)) > 0);
            // The level beam of the second staff line and the stems.
            QCOMPARE(greyPixels(image, QRect(143, 240, 34, 15)), 0);
            // The strip takes in the stem at 160 and starts at y 85, below the sloped beam, whose
            // smoothed edge would otherwise be counted.
            QCOMPARE(greyPixels(image, QRect(158, 85, 5, 40)), 0);
        }
    }

    // The area's edge rows may still be covered. With an area from y 28 the beam's upper end lands
    // on 28 itself. QRect(0, 0, 400, 206) ends at row 205, and the 5 pixel beam starting at 201
    // covers just up to there.
    void beamsStayInsideTheArea_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QStringList>("expected");

        // Row 22 lies at y 56 with stems up. The beam rises two rows from row 10 to it (no more, so
        // steep is the interval) and stands two and a half spaces above it, at 26.
        QTest::newRow("up, moved down") << "8th Note 0/10; 8th Note 2/22" << false << QRect(0, 28, 400, 300)
            << QStringList{"line 160,128 160,42 pen 2x2", "line 196,56 196,30 pen 2x2", "line 162,40 195,28 pen 1x5"};
        // The beam's top at 66 is inside an area that starts at 60, so nothing moves: the upper
        // note has its full 48 pixels, 116 to 68, and the lower one 60.
        QTest::newRow("up, inside already") << "8th Note 0/10; 8th Note 2/12" << false << QRect(0, 60, 400, 300)
            << QStringList{"line 160,128 160,68 pen 2x2", "line 196,116 196,68 pen 2x2", "line 162,66 195,66 pen 1x5"};
        // The upper stem keeps two spaces.
        QTest::newRow("up, as far as the stems allow") << "8th Note 0/10; 8th Note 2/22" << false
            << QRect(0, 90, 400, 300)
            << QStringList{"line 160,128 160,44 pen 2x2", "line 196,56 196,32 pen 2x2", "line 162,42 195,30 pen 1x5"};
        // A sloped beam keeps two and a half spaces of stem, which holds the 16th line too.
        QTest::newRow("up, 16ths") << "16th Note 0/10; 16th Note 2/22" << false << QRect(0, 90, 400, 300)
            << QStringList{"line 160,128 160,38 pen 2x2", "line 196,56 196,26 pen 2x2", "line 162,36 195,24 pen 1x5",
                           "line 162,44 195,32 pen 1x5"};
        // Row 2 lies at y 178: its stem would end at 208 and the beam cover 206 to 210.
        QTest::newRow("down, moved up") << "8th Note 0/18; 8th Note 2/2" << true << QRect(0, 0, 400, 206)
            << QStringList{"line 147,82 147,191 pen 2x2", "line 183,178 183,203 pen 2x2", "line 149,189 182,201 pen 1x5"};
    }

    // A beam that would reach past the area (the inside of the slot's frame) moves towards the heads
    // as far as the stems can be shortened.
    void beamsStayInsideTheArea()
    {
        QFETCH(QString, members);
        QFETCH(bool, down);
        QFETCH(QRect, area);
        QFETCH(QStringList, expected);
        RiffSlot slot = slotWith({});
        // Only the 16th row asks for a secondary line. The stored rise is 0 for all rows, so a
        // slope in the expected lines is worked out while drawing and does not come from the
        // group.
        addGroup(slot, members, down, 0, members.startsWith(QLatin1String("16th")) ? "0-1" : "");
        RecordingCanvas g = recordingCanvas();
        DrawBeamedNotes(g, paintPictures(), slot, StartX, RowZeroY, Spacing, FirstLine, LaterLine, area);
        QStringList lines = g.log();
        for (QString &line : lines)
            line.remove(QLatin1String(" #000000"));
        QCOMPARE(lines, expected);
    }

    // Draws one group alone and then behind a very different one: 16ths, stems down, wide apart. A
    // stem direction, length or pen carried over from the first group would change the lines of
    // the second.
    void groupsDoNotDependOnEachOther()
    {
        RiffSlot alone = slotWith({});
        addGroup(alone, "8th Note 4/10; 8th Note 6/12", false, 2);
        RiffSlot after = slotWith({});
        addGroup(after, "16th Note 0/20; 16th Note 2/6", true, 0, "0-1");
        addGroup(after, "8th Note 4/10; 8th Note 6/12", false, 2);
        const QStringList first = drawGroups(alone);
        // The last entries of the longer log, as many as the lone group produced, belong to the
        // second group because groups are drawn in list order.
        QCOMPARE(drawGroups(after).mid(drawGroups(after).size() - first.size()), first);
    }

    void emptyAndDamagedGroups()
    {
        RiffSlot slot = slotWith({});
        QSize pen;
        QVERIFY(drawGroups(slot, &pen).isEmpty());
        QCOMPARE(pen, QSize(1, 1));
        // A group without members and a null entry must both be passed over without drawing or
        // crashing.
        slot.BeamedNotes << std::make_shared<TranscriptionBeamGroup>() << nullptr;
        // Columns -4 and 70000 lie outside the staff lines, and a group made of such members
        // leaves no stem or beam behind.
        addGroup(slot, "8th Note -4/10; 8th Note 70000/10", false, 1);
        QVERIFY(drawGroups(slot).isEmpty());
    }

    // The expected numbers are indexes into the group's elements, with -1 for no element found. Of
    // two equally high notes the first one wins: rows 12, 14, 14 give index 1. The lowest note is
    // found across columns, as index 2 in "columns 4, 6, 4".
    void extremeMembers_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<bool>("singleColumn");
        QTest::newRow("rows 12, 14, 14") << "8th Note 4/12; 8th Note 4/14; 8th Note 4/14" << 1 << 0 << true;
        QTest::newRow("one element") << "8th Note 4/12" << 0 << 0 << true;
        QTest::newRow("columns 4, 6, 4") << "8th Note 4/12; 8th Note 6/10; 8th Note 4/9" << 0 << 2 << false;
        QTest::newRow("empty") << "" << -1 << -1 << true;
    }

    void extremeMembers()
    {
        QFETCH(QString, members);
        QFETCH(int, highest);
        QFETCH(int, lowest);
        QFETCH(bool, singleColumn);
        RiffSlot slot = slotWith({});
        // An empty text uses this bare group, which was never added to the slot. It is declared
        // outside the choice below so that the reference stays valid to the end of the test.
        TranscriptionBeamGroup empty;
        const TranscriptionBeamGroup &group = members.isEmpty() ? empty : *addGroup(slot, members, false, 0);
        // Elements are matched by address, since two notes may share column and row. A null result
        // matches no element and gives -1.
        auto indexOf = [&group](const TranscriptionObject *e) {
            for (qsizetype i = 0; i < group.Element.size(); ++i) {
                if (group.Element.at(i).get() == e)
                    return int(i);
            }
            return -1;
        };
        QCOMPARE(indexOf(FindHighestNoteElementInBeam(group)), highest);
        QCOMPARE(indexOf(FindLowestNoteElementInBeam(group)), lowest);
        QCOMPARE(isBeamGroupSingleColumn(group), singleColumn);
    }

    // Chords, heads of seconds, flags and tablature figures in which one symbol was seen drawn over
    // another, painted as printed and probed symbol by symbol: nothing meets.
    void chordsStandClear_data()
    {
        // Each text lists symbols as name column/row, some with an accidental behind them. Rows
        // one apart are a second, whose heads overlap unless one is moved aside, and this shifts
        // what the stem, flag and ledger lines must keep clear of.
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("beams");
        const int none = 0;
        const int byBeat = 1;
        // Rows: 10 is the bottom line (E4), 14 the middle line, 18 the top line.
        QTest::newRow("8th chord without beam grouping: one stem, one flag")
            << "8th Note 0/12; 8th Note 0/14; 8th Note 0/16; 8th Note 2/11" << 5 << none;
        QTest::newRow("16th second, stems up: the flag clears the shifted head")
            << "16th Note 0/7; 16th Note 0/8; 16th Note 2/10" << 5 << none;
        QTest::newRow("16th second alone in its beat") << "16th Note 0/7; 16th Note 0/8" << 5 << byBeat;
        QTest::newRow("triplet cluster without beam grouping")
            << "8th Triplet Note 0/8; 8th Triplet Note 0/9; 8th Triplet Note 0/10; 8th Note 2/13" << 5 << none;
        QTest::newRow("32nd chord above the staff: the flag clears its ledger lines")
            << "32nd Note 0/25; 32nd Note 0/26; 32nd Note 0/27" << 5 << none;
        // The rest in column 2 gives the lone note a neighbour, so its flag has a symbol on the
        // right to stay clear of.
        QTest::newRow("lone 32nd above the staff") << "32nd Note 0/28; Quarter Rest 2/14" << 5 << byBeat;
        QTest::newRow("lone 32nd below the staff") << "32nd Note 0/1; Quarter Rest 2/14" << 5 << byBeat;
        QTest::newRow("chord's flag before an accidental")
            << "8th Note 0/8; 8th Note 0/10; 8th Note 2/12 +sharp" << 5 << none;
        QTest::newRow("head left of a down stem after a flag")
            << "8th Note 0/8; 8th Note 0/9; Quarter Note 2/17; Quarter Note 2/18" << 5 << none;
        QTest::newRow("slash heads a step apart, stems up")
            << "Quarter Slash Note 0/7; Quarter Slash Note 0/8" << 5 << none;
        QTest::newRow("slash heads a third apart, stems down")
            << "Half Slash Note 0/17; Half Slash Note 0/19" << 5 << none;
        QTest::newRow("three slash heads within a fourth")
            << "Quarter Slash Note 0/3; Quarter Slash Note 0/4; Quarter Slash Note 0/5; Quarter Slash Note 0/6" << 5
            << none;
        QTest::newRow("whole slash notes of one chord")
            << "Whole Slash Note 0/3; Whole Slash Note 0/4; Whole Slash Note 0/5" << 5 << none;
        QTest::newRow("whole slash notes above the middle line, the upper one flat")
            << "Whole Slash Note 0/17; Whole Slash Note 0/18 +flat" << 5 << none;
        QTest::newRow("8th slash chord: the flag clears the heads aside")
            << "8th Slash Note 0/9; 8th Slash Note 0/10; 8th Slash Note 0/11; Quarter Rest 2/14" << 5 << byBeat;
        QTest::newRow("slash chord in a beamed group")
            << "8th Slash Note 0/16; 8th Slash Note 0/18; 8th Note 2/12; 8th Note 2/13" << 5 << byBeat;
        // Strings lie two rows apart, so seven strings use rows 0 to 12. Two-figure frets are the
        // widest figures and sit next to each other on almost all of them.
        QTest::newRow("two-figure frets on seven strings")
            << "Fret 21 0/0; Fret 21 0/2; Fret 24 0/4; Fret 21 0/6; Fret 21 0/8; Fret 7 0/10; Fret 18 0/12" << 7
            << none;
    }

    void chordsStandClear()
    {
        QFETCH(QString, elements);
        QFETCH(int, lineCount);
        QFETCH(int, beams);
        GeneratedPassage passage;
        // The callback fills in staff, time signature and beaming for the slot. Five lines mean a
        // treble staff; another count, here 7, means tablature with clef 0.
        passage.slot = markedSlot(elements, [&](RiffSlot &slot) {
            slot.TranscriptionLineCount = lineCount;
            slot.TranscriptionClef = lineCount == 5 ? 1 : 0;
            slot.TranscriptionTimeSignatureUpper = 4;
            slot.TranscriptionTimeSignatureLower = 4;
            slot.TranscriptionBeamSetting = beams;
        });
        passage.text = elements;
        const ProbedCollisions found = probeCollisions(passage);
        QStringList seen;
        // Collecting each kind of collision with its example, and not just a total, lets a failed
        // comparison show which symbols met.
        for (auto it = found.counts.begin(); it != found.counts.end(); ++it)
            seen << it.key() + QLatin1String(": ") + found.example.value(it.key());
        QCOMPARE(seen, QStringList());
    }
};

LUMICORD_TEST_MAIN_GUI(NoteDrawingTest)
#include "tst_note_drawing.moc"
