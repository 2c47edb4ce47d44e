/*
 * Paints the strip of setting controls along the bottom of a slot being edited and works out where
 * its buttons lie. DrawTranscriptionEditingControls takes the button states from its caller,
 * derives the strip's top from the slot, lays the ground, then draws the controls from left to
 * right with values read from the slot. It returns the rectangles of editingStripLayout for that
 * same top, so pictures and buttons agree. Within a control the order of drawing is the order of
 * layering: what comes later covers what came before.
 */
#include "transcription/render/EditingStripDrawing.h"

#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/ToolPaletteTable.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionFonts.h"

#include <cmath>

namespace lumicord {

namespace {

constexpr QRgb GradientTop = 0xEFEFEE;
constexpr QRgb GradientBottom = 0xB9BABA;
constexpr QRgb GradientEdge = 0xBDBDBD;
constexpr int HighlightLift = 41;
constexpr int LinesControlX = 8;
// The line-count picture is wider than the pop-ups: its pressed mark sits further right.
constexpr int LinesPressedMarkOffset = 44;
// Left edges of the control pictures. Apart from the key's, the button rectangles in
// editingStripLayout have their own numbers, so moving a control means changing both: the clef's
// picture begins at 80, its button at 113.
constexpr int ClefControlX = 80;
constexpr int KeyControlX = 139;
constexpr int TimeSignatureControlX = 198;

QImage picture(const PictureStore &pictures, const char *name)
{
    return pictures.picture(QString::fromLatin1(name));
}

// A disabled look over the control and a pressed mark right of it, as every pop-up setting has.
void drawOverlays(TranscriptionCanvas &g, const PictureStore &pictures, int x, int stripTop,
                  SettingButtonState button, const char *disabledPicture,
                  int pressedOffset = EditingStrip::PressedMarkOffset)
{
    // The two states are tested separately, and the mark comes second, so a control both disabled
    // and pressed shows the mark on top.
    if (!button.enabled)
        g.drawPicture(picture(pictures, disabledPicture), QPoint(x, stripTop));
    if (button.pressed)
        g.drawPicture(picture(pictures, "TranscriptionGenericPopupPressedImage"), QPoint(x + pressedOffset, stripTop));
}

QRect button(int x, int width, int stripTop)
{
    return QRect(x, stripTop + EditingStrip::ButtonTop, width, EditingStrip::ButtonHeight);
}

// Lightens one colour channel for the rule under the strip's top edge and stops at full
// brightness: 200 becomes 241, while 230 would give 271 and becomes 255.
int lifted(int channel)
{
    return std::min(255, channel + HighlightLift);
}

} // namespace

EditingStripButtons editingStripButtonsFor(const RiffSlot &slot)
{
    const bool standard = IsTranscriptionStandardNotation(slot);
    // The bank arrows are not touched below, so they keep the defaults of SettingButtonState, as
    // do the pressed flags.
    EditingStripButtons buttons;
    buttons.numberOfLines.enabled = !standard;
    // The clef can be changed on both notations, as tablature is itself one of its values (0).
    buttons.clef.enabled = true;
    buttons.key.enabled = standard;
    // Keep the numerator and denominator alike: the time-signature control greys as a whole and
    // asks only the numerator.
    buttons.numerator.enabled = standard;
    buttons.denominator.enabled = standard;
    buttons.bar.enabled = standard;
    buttons.beam.enabled = standard;
    buttons.beat.enabled = standard;
    return buttons;
}

EditingStripLayout editingStripLayout(int stripTop)
{
    EditingStripLayout layout;
    layout.stripTop = stripTop;
    layout.numberOfLines = button(53, 22, stripTop);
    layout.clef = button(113, 20, stripTop);
    // The whole key picture opens the key menu, not only its arrow.
    layout.key = button(KeyControlX, EditingStrip::SettingPictureWidth, stripTop);
    layout.numerator = button(199, 20, stripTop);
    layout.denominator = button(232, 20, stripTop);
    layout.bar = button(290, 20, stripTop);
    layout.beam = button(349, 20, stripTop);
    layout.beat = button(408, 20, stripTop);
    layout.bankUp = button(456, 20, stripTop);
    // k counts cells from 1, the array from 0. With the palette at x 455 the first cell begins at
    // 477, just past the previous-bank arrow, which covers 456 to 475.
    for (int k = 1; k <= int(layout.paletteCells.size()); ++k) {
        layout.paletteCells[std::size_t(k - 1)] = button(EditingStrip::ToolPaletteX + 22 + EditingStrip::ToolPaletteCellPitch * (k - 1),
                                                         EditingStrip::ToolPaletteCellWidth, stripTop);
    }
    // This place is fixed, but DrawTranscriptionToolPalette sets the arrow's pressed mark by the
    // palette picture's width, so a picture of another width would part the two.
    layout.bankDown = button(921, 20, stripTop);
    return layout;
}

std::optional<QString> keyControlPictureName(int key)
{
    // The key number is the index, so the order matters: the sharp keys run from 2 (G) to 8 (C
    // sharp), the flat keys from 9 (F) to 15 (C flat). Key 4 gives A major.
    static const char *const names[] = {
        "TranscriptionGenericPopupImage",          "TranscriptionGenericPopupImage",
        "TranscriptionKeyControlGMajorImage",      "TranscriptionKeyControlDMajorImage",
        "TranscriptionKeyControlAMajorImage",      "TranscriptionKeyControlEMajorImage",
        "TranscriptionKeyControlBMajorImage",      "TranscriptionKeyControlFSharpMajorImage",
        "TranscriptionKeyControlCSharpMajorImage", "TranscriptionKeyControlFMajorImage",
        "TranscriptionKeyControlBbMajorImage",     "TranscriptionKeyControlEbMajorImage",
        "TranscriptionKeyControlAbMajorImage",     "TranscriptionKeyControlDbMajorImage",
        "TranscriptionKeyControlGbMajorImage",     "TranscriptionKeyControlCbMajorImage",
    };
    if (key < 0 || key >= int(std::size(names)))
        return std::nullopt;
    return QString::fromLatin1(names[key]);
}

EditingStripLayout DrawTranscriptionEditingControls(TranscriptionCanvas &g, const PictureStore &pictures,
                                                    const RiffSlot &slot, int top, const EditingStripButtons &buttons,
                                                    QColor slotListBackground)
{
    const QColor highlight(lifted(slotListBackground.red()), lifted(slotListBackground.green()),
                           lifted(slotListBackground.blue()));
    // The strip takes the last rows of the slot: a slot at 100 with a Height of 300 ends at 400,
    // and the strip begins EditingStrip::Height above that.
    const int stripTop = top + slot.Height - EditingStrip::Height;

    // The gradient goes first, as it fills the ground on which the rules and controls are drawn;
    // the rules then replace its top two rows.
    g.gradient(stripTop, EditingStrip::Height, GradientTop, GradientBottom, GradientEdge);
    g.setPenSize(1, 1);
    g.setColor(Qt::black);
    g.drawLine(QPoint(0, stripTop), QPoint(g.width(), stripTop));
    g.setColor(highlight);
    g.drawLine(QPoint(0, stripTop + 1), QPoint(g.width(), stripTop + 1));

    DrawTranscriptionNumberOfLinesControl(g, pictures, stripTop, slot.TranscriptionLineCount, buttons.numberOfLines);
    DrawTranscriptionClefControl(g, pictures, stripTop, slot.TranscriptionClef, buttons.clef);
    DrawTranscriptionKeyControl(g, pictures, stripTop, slot.TranscriptionKey, buttons.key);
    DrawTranscriptionTimeSignatureControl(g, pictures, stripTop, slot.TranscriptionTimeSignatureUpper,
                                          slot.TranscriptionTimeSignatureLower, buttons.numerator, buttons.denominator);
    DrawTranscriptionBarControl(g, pictures, stripTop, slot.TranscriptionBarSetting, buttons.bar);
    DrawTranscriptionBeamControl(g, pictures, stripTop, slot.TranscriptionBeamSetting, buttons.beam);
    DrawTranscriptionBeatControl(g, pictures, stripTop, slot.TranscriptionBeatSplitSetting, buttons.beat);
    DrawTranscriptionToolPalette(g, pictures, slot, stripTop, buttons.bankUp, buttons.bankDown);
    return editingStripLayout(stripTop);
}

void DrawTranscriptionNumberOfLinesControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop,
                                           int lineCount, SettingButtonState button)
{
    g.drawPicture(picture(pictures, "TranscriptionStaffControlImage"), QPoint(LinesControlX, stripTop));
    g.setColor(QColor(0x25, 0x25, 0x25));
    g.setFont(stripDigitFont(14));
    const QString digits = QString::number(lineCount);
    // Dividing by 2.0 keeps the half pixel until trunc drops it: digits 9 wide start at 37.5, so
    // at 37. The font is set beforehand because textWidth is given none.
    g.drawText(digits, QPoint(int(std::trunc(42 - g.textWidth(digits) / 2.0)), stripTop + 22));
    drawOverlays(g, pictures, LinesControlX, stripTop, button, "TranscriptionStaffControlDisabledImage",
                 LinesPressedMarkOffset);
}

void DrawTranscriptionClefControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int clef,
                                  SettingButtonState button)
{
    static const char *const names[] = {"TranscriptionCleffControlTabulature", "TranscriptionClefControlTrebleImage",
                                        "TranscriptionClefControlBassImage"};
    // The range check guards the array index; the overlays below are drawn for an unknown clef
    // too.
    const QImage value = clef >= 0 && clef <= 2 ? picture(pictures, names[clef]) : emptySettingPicture();
    g.drawPicture(value, QPoint(ClefControlX, stripTop));
    drawOverlays(g, pictures, ClefControlX, stripTop, button, "TranscriptionGenericDisabledImage");
}

void DrawTranscriptionKeyControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop, int key,
                                 SettingButtonState button)
{
    if (const std::optional<QString> name = keyControlPictureName(key))
        g.drawPicture(pictures.picture(*name), QPoint(KeyControlX, stripTop));
    // Runs even when the key has no picture, so the disabled look and pressed mark still appear.
    drawOverlays(g, pictures, KeyControlX, stripTop, button, "TranscriptionGenericDisabledImage");
}

void DrawTranscriptionTimeSignatureControl(TranscriptionCanvas &g, const PictureStore &pictures, int stripTop,
                                           int upper, int lower, SettingButtonState numerator,
                                           SettingButtonState denominator)
{
    const QPoint at(TimeSignatureControlX, stripTop);
    g.drawPicture(picture(pictures, "TranscriptionTimeSignatureControlImage"), at);
    // drawOverlays does not serve here, since it would put the marks over the digits. Both marks
    // are drawn at the control's own corner, so each picture must itself place its mark on the
    // right half.
    if (numerator.pressed)
        g.drawPicture(picture(pictures, "TranscriptionTimeSignaturePressedLeftImage"), at);
    if (denominator.pressed)
        g.drawPicture(picture(pictures, "TranscriptionTimeSignaturePressedRightImage"), at);
    g.setColor(QColor(0x45, 0x45, 0x45));
    g.setFont(stripDigitFont(12));
    // A 0 leaves its place blank. The upper number is right-aligned to end at x 230: 14 pixels
    // wide, it starts at 216.
    if (upper != 0) {
        const QString digits = QString::number(upper);
        g.drawText(digits, QPoint(230 - g.textWidth(digits), stripTop + 16));
    }
    // The lower number is centred on x 227 instead: 7 pixels wide, it starts at 223.5, cut to 223.
    if (lower != 0) {
        const QString digits = QString::number(lower);
        g.drawText(digits, QPoint(int(std::trunc(227 - g.textWidth(digits) / 2.0)), stripTop + 25));
    }
    // Only the numerator's state greys the control: both halves are enabled together.
    if (!numerator.enabled)
        g.drawPicture(picture(pictures, "TranscriptionGenericDisabledImage"), at);
}

