// Passages painted by the program's own painter, every symbol inked on its own at twice the size:
// no accidental's ink meets another symbol's ink, staff lines aside (not even a ledger line, which
// reaches out past its head), and every fermata lies wholly above the top line or below the bottom
// line of its staff, touching nothing. The
// counts of pixels drawn over one another are printed for each passage.
//
// Rows: 8 is C4, 10 E4 (the bottom line), 14 B4 (the middle line), 18 F5 (the top line), 20 A5.

#include "transcription/render/TranscriptionPainter.h"

#include "transcription/layout/StaffLayout.h"
#include "transcription/render/TranscriptionCanvas.h"

#include "InkProbe.h"
#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QDir>
#include <QPainter>
#include <QTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Shared by the layout, the probe canvas and the saved pictures. Layout and canvas must agree on
// it, because probe() holds the ink boxes of the one against the staff lines of the other.
constexpr int Width = 944;
using Kind = InkProbeCanvas::Kind;

// passages() fills this by position, as {beamSetting, key, upper, lower}. The fields are plain
// ints, so a change of their order would still compile and silently swap the values.
struct Settings {
    int beamSetting = 2;
    int key = 1;
    int upper = 4;
    int lower = 4;
};

// An element of the passage text reads "kind column/row" followed by its marks; elements with the
// same column form a chord. Settings that belong to the slot and not to an element are put on it
// in the callback.
RiffSlot passageSlot(const QString &elements, const Settings &settings)
{
    return markedSlot(elements, [&](RiffSlot &slot) {
        slot.TranscriptionKey = settings.key;
        slot.TranscriptionBeamSetting = settings.beamSetting;
        slot.TranscriptionTimeSignatureUpper = settings.upper;
        slot.TranscriptionTimeSignatureLower = settings.lower;
    });
}


// The counts show that the marks were seen, the lists which of them are out of place. Empty lists
// alone prove nothing if no mark was recorded, so passages() compares both.
struct Probed {
    int accidentals = 0;     ///< the notes' accidentals inked
    int fermatas = 0;
    QStringList overlaps;    ///< "what over what: n px"
    int overlapPixels = 0;
    QStringList strayFermatas;
};

