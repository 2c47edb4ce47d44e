// Triplet figures and brackets on a standard staff whose first staff line starts at x 154 with row 0
// at y 190 (top line 82), and whose second starts at x 118 with row 0 at y 360 (top line 252); lines
// 12 apart, 10 columns on the first staff line and 12 on the later ones.

#include "transcription/render/TripletBrackets.h"

#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/layout/TripletColumns.h"
#include "transcription/render/InkBoundsCanvas.h"
#include "transcription/render/TranscriptionFonts.h"

#include "GeneratedMusic.h"
#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

StaffGeometry twoStaffLines()
{
    StaffGeometry geo;
    geo.firstLineColumns = 10;
    geo.laterLineColumns = 12;
    geo.staffCount = 2;
    geo.lineSpacing = 12;
    geo.staffHeight = 48;
    geo.lineStartX = {154, 118};
    geo.rowZeroY = {190, 360};
    geo.topLineY = {82, 252};
    return geo;
}

QStringList triplets(const RiffSlot &slot, RecordingCanvas &g, const TripletPlaces &places,
                     const StaffGeometry &geo = twoStaffLines())
{
    const TranscriptionColumnIndex columns(slot);
    DrawTranscriptionTriplets(g, tripletMarks(slot), columns, geo, places);
    QStringList lines = g.log();
    for (QString &line : lines) {
        line.remove(QLatin1String(" #000000"));
        line.remove(QLatin1String(" pen 1x1"));
    }
    return lines;
}

// A bracket's pieces: its line at y0 by the first column, y1 by the middle one and y2 by the last,
// its ends turned toward notes below it (`above`) or above it.
QStringList bracket(int x0, int x1, int x2, int y0, int y1, int y2, bool above)
{
    const int hook = above ? 3 : -3;
    auto line = [](int ax, int ay, int bx, int by) { return QStringLiteral("line %1,%2 %3,%4").arg(ax).arg(ay).arg(bx).arg(by); };
    return {line(x1 - 9, y1, x1 - 25, y1), line(x1 + 9, y1, x1 + 25, y1), line(x0 - 10, y0, x0 + 10, y0),
            line(x0 - 10, y0, x0 - 10, y0 + hook), line(x2 - 10, y2, x2 + 10, y2), line(x2 + 10, y2, x2 + 10, y2 + hook)};
}

QString figure(int x, int y)
{
    return QStringLiteral("text \"3\" %1,%2 DejaVu Sans 10px").arg(x).arg(y);
}


TripletPlaces placesOf(const QList<QList<int>> &perMark)
{
    TripletPlaces places;
    for (qsizetype mark = 0; mark < perMark.size(); ++mark) {
        for (qsizetype i = 0; i + 1 < perMark[mark].size(); i += 2)
            places.insert({int(mark), perMark[mark][i]}, perMark[mark][i + 1]);
    }
    return places;
}

// What the part of the slot's triplet mark `mark` inks on `staff`, placed at `places`.
std::vector<QRect> tripletInk(const RiffSlot &slot, const TripletPlaces &places, int mark, int staff)
{
    const TranscriptionColumnIndex columns(slot);
    InkBoundsCanvas ink(944, true);
    const TripletPlaces one{{{0, staff}, places.value({mark, staff})}};
    DrawTranscriptionTriplets(ink, {tripletMarks(slot).at(std::size_t(mark))}, columns, twoStaffLines(), one,
                              {staff, staff});
    return ink.boxesOf(staff);
}

// The clear pixels between two boxes standing over each other; -1 where they overlap or do not
// stand over each other within `reach` pixels sideways.
int clearPixelsBetween(const QRect &a, const QRect &b, int reach)
{
    if (a.right() < b.left() - reach || a.left() > b.right() + reach)
        return std::numeric_limits<int>::max();
    if (a.bottom() < b.top())
        return b.top() - a.bottom() - 1;
    if (b.bottom() < a.top())
        return a.top() - b.bottom() - 1;
    return -1;
}

} // namespace

