// Room on the staff: a staff line full of chords with accidentals keeps every note within the
// staff's end, dotted chords with seconds carry one dot per note, ties start and end at their own
// heads, and neighbouring staff lines are spaced so that their inks never meet. Each passage is
// painted through the program's painter, every symbol inked on its own (InkProbe).
//
// Rows: 10 is E4 (the bottom line), 14 B4 (the middle line), 18 F5 (the top line).

#include "transcription/render/TranscriptionPainter.h"

#include "transcription/bars/BarLines.h"
#include "transcription/edit/DropTarget.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TripletColumns.h"
#include "transcription/render/InkExtent.h"
#include "transcription/render/TranscriptionCanvas.h"

#include "GeneratedMusic.h"
#include "InkProbe.h"
#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <limits>

using namespace lumicord;
using namespace lumicord::test;

namespace {

constexpr int Width = 944;
// The last pixel column of the staff lines.
constexpr int StaffEnd = Width - StaffLayout::FrameMargin - StaffLayout::StaffInset;

// `count` quarter chords, one every two columns, taking their rows and accidentals in turn from
// `chords` ("12 sharp, 13 flat, 15 natural | 16 flat, ..."), cut into bars by the bar engine.
QString chordRun(const QString &chords, int count)
{
    const QStringList shapes = chords.split(QLatin1String(" | "));
    QStringList items;
    for (int i = 0; i < count; ++i) {
        for (const QString &note : shapes.at(i % shapes.size()).split(QLatin1String(", "))) {
            const QStringList words = note.split(QLatin1Char(' '));
            items << QStringLiteral("Quarter Note %1/%2 +%3").arg(2 * i).arg(words.at(0), words.at(1));
        }
    }
    return items.join(QLatin1String("; "));
}

// The slot as the riff page lays it out at this width: barred, grouped and given its room.
RiffSlot laidOut(const QString &elements, int width = Width)
{
    RiffSlot slot = markedSlot(elements);
    AddBarLines(slot);
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        e->setIconFromType(slot);
    fitTranscriptionInkRoom(paintPictures(), slot, width);
    return slot;
}


std::vector<InkProbeCanvas::Ink> probe(RiffSlot slot, int width = Width)
{
    const StaffGeometry geo = transcriptionStaffGeometry(slot, width, 0);
    InkProbeCanvas g(paintPictures(), width, geo.slotHeight);
    TranscriptionPaintOptions options;
    options.printing = true;
    PaintTranscription(g, paintPictures(), slot, options);
    return g.inks();
}

void keepPicture(const RiffSlot &slot)
{
    if (qEnvironmentVariableIsSet("LUMICORD_WRITE_PICTURES"))
        paintedAtTwiceTheSize(slot, Width).save(QDir::current().filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png"));
}


// The inks of the notes' dots and heads.
QList<QRect> inksOf(const std::vector<InkProbeCanvas::Ink> &inks, const QString &what)
{
    QList<QRect> boxes;
    for (const InkProbeCanvas::Ink &ink : inks) {
        if (ink.what.contains(what))
            boxes << QRect(ink.box.topLeft() / InkProbeCanvas::Scale, ink.box.bottomRight() / InkProbeCanvas::Scale);
    }
    return boxes;
}

// Every staff line painted alone, through the probe: the box of all it inks, staff lines included.
QList<QRect> staffLineInks(const RiffSlot &slot, int width = Width)
{
    const StaffGeometry geo = transcriptionStaffGeometry(slot, width, 0);
    QList<QRect> boxes;
    for (int staff = 1; staff <= geo.staffCount; ++staff) {
        InkProbeCanvas g(paintPictures(), width, geo.slotHeight);
        TranscriptionPaintOptions options;
        options.printing = true;
        options.staffLines = {staff, staff};
        RiffSlot copy = slot;
        PaintTranscription(g, paintPictures(), copy, options);
        QRect box;
        for (const InkProbeCanvas::Ink &ink : g.inks())
            box |= ink.box;
        boxes << QRect(box.topLeft() / InkProbeCanvas::Scale, box.bottomRight() / InkProbeCanvas::Scale);
    }
    return boxes;
}

// `count` elements of `kind` on `row`, one every two columns from `column`.
QString run(const QString &kind, int row, int column, int count, const QString &marks = {})
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QStringLiteral("%1 %2/%3%4").arg(kind).arg(column + 2 * i).arg(row).arg(marks);
    return items.join(QLatin1String("; "));
}

} // namespace