void DrawTranscriptionToolPalette(TranscriptionCanvas &g, const PictureStore &pictures, const RiffSlot &slot,
                                  int stripTop, SettingButtonState bankUp, SettingButtonState bankDown)
{
    const int bank = slot.DisplayedTranscriptionToolPaletteNumber;
    if (const std::optional<QString> name = toolPalettePictureName(IsTranscriptionStandardNotation(slot), bank))
        g.drawPicture(pictures.picture(*name), QPoint(EditingStrip::ToolPaletteX, stripTop));
    // Measured on the notes picture whichever bank is shown, so the right mark keeps its place.
    // The size is in logical pixels: an image 1000 wide at a device pixel ratio of 2 counts as
    // 500.
    const int paletteWidth =
        picture(pictures, "TranscriptionPaletteNotesImage").deviceIndependentSize().toSize().width();
    // The last bank has no next one, so its arrow shows no mark even while held; bank 0 is treated
    // likewise for the previous arrow.
    if (bank != ToolPaletteBankCount - 1 && bankDown.pressed)
        g.drawPicture(picture(pictures, "TranscriptionToolPalettePressedRightImage"),
                      QPoint(EditingStrip::ToolPaletteX + paletteWidth - 21, stripTop));
    if (bank != 0 && bankUp.pressed)
        g.drawPicture(picture(pictures, "TranscriptionToolPalettePressedLeftImage"),
                      QPoint(EditingStrip::ToolPaletteX, stripTop));
}

} // namespace lumicord