// Paints the slot once, then compares the recorded inks in pairs. The outer loop stops at
// accidentals and fermatas, so two other symbols that meet, such as a stem and its head, are not
// reported.
Probed probe(RiffSlot slot)
{
    const StaffGeometry geo = transcriptionStaffGeometry(slot, Width, 0);
    InkProbeCanvas g(paintPictures(), Width, geo.slotHeight);
    TranscriptionPaintOptions options;
    options.printing = true;
    PaintTranscription(g, paintPictures(), slot, options);
    const std::vector<InkProbeCanvas::Ink> &inks = g.inks();
    Probed found;
    for (std::size_t i = 0; i < inks.size(); ++i) {
        const InkProbeCanvas::Ink &a = inks[i];
        if (a.kind != Kind::Accidental && a.kind != Kind::Fermata)
            continue;
        (a.kind == Kind::Accidental ? found.accidentals : found.fermatas) += 1;
        // Starts at 0 and not at i + 1, because a head or stem painted before the mark has to be
        // compared too. Two marks at 3 and 7 are therefore met twice, and the second meeting (i =
        // 7, j = 3) is dropped below.
        for (std::size_t j = 0; j < inks.size(); ++j) {
            const InkProbeCanvas::Ink &b = inks[j];
            // A mark within the staff can hardly avoid the staff lines, so they are exempt. Where
            // a fermata stands against them is judged by its box further down.
            if (i == j || (b.kind == Kind::StaffLine))
                continue;
            // Each pair once.
            if ((b.kind == Kind::Accidental || b.kind == Kind::Fermata) && j < i)
                continue;
            const int common = commonPixels(a, b);
            if (common == 0)
                continue;
            // Halving the box gives the position in the picture at its normal size; the pixel
            // count stays in doubled pixels, where one normal pixel is worth four.
            found.overlaps << QStringLiteral("%1 at %2,%3 over %4 at %5,%6: %7 px")
                                  .arg(a.what)
                                  .arg(a.box.x() / 2)
                                  .arg(a.box.y() / 2)
                                  .arg(b.what)
                                  .arg(b.box.x() / 2)
                                  .arg(b.box.y() / 2)
                                  .arg(common);
            found.overlapPixels += common;
        }
        if (a.kind != Kind::Fermata)
            continue;
        // Outside the staff it is nearest to.
        bool outside = false;
        for (int staff = 0; staff < geo.staffCount; ++staff) {
            // The edges are in doubled pixels, like the ink boxes. With a top line at 100, a staff
            // height of 40 and a Scale of 2, top is 200, bottom is (100 + 40 + 1) * 2 = 282 and
            // middle is 241.
            const int top = geo.topLineY.at(staff) * InkProbeCanvas::Scale;
            const int bottom = (geo.topLineY.at(staff) + geo.staffHeight + 1) * InkProbeCanvas::Scale;
            const int middle = (top + bottom) / 2;
            // A staff whose middle is more than eight line spacings away from the fermata is
            // passed over. If that happens for every staff, outside stays false and the fermata is
            // reported as stray.
            if (std::abs(a.box.center().y() - middle) > geo.lineSpacing * 8 * InkProbeCanvas::Scale)
                continue;
            // Both comparisons are strict, so a box that reaches an edge counts as inside. With
            // edges at 200 and 282, a box ending at 199 or starting at 283 passes.
            outside = a.box.bottom() < top || a.box.top() > bottom;
        }
        if (!outside)
            found.strayFermatas << QStringLiteral("%1 at %2,%3").arg(a.what).arg(a.box.x() / 2).arg(a.box.y() / 2);
    }
    return found;
}

} // namespace

// Qt Test pairs passages_data() with passages() by name and runs the latter once per row. As the
// class is declared in a .cpp file, the .moc has to be included at the end.
class InkProbeTest : public QObject {
    Q_OBJECT

private slots:
    // Values streamed into a row must follow the order of the addColumn() calls. The lower number
    // of the time signature has no column; passages() derives it from upper.
    void passages_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("beamSetting");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("upper");

        // Fermatas over every value, dotted and beamed, stems up and down, in and beyond the staff.
        QTest::newRow("fermata-whole-notes")
            << "Whole Note 0/13 +fermata; Whole Note 2/17 +fermata; Whole Note 4/18 +fermata; Whole Note 6/7 +fermata; "
               "Whole Note 8/2 +fermata; Whole Note 10/14 +fermata; Whole Note 12/22 +fermata; Whole Note 14/10 +fermata"
            << 0 << 1 << 4;
        // Row 7 is B3, one step under C4. The heads lie between rows 0 and 7, wholly under the
        // bottom line at 10.
        QTest::newRow("fermata-b3-and-lower")
            << "Quarter Note 0/7 +fermata; Half Note 2/7 +fermata; 8th Note 4/7 +fermata; 16th Note 6/6 +fermata; "
               "Quarter Note 8/4 +fermata; Half Note 10/2 +fermata; 8th Note 12/3 +fermata; Quarter Note 14/0 +fermata"
            << 0 << 1 << 4;
        // Rows 9 to 13 lie below the middle line at 14; the next passage takes 14 to 24, so the
        // two cover both stem directions.
        QTest::newRow("fermata-in-the-staff-stems-up")
            << "Quarter Note 0/9 +fermata; Half Note 2/10 +fermata; 8th Note 4/11 +fermata; 16th Note 6/12 +fermata; "
               "Quarter Note 8/13 +fermata +dot; Half Note 10/12 +fermata +dot; 8th Note 12/13 +fermata +dot"
            << 0 << 1 << 4;
        QTest::newRow("fermata-in-the-staff-stems-down")
            << "Quarter Note 0/14 +fermata; Half Note 2/15 +fermata; 8th Note 4/16 +fermata; 16th Note 6/17 +fermata; "
               "Quarter Note 8/18 +fermata +dot; Half Note 10/19 +fermata; 8th Note 12/20 +fermata; "
               "16th Note 14/24 +fermata"
            << 0 << 1 << 4;
        QTest::newRow("fermata-beamed")
            << "8th Note 0/12 +fermata; 8th Note 2/13 +fermata; 8th Note 4/16 +fermata; 8th Note 6/17 +fermata; "
               "16th Note 8/4 +fermata; 16th Note 10/5; 16th Note 12/6; 16th Note 14/3 +fermata; "
               "8th Note 16/20 +fermata; 8th Note 18/22 +fermata"
            << 2 << 1 << 4;
        // In the chords the fermata is written on the lowest note, yet it has to clear the other
        // heads as well.
        QTest::newRow("fermata-rests-and-chords")
            << "Quarter Rest 0/18 +fermata; Half Note 2/10 +fermata; Half Note 2/12; Half Note 2/14; "
               "Quarter Note 4/15 +fermata; Quarter Note 4/19; 8th Note 6/8 +fermata; 8th Note 6/11"
            << 2 << 1 << 4;

