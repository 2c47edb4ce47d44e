// The marks drawn beside one element, at the grid point (200, 100) of a standard staff whose row 0
// lies at y 190 (its top line at 82).

#include "transcription/render/OrnamentDrawing.h"

#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/ElementPictures.h"

#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Draws the marks of one element onto a recording canvas and returns one log line for each thing
// drawn, in drawing order. The point (200, 100) is passed in whatever the element's row is, so the
// row decides only sides and heights, while the results stay comparable between tests.
QStringList marks(const RiffSlot &slot, const TranscriptionObject &e)
{
    RecordingCanvas g = recordingCanvas();
    // A tie changes with what stands before the note, such as a bar line, so the drawing gets an
    // index over the whole slot and not just the element.
    const TranscriptionColumnIndex columns(slot);
    drawTranscriptionOrnamentation(g, paintPictures(), columns, e, 200, 100, {190}, 1,
                                   IsTranscriptionStandardNotation(slot), slot.TranscriptionLineCount, staffLineSpacing(slot));
    QStringList lines = g.log();
    // Black is the normal colour and is cut off to keep the expected lines short. Any other colour
    // stays in the line and makes the comparison fail.
    for (QString &line : lines)
        line.remove(QLatin1String(" #000000"));
    return lines;
}

// Sets one mark on the element from its short name.
void setMark(TranscriptionObject &e, const QString &mark)
{
    // "bend=2" splits into the name "bend" and the value 2, while a bare "dot" gets the value 1. A
    // name that matches no branch sets nothing, so a misspelt mark shows up as a missing line in
    // the result.
    const QStringList parts = mark.split(QLatin1Char('='));
    const QString name = parts.first();
    const int value = parts.size() > 1 ? parts.at(1).toInt() : 1;
    if (name == "dot") e.IsDotted = true;
    else if (name == "tie") e.IsTiedToPrevious = true;
    else if (name == "sharp") e.IsSharp = true;
    else if (name == "flat") e.IsFlat = true;
    else if (name == "natural") e.IsNatural = true;
    else if (name == "accent") e.IsAccented = true;
    else if (name == "bend") e.Bend = value;
    else if (name == "slide") e.SlideIn = value;
    else if (name == "pick") e.PickDirection = value;
    else if (name == "fermata") e.hasFermata = true;
    else if (name == "vibrato") e.vibratoType = value;
    else if (name == "staccato") e.isStaccato = true;
}

} // namespace

