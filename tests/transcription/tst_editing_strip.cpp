// The editing strip of a slot in edit mode: its gradient and rules, the setting controls with their
// disabled and pressed looks, the palette bank and where the buttons go.

#include "transcription/render/EditingStripDrawing.h"

#include "transcription/render/TranscriptionCanvas.h"

#include "PaintTestHelpers.h"
#include "TestMain.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

const QColor Background(0x7E, 0x7E, 0x7E);

// The defaults give a five-line treble staff in C major. Tablature needs both arguments, six lines
// and clef 0.
RiffSlot editedSlot(int lineCount = 5, int clef = 1)
{
    RiffSlot slot = slotWith({});
    slot.TranscriptionLineCount = lineCount;
    slot.TranscriptionClef = clef;
    slot.TranscriptionKey = 1;
    slot.IsBeingEdited = true;
    // The strip takes up the bottom of the slot: with this height it covers rows 210 to 242, and
    // every y in the expected logs follows from it.
    slot.Height = 242;
    return slot;
}

// Draws on a canvas that records each call as a line of text, in drawing order. The order
// therefore shows what lies on top of what. The layout is copied out only when a caller asks for
// it.
QStringList strip(const RiffSlot &slot, const EditingStripButtons &buttons, EditingStripLayout *layout = nullptr)
{
    RecordingCanvas g = recordingCanvas();
    const EditingStripLayout placed = DrawTranscriptionEditingControls(g, paintPictures(), slot, 0, buttons, Background);
    if (layout)
        *layout = placed;
    return g.log();
}