class EngravingRoomTest : public QObject {
    Q_OBJECT

private slots:
    void nothingPastTheStaffEnd_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::newRow("accidental-chords-fill-the-line")
            << chordRun("12 sharp, 13 flat, 15 natural | 16 flat, 17 sharp, 19 natural", 32);
    }

    void nothingPastTheStaffEnd()
    {
        QFETCH(QString, elements);
        const RiffSlot slot = laidOut(elements);
        keepPicture(slot);
        int heads = 0;
        for (const InkProbeCanvas::Ink &ink : probe(slot)) {
            if (ink.what.contains(QLatin1String("Head")))
                ++heads;
            if (ink.kind == InkProbeCanvas::Kind::StaffLine)
                continue;
            QVERIFY2(ink.box.right() / InkProbeCanvas::Scale <= StaffEnd,
                     qPrintable(QStringLiteral("%1 reaches x %2").arg(ink.what).arg(ink.box.right() / 2)));
        }
        QVERIFY(heads > 0);
    }

    void dotsOfChords_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::newRow("dotted-quarter-second") << "Quarter Note 0/12 +dot; Quarter Note 0/13 +dot";
        QTest::newRow("dotted-half-second-with-accidentals")
            << "Half Note 0/12 +sharp +dot; Half Note 0/13 +flat +dot";
        QTest::newRow("dotted-second-stems-down") << "Quarter Note 0/16 +dot; Quarter Note 0/17 +dot";
        QTest::newRow("dotted-cluster") << "Quarter Note 0/12 +dot; Quarter Note 0/13 +dot; Quarter Note 0/14 +dot";
        QTest::newRow("dotted-third") << "Half Note 0/12 +dot; Half Note 0/14 +dot";
        QTest::newRow("dotted-8ths-second") << "8th Note 0/12 +dot; 8th Note 0/13 +dot; 16th Note 3/12; 16th Note 3/13";
    }

    // One dot per note, right of the chord's rightmost head, each in a space of its own.
    void dotsOfChords()
    {
        QFETCH(QString, elements);
        const RiffSlot slot = laidOut(elements);
        keepPicture(slot);
        const std::vector<InkProbeCanvas::Ink> inks = probe(slot);
        const QList<QRect> dots = inksOf(inks, QStringLiteral("dot"));
        QCOMPARE(dots.size(), elements.count(QLatin1String("+dot")));
        int headsRight = 0;
        for (const QRect &head : inksOf(inks, QStringLiteral("Head"))) {
            if (head.left() < 154 + 18)
                headsRight = std::max(headsRight, head.right());
        }
        QVERIFY(headsRight > 0);
        const StaffGeometry geo = transcriptionStaffGeometry(slot, Width, 0);
        for (qsizetype i = 0; i < dots.size(); ++i) {
            const QRect &dot = dots.at(i);
            QVERIFY2(dot.left() > headsRight + 1, qPrintable(QStringLiteral("dot at x %1, heads to %2").arg(dot.left()).arg(headsRight)));
            // Each in a space of its own.
            const auto space = [&geo](const QRect &d) {
                return int(std::floor(double(d.center().y() - geo.topLineY.first()) / geo.lineSpacing));
            };
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(space(dots.at(j)) != space(dot),
                         qPrintable(QStringLiteral("dots at y %1 and %2").arg(dots.at(j).y()).arg(dot.y())));
            // In a space: no staff line runs through it.
            for (int line = 0; line < 5; ++line) {
                const int y = geo.topLineY.first() + line * geo.lineSpacing;
                QVERIFY2(y < dot.top() || y > dot.bottom(), qPrintable(QStringLiteral("dot on the line at y %1").arg(y)));
            }
        }
    }

    void columnsClearWhatStandsBeforeThem_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("beams");
        // Rows: 10 is the bottom line, 14 the middle line, 18 the top line; rows below 9 and above
        // 19 have ledger lines.
        QTest::newRow("natural beside its slash chord's ledger lines")
            << "Whole Slash Note 0/4 +natural; Whole Slash Note 0/6; Whole Slash Note 0/8" << 2;
        QTest::newRow("sharp after the flag of a one-column group")
            << "16th Note 0/10; 16th Note 0/12; 16th Note 0/16; Quarter Note 2/17 +sharp" << 2;
        QTest::newRow("natural beside the stems a group draws for whole X notes")
            << "Whole X Note 0/13 +natural; Whole X Note 0/15; Whole X Note 0/17" << 2;
        QTest::newRow("dots of a dotted slash chord") << "Whole Slash Note 0/12 dotted; Whole Slash Note 0/13 dotted" << 2;
        QTest::newRow("dots of a chord drawn whole beside its flags")
            << "16th Note 0/12 dotted; 16th Note 0/14 dotted; 16th Note 0/16 dotted" << 0;
        QTest::newRow("dots of a second before the next column's stem")
            << "Half Note 0/12 dotted; Half Note 0/13 dotted; 8th Note 2/20; 8th Note 4/19" << 2;
        QTest::newRow("dot before a bar line") << "Half Note 0/12 +dot; Repeat Bar Right 1/18; Quarter Note 3/12" << 2;
    }

    // Every column stands clear of the columns before it: its accidentals, heads, stems and dots
    // touch nothing drawn earlier on the staff line (a flag, stem, beam, dot, ledger line, rest or
    // bar line), and a chord's accidentals and dots clear its own heads, stems and flags.
    void columnsClearWhatStandsBeforeThem()
    {
        QFETCH(QString, elements);
        QFETCH(int, beams);
        GeneratedPassage passage;
        passage.slot = markedSlot(elements, [beams](RiffSlot &s) { s.TranscriptionBeamSetting = beams; });
        passage.width = Width;
        passage.text = elements;
        keepPicture(passage.slot);
        const ProbedCollisions found = probeCollisions(passage);
        for (auto it = found.counts.begin(); it != found.counts.end(); ++it) {
            const QStringList pair = it.key().split(QLatin1String(" over "));
            const bool horizontal = pair.contains(QLatin1String("accidental")) || pair.contains(QLatin1String("dot"));
            QVERIFY2(!horizontal, qPrintable(it.key() + QLatin1String(": ") + found.example.value(it.key())));
        }
    }

    void neighbouringStaffLinesStandApart_data()
    {
        QTest::addColumn<QString>("elements");
        // The first staff line holds columns 0 to 40 at this width.
        QTest::newRow("low-notes-over-high-notes")
            << run(QStringLiteral("8th Note"), 1, 0, 21) + "; " + run(QStringLiteral("8th Note"), 28, 42, 21);
        QTest::newRow("low-chords-over-high-chords-with-accidentals")
            << run(QStringLiteral("Quarter Note"), 0, 0, 21) + "; " + run(QStringLiteral("Quarter Note"), 3, 0, 21, " +flat")
                   + "; " + run(QStringLiteral("Quarter Note"), 29, 42, 21, " +sharp") + "; "
                   + run(QStringLiteral("Quarter Note"), 26, 42, 21);
        QTest::newRow("ordinary-music-keeps-its-distance")
            << run(QStringLiteral("Quarter Note"), 12, 0, 21) + "; " + run(QStringLiteral("Quarter Note"), 16, 42, 21);
    }

    // Whatever one staff line inks stands clear of what the next one inks, and staff lines whose
    // music keeps within the usual margins keep their usual distance.
    void neighbouringStaffLinesStandApart()
    {
        QFETCH(QString, elements);
        const RiffSlot slot = laidOut(elements);
        keepPicture(slot);
        const QList<QRect> inks = staffLineInks(slot);
        QVERIFY(inks.size() >= 2);
        for (qsizetype i = 0; i + 1 < inks.size(); ++i)
            QVERIFY2(inks.at(i).bottom() < inks.at(i + 1).top(),
                     qPrintable(QStringLiteral("staff line %1 inks down to %2, the next from %3")
                                    .arg(i + 1).arg(inks.at(i).bottom()).arg(inks.at(i + 1).top())));
        const StaffGeometry geo = transcriptionStaffGeometry(slot, Width, 0);
        // The drop rows follow the staff lines where they now stand: a point as far from its staff
        // line's row 0 gives the same row on every staff line.
        for (const int row : {4, 14, 24}) {
            const int first = CalculateNotationDropRow(slot, 300, geo.rowZeroY.first() - row * geo.lineSpacing / 2, Width);
            for (int staff = 2; staff <= geo.staffCount; ++staff)
                QCOMPARE(CalculateNotationDropRow(slot, 300, geo.rowZeroY.at(staff - 1) - row * geo.lineSpacing / 2, Width),
                         first);
        }
        if (QByteArray(QTest::currentDataTag()).startsWith("ordinary"))
            QCOMPARE(geo.topLineY.at(1) - geo.topLineY.at(0), StaffLayout::StaffLineDistance);
    }

    void tiesStandClear_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("tied-second-stems-up")
            << "Quarter Note 0/12; Quarter Note 0/13; Quarter Note 2/12 tied; Quarter Note 2/13 tied" << 5;
        QTest::newRow("tied-second-stems-down")
            << "Quarter Note 0/16; Quarter Note 0/17; Quarter Note 2/16 tied; Quarter Note 2/17 tied" << 5;
        QTest::newRow("tied-second-with-an-accidental-before")
            << "Half Note 0/12; Half Note 0/13; Half Note 4/12 +sharp; Half Note 4/13 +flat; Half Note 6/12 tied; "
               "Half Note 6/13 tied" << 5;
        QTest::newRow("tied-chord-of-three") << "Half Note 0/10; Half Note 0/12; Half Note 0/14; Half Note 4/10 tied; "
                                                "Half Note 4/12 tied; Half Note 4/14 tied" << 5;
        QTest::newRow("seven-string-tied-chord")
            << "Fret 3 0/2; Fret 5 0/4; Fret 5 0/6; Fret 3 2/2 tied; Fret 5 2/4 tied; Fret 5 2/6 tied" << 7;
        QTest::newRow("six-string-tied-chord")
            << "Fret 3 0/2; Fret 5 0/4; Fret 5 0/6; Fret 3 2/2 tied; Fret 5 2/4 tied; Fret 5 2/6 tied" << 6;
    }

    // Every tie is drawn, and none touches another tie, an accidental, a head or a figure.
    void tiesStandClear()
    {
        QFETCH(QString, elements);
        QFETCH(int, lineCount);
        RiffSlot slot = markedSlot(elements, [lineCount](RiffSlot &s) {
            s.TranscriptionLineCount = lineCount;
            if (lineCount != 5)
                s.TranscriptionClef = 0;
        });
        fitTranscriptionInkRoom(paintPictures(), slot, Width);
        keepPicture(slot);
        const std::vector<InkProbeCanvas::Ink> inks = probe(slot);
        int ties = 0;
        for (const InkProbeCanvas::Ink &tie : inks) {
            if (!tie.what.startsWith(QLatin1String("Tie")))
                continue;
            ++ties;
            for (const InkProbeCanvas::Ink &other : inks) {
                if (&other == &tie || other.kind == InkProbeCanvas::Kind::StaffLine)
                    continue;
                const bool watched = other.what.startsWith(QLatin1String("Tie")) || other.what.contains(QLatin1String("Head"))
                    || other.what.startsWith(QLatin1String("Fret")) || other.kind == InkProbeCanvas::Kind::Accidental;
                if (watched)
                    QVERIFY2(commonPixels(tie, other) == 0,
                             qPrintable(QStringLiteral("%1 at %2,%3 touches %4 at %5,%6")
                                            .arg(tie.what).arg(tie.box.x() / 2).arg(tie.box.y() / 2)
                                            .arg(other.what).arg(other.box.x() / 2).arg(other.box.y() / 2)));
            }
        }
        QCOMPARE(ties, int(elements.count(QLatin1String(" tied"))));
    }

    void eachStaffLineInksAroundItself_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("width");
        // Triplets of 8ths low and high: some of them begin on one staff line and end on the next.
        QStringList triplets;
        const int rows[] = {2, 5, 9, 24, 27, 14, 1, 28};
        for (int i = 0; i < 242; ++i)
            triplets << QStringLiteral("8th Triplet Note %1/%2").arg(2 * i).arg(rows[(i / 3) % 8]);
        QTest::newRow("triplets-across-staff-lines") << triplets.join(QLatin1String("; ")) << Width;
        QTest::newRow("triplets-across-staff-lines-on-a4") << triplets.join(QLatin1String("; ")) << 523;
    }

    // A staff line painted alone, as a printed page paints its own, inks only around itself: the
    // marks of a triplet go with the staff line of their columns, and every triplet figure is
    // drawn once.
    void eachStaffLineInksAroundItself()
    {
        QFETCH(QString, elements);
        QFETCH(int, width);
        const RiffSlot slot = laidOut(elements, width);
        const StaffGeometry geo = transcriptionStaffGeometry(slot, width, 0);
        QVERIFY(geo.staffCount >= 3);
        int figures = 0;
        for (int staff = 1; staff <= geo.staffCount; ++staff) {
            InkProbeCanvas g(paintPictures(), width, geo.slotHeight);
            TranscriptionPaintOptions options;
            options.printing = true;
            options.staffLines = {staff, staff};
            RiffSlot copy = slot;
            PaintTranscription(g, paintPictures(), copy, options);
            for (const InkProbeCanvas::Ink &ink : g.inks()) {
                if (ink.what == QLatin1String("text 3"))
                    ++figures;
                // Between the bottom line of the staff line above and the top line of the one below.
                const int top = ink.box.top() / InkProbeCanvas::Scale;
                const int bottom = ink.box.bottom() / InkProbeCanvas::Scale;
                const int above = staff > 1 ? geo.topLineY.at(staff - 2) + geo.staffHeight : std::numeric_limits<int>::min();
                const int below = staff < geo.staffCount ? geo.topLineY.at(staff) : std::numeric_limits<int>::max();
                QVERIFY2(top > above && bottom < below,
                         qPrintable(QStringLiteral("%1 at %2,%3 painted with staff line %4 reaches a neighbour's staff")
                                        .arg(ink.what).arg(ink.box.x() / 2).arg(top).arg(staff)));
            }
        }
        QCOMPARE(figures, int(GetTripletColumnLists(slot).size()));
    }
};

LUMICORD_TEST_MAIN_GUI(EngravingRoomTest)
#include "tst_engraving_room.moc"