class OrnamentsTest : public QObject {
    Q_OBJECT

private slots:
    void marks_data()
    {
        QTest::addColumn<QString>("elements"); // the first is the one marked
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QStringList>("expected");

        // Elements are written as kind, column/row, so this is a half rest in column 4 on row 18.
        // The three rests show that the place of the dot depends on the kind of rest: the offsets
        // from the point are 19, 7 and 10 across.
        QTest::newRow("dotted half rest") << "Half Rest 4/18" << "dot" << 5 << QStringList{"oval 219,116 4x4"};
        QTest::newRow("dotted quarter rest") << "Quarter Triplet Rest 4/18" << "dot" << 5 << QStringList{"oval 207,119 4x4"};
        QTest::newRow("dotted 16th rest") << "16th Rest 4/18" << "dot" << 5 << QStringList{"oval 210,116 4x4"};
        // Even rows lie on staff lines (row 12 is at 190 - 12 * 6 = 118), so the dot moves up into
        // the space: its centre is 92 + 2 = 94, half a spacing above the point. On row 13 the head
        // is already in a space and the centre stays near the point, at 98.
        QTest::newRow("dotted note on a line") << "Half Note 4/12" << "dot" << 5 << QStringList{"oval 212,92 4x4"};
        QTest::newRow("dotted note in a space") << "Half Note 4/13" << "dot" << 5 << QStringList{"oval 212,96 4x4"};
        // The automatic bar line in column 2 asks for the long tie, which starts at 142. The next
        // row has a manual bar line in the same place and keeps the short tie at 174.
        QTest::newRow("tie over a bar line, upper") << "Quarter Note 4/16; Bar Line 2/18" << "tie" << 5
                                                    << QStringList{"picture TieUpperLongImage 142,85"};
        QTest::newRow("tie over a manual bar line") << "Quarter Note 4/16; Manual Bar Line 2/18" << "tie" << 5
                                                    << QStringList{"picture TieUpperShortImage 174,85"};
        QTest::newRow("tie over a bar line, lower") << "Quarter Note 4/13; Bar Line 2/18" << "tie" << 5
                                                    << QStringList{"picture TieLowerLongImage 138,107"};
        // With nothing before the note the short picture is used. Row 13 has its stem up, so the
        // tie goes below the head.
        QTest::newRow("tie, lower") << "Quarter Note 4/13" << "tie" << 5 << QStringList{"picture TieLowerShortImage 172,107"};
        // Between the two figures, within half a spacing above their middle.
        QTest::newRow("tablature tie uses the same side rule") << "Fret 3 4/14" << "tie" << 6
                                                              << QStringList{"picture TieUpperShortImage in 173,93 20x7"};
        QTest::newRow("one accidental") << "Quarter Note 4/12" << "flat" << 5 << QStringList{"picture FlatImage 180,80"};
        // Only a file sets several on one note: they stand side by side rather than on each other.
        QTest::newRow("accidentals") << "Quarter Note 4/12" << "sharp flat natural" << 5
            << QStringList{"picture SharpImage 175,80", "picture FlatImage 158,80", "picture NaturalImage 171,85"};
        // With the stem down both marks lie above the head (85 and 88 against the point's 100),
        // and in the next row, with the stem up, both lie below it (110 and 109).
        QTest::newRow("accent and staccato, stems down") << "Quarter Note 4/16" << "accent staccato" << 5
            << QStringList{"picture AccentImage 197,85", "picture StaccatoImage 198,88"};
        QTest::newRow("accent and staccato, stems up") << "Quarter Note 4/12" << "accent staccato" << 5
            << QStringList{"picture AccentImage 197,110", "picture StaccatoImage 198,109"};
        // The number picks the picture: 2 is a half bend up, drawn above the point at 76, and 6 a
        // full bend down, drawn from 104.
        QTest::newRow("bend up") << "Fret 3 4/4" << "bend=2" << 6 << QStringList{"picture BendUpHalfImage 203,76"};
        QTest::newRow("bend down") << "Fret 3 4/4" << "bend=6" << 6 << QStringList{"picture BendDownFullImage 203,104"};
        QTest::newRow("slides") << "Fret 3 4/4" << "slide=1" << 6 << QStringList{"picture SlideFromBelowImage 180,104"};
        QTest::newRow("slide from above") << "Fret 3 4/4" << "slide=2" << 6
                                          << QStringList{"picture SlideFromAboveImage 180,90"};
        // Every code here is one past the last valid one. Each must draw nothing rather than fall
        // back to some other picture, so the whole log is empty.
        QTest::newRow("codes out of range") << "Fret 3 4/4" << "bend=7 slide=3 pick=3 vibrato=3" << 6 << QStringList{};
        // On rows 10 and 12 alike the pick sign stands at 174, a height taken from the staff. A
        // note as low as row 6 would run into it there, so the sign follows the note instead, 10
        // below its point.
        QTest::newRow("pick under the staff") << "Quarter Note 4/10" << "pick=1" << 5
                                              << QStringList{"picture DownPickImage 198,174"};
        QTest::newRow("pick under a low note") << "Quarter Note 4/6" << "pick=2" << 5
                                               << QStringList{"picture UpPickImage 198,110"};
        QTest::newRow("pick in tablature") << "Fret 3 4/4" << "pick=1" << 6 << QStringList{"picture DownPickImage 198,210"};
        // In standard notation the fermata stands above the staff and the note (here at the point
        // (200, 100), the staff's top line at 82), and the vibrato or trill above the fermata.
        QTest::newRow("fermata and vibrato on the top line") << "Quarter Note 4/18" << "fermata vibrato=1" << 5
            << QStringList{"picture FermataImage 193,69", "picture VibratoImage 193,60"};
        QTest::newRow("fermata and trill above the staff") << "Quarter Note 4/20" << "fermata vibrato=2" << 5
            << QStringList{"picture FermataImage 193,69", "picture TrillImage 193,56"};
        // Six lines 14 apart: the top line lies 70 above row 0.
        QTest::newRow("fermata and vibrato in tablature") << "Fret 3 4/4" << "fermata vibrato=1" << 6
            << QStringList{"picture FermataImage 193,96", "picture VibratoImage 193,87"};
        // The tie finds no white between the note before (none here) and the three accidentals at
        // its usual height under the head, and lies below the accidentals instead.
        QTest::newRow("every mark, in order") << "Quarter Note 4/12"
            << "staccato vibrato=1 fermata pick=1 slide=1 bend=1 accent natural flat sharp tie dot" << 5
            << QStringList{"oval 212,92 4x4",
                           "picture TieLowerShortImage 172,116",
                           "picture SharpImage 175,80",
                           "picture FlatImage 158,80",
                           "picture NaturalImage 171,85",
                           "picture AccentImage 197,110",
                           "picture BendUpQuarterImage 203,76",
                           "picture SlideFromBelowImage 180,104",
                           "picture DownPickImage 198,174",
                           "picture FermataImage 193,69",
                           "picture VibratoImage 193,60",
                           "picture StaccatoImage 198,109"};
    }

