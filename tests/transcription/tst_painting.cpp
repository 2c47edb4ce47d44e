// Painting whole transcription slots: frame, staff lines, clefs, key and time signatures, elements
// with their ledger lines and heads, the edit-mode strip, print mode, the slot's button places and
// slots with damaged settings.

#include "transcription/render/TranscriptionPainter.h"

#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/TranscriptionCanvas.h"

#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QPainter>
#include <QTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Builds a standard notation slot that is ready to paint. Key 1 is C major, which draws no
// accidentals. Of the beam settings used here, 0 turns beaming off, 1 groups by beat and 2 is the
// default.
RiffSlot paintedSlot(const QString &elements, int beamSetting = 2)
{
    // The returned pictures are not used here. The call stands before the loop so that the
    // pictures exist by the time the elements choose their icons.
    paintPictures();
    RiffSlot slot = slotWith(elements);
    slot.TranscriptionKey = 1;
    slot.TranscriptionBeamSetting = beamSetting;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        e->setIconFromType(slot);
    return slot;
}

// The icons were first chosen for standard notation. After the change of line count and clef they
// have to be chosen again, or the elements would keep names and offsets that belong to the other
// kind of staff.
RiffSlot tablatureSlot(const QString &elements)
{
    RiffSlot slot = paintedSlot(elements);
    slot.TranscriptionLineCount = 6;
    slot.TranscriptionClef = 0;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        e->setIconFromType(slot);
    return slot;
}

// The slot is not const because painting writes to it: it sets Height and rebuilds BeamedNotes.
// Tests read both after this call, and some paint the same slot twice to see what is carried over.
QStringList paint(RiffSlot &slot, TranscriptionPaintOptions options = {}, TranscriptionPaintResult *result = nullptr)
{
    RecordingCanvas g = recordingCanvas();
    const TranscriptionPaintResult painted = PaintTranscription(g, paintPictures(), slot, options);
    if (result)
        *result = painted;
    return g.log();
}

QString pictureAt(const QString &name, int x, int y)
{
    return QStringLiteral("picture %1 %2,%3").arg(name).arg(x).arg(y);
}

// Staff lines start and end 25 inside the frame, which runs from 20 to 924 across the 944 wide
// canvas: 20 + 25 = 45 and 924 - 25 = 899.
QString staffLine(int y)
{
    return QStringLiteral("line 45,%1 899,%1 pen 1x1 #000000").arg(y);
}

} // namespace

class PaintingTest : public QObject {
    Q_OBJECT

private slots:
    void emptyStandardSlot()
    {
        RiffSlot slot = paintedSlot({});
        TranscriptionPaintResult result;
        const QStringList log = paint(slot, {}, &result);
        // One staff line takes 210: the frame of 170 with a margin of 20 above and below. The
        // height is reported twice, in the slot and in the result, and the two have to agree.
        QCOMPARE(slot.Height, 210);
        QCOMPARE(result.height, 210);
        QVERIFY(!result.strip);
        // The background shows around the frame only, so it is filled in four strips.
        QCOMPARE(log.mid(0, 6), (QStringList{"rect 0,0 944x40 #7e7e7e", "rect 0,170 944x40 #7e7e7e",
                                             "rect 0,40 40x130 #7e7e7e", "rect 904,40 40x130 #7e7e7e",
                                             "roundrect 20,20 904x170 corner 40x40 #ffffff",
                                             "roundframe 20,20 904x170 corner 20x20 pen 6x6 #616161"}));
        // The five lines are 12 apart, so one row is 6. Row 0 lies at 190 and the bottom line, row
        // 10, at 190 - 60 = 130.
        QCOMPARE(log.filter("line 45,"), (QStringList{staffLine(82), staffLine(94), staffLine(106), staffLine(118),
                                                       staffLine(130)}));
        QCOMPARE(log.filter("Clef"), QStringList{"picture trebleClef in 50,60 40x93"});
        QCOMPARE(log.filter("text"), (QStringList{"text \"4\" 100,104 DejaVu Sans Mono 30px #000000",
                                                   "text \"4\" 100,131 DejaVu Sans Mono 30px #000000"}));
    }