// Measures with the installed font, so the expected text positions follow its real metrics and not
// fixed numbers. Family, size and weight must match those named in the logged text lines.
int width(const QString &text, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

// Only the gradient test reads real pixels. The others compare the recorded calls or the layout,
// where a disabled or pressed look appears as an extra picture drawn after the control's own.
class EditingStripTest : public QObject {
    Q_OBJECT

private slots:
    void gradientRowsAndRules()
    {
        RiffSlot slot = editedSlot();
        // The image is taller than the slot, so that row 243, just below the strip, can be checked
        // as untouched.
        QImage image(944, 260, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The painter lives in its own block so that painting has ended before the pixels are
            // read.
            QPainter painter(&image);
            PainterCanvas g(painter, image.width());
            DrawTranscriptionEditingControls(g, paintPictures(), slot, 0, editingStripButtonsFor(slot), Background);
        }
        // The rows between run from #EFEFEE down to #B9BABA as the shell's gradient blends them.
        const QList<QPair<int, QRgb>> rows{{209, 0xFFFFFF}, {210, 0x000000}, {211, 0xA7A7A7}, {242, 0xB9BABA},
                                           {243, 0xFFFFFF}};
        // White at 209 and 243 proves that the strip is exactly rows 210 to 242. The left and
        // right samples show that each row runs across the full width.
        for (const auto &[row, colour] : rows) {
            QCOMPARE(QColor(image.pixel(3, row)).name(), QColor::fromRgb(colour).name());
            QCOMPARE(QColor(image.pixel(943, row)).name(), QColor::fromRgb(colour).name());
        }
        // Each row may be as dark as the one above or darker, never lighter. The check starts at
        // 213 because the two rules cover rows 210 and 211.
        for (int row = 213; row <= 242; ++row)
            QVERIFY(qGray(image.pixel(3, row)) <= qGray(image.pixel(3, row - 1)));
        // The rules hide the first two gradient rows, so row 212 is already two steps down. From
        // 239 to 185 over 32 steps is about 1.7 a row, which puts it near 236, between the two
        // bounds.
        QVERIFY(qGray(image.pixel(3, 212)) < 0xEF && qGray(image.pixel(3, 212)) > 0xE6);
        const QStringList log = strip(slot, editingStripButtonsFor(slot));
        // The gradient has to come first, because its 33 rows would otherwise paint over both
        // rules.
        QCOMPARE(log.mid(0, 3), (QStringList{"gradient 210 rows 33 #efefee #b9baba #bdbdbd",
                                             "line 0,210 944,210 pen 1x1 #000000",
                                             "line 0,211 944,211 pen 1x1 #a7a7a7"}));
    }

    void buttonPlaces()
    {
        EditingStripLayout layout;
        // Default buttons will do, as only the places are compared here and not the looks.
        strip(editedSlot(), {}, &layout);
        // 32 less than the height of 242, which makes 33 rows with both ends counted.
        QCOMPARE(layout.stripTop, 210);
        const QList<QRect> buttons{layout.numberOfLines, layout.clef, layout.key, layout.numerator, layout.denominator,
                                   layout.bar, layout.beam, layout.beat, layout.bankUp, layout.bankDown};
        // All of them start five pixels below the strip's top and are 22 high. The widths vary
        // with the control.
        QCOMPARE(buttons, (QList<QRect>{QRect(53, 215, 22, 22), QRect(113, 215, 20, 22), QRect(139, 215, 55, 22),
                                        QRect(199, 215, 20, 22), QRect(232, 215, 20, 22), QRect(290, 215, 20, 22),
                                        QRect(349, 215, 20, 22), QRect(408, 215, 20, 22), QRect(456, 215, 20, 22),
                                        QRect(921, 215, 20, 22)}));
        // The cells fill the space between the two bank buttons: bankUp ends at 475 and the first
        // cell starts at 477.
        QCOMPARE(layout.paletteCells.front(), QRect(477, 215, 36, 22));
        QCOMPARE(layout.paletteCells.back().left(), 884);
        // The right edge of a QRect is its last pixel inside: 884 + 36 - 1 = 919. bankDown starts
        // at 921, again one pixel clear.
        QCOMPARE(layout.paletteCells.back().right(), 919);
        QCOMPARE(layout.bankDown.right(), 940);
    }

    void controls_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("clef");
        QTest::addColumn<QStringList>("pictures");

        // A control that cannot be used is drawn as usual and then covered by a disabled picture
        // at the same place. On a standard staff that is only the line count.
        QTest::newRow("standard notation") << 5 << 1
            << QStringList{"picture TranscriptionStaffControlImage 8,210",
                           "picture TranscriptionStaffControlDisabledImage 8,210",
                           "picture TranscriptionClefControlTrebleImage 80,210",
                           "picture TranscriptionGenericPopupImage 139,210",
                           "picture TranscriptionTimeSignatureControlImage 198,210",
                           "picture TranscriptionBarControlAutoImage 257,210",
                           "picture TranscriptionBeamControlHalfBarImage 316,210",
                           "picture TranscriptionBeatControlSplitImage 375,210",
                           "picture TranscriptionPaletteNotesImage 455,210"};
        // Tablature turns this round: the line count is free, while key, time signature, bar, beam
        // and beat are each covered. The palette shows frets instead of notes.
        QTest::newRow("tablature") << 6 << 0
            << QStringList{"picture TranscriptionStaffControlImage 8,210",
                           "picture TranscriptionCleffControlTabulature 80,210",
                           "picture TranscriptionGenericPopupImage 139,210",
                           "picture TranscriptionGenericDisabledImage 139,210",
                           "picture TranscriptionTimeSignatureControlImage 198,210",
                           "picture TranscriptionGenericDisabledImage 198,210",
                           "picture TranscriptionBarControlAutoImage 257,210",
                           "picture TranscriptionGenericDisabledImage 257,210",
                           "picture TranscriptionBeamControlHalfBarImage 316,210",
                           "picture TranscriptionGenericDisabledImage 316,210",
                           "picture TranscriptionBeatControlSplitImage 375,210",
                           "picture TranscriptionGenericDisabledImage 375,210",
                           "picture TranscriptionPaletteFrets0Image 455,210"};
        // An unknown clef gets a plain 55x31 picture in place of the clef control. Everything else
        // is drawn as for a standard staff, since only clef 0 means tablature.
        QTest::newRow("clef without a picture") << 5 << 7
            << QStringList{"picture TranscriptionStaffControlImage 8,210",
                           "picture TranscriptionStaffControlDisabledImage 8,210", "picture <55x31> 80,210",
                           "picture TranscriptionGenericPopupImage 139,210",
                           "picture TranscriptionTimeSignatureControlImage 198,210",
                           "picture TranscriptionBarControlAutoImage 257,210",
                           "picture TranscriptionBeamControlHalfBarImage 316,210",
                           "picture TranscriptionBeatControlSplitImage 375,210",
                           "picture TranscriptionPaletteNotesImage 455,210"};
    }

    void controls()
    {
        QFETCH(int, lineCount);
        QFETCH(int, clef);
        QFETCH(QStringList, pictures);
        const RiffSlot slot = editedSlot(lineCount, clef);
        // The filter keeps the drawing order, so this also checks that each disabled cover follows
        // its control.
        QCOMPARE(strip(slot, editingStripButtonsFor(slot)).filter(QLatin1String("picture ")), pictures);
    }

    void digits_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        QTest::addColumn<QStringList>("texts");
        // The line count is centred on x 42 and the result is cut to a whole pixel: a digit 9 wide
        // starts at 37.5 and so at 37.
        auto lines = [](const QString &n) {
            return QStringLiteral("text \"%1\" %2,232 DejaVu Sans 14px bold #252525").arg(n).arg(int(42 - width(n, 14) / 2.0));
        };
        // The upper number is aligned to the right and ends at x 230, so a wider "12" grows to the
        // left.
        auto upper = [](const QString &n) {
            return QStringLiteral("text \"%1\" %2,226 DejaVu Sans 12px bold #454545").arg(n).arg(230 - width(n, 12));
        };
        // The lower number is centred on x 227 and has its baseline nine pixels below the upper
        // one.
        auto lower = [](const QString &n) {
            return QStringLiteral("text \"%1\" %2,235 DejaVu Sans 12px bold #454545").arg(n).arg(int(227 - width(n, 12) / 2.0));
        };
        QTest::newRow("4/4") << 5 << 4 << 4 << QStringList{lines("5"), upper("4"), lower("4")};
        // The time signature control is disabled on tablature, but its digits are still drawn.
        QTest::newRow("12/8 on six lines") << 6 << 12 << 8 << QStringList{lines("6"), upper("12"), lower("8")};
        // With no time signature only the line count is left. Zeros are not drawn.
        QTest::newRow("0/0") << 5 << 0 << 0 << QStringList{lines("5")};
    }

    void digits()
    {
        QFETCH(int, lineCount);
        QFETCH(int, upper);
        QFETCH(int, lower);
        QFETCH(QStringList, texts);
        // Five lines stand for a treble staff here, any other count for tablature.
        RiffSlot slot = editedSlot(lineCount, lineCount == 5 ? 1 : 0);
        slot.TranscriptionTimeSignatureUpper = upper;
        slot.TranscriptionTimeSignatureLower = lower;
        QCOMPARE(strip(slot, editingStripButtonsFor(slot)).filter(QLatin1String("text ")), texts);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("picture");
        // Keys 0 and 1 both leave the control blank, as neither has sharps or flats.
        QTest::newRow("no key shown") << 0 << "TranscriptionGenericPopupImage";
        QTest::newRow("C major") << 1 << "TranscriptionGenericPopupImage";
        // Keys 2 to 8 have one to seven sharps and 9 to 15 one to seven flats. The rows take both
        // ends of each range.
        QTest::newRow("G major") << 2 << "TranscriptionKeyControlGMajorImage";
        QTest::newRow("C sharp major") << 8 << "TranscriptionKeyControlCSharpMajorImage";
        QTest::newRow("F major") << 9 << "TranscriptionKeyControlFMajorImage";
        QTest::newRow("C flat major") << 15 << "TranscriptionKeyControlCbMajorImage";
        QTest::newRow("damaged") << 99 << "";
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(QString, picture);
        RiffSlot slot = editedSlot();
        slot.TranscriptionKey = key;
        // Filtering by place catches anything drawn on the key control, so the damaged key must
        // leave no picture there at all.
        const QStringList atKey = strip(slot, editingStripButtonsFor(slot)).filter(QLatin1String(" 139,210"));
        QCOMPARE(atKey, picture.isEmpty() ? QStringList{} : QStringList{"picture " + picture + " 139,210"});
        if (!picture.isEmpty())
            QVERIFY(paintPictures().contains(picture));
    }

    void pressedLooks_data()
    {
        QTest::addColumn<int>("bank");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QStringList>("overlays");
        // The size in logical pixels, since the drawing positions are logical too. A picture with
        // a higher pixel ratio would otherwise push the right arrow too far.
        const int paletteWidth = paintPictures().picture("TranscriptionPaletteNotesImage").deviceIndependentSize().toSize().width();
        // The right arrow's look is placed 21 pixels before the end of the palette, which itself
        // starts at 455.
        const QString right = QStringLiteral("picture TranscriptionToolPalettePressedRightImage %1,210").arg(455 + paletteWidth - 21);
        const QString left = QStringLiteral("picture TranscriptionToolPalettePressedLeftImage 455,210");
        // Both arrows are marked as pressed in every row, but an arrow that leads to no bank shows
        // no pressed look: the left one at bank 0, the right one at bank 3.
        QTest::newRow("bank 0: no previous bank") << 0 << true << QStringList{"picture TranscriptionPaletteNotesImage 455,210", right};
        QTest::newRow("bank 1: both arrows") << 1 << true
                                             << QStringList{"picture TranscriptionPaletteStdNotation2Image 455,210", right, left};
        QTest::newRow("bank 3: no next bank") << 3 << true << QStringList{"picture TranscriptionPalette4 455,210", left};
        QTest::newRow("tablature bank 3") << 3 << false << QStringList{"picture TranscriptionPalette4 455,210", left};
        // For a bank that does not exist no palette picture is drawn, while both arrows keep their
        // pressed looks.
        QTest::newRow("bank out of range") << 7 << true << QStringList{right, left};
    }

    void pressedLooks()
    {
        QFETCH(int, bank);
        QFETCH(bool, standard);
        QFETCH(QStringList, overlays);
        RiffSlot slot = standard ? editedSlot() : editedSlot(6, 0);
        slot.DisplayedTranscriptionToolPaletteNumber = bank;
        // The buttons are worked out from the slot, so the bank has to be set before this call.
        EditingStripButtons buttons = editingStripButtonsFor(slot);
        buttons.bankUp.pressed = true;
        buttons.bankDown.pressed = true;
        QCOMPARE(strip(slot, buttons).filter(QRegularExpression("Palette|Palette4")), overlays);
    }

    void pressedSettings()
    {
        RiffSlot slot = editedSlot();
        EditingStripButtons buttons = editingStripButtonsFor(slot);
        buttons.numberOfLines.pressed = true;
        buttons.clef.pressed = true;
        buttons.numerator.pressed = true;
        buttons.denominator.pressed = true;
        buttons.beam.pressed = true;
        const QStringList log = strip(slot, buttons);
        // The pressed picture starts one pixel left of the button's own rectangle and at the
        // strip's top: 52 for the button at 53, and likewise 112 and 348.
        QVERIFY(log.contains("picture TranscriptionGenericPopupPressedImage 52,210"));
        QVERIFY(log.contains("picture TranscriptionGenericPopupPressedImage 112,210"));
        QVERIFY(log.contains("picture TranscriptionGenericPopupPressedImage 348,210"));
        // The pressed halves of the time signature lie under its digits.
        const qsizetype leftAt = log.indexOf("picture TranscriptionTimeSignaturePressedLeftImage 198,210");
        const qsizetype rightAt = log.indexOf("picture TranscriptionTimeSignaturePressedRightImage 198,210");
        // The colour picks out the digits of the time signature, as the line count is drawn in
        // #252525.
        const qsizetype digitsAt = log.indexOf(QRegularExpression("^text \"4\".*#454545"));
        // indexOf gives -1 for a missing entry. Checking the first for 0 or more and the others as
        // rising covers presence and order together.
        QVERIFY(leftAt >= 0 && rightAt > leftAt && digitsAt > rightAt);
    }
};

LUMICORD_TEST_MAIN_GUI(EditingStripTest)
#include "tst_editing_strip.moc"
