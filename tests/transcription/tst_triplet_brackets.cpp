// Triplet figures and brackets on a standard staff whose first staff line starts at x 154 with row 0
// at y 190, and whose second starts at x 118 with row 0 at y 360.

#include "transcription/render/TripletBrackets.h"

#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/layout/TripletColumns.h"
#include "transcription/render/TranscriptionFonts.h"

#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

QStringList triplets(const RiffSlot &slot, RecordingCanvas &g)
{
    const TranscriptionColumnIndex columns(slot);
    DrawTranscriptionTriplets(g, slot, columns, {154, 118}, {190, 360}, 12, 18, 10, 12);
    QStringList lines = g.log();
    for (QString &line : lines) {
        line.remove(QLatin1String(" #000000"));
        line.remove(QLatin1String(" pen 1x1"));
    }
    return lines;
}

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

} // namespace

class TripletBracketsTest : public QObject {
    Q_OBJECT

private slots:
    void marks_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QStringList>("expected");

        // Row 4 lies at y 166, row 16 at 94, row 11 (for rests) at 124.
        QTest::newRow("lone triplet, stems up") << "Quarter Triplet Note 0/4" << QStringList{"0"}
                                                << QStringList{figure(151, 186)};
        QTest::newRow("lone triplet, stems down") << "Quarter Triplet Note 0/16" << QStringList{"0"}
                                                  << QStringList{figure(154, 82)};
        // A note on the middle line (row 14, y 106) is drawn stem down.
        QTest::newRow("lone triplet on the middle line") << "Quarter Triplet Note 0/14" << QStringList{"0"}
                                                         << QStringList{figure(154, 94)};
        QTest::newRow("the middle line votes with the stems down")
            << "Quarter Triplet Note 0/15; Quarter Triplet Note 2/14; Quarter Triplet Note 4/13; Quarter Note 14/10"
            << QStringList{"0,2,4"} << (QStringList{figure(187, 84)} + bracket(154, 190, 226, 80, 80, 80, true));
        QTest::newRow("lone triplet rest placed from row 11") << "8th Triplet Rest 0/18" << QStringList{"0"}
                                                              << QStringList{figure(151, 144)};
        // Row 8 at 142: the bracket lies 20 below it.
        QTest::newRow("three, stems up, follows the lowest")
            << "Quarter Triplet Note 0/12; Quarter Triplet Note 2/8; Quarter Triplet Note 4/10; Quarter Note 14/10"
            << QStringList{"0,2,4"} << (QStringList{figure(187, 166)} + bracket(154, 190, 226, 162, 162, 162, false));
        QTest::newRow("two stems down win")
            << "8th Triplet Note 0/16; 8th Triplet Note 2/16; 8th Triplet Note 4/10; Quarter Note 14/10"
            << QStringList{"0,2,4"} << (QStringList{figure(187, 78)} + bracket(154, 190, 226, 74, 74, 74, true));
        // Row 15 at the first column, 11 at the rest, 17 (y 88) at the last.
        QTest::newRow("rest in the middle")
            << "8th Triplet Note 0/15; 8th Triplet Rest 2/18; 8th Triplet Note 4/17; Quarter Note 14/10"
            << QStringList{"0,2,4"} << (QStringList{figure(187, 72)} + bracket(154, 190, 226, 68, 68, 68, true));
        // Column 10 ends the first staff line; 12 and 14 are local columns 1 and 3... of the second.
        QTest::newRow("bracket across staff lines")
            << "16th Triplet Note 8/10; 16th Triplet Note 10/10; 16th Triplet Note 12/10; Quarter Note 30/10"
            << QStringList{"8,10,12"}
            << (QStringList{figure(331, 154)} + bracket(298, 334, 136, 150, 150, 320, false));
        QTest::newRow("no triplets") << "Quarter Note 0/10" << QStringList{} << QStringList{};
    }

    // On a surface 380 wide the staff lines end at x 335, by the last column of the first line (334):
    // the piece right of the figure would lie wholly past it and is left out.
    void bracketEndsAtTheStaffEnd()
    {
        const RiffSlot slot = slotWith("16th Triplet Note 8/10; 16th Triplet Note 10/10; 16th Triplet Note 12/10; "
                                       "Quarter Note 30/10");
        RecordingCanvas g = recordingCanvas(380);
        QStringList expected = QStringList{figure(331, 154)} + bracket(298, 334, 136, 150, 150, 320, false);
        expected.removeAt(2);
        QCOMPARE(triplets(slot, g), expected);
        // Every piece ends by the staff's end.
        for (const RecordingCanvas::Primitive &line : g.primitives()) {
            if (line.kind == RecordingCanvas::Kind::Line)
                QVERIFY(line.points.boundingRect().right() <= 335);
        }
    }

    // A piece reaching past the staff's end stops there, and so does the end hook.
    void lastHookAtTheStaffEnd()
    {
        const RiffSlot slot = slotWith("16th Triplet Note 6/10; 16th Triplet Note 8/10; 16th Triplet Note 10/10; "
                                       "Quarter Note 30/10");
        RecordingCanvas g = recordingCanvas(372);
        const QStringList drawn = triplets(slot, g);
        QCOMPARE(drawn.mid(drawn.size() - 2), (QStringList{"line 324,150 327,150", "line 327,150 327,147"}));
    }

    void marks()
    {
        QFETCH(QString, elements);
        QFETCH(QStringList, lists);
        QFETCH(QStringList, expected);
        const RiffSlot slot = slotWith(elements);
        QCOMPARE(GetTripletColumnLists(slot), lists);
        RecordingCanvas g = recordingCanvas();
        QCOMPARE(triplets(slot, g), expected);
        if (!expected.isEmpty()) {
            QCOMPARE(g.penSize(), QSize(1, 1));
            QCOMPARE(g.font().pixelSize(), 10);
        }
    }

    void noTripletsLeaveTheTextSettings()
    {
        const RiffSlot slot = slotWith("Quarter Note 0/10");
        RecordingCanvas g = recordingCanvas();
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(32);
        g.setFont(font);
        g.setColor(Qt::red);
        QVERIFY(triplets(slot, g).isEmpty());
        QCOMPARE(g.font(), font);
        QCOMPARE(g.color(), QColor(Qt::red));
    }
};

LUMICORD_TEST_MAIN_GUI(TripletBracketsTest)
#include "tst_triplet_brackets.moc"