        // Accidentals.
        QTest::newRow("chords-of-three-half-notes")
            << "Half Note 0/12 +sharp; Half Note 0/13 +flat; Half Note 0/15; "
               "Half Note 2/10 +sharp; Half Note 2/12 +sharp; Half Note 2/14 +sharp"
            << 2 << 1 << 4;
        QTest::newRow("chords-with-natural")
            << "Half Note 0/12 +sharp; Half Note 0/13 +flat; Half Note 0/15 +natural; "
               "Half Note 2/10 +sharp; Half Note 2/12 +sharp; Half Note 2/14 +sharp"
            << 2 << 1 << 4;
        // The first chord stands on rows 11, 13 and 15, between the rows of the second, so
        // accidentals reaching to the left come close to its heads.
        QTest::newRow("five-flats-over-previous-heads")
            << "Quarter Note 0/11; Quarter Note 0/13; Quarter Note 0/15; "
               "Quarter Note 2/10 +flat; Quarter Note 2/12 +flat; Quarter Note 2/14 +natural; Quarter Note 2/16 +flat"
            << 2 << 13 << 4;
        // Rows 8, 9 and 10 are one step apart, too close for the three accidentals to stand
        // straight above one another.
        QTest::newRow("cluster")
            << "Quarter Note 0/12; Quarter Note 2/8 +sharp; Quarter Note 2/9 +flat; Quarter Note 2/10 +natural"
            << 2 << 1 << 4;
        QTest::newRow("sharps-after-a-chords-stems")
            << "8th Note 0/12; 8th Note 0/14; 8th Note 0/16; "
               "8th Note 2/11 +sharp; 8th Note 2/13 +sharp; 8th Note 2/15 +sharp"
            << 2 << 1 << 4;
        QTest::newRow("flats-after-a-quarters-stem")
            << "Quarter Note 0/14; Quarter Note 2/11 +flat; Quarter Note 2/13 +flat; Quarter Note 2/16 +flat"
            << 0 << 1 << 4;
        QTest::newRow("chord-of-five-accidentals")
            << "Half Note 0/14; Half Note 2/9 +sharp; Half Note 2/11 +flat; Half Note 2/13 +sharp; "
               "Half Note 2/15 +natural; Half Note 2/17 +flat"
            << 2 << 1 << 4;
        QTest::newRow("after-an-8ths-flag")
            << "8th Note 0/12; Quarter Note 2/13 +flat; Quarter Note 2/15 +sharp; 16th Note 4/11; "
               "Quarter Note 6/12 +sharp; Quarter Note 6/14 +flat; Quarter Note 6/16 +natural"
            << 0 << 1 << 4;
        QTest::newRow("after-a-bar-line")
            << "Half Note 0/12; Half Note 2/14; Manual Bar Line 4/18; Half Note 6/10 +flat; Half Note 6/12 +sharp; "
               "Half Note 6/14 +flat"
            << 2 << 1 << 4;
        // Upper is 0 here and 4 in the other passages, so the notes follow the key with no time
        // signature set.
        QTest::newRow("first-after-clef-and-key")
            << "Quarter Note 0/11 +sharp; Quarter Note 0/13 +flat; Quarter Note 0/16 +sharp; Quarter Note 0/18 +flat"
            << 2 << 8 << 0;
        // Column 40 opens the second staff line in the key of five flats.
        QTest::newRow("first-on-a-later-line")
            << "Half Note 38/12; Half Note 40/10 +flat; Half Note 40/12 +sharp; Half Note 40/14 +natural; "
               "Half Note 40/16 +flat"
            << 2 << 13 << 4;
        QTest::newRow("first-after-the-time-signature")
            << "Half Note 0/12 +sharp; Half Note 0/13 +flat; Half Note 0/15 +natural"
            << 2 << 13 << 4;
        QTest::newRow("seconds-stems-down")
            << "Quarter Note 0/16; Quarter Note 2/15 +sharp; Quarter Note 2/16 +sharp; Quarter Note 2/17 +flat"
            << 2 << 1 << 4;
        // Rows 8 and 20 lie two rows beyond the outer lines at 10 and 18, so each head sits on a
        // ledger line with its accidental just in front.
        QTest::newRow("ledger-lines")
            << "Quarter Note 0/8 +natural; Quarter Note 2/20 +flat; Quarter Note 4/8 +sharp; Quarter Note 6/20 +natural"
            << 0 << 1 << 4;
    }

    void passages()
    {
        QFETCH(QString, elements);
        QFETCH(int, beamSetting);
        QFETCH(int, key);
        QFETCH(int, upper);
        // An upper number of 0 takes a lower number of 0 with it, so that the time signature is
        // absent as a whole and not half set.
        const RiffSlot slot = passageSlot(elements, {beamSetting, key, upper, upper ? 4 : 0});
        // With this variable set to any value, each passage is also saved in the current directory
        // as a picture named after its row.
        if (qEnvironmentVariableIsSet("LUMICORD_WRITE_PICTURES"))
            paintedAtTwiceTheSize(slot, Width).save(QDir::current().filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png"));
        const Probed found = probe(slot);
        // Printed before the comparisons, because a failing QCOMPARE leaves the function at once.
        // The cast makes the list's size match %lld on every platform.
        qInfo("%s: %d pixels drawn over another symbol, %lld fermatas inside a staff", QTest::currentDataTag(),
              found.overlapPixels, qlonglong(found.strayFermatas.size()));
        for (const QString &line : found.overlaps)
            qInfo("  %s", qPrintable(line));
        for (const QString &line : found.strayFermatas)
            qInfo("  inside the staff: %s", qPrintable(line));
        // Every mark was seen, so that nothing drawn escapes the probe.
        QCOMPARE(found.accidentals, int(elements.count(QLatin1String("+sharp")) + elements.count(QLatin1String("+flat"))
                                        + elements.count(QLatin1String("+natural"))));
        // Expected counts come from the text: "chords-with-natural" holds four sharps, one flat
        // and one natural, so six accidentals and no fermata. Signs of the key signature must not
        // be recorded as accidentals, or the passages in key 13 would count too many.
        QCOMPARE(found.fermatas, int(elements.count(QLatin1String("+fermata"))));
        QCOMPARE(found.overlaps, QStringList());
        QCOMPARE(found.strayFermatas, QStringList());
    }
};

LUMICORD_TEST_MAIN_GUI(InkProbeTest)
#include "tst_ink_probe.moc"