    void editModeAndPrinting_data()
    {
        QTest::addColumn<bool>("printing");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("strip");
        // The strip for editing adds 32 to the height of 210. Printing leaves it out even though
        // the slot is being edited.
        QTest::newRow("screen") << false << 242 << true;
        QTest::newRow("printing") << true << 210 << false;
    }

    void editModeAndPrinting()
    {
        QFETCH(bool, printing);
        QFETCH(int, height);
        QFETCH(bool, strip);
        RiffSlot slot = paintedSlot({});
        slot.IsBeingEdited = true;
        TranscriptionPaintOptions options;
        // A top other than 0 shows that places are reported in canvas coordinates, while the
        // height stays independent of where the slot stands.
        options.top = 100;
        options.printing = printing;
        options.editButtonPicture = QImage(20, 16, QImage::Format_ARGB32_Premultiplied);
        options.removeButtonPicture = QImage(14, 14, QImage::Format_ARGB32_Premultiplied);
        TranscriptionPaintResult result;
        const QStringList log = paint(slot, options, &result);
        QCOMPARE(slot.Height, height);
        QCOMPARE(bool(result.strip), strip);
        QCOMPARE(!log.filter("gradient 310 rows 33").isEmpty(), strip);
        // On screen the six shapes are four background strips, the white box and its frame. A
        // print has none of them. The blank after the group keeps the pattern to whole shape
        // names.
        QCOMPARE(log.filter(QRegularExpression("^(rect|roundrect|roundframe) ")).size(), printing ? 0 : 6);
        // Pictures without a name are logged by their size in angle brackets, which here finds
        // just the two buttons.
        QCOMPARE(log.filter("picture <").size(), printing ? 0 : 2);
        // The buttons are placed in both modes, the edit button at the bottom of the staff box.
        QCOMPARE(result.removeButton, QRect(6, 102, 14, 14));
        // The staff box ends at 100 + 210 = 310, so a button 16 high starts at 294. It is measured
        // from the staff box and not from the full height, or the strip would push it down by 32.
        QCOMPARE(result.editButton, QRect(0, 294, 20, 16));
        if (strip)
            QCOMPARE(result.strip->numberOfLines.top(), 315);
    }