class TripletBracketsTest : public QObject {
    Q_OBJECT

private slots:
    // Drawn at the places given: a lone "3" centred on its column and on its line, a bracket's
    // pieces on its line with the "3" in the gap by the middle column, its ends turned toward the
    // notes, each staff line's part at its own place.
    void drawing_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QList<QList<int>>>("places");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("lone triplet, stems up") << "Quarter Triplet Note 0/4" << QList<QList<int>>{{1, 150}}
                                                << QStringList{figure(151, 154)};
        QTest::newRow("lone triplet, stems down") << "Quarter Triplet Note 0/16" << QList<QList<int>>{{1, 150}}
                                                  << QStringList{figure(151, 154)};
        // Rows 4, 5 and 6 have stems up: the bracket's ends turn down to them.
        QTest::newRow("stems up, ends down")
            << "Quarter Triplet Note 0/4; Quarter Triplet Note 2/5; Quarter Triplet Note 4/6; Quarter Note 14/10"
            << QList<QList<int>>{{1, 100}} << (QStringList{figure(187, 104)} + bracket(154, 190, 226, 100, 100, 100, true));
        QTest::newRow("stems down, ends up")
            << "8th Triplet Note 0/20; 8th Triplet Note 2/21; 8th Triplet Note 4/22; Quarter Note 14/10"
            << QList<QList<int>>{{1, 130}} << (QStringList{figure(187, 134)} + bracket(154, 190, 226, 130, 130, 130, false));
        QTest::newRow("a rest has no say")
            << "8th Triplet Rest 0/14; 8th Triplet Note 2/20; 8th Triplet Rest 4/14; Quarter Note 14/10"
            << QList<QList<int>>{{1, 130}} << (QStringList{figure(187, 134)} + bracket(154, 190, 226, 130, 130, 130, false));
        // Column 10 ends the first staff line; 12 is local column 1 of the second.
        QTest::newRow("bracket across staff lines")
            << "16th Triplet Note 8/20; 16th Triplet Note 10/20; 16th Triplet Note 12/20; Quarter Note 30/10"
            << QList<QList<int>>{{1, 150, 2, 320}}
            << (QStringList{figure(331, 154)} + bracket(298, 334, 136, 150, 150, 320, false));
        QTest::newRow("no triplets") << "Quarter Note 0/10" << QList<QList<int>>{} << QStringList{};
    }

    void drawing()
    {
        QFETCH(QString, elements);
        QFETCH(QList<QList<int>>, places);
        QFETCH(QStringList, expected);
        const RiffSlot slot = slotWith(elements);
        RecordingCanvas g = recordingCanvas();
        QCOMPARE(triplets(slot, g, placesOf(places)), expected);
        if (!expected.isEmpty()) {
            QCOMPARE(g.penSize(), QSize(1, 1));
            QCOMPARE(g.font().pixelSize(), 10);
        }
    }

    // On a surface 380 wide the staff lines end at x 335, by the last column of the first line (334):
    // the piece right of the figure would lie wholly past it and is left out.
    void bracketEndsAtTheStaffEnd()
    {
        const RiffSlot slot = slotWith("16th Triplet Note 8/20; 16th Triplet Note 10/20; 16th Triplet Note 12/20; "
                                       "Quarter Note 30/10");
        RecordingCanvas g = recordingCanvas(380);
        QStringList expected = QStringList{figure(331, 154)} + bracket(298, 334, 136, 150, 150, 320, false);
        expected.removeAt(2);
        QCOMPARE(triplets(slot, g, placesOf({{1, 150, 2, 320}})), expected);
        // Every piece ends by the staff's end.
        for (const RecordingCanvas::Primitive &line : g.primitives()) {
            if (line.kind == RecordingCanvas::Kind::Line)
                QVERIFY(line.points.boundingRect().right() <= 335);
        }
    }

    // Room made for accidentals before the middle column (14 pixels) sets it apart from the first:
    // the line runs on between their pieces, and the "3" moves with its column.
    void bridgedWhereColumnsMoveApart()
    {
        const RiffSlot slot = slotWith("Quarter Triplet Note 0/4; Quarter Triplet Note 2/5; Quarter Triplet Note 4/6; "
                                       "Quarter Note 14/10");
        StaffGeometry geo = twoStaffLines();
        geo.columnShift.insert(2, 14);
        RecordingCanvas g = recordingCanvas();
        QStringList expected = QStringList{figure(201, 104)} + bracket(154, 204, 226, 100, 100, 100, true);
        expected << QStringLiteral("line 165,100 178,100");
        QCOMPARE(triplets(slot, g, placesOf({{1, 100}}), geo), expected);
    }

    // A piece reaching past the staff's end stops there, and so does the end hook.
    void lastHookAtTheStaffEnd()
    {
        const RiffSlot slot = slotWith("16th Triplet Note 6/20; 16th Triplet Note 8/20; 16th Triplet Note 10/20; "
                                       "Quarter Note 30/10");
        RecordingCanvas g = recordingCanvas(372);
        const QStringList drawn = triplets(slot, g, placesOf({{1, 150}}));
        QCOMPARE(drawn.mid(drawn.size() - 2), (QStringList{"line 324,150 327,150", "line 327,150 327,147"}));
    }

    // Placed against the ink drawn before them (here a few boxes): on the side the stems point to,
    // as near the notes as keeps three clear pixels from every box under or over the mark, the
    // bracket's line off the places of staff and ledger lines (82 + 12 k, and two pixels either
    // side), and no staff line (82 to 130) through the mark.
    void placement_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QList<QRect>>("drawn");
        QTest::addColumn<bool>("above");
        QTest::addColumn<int>("lineY"); // the bracket's line, or -1 for a lone "3"

        // The box lies under the first column's piece and end (x 144 to 164), away from the "3":
        // the end's foot (line + 3) keeps three clear pixels above the box's top (120).
        QTest::newRow("stems up: above")
            << "Quarter Triplet Note 0/4; Quarter Triplet Note 2/5; Quarter Triplet Note 4/6; Quarter Note 14/10"
            << QList<QRect>{QRect(140, 120, 10, 20)} << true << 113;
        // Under a box ending at 219 the end's top (line - 3) would lie at 223 and the line on 226,
        // the place of a ledger line (82 + 12 × 12): it steps down to 229.
        QTest::newRow("stems down: below, off a ledger line's place")
            << "Quarter Triplet Note 0/20; Quarter Triplet Note 2/21; Quarter Triplet Note 4/22; Quarter Note 14/10"
            << QList<QRect>{QRect(140, 200, 10, 20)} << false << 229;
        QTest::newRow("two stems down win")
            << "8th Triplet Note 0/16; 8th Triplet Note 2/16; 8th Triplet Note 4/10; Quarter Note 14/10"
            << QList<QRect>{QRect(140, 200, 10, 20)} << false << 229;
        QTest::newRow("rests only: above")
            << "8th Triplet Rest 0/14; 8th Triplet Rest 2/14; 8th Triplet Rest 4/14; Quarter Note 14/10"
            << QList<QRect>{QRect(140, 120, 10, 20)} << true << 113;
        // A box beside the bracket, left of its first end, does not move it; nor does one right of
        // its last end.
        QTest::newRow("boxes beside it")
            << "Quarter Triplet Note 0/4; Quarter Triplet Note 2/5; Quarter Triplet Note 4/6; Quarter Note 14/10"
            << QList<QRect>{QRect(140, 120, 10, 20), QRect(120, 40, 20, 80), QRect(240, 40, 20, 80)} << true << 113;
        // The highest box under any part decides, here one under the middle piece's right half:
        // the line would lie at 104, two pixels above the middle line (82 + 24), and the "3" on
        // it; both step up into the space above.
        QTest::newRow("the highest box decides")
            << "Quarter Triplet Note 0/4; Quarter Triplet Note 2/5; Quarter Triplet Note 4/6; Quarter Note 14/10"
            << QList<QRect>{QRect(140, 120, 10, 20), QRect(205, 108, 6, 30)} << true << 101;
        QTest::newRow("lone, stems up: above") << "Quarter Triplet Note 0/4; Quarter Note 14/10"
                                               << QList<QRect>{QRect(148, 100, 14, 60)} << true << -1;
        QTest::newRow("lone, stems down: below") << "Quarter Triplet Note 0/20; Quarter Note 14/10"
                                                 << QList<QRect>{QRect(148, 40, 14, 60)} << false << -1;
        // A chord of two triplet values: the lone "3" clears the bracket placed before it.
        QTest::newRow("two marks over one column")
            << "Quarter Triplet Note 0/4; 8th Triplet Note 0/6; Quarter Triplet Note 2/5; Quarter Triplet Note 4/6; "
               "Quarter Note 14/10"
            << QList<QRect>{QRect(140, 120, 30, 20)} << true << 113;
    }

    void placement()
    {
        QFETCH(QString, elements);
        QFETCH(QList<QRect>, drawn);
        QFETCH(bool, above);
        QFETCH(int, lineY);
        const RiffSlot slot = slotWith(elements);
        const TranscriptionColumnIndex columns(slot);
        const std::vector<TripletMark> marks = tripletMarks(slot);
        QVERIFY(!marks.empty());
        TripletPlaces places;
        std::vector<QRect> ink(drawn.begin(), drawn.end());
        placeTripletMarks(places, marks, columns, twoStaffLines(), 944, 1, ink);
        QCOMPARE(places.size(), qsizetype(marks.size()));
        if (lineY >= 0)
            QCOMPARE(places.value({0, 1}), lineY);
        // Every box of each mark keeps three clear pixels from every box under or over it, the
        // boxes of the marks before it included, and stands on the side asked.
        std::vector<QRect> before(drawn.begin(), drawn.end());
        for (int mark = 0; mark < int(marks.size()); ++mark) {
            const std::vector<QRect> placed = tripletInk(slot, places, mark, 1);
            QVERIFY(!placed.empty());
            for (const QRect &mine : placed) {
                for (int line = 82; line <= 130; line += 12)
                    QVERIFY2(line < mine.top() || line > mine.bottom(), qPrintable(QStringLiteral("line %1").arg(line)));
                for (const QRect &box : before) {
                    const int clear = clearPixelsBetween(mine, box, TripletClearance);
                    QVERIFY2(clear >= TripletClearance, qPrintable(QStringLiteral("%1 clear").arg(clear)));
                    if (clear != std::numeric_limits<int>::max())
                        QCOMPARE(mine.bottom() < box.top(), above);
                }
            }
            // The first mark is as near as that allows: some box of it keeps about three clear
            // pixels from the ink under or over it.
            if (mark == 0) {
                int nearest = std::numeric_limits<int>::max();
                for (const QRect &mine : placed) {
                    for (const QRect &box : drawn)
                        nearest = std::min(nearest, clearPixelsBetween(mine, box, TripletClearance));
                }
                QVERIFY(nearest <= TripletClearance + 5);
            }
            before.insert(before.end(), placed.begin(), placed.end());
        }
        // What the marks ink was added to the ink the later marks clear.
        QCOMPARE(ink.size(), before.size());
    }

    // A bracket whose columns run on to the next staff line is placed on each against that staff
    // line's own ink.
    void placedApartOnEachStaffLine()
    {
        const RiffSlot slot = slotWith("16th Triplet Note 8/4; 16th Triplet Note 10/4; 16th Triplet Note 12/4; "
                                       "Quarter Note 30/10");
        const TranscriptionColumnIndex columns(slot);
        const std::vector<TripletMark> marks = tripletMarks(slot);
        QCOMPARE(marks.size(), std::size_t(1));
        TripletPlaces places;
        std::vector<QRect> first{QRect(290, 120, 10, 20)};
        std::vector<QRect> second{QRect(130, 300, 10, 20)};
        placeTripletMarks(places, marks, columns, twoStaffLines(), 944, 1, first);
        placeTripletMarks(places, marks, columns, twoStaffLines(), 944, 2, second);
        // The first column's end keeps three clear pixels above 120, the last column's piece
        // above 300.
        QCOMPARE(places.value({0, 1}), 113);
        QCOMPARE(places.value({0, 2}), 296);
    }

    // Generated passages in which a triplet bracket or "3" was drawn over the ink of its notes or
    // their neighbours, one for each kind of ink it met, painted as printed.
    void generatedPassages_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("stem, head and ledger line under a bracket; accidental beside it") << 1u;
        QTest::newRow("rest under a \"3\"") << 2u;
        QTest::newRow("note beside a bracket") << 4u;
        QTest::newRow("rest and tie under a bracket") << 8u;
        QTest::newRow("ledger line through a \"3\"") << 14u;
        QTest::newRow("flag under a bracket") << 19u;
        QTest::newRow("note under a \"3\"") << 21u;
        QTest::newRow("head under a \"3\"") << 23u;
        QTest::newRow("flag under a \"3\"") << 59u;
        QTest::newRow("beam under a bracket") << 82u;
        QTest::newRow("accidental under a \"3\"") << 359u;
        QTest::newRow("columns brought together by the room for accidentals") << 480u;
        QTest::newRow("key signature under a bracket") << 552u;
        QTest::newRow("dot under a bracket") << 1175u;
    }

    void generatedPassages()
    {
        QFETCH(quint32, seed);
        GeneratedPassage passage = generatePassage(seed);
        const ProbedCollisions found = probeCollisions(passage);
        QStringList withTriplets;
        for (auto it = found.counts.begin(); it != found.counts.end(); ++it) {
            if (it.key().contains(QLatin1String("triplet")))
                withTriplets << it.key() + QLatin1String(": ") + found.example.value(it.key());
        }
        QCOMPARE(withTriplets, QStringList());
    }

    // A bracket placed out over high stems is ink the layout pass measures as it is painted: the
    // slot gets room for it, and it lies on the paper.
    void roomForABracketOverHighStems()
    {
        const auto highChords = [](const char *value) {
            return QStringLiteral("%1 0/0; %1 0/26; %1 2/1; %1 2/26; %1 4/0; %1 4/27; Quarter Note 14/10")
                .arg(QLatin1String(value));
        };
        constexpr int Width = 944;
        RiffSlot plain = markedSlot(highChords("Quarter Note"));
        RiffSlot triplets = markedSlot(highChords("Quarter Triplet Note"));
        QCOMPARE(GetTripletColumnLists(triplets), QStringList{"0,2,4"});
        const int plainTop = transcriptionStaffLineInk(paintPictures(), plain, Width).first().top;
        QVERIFY(transcriptionStaffLineInk(paintPictures(), triplets, Width).first().top < plainTop - TripletClearance);
        QVERIFY(fitTranscriptionInkRoom(paintPictures(), triplets, Width));
        const QRect paper =
            transcriptionPaperRect(Width, 0, transcriptionStaffGeometry(triplets, Width, 0).slotHeight);
        QVERIFY(transcriptionStaffLineInk(paintPictures(), triplets, Width).first().top >= paper.top());
    }

    void noTripletsLeaveTheTextSettings()
    {
        const RiffSlot slot = slotWith("Quarter Note 0/10");
        RecordingCanvas g = recordingCanvas();
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(32);
        g.setFont(font);
        g.setColor(Qt::red);
        QVERIFY(triplets(slot, g, {}).isEmpty());
        QCOMPARE(g.font(), font);
        QCOMPARE(g.color(), QColor(Qt::red));
    }
};

LUMICORD_TEST_MAIN_GUI(TripletBracketsTest)
#include "tst_triplet_brackets.moc"