    void marks()
    {
        QFETCH(QString, elements);
        QFETCH(QString, set);
        QFETCH(int, lineCount);
        QFETCH(QStringList, expected);
        // The slot owns its elements, so it has to stay alive as long as the reference to the
        // first one is used below.
        RiffSlot slot = slotWith(elements);
        slot.TranscriptionLineCount = lineCount;
        // Rows that do not ask for five lines are tablature and need clef 0 as well as the line
        // count. The others keep the clef that slotWith gave them.
        if (lineCount != 5)
            slot.TranscriptionClef = 0;
        TranscriptionObject &e = *slot.TranscriptionItem.first();
        // Marks are set in the order of the text, but drawn in the order of the drawing code. The
        // row with every mark lists them backwards to prove that: "dot" comes last in its text and
        // first in the result.
        for (const QString &mark : set.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            setMark(e, mark);
        // The leading colons are needed because the member function hides the helper of the same
        // name.
        QCOMPARE(::marks(slot, e), expected);
    }

    void marksAvoidTheDrawnStem_data()
    {
        QTest::addColumn<int>("row");
        // Row 14 is the middle line (190 - 14 * 6 = 106), where the stem changes side. The rows
        // around it cover two on either side of that change.
        for (int row : {12, 13, 14, 15, 16})
            QTest::addRow("row %d", row) << row;
    }

    // A lone note's accent, staccato dot and tie lie away from the stem of the picture it is drawn
    // with, on the middle line as elsewhere.
    void marksAvoidTheDrawnStem()
    {
        QFETCH(int, row);
        RiffSlot slot = slotWith(QStringLiteral("Quarter Note 4/%1").arg(row));
        TranscriptionObject &e = *slot.TranscriptionItem.first();
        setMark(e, QStringLiteral("accent"));
        setMark(e, QStringLiteral("staccato"));
        setMark(e, QStringLiteral("tie"));
        // The expected side is read from the picture chosen for the note, not worked out from the
        // row. The test thus fails whenever the rule for pictures and the rule for marks part
        // ways, whichever of them was changed.
        const std::optional<ElementPictureChoice> picture = elementPictureChoice(e.objectType, row, 5, true);
        // A failed QVERIFY returns from the test, so neither the choice nor its icon is read while
        // empty.
        QVERIFY(picture);
        QVERIFY(picture->icon);
        // Pictures with the stem down carry "Inverted" in their names. If they were renamed, every
        // row would count as stem up.
        const bool stemDown = picture->icon->contains(QLatin1String("Inverted"));
        const QStringList drawn = ::marks(slot, e);
        // value(0) gives an empty string when nothing matches, so a missing mark fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(drawn.filter("AccentImage").value(0), stemDown ? "picture AccentImage 197,85" : "picture AccentImage 197,110");
        QCOMPARE(drawn.filter("Staccato").value(0),
                 stemDown ? "picture StaccatoImage 198,88" : "picture StaccatoImage 198,109");
        QCOMPARE(drawn.filter("Tie").value(0), stemDown ? "picture TieUpperShortImage 174,85" : "picture TieLowerShortImage 172,107");
    }
};

LUMICORD_TEST_MAIN_GUI(OrnamentsTest)
#include "tst_ornaments.moc"