    void keySignatures_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clef");
        QTest::addColumn<QStringList>("accidentals");
        QTest::addColumn<int>("digitsX");
        // Builds the expected sharps in the order they are added to a key, each 12 to the right of
        // the one before. The heights are for the treble clef, and drop moves the whole row down:
        // the bass clef needs 12, which is two rows.
        auto sharps = [](int count, int drop) {
            const int ys[] = {61, 79, 55, 73, 91, 67, 85};
            QStringList list;
            for (int k = 0; k < count; ++k)
                list << pictureAt("SharpImage", 90 + 12 * k, ys[k] + drop);
            return list;
        };
        QStringList flats;
        const int flatYs[] = {85, 67, 91, 73, 97, 79, 103};
        for (int k = 0; k < 7; ++k)
            flats << pictureAt("FlatImage", 90 + 12 * k, flatYs[k]);
        // Key 0 and key 1 both draw nothing, but are different settings. From 2 to 8 the number of
        // sharps is the key less one, so 8 gives seven. The time signature moves along by 12 for
        // each accidental: 100 + 7 * 12 = 184.
        QTest::newRow("no key shown") << 0 << 1 << QStringList{} << 100;
        QTest::newRow("C major") << 1 << 1 << QStringList{} << 100;
        QTest::newRow("G major") << 2 << 1 << sharps(1, 0) << 112;
        QTest::newRow("G major, bass clef") << 2 << 2 << sharps(1, 12) << 112;
        QTest::newRow("C sharp major") << 8 << 1 << sharps(7, 0) << 184;
        QTest::newRow("C flat major") << 15 << 1 << flats << 184;
        // A key outside the table draws no accidentals and leaves the digits at 100, just as if no
        // key were shown.
        QTest::newRow("damaged key") << 99 << 1 << QStringList{} << 100;
    }

    void keySignatures()
    {
        QFETCH(int, key);
        QFETCH(int, clef);
        QFETCH(QStringList, accidentals);
        QFETCH(int, digitsX);
        RiffSlot slot = paintedSlot({});
        // Key and clef can be changed after the slot was built without choosing icons again,
        // because it holds no elements.
        slot.TranscriptionKey = key;
        slot.TranscriptionClef = clef;
        const QStringList log = paint(slot);
        QCOMPARE(log.filter(QRegularExpression("(Sharp|Flat)Image")), accidentals);
        // The first text is the upper digit, so its x shows how much room the key signature took.
        QCOMPARE(log.filter("text").first(), QStringLiteral("text \"4\" %1,104 DejaVu Sans Mono 30px #000000").arg(digitsX));
        if (clef == 2)
            QCOMPARE(log.filter("Clef"), QStringList{"picture bassClef in 50,76 39x48"});
    }

    void tablatureIgnoresKeyAndTime()
    {
        RiffSlot slot = tablatureSlot("Fret 3 0/4; Fret 12 2/10");
        // This key would draw four sharps in standard notation, so finding none proves that it is
        // ignored rather than empty.
        slot.TranscriptionKey = 5;
        const QStringList log = paint(slot);
        QCOMPARE(slot.Height, 210);
        // Fret numbers are drawn as pictures, so any text in the log could only come from a time
        // signature.
        QVERIFY(log.filter(QRegularExpression("(Sharp|Flat)Image|^text")).isEmpty());
        QCOMPARE(log.filter("Clef"), QStringList{pictureAt("TabulatureClefImage", 50, 73)});
        QCOMPARE(log.filter("line 45,"), (QStringList{staffLine(70), staffLine(84), staffLine(98), staffLine(112),
                                                       staffLine(126), staffLine(140)}));
        // Frets stand on their lines from x 95; row 0 is the bottom line (140), each row half a spacing.
        for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
            // A column is 18 wide. Fret 12 at 2/10 has its point at 95 + 36 = 131 and 140 - 70 =
            // 70, on the top line, and the icon offsets lead from there to the corner of the
            // picture. The blank before the x in the search keeps 95 from matching 195.
            const int x = 95 + e->Column * 18 + e->iconXOffset;
            const int y = 140 - e->Row * 7 + e->iconYOffset;
            QCOMPARE(log.filter(QStringLiteral(" %1,%2").arg(x).arg(y)).size(), 1);
        }
        QVERIFY(log.filter("pen 2x2").isEmpty());
    }

    void twoStaffLines()
    {
        // Asking the layout for the number of columns keeps the test valid if the widths change.
        // The second note stands at the first place of the next staff line.
        const int first = GetNumberOfColumnsOnFirstStaffLine(paintedSlot({}), 944);
        RiffSlot slot = paintedSlot(QStringLiteral("Quarter Note 0/10; Quarter Note %1/10").arg(first + 1), 0);
        const QStringList log = paint(slot);
        // A second staff line adds 170, the height of a frame without margins: 210 + 170 = 380.
        // Its top line follows at 82 + 170 = 252.
        QCOMPARE(slot.Height, 380);
        QCOMPARE(log.filter("Clef").size(), 2);
        // The clef is repeated on the second staff line, but the two digits of the time signature
        // appear on the first one only.
        QCOMPARE(log.filter("text").size(), 2);
        QCOMPARE(log.filter("line 45,252 ").size(), 1);
        // The second staff line starts at 118 with row 0 at 360: the note's point is (118, 300).
        const TranscriptionObject &second = *slot.TranscriptionItem.last();
        QVERIFY(log.filter(QStringLiteral(" %1,%2").arg(118 + second.iconXOffset).arg(300 + second.iconYOffset))
                    .size() == 1);
    }

    void ledgerLines()
    {
        // Rows 9 and 19 are the spaces right next to the staff and need no ledger line, so they
        // must be absent from the result. Beaming is off so that each note is drawn on its own.
        RiffSlot slot = paintedSlot("Quarter Note 0/20; Quarter Note 2/8; Quarter Note 4/9; Quarter Note 6/19; "
                                    "Quarter Note 8/23; Quarter Note 10/5",
                                    0);
        // The first pattern keeps lines drawn with the thin pen, the second drops those starting
        // at 45, which are the staff lines. A ledger line remains 20 wide and centred on the note:
        // 144 to 164 around 154.
        const QStringList ledgers = paint(slot).filter(QRegularExpression("^line \\d+,\\d+ \\d+,\\d+ pen 1x1")).filter(
            QRegularExpression("^line (?!45,)"));
        // Row 20 at (154, 70); row 8 at (190, 142); row 23 at (298, 52): lines at 58 and 70; row 5 at
        // (334, 160): lines at 154 and 142.
        QCOMPARE(ledgers, (QStringList{"line 144,70 164,70 pen 1x1 #000000", "line 180,142 200,142 pen 1x1 #000000",
                                       "line 288,58 308,58 pen 1x1 #000000", "line 288,70 308,70 pen 1x1 #000000",
                                       "line 324,154 344,154 pen 1x1 #000000", "line 324,142 344,142 pen 1x1 #000000"}));
    }

    void displacedHeads_data()
    {
        QTest::addColumn<QString>("chord");
        QTest::addColumn<int>("displacedRow");
        QTest::addColumn<int>("shift");
        // Heads on neighbouring rows would overlap on one side of the stem, so one of them moves
        // 14 across to the other side. Which one moves depends on the stem direction.
        QTest::newRow("stems up: the upper note moves right") << "Quarter Note 0/10; Quarter Note 0/11" << 11 << 14;
        QTest::newRow("stems down: the lower note moves left") << "Quarter Note 0/16; Quarter Note 0/17" << 16 << -14;
    }

    void displacedHeads()
    {
        QFETCH(QString, chord);
        QFETCH(int, displacedRow);
        QFETCH(int, shift);
        RiffSlot slot = paintedSlot(chord);
        const QStringList log = paint(slot);
        // A chord is kept as a group like beamed notes are, even though quarters have no beam. The
        // group draws the shared stem, which is why each element draws only its head.
        QCOMPARE(slot.BeamedNotes.size(), 1);
        const bool down = slot.BeamedNotes.first()->IsInverted;
        for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
            QVERIFY(e->DrawHeadOnly);
            // The offset of a head depends on the direction of the group's stem and not on that of
            // the single note. For the upper note on row 11 the point is (154, 124) and the head
            // is drawn from 154 + 14 = 168 plus that offset.
            const int x = 154 + (down ? e->headIconInvertedXOffset : e->headIconXOffset)
                + (e->Row == displacedRow ? shift : 0);
            const int y = 190 - e->Row * 6 + e->headIconYOffset;
            QVERIFY2(log.filter(QStringLiteral(" %1,%2").arg(x).arg(y)).size() == 1, qPrintable(log.join('\n')));
        }
    }

    void groupsKeptFromBeforeBeamingWasSwitchedOff()
    {
        // The 8ths were beamed while beaming was on; switched off, each stands alone again, while
        // the quarter chord keeps one stem for both heads.
        RiffSlot slot = paintedSlot("Quarter Note 0/10; Quarter Note 0/14; 8th Note 2/10; 8th Note 4/12");
        // This paint matters only for what it leaves in the slot: one group for the quarter chord
        // and one for the pair of 8ths.
        paint(slot);
        QCOMPARE(slot.BeamedNotes.size(), 2);
        slot.TranscriptionBeamSetting = 0;
        const QStringList log = paint(slot);
        QCOMPARE(slot.BeamedNotes.size(), 1);
        // Beams are the lines drawn with a pen 5 high, so none may be left.
        QVERIFY(log.filter("pen 1x5").isEmpty());
        for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
            const bool head = e->Column == 0;
            // Painting has to reset the flag on the two 8ths. If it stayed set from the first
            // paint, they would appear as bare heads without stem or flag.
            QCOMPARE(e->DrawHeadOnly, head);
            // The chord in column 0 is placed with the offsets of a head picture, the 8ths with
            // those of a full note picture. Using the wrong pair would search for a place where
            // nothing is drawn.
            const int x = 154 + e->Column * 18 + (head ? e->headIconXOffset : e->iconXOffset);
            const int y = 190 - e->Row * 6 + (head ? e->headIconYOffset : e->iconYOffset);
            QVERIFY(log.filter(QStringLiteral(" %1,%2").arg(x).arg(y)).size() == 1);
        }
    }

    void beamsAndTripletsArePainted()
    {
        RiffSlot slot = paintedSlot("8th Note 0/10; 8th Note 2/10; Quarter Triplet Note 4/12; Quarter Triplet Note 6/12; "
                                    "Quarter Triplet Note 8/12; Quarter Note 10/10; Quarter Note 12/10; Quarter Note 14/10");
        const QStringList log = paint(slot);
        // The pair on row 10 has its heads at 130, so the beam at 78 runs 52 above them. It is a
        // single line over both notes.
        QCOMPARE(log.filter("line 162,78 195,78 pen 1x5").size(), 1);
        // The three quarter triplets last 3 * 32 = 96 together and share one number. The time
        // signature draws only fours, so a "3" cannot come from there.
        QCOMPARE(log.filter("text \"3\"").size(), 1);
    }

    void dragAndDrop()
    {
        RiffSlot slot = paintedSlot("Quarter Note 0/10");
        slot.IsBeingEdited = true;
        slot.IsDraggingIcon = true;
        slot.dragIcon = QImage(9, 9, QImage::Format_ARGB32_Premultiplied);
        slot.dragIconX = 300;
        slot.dragIconY = 120;
        slot.dragIconXOffset = -4;
        slot.dragIconYOffset = -5;
        TranscriptionPaintOptions options;
        int targets = 0;
        // The counter shows that the callback runs once for a paint. The small rectangle it draws
        // serves as a marker that can be found in the log. A failed QCOMPARE in here leaves only
        // the lambda, and the test goes on.
        options.drawDropTarget = [&targets](TranscriptionCanvas &g, const StaffGeometry &geometry) {
            ++targets;
            QCOMPARE(geometry.rowZeroY.first(), 190);
            g.fillRect(QRect(1, 2, 3, 4));
        };
        const QStringList log = paint(slot, options);
        QCOMPARE(targets, 1);
        // Searching a string list with a pattern needs the whole entry to match, so both patterns
        // end in a wildcard for colours and sizes.
        const qsizetype target = log.indexOf(QRegularExpression("rect 1,2 3x4 .*"));
        const qsizetype strip = log.indexOf(QRegularExpression("gradient .*"));
        // The picture is drawn at the drag position plus its offset: 300 - 4 = 296 and 120 - 5 =
        // 115.
        const qsizetype dragged = log.indexOf("picture <9x9> 296,115");
        // Later entries lie on top: the drop target goes under the strip and the dragged picture
        // over everything. A missing entry has index -1 and fails as well, since each index must
        // exceed the one before.
        QVERIFY(target >= 0 && strip > target && dragged > strip);
    }

    void damagedSettings_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("clef");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("elements");
        // Mixes notes that can be beamed with rows far above and below the staff, a fret and a bar
        // line, so that each damaged setting meets several kinds of element.
        const QString music = "8th Note 0/10; 8th Note 2/30; Quarter Note 4/-7; Fret 3 6/5; Bar Line 8/18";
        QTest::newRow("one line") << 1 << 1 << 1 << music;
        QTest::newRow("one tablature line") << 1 << 0 << 0 << music;
        QTest::newRow("key 99") << 5 << 1 << 99 << music;
        QTest::newRow("negative key and clef") << 5 << -3 << -8 << music;
        QTest::newRow("many lines") << 5000 << 0 << 0 << music;
        // Multiplying such a column by its width of 18 would overflow an int, so columns have to
        // be checked before they are turned into places. Row 2147483647 does the same for the
        // height.
        QTest::newRow("huge and negative columns") << 5 << 1 << 4
            << "8th Note 2147483647/10; 8th Note -2147483647/10; Quarter Note 65535/10; Quarter Note 4/2147483647";
        // Column 65534 is still accepted as a last column, so this slot really becomes thousands
        // of pixels high. Only its first 600 fit into the image below.
        QTest::newRow("far last column") << 6 << 0 << 0 << "Fret 3 0/2; Fret 3 65534/4";
    }

    void damagedSettings()
    {
        QFETCH(int, lines);
        QFETCH(int, clef);
        QFETCH(int, key);
        QFETCH(QString, elements);
        for (bool printing : {false, true}) {
            RiffSlot slot = paintedSlot(elements);
            slot.TranscriptionLineCount = lines;
            slot.TranscriptionClef = clef;
            slot.TranscriptionKey = key;
            slot.IsBeingEdited = true;
            // With a lower number of 0 the beat unit and the bar length are both 0, which must not
            // lead to a division by zero or an endless loop over bars.
            slot.TranscriptionTimeSignatureLower = 0;
            for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
                e->setIconFromType(slot);
            QImage image(944, 600, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            // Uses the real painter and not the recording canvas, so the drawing calls themselves
            // also meet the extreme values. The test looks at heights only: a damaged slot still
            // takes at least the room of one staff line.
            PainterCanvas g(painter, image.width());
            TranscriptionPaintOptions options;
            options.printing = printing;
            const TranscriptionPaintResult result = PaintTranscription(g, paintPictures(), slot, options);
            QVERIFY(result.height >= 210);
            QCOMPARE(result.height, slot.Height);
        }
    }

    void emptySlotsIntoImages_data()
    {
        QTest::addColumn<bool>("tablature");
        QTest::newRow("standard notation") << false;
        QTest::newRow("tablature") << true;
    }

    void emptySlotsIntoImages()
    {
        QFETCH(bool, tablature);
        RiffSlot slot = tablature ? tablatureSlot({}) : paintedSlot({});
        QImage image(944, 210, QImage::Format_ARGB32_Premultiplied);
        // A transparent start makes any pixel that was left unpainted differ from the colours
        // expected below.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PainterCanvas g(painter, image.width());
        PaintTranscription(g, paintPictures(), slot, {});
        // The painter has to finish before the image is read.
        painter.end();
        // The frame's white inside, the background outside and a black top staff line.
        for (const QPoint corner : {QPoint(5, 5), QPoint(21, 21), QPoint(938, 204), QPoint(5, 100), QPoint(938, 100)})
            QCOMPARE(QColor(image.pixel(corner)).name(), QStringLiteral("#7e7e7e"));
        // This point lies below the frame's edge and above the top staff line in both notations,
        // so it must show the white of the box.
        QCOMPARE(QColor(image.pixel(400, 40)).name(), QStringLiteral("#ffffff"));
        QCOMPARE(QColor(image.pixel(400, tablature ? 70 : 82)).name(), QStringLiteral("#000000"));
    }

    // A slot painted 100 pixels down an image leaves everything above and below its band alone, and
    // a beam that the stems can bring inside the frame stays off the frame. Beat grouping makes two
    // groups with stems up: rows 0 and 26, whose beam cannot come inside, and rows 0 and 22.
    void paintingStaysInItsBand()
    {
        // Two 8ths fill one beat (2 * 24 = 48), so grouping by beat pairs columns 0 and 2 and
        // columns 4 and 6. Within a pair the rows are so far apart that one stem becomes very
        // long.
        RiffSlot slot = paintedSlot("8th Note 0/0; 8th Note 2/26; 8th Note 4/0; 8th Note 6/22", 1);
        const int top = 100;
        // A colour that the painter does not use itself, so a single stray pixel is noticed.
        const QColor outside(0x12, 0x34, 0x56);
        for (qreal ratio : {1.0, 2.0}) {
            // The image grows with the ratio while the painter keeps working in units of 944. At
            // ratio 2 it is 1888 wide and 820 high, and the band runs from 200 to 619.
            QImage image(QSize(944, top + 210 + top) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(outside);
            QPainter painter(&image);
            PainterCanvas g(painter, 944);
            TranscriptionPaintOptions options;
            options.top = top;
            PaintTranscription(g, paintPictures(), slot, options);
            painter.end();
            // Makes sure that two groups were really formed, without which the pixel checks would
            // prove nothing about beams.
            QCOMPARE(slot.BeamedNotes.size(), 2);
            for (int y = 0; y < image.height(); ++y) {
                // Rows inside the slot's own band may hold anything, so only the 100 units above
                // and below it are compared.
                if (y >= top * ratio && y < (top + 210) * ratio)
                    continue;
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY2(image.pixel(x, y) == outside.rgba(), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
            // Over the second group: the background and the frame, no beam.
            for (int y = top; y < top + StaffLayout::FrameMargin + 6; ++y)
                QVERIFY2(qGray(image.pixel(int(250 * ratio), int(y * ratio))) > 0x50, qPrintable(QString::number(y)));
        }
    }

    void onlyWhatShowsIsDrawn_data()
    {
        // The staff line shown (0: the last) and where the shown part begins below its top line.
        QTest::addColumn<int>("staff");
        // The shown part is 160 high. Starting 80 above a top line it covers one whole staff,
        // while starting 100 below, it begins under one staff and ends 90 past the top line of the
        // next, since staff lines are 170 apart.
        QTest::addColumn<int>("below");
        QTest::newRow("the first staff line") << 1 << -80;
        QTest::newRow("across two staff lines in the middle") << 20 << 100;
        QTest::newRow("the last staff line") << 0 << -80;
        // Nothing is visible here. Both filtered lists have to be empty and the partial paint must
        // still stay small.
        QTest::newRow("below the slot") << 0 << 1000;
    }

    // A paint into a small part of a long transcription draws there all that a whole paint draws
    // there, and little elsewhere.
    void onlyWhatShowsIsDrawn()
    {
        QFETCH(int, staff);
        QFETCH(int, below);
        static const char *const kinds[] = {"8th Note", "8th Note", "Quarter Note", "16th Note", "16th Note",
                                            "8th Note", "Half Note", "Quarter Triplet Note"};
        QStringList items;
        // Takes columns 0 to 1598 in steps of two. Since 7 and 32 share no factor, the rows run
        // through all 32 values before they repeat, which gives ledger lines, both stem directions
        // and steep beams.
        for (int i = 0; i < 800; ++i)
            items << QStringLiteral("%1 %2/%3").arg(QLatin1String(kinds[i % 8])).arg(2 * i).arg((i * 7) % 32);
        RiffSlot slot = paintedSlot(items.join(QLatin1String("; ")));
        TranscriptionPaintOptions options;
        // Printing leaves out the background and the frame, so the comparison is about staff lines
        // and music.
        options.printing = true;
        const StaffGeometry geo = transcriptionStaffGeometry(slot, 944, 0);
        QVERIFY(geo.staffCount > 30);
        const QRect shown(0, geo.topLineY.at((staff > 0 ? staff : geo.staffCount) - 1) + below, 944, 160);

        RecordingCanvas whole = recordingCanvas();
        PaintTranscription(whole, paintPictures(), slot, options);
        RecordingCanvas part = recordingCanvas();
        // The clip has to be in place before painting starts. It is the only difference between
        // the two paints, as the options are the same, so the painter can learn the visible part
        // from the canvas alone.
        part.pushClip(shown);
        PaintTranscription(part, paintPictures(), slot, options);

        // Returns the log lines of everything that touches the shown part, in drawing order. Log
        // and primitives are read by the same index, which relies on there being one log line for
        // each primitive.
        const auto within = [&shown](const RecordingCanvas &g) {
            QStringList lines;
            const QStringList log = g.log();
            for (qsizetype i = 0; i < log.size(); ++i) {
                const RecordingCanvas::Primitive &p = g.primitives().at(i);
                QRect bounds = p.rect;
                // A horizontal or vertical line has almost no area of its own, so the pen's width
                // and height are added. A beam then counts with its full thickness of 5.
                if (p.kind == RecordingCanvas::Kind::Line)
                    bounds = p.points.boundingRect().adjusted(0, 0, p.pen.width(), p.pen.height());
                else if (p.kind == RecordingCanvas::Kind::Text)
                    bounds = QRect(p.points.value(0) - QPoint(0, 30), QSize(40, 40));
                // Touching is enough, so something that reaches into the shown part by one pixel
                // has to be drawn in the partial paint too.
                if (bounds.intersects(shown))
                    lines << log.at(i);
            }
            return lines;
        };
        // Compares the order as well as the content, because things drawn later cover earlier
        // ones.
        QCOMPARE(within(part), within(whole));
        // The partial paint must need less than a fifth of the primitives of the whole one: with
        // 1000 in the whole, 199 pass and 200 fail. Without this limit, ignoring the clip and
        // drawing everything would pass too.
        QVERIFY2(part.primitives().size() * 5 < whole.primitives().size(),
                 qPrintable(QStringLiteral("%1 of %2").arg(part.primitives().size()).arg(whole.primitives().size())));
    }
};

LUMICORD_TEST_MAIN_GUI(PaintingTest)
#include "tst_painting.moc"
