/*
 * Builds the pictures of the editing strip as vector drawings: setting buttons, tool palette
 * banks, and the translucent overlays for their pressed and disabled states. stripPictures() joins
 * the two lists, whose entries pair a name and a size with a closure that paints, so building the
 * lists paints nothing. Closures keep what they need by value because they outlive the functions
 * that make them. Shared vertical constants line up bodies, dividers, arrows and overlays. The
 * small notes and labels are drawn by common helpers that take a centre point and a scale, used
 * for settings and palette cells alike.
 */
#include "transcription/render/Artwork.h"

#include "transcription/render/ControlPictures.h"
#include "transcription/render/ToolPaletteTable.h"

#include <QLinearGradient>
#include <QPainterPathStroker>

#include <cmath>

namespace lumicord::Artwork {

using namespace Engraving;

namespace {

// Every control of the strip is a 22-pixel high button 5 pixels below the strip's top, like the
// invisible buttons over it.
constexpr double BodyTop = EditingStrip::ButtonTop + 0.5;
// The half-pixel inset and the height less one put a one-pixel outline on pixel centres. With the
// button at 5 and 22 high, the path runs from 5.5 to 26.5 and its outline fills rows 5 to 26
// exactly.
constexpr double BodyHeight = EditingStrip::ButtonHeight - 1;
constexpr double MiddleY = EditingStrip::ButtonTop + EditingStrip::ButtonHeight / 2.0;
const QColor Frame(0x8a, 0x8a, 0x8a);
const QColor Divider(0xb4, 0xb4, 0xb4);
const QColor Glyph(0x33, 0x33, 0x33);
const QColor Dimmed(0xb6, 0xb6, 0xb6);
// The fourth number is opacity out of 255: the pressed shade darkens by about 28 percent, and the
// disabled wash hides about 70 percent of what lies under it.
const QColor PressedShade(0, 0, 0, 72);
const QColor DisabledWash(0xf2, 0xf2, 0xf2, 178);

Picture picture(const QString &name, QSize size, PictureStore::Drawer draw)
{
    return {name, size, std::nullopt, std::move(draw)};
}

// The sides are inset like the top, so a body 21 wide at 0 runs from 0.5 to 20.5. Both the drawn
// body and the overlays use this path, which keeps a shade inside the rounded corners.
QPainterPath bodyPath(double left, double width, double radius = 4)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(left + 0.5, BodyTop, width - 1, BodyHeight), radius, radius);
    return path;
}

void drawBody(QPainter &p, double left, double width, double radius = 4)
{
    // The gradient is in picture coordinates, so it has to start at BodyTop and not at 0 for the
    // face to get its full range.
    QLinearGradient face(0, BodyTop, 0, BodyTop + BodyHeight);
    face.setColorAt(0, QColor(0xfe, 0xfe, 0xfe));
    face.setColorAt(1, QColor(0xdf, 0xdf, 0xdf));
    // Saving and restoring keeps the pen, brush and antialiasing set here from reaching the shapes
    // drawn after the body.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Frame, 1));
    p.setBrush(face);
    p.drawPath(bodyPath(left, width, radius));
    p.restore();
}

void divider(QPainter &p, double x)
{
    // The 2.5 takes the half pixel out of BodyTop again, so the line begins and ends on whole
    // rows: 8 to 24 for a button at 5.
    p.fillRect(QRectF(x, BodyTop + 2.5, 1, BodyHeight - 5), Divider);
}

// The up-and-down arrows that say a menu opens.
void chevrons(QPainter &p, double centreX, double size = 3)
{
    // Two triangles with their bases 3 pixels apart point away from each other. At size 3 and
    // MiddleY 16 the tips lie at 11.5 and 20.5.
    QPainterPath marks;
    marks.moveTo(centreX - size, MiddleY - 1.5);
    marks.lineTo(centreX + size, MiddleY - 1.5);
    marks.lineTo(centreX, MiddleY - 1.5 - size);
    marks.closeSubpath();
    marks.moveTo(centreX - size, MiddleY + 1.5);
    marks.lineTo(centreX + size, MiddleY + 1.5);
    marks.lineTo(centreX, MiddleY + 1.5 + size);
    marks.closeSubpath();
    fill(p, marks, Glyph);
}

using FieldDrawer = std::function<void(QPainter &p, QPointF centre)>;

// A setting: its value in the field on the left, the menu arrows on the right.
Picture setting(const QString &name, FieldDrawer field)
{
    const int width = EditingStrip::SettingPictureWidth;
    const int split = EditingStrip::PressedMarkOffset;
    // The closure copies the field drawer, the width and the split, since it runs after this
    // function has returned.
    return picture(name, {width, EditingStrip::SettingPictureHeight}, [=](QPainter &p, QSize) {
        drawBody(p, 0, width);
        divider(p, split);
        // The extra half pixel allows for the divider's own column, so the arrows are centred in
        // what is left of the right part.
        chevrons(p, split + (width - split) / 2.0 + 0.5);
        // The generic button passes no field drawer, and calling an empty std::function would
        // throw.
        if (field)
            field(p, QPointF(split / 2.0, MiddleY));
    });
}

// An overlay covering the part of a control's body between two x positions.
Picture overlay(const QString &name, QSize size, double bodyLeft, double bodyWidth, double from, double to,
                const QColor &shade)
{
    // Only x limits the part, which spans the full picture height. Cutting the body with it gives
    // rounded corners where the part reaches the body's ends and a straight edge where it stops
    // inside.
    return picture(name, size, [=](QPainter &p, QSize) {
        QPainterPath part;
        part.addRect(QRectF(from, 0, to - from, size.height()));
        fill(p, bodyPath(bodyLeft, bodyWidth).intersected(part), shade);
    });
}

void miniStaff(QPainter &p, double left, double right, double top, double spacing, int lines = 5)
{
    for (int i = 0; i < lines; ++i)
        p.fillRect(QRectF(left, std::round(top + i * spacing), right - left, 1), Ink);
}

QList<Picture> settingPictures()
{
    QList<Picture> list;
    list << setting(QStringLiteral("TranscriptionGenericPopupImage"), {});
    // The keys by name, sharp keys first, each with its accidental.
    struct Key {
        const char *picture;
        const char *letter;
        int accidental; // 0 none, 1 sharp, -1 flat
    };
    const Key keys[] = {
        {"TranscriptionKeyControlGMajorImage", "G", 0},       {"TranscriptionKeyControlDMajorImage", "D", 0},
        {"TranscriptionKeyControlAMajorImage", "A", 0},       {"TranscriptionKeyControlEMajorImage", "E", 0},
        {"TranscriptionKeyControlBMajorImage", "B", 0},       {"TranscriptionKeyControlFSharpMajorImage", "F", 1},
        {"TranscriptionKeyControlCSharpMajorImage", "C", 1},  {"TranscriptionKeyControlFMajorImage", "F", 0},
        {"TranscriptionKeyControlBbMajorImage", "B", -1},     {"TranscriptionKeyControlEbMajorImage", "E", -1},
        {"TranscriptionKeyControlAbMajorImage", "A", -1},     {"TranscriptionKeyControlDbMajorImage", "D", -1},
        {"TranscriptionKeyControlGbMajorImage", "G", -1},     {"TranscriptionKeyControlCbMajorImage", "C", -1},
    };
    for (const Key &key : keys) {
        // The letter and accidental are copied into locals for the closure to hold, because the
        // key table ends with this function.
        const QString letter = QLatin1String(key.letter);
        const int accidental = key.accidental;
        list << setting(QLatin1String(key.picture), [=](QPainter &p, QPointF c) {
            QPainterPath name = text(Face::SansBold, 14, letter, {0, 0});
            if (accidental != 0) {
                // Raised beside the letter, as key names are written.
                const QRectF bounds = name.boundingRect();
                // The offsets start from the letter's own bounds, so the gap to the accidental
                // stays the same for wide and narrow letters.
                name.addPath(accidental > 0 ? sharp(bounds.right() + 6.5, bounds.top() + 3.5, 5.2)
                                            : flat(bounds.right() + 6, bounds.top() + 6, 5.2));
            }
            // Centring comes after the accidental is added, so the letter and its sign are centred
            // as one shape.
            fill(p, centred(name, c), Glyph);
        });
    }
    list << setting(QStringLiteral("TranscriptionClefControlTrebleImage"),
                    [](QPainter &p, QPointF c) {
                        // So small a clef gets a hair more weight, to read as well as its neighbours.
                        const QPainterPath clef = centred(trebleClef(0, 0, 2.75), c);
                        // A stroke 0.5 wide lies half outside the outline, so the clef grows by a
                        // quarter pixel all round.
                        QPainterPathStroker thicker;
                        thicker.setWidth(0.5);
                        fill(p, clef.united(thicker.createStroke(clef)), Glyph);
                    });
    list << setting(QStringLiteral("TranscriptionClefControlBassImage"),
                    [](QPainter &p, QPointF c) { fill(p, centred(bassClef(0, 0, 4.6), c), Glyph); });
    list << setting(QStringLiteral("TranscriptionCleffControlTabulature"), [](QPainter &p, QPointF c) {
        drawLabel(p, QStringLiteral("TAB"), c, 11, Glyph, Face::SerifBold);
    });
    // Bar lines: placed by the program, or by hand.
    const auto barSetting = [](const QString &badge) {
        // This returns a drawer holding its own copy of the badge, so one shape serves both bar
        // line settings.
        return [badge](QPainter &p, QPointF c) {
            // A bar line across a short staff, and the letter of the setting.
            miniStaff(p, c.x() - 14, c.x() + 2, c.y() - 4, 4, 3);
            // With the field centred at y 16, the staff lines take rows 12, 16 and 20, and the bar
            // line runs from 9 to 24, three pixels past them at both ends.
            p.fillRect(QRectF(std::round(c.x() - 7), c.y() - 7, 2, 15), Ink);
            drawLabel(p, badge, QPointF(c.x() + 9.5, c.y() + 0.5), 10, Glyph);
        };
    };
    list << setting(QStringLiteral("TranscriptionBarControlAutoImage"), barSetting(QStringLiteral("A")));
    list << setting(QStringLiteral("TranscriptionBarControlManualImage"), barSetting(QStringLiteral("M")));
    // Beams: none, per beat, per half bar.
    list << setting(QStringLiteral("TranscriptionBeamControlUnbeamedImage"), [](QPainter &p, QPointF c) {
        drawSmallNote(p, HeadKind::Black, 1, QPointF(c.x() - 8, c.y() + 5), 3.6);
        drawSmallNote(p, HeadKind::Black, 1, QPointF(c.x() + 4, c.y() + 5), 3.6);
    });
    list << setting(QStringLiteral("TranscriptionBeamControlBeatImage"), [](QPainter &p, QPointF c) {
        // Heads stand 6 apart within a pair and 7 apart between the pairs; the break in the beam
        // is what shows the beat.
        drawBeamedNotes(p, 2, 1, QPointF(c.x() - 11, c.y() + 5), 6, 3.6);
        drawBeamedNotes(p, 2, 1, QPointF(c.x() + 2, c.y() + 5), 6, 3.6);
    });
    list << setting(QStringLiteral("TranscriptionBeamControlHalfBarImage"), [](QPainter &p, QPointF c) {
        // One beam joins four heads 6.5 apart, from 11 left of the centre to 8.5 right of it.
        drawBeamedNotes(p, 4, 1, QPointF(c.x() - 11, c.y() + 5), 6.5, 3.6);
    });
    // Beat splitting: a long note kept whole, or split into tied notes at the beat.
    list << setting(QStringLiteral("TranscriptionBeatControlUnsplitImage"), [](QPainter &p, QPointF c) {
        drawSmallNote(p, HeadKind::Half, 0, QPointF(c.x() - 1, c.y() + 5), 4);
    });
    list << setting(QStringLiteral("TranscriptionBeatControlSplitImage"), [](QPainter &p, QPointF c) {
        drawSmallNote(p, HeadKind::Black, 0, QPointF(c.x() - 7, c.y() + 4), 4);
        drawSmallNote(p, HeadKind::Black, 0, QPointF(c.x() + 5, c.y() + 4), 4);
        // With the stems up, the tie goes below the heads. Its ends are one pixel inside the two
        // head centres.
        fill(p, tie(QPointF(c.x() - 6, c.y() + 8), QPointF(c.x() + 4, c.y() + 8), false, 2.5, 1.2));
    });

    const QSize settingSize(EditingStrip::SettingPictureWidth, EditingStrip::SettingPictureHeight);
    const int split = EditingStrip::PressedMarkOffset;
    list << overlay(QStringLiteral("TranscriptionGenericDisabledImage"), settingSize, 0, settingSize.width(), 0,
                    settingSize.width(), DisabledWash);
    // This picture covers only the menu part, so its x 0 is the control's x at the split. Moving
    // the body left by the split brings its rounded right end into view, and starting at 1 leaves
    // the divider unshaded.
    list << overlay(QStringLiteral("TranscriptionGenericPopupPressedImage"),
                    {settingSize.width() - split, settingSize.height()}, -split, settingSize.width(), 1,
                    settingSize.width() - split, PressedShade);

    // The staff-lines control: a staff, the count that the painter writes at x 34, the menu arrows.
    constexpr int StaffControlWidth = 67;
    constexpr int StaffControlSplit = 44;
    // The staff lines fall on rows 10, 13, 16, 19 and 22, centred on 16. The staff ends at x 21,
    // which leaves the room up to the divider at 44 for the count, and the arrows are centred at
    // 44 + 11.5 + 0.5 = 56.
    list << picture(QStringLiteral("TranscriptionStaffControlImage"), {StaffControlWidth, settingSize.height()},
                    [](QPainter &p, QSize) {
                        drawBody(p, 0, StaffControlWidth);
                        miniStaff(p, 6, 21, MiddleY - 6, 3);
                        divider(p, StaffControlSplit);
                        chevrons(p, StaffControlSplit + (StaffControlWidth - StaffControlSplit) / 2.0 + 0.5);
                    });
    list << overlay(QStringLiteral("TranscriptionStaffControlDisabledImage"), {StaffControlWidth, settingSize.height()},
                    0, StaffControlWidth, 0, StaffControlWidth, DisabledWash);

    // The time signature: the painter writes the two numbers in the middle; each half opens its menu.
    constexpr double Half = EditingStrip::SettingPictureWidth / 2.0;
    list << picture(QStringLiteral("TranscriptionTimeSignatureControlImage"), settingSize, [](QPainter &p, QSize) {
        drawBody(p, 0, EditingStrip::SettingPictureWidth);
        // The lighter field fills x 17 to 38, exactly the space between the one-pixel dividers at
        // 16 and 38.
        p.fillRect(QRectF(17, BodyTop + 0.5, 21, BodyHeight - 1), QColor(0xff, 0xff, 0xff, 150));
        divider(p, 16);
        divider(p, 38);
        chevrons(p, 8.5, 2.5);
        chevrons(p, 46.5, 2.5);
    });
    // The two pressed shades meet at the middle of the control, not at the dividers, so each also
    // covers half of the number field.
    list << overlay(QStringLiteral("TranscriptionTimeSignaturePressedLeftImage"), settingSize, 0,
                    settingSize.width(), 0, Half, PressedShade);
    list << overlay(QStringLiteral("TranscriptionTimeSignaturePressedRightImage"), settingSize, 0,
                    settingSize.width(), Half, settingSize.width(), PressedShade);
    return list;
}

// Boxes are in units of s, the staff spacing, around the point c. A black head at s 4.8 is about
// 5.6 wide and 4.4 high. Stems are placed from the box's sides, so changing a width here also
// moves the stem.
QRectF smallHeadBox(HeadKind head, QPointF c, double s)
{
    switch (head) {
    case HeadKind::Whole:
        return QRectF(c.x() - 0.78 * s, c.y() - 0.46 * s, 1.56 * s, 0.92 * s);
    case HeadKind::X:
        return QRectF(c.x() - 0.6 * s, c.y() - 0.6 * s, 1.2 * s, 1.2 * s);
    case HeadKind::Slash:
    case HeadKind::HalfSlash:
        return QRectF(c.x() - 0.75 * s, c.y() - 0.95 * s, 1.5 * s, 1.9 * s);
    case HeadKind::WholeSlash:
        return QRectF(c.x() - 0.95 * s, c.y() - 0.95 * s, 1.9 * s, 1.9 * s);
    // The box reaches 1.1 s above the point but 0.7 s below it, so the ringed cross sits 0.2 s
    // higher than the other heads.
    case HeadKind::HalfX:
        // Large enough for the ring to show round its cross, so that it never reads as a dot.
        return QRectF(c.x() - 0.9 * s, c.y() - 1.1 * s, 1.8 * s, 1.8 * s);
    // Black and half heads share the box returned after the switch.
    case HeadKind::Black:
    case HeadKind::Half:
        break;
    }
    return QRectF(c.x() - 0.58 * s, c.y() - 0.46 * s, 1.16 * s, 0.92 * s);
}

// The small glyph of a palette cell for the object it offers.
void drawCellGlyph(QPainter &p, const QString &kind, const QRectF &cell)
{
    const QPointF c = cell.center();
    const double noteSpace = 4.8;
    // The head sits low and slightly left, leaving the height of the cell for an upward stem and
    // the right side for flags.
    const QPointF head(c.x() - 2, cell.bottom() - 4.5);
    const auto note = [&](HeadKind h, int flagCount) { drawSmallNote(p, h, flagCount, head, noteSpace); };
    const auto triplet = [&] { drawLabel(p, QStringLiteral("3"), QPointF(cell.left() + 7, cell.top() + 6), 8); };
    const auto centredGlyph = [&](const QPainterPath &glyph) { fill(p, centred(glyph, c)); };
    const auto string = [&] { p.fillRect(QRectF(cell.left() + 2, std::floor(c.y()), cell.width() - 4, 1), Ink); };
    const auto onString = [&](const QPainterPath &mark) {
        // The order matters: first the string, then a white ground 1.5 pixels larger than the mark
        // on each side, then the mark. Without the ground the string would run through the figure.
        string();
        const QRectF ground = centred(mark, c).boundingRect().adjusted(-1.5, -1.5, 1.5, 1.5);
        fill(p, [&] {
            QPainterPath back;
            back.addRoundedRect(ground, 1.5, 1.5);
            return back;
        }(), Qt::white);
        centredGlyph(mark);
    };
    // Kinds are matched without regard to case. is() folds its argument, but the names in the
    // table below and the prefixes are compared as written, so these must be lower case to match.
    const QString k = kind.toCaseFolded();
    const auto is = [&](const char *name) { return k == QLatin1String(name).toString().toCaseFolded(); };

    // Each name maps to a head and a flag count, where -1 stands for a head without a stem. Names
    // are matched whole, so their order does not matter.
    static const QList<QPair<QString, QPair<HeadKind, int>>> notes{
        {"whole note", {HeadKind::Whole, 0}},    {"half note", {HeadKind::Half, 0}},
        {"quarter note", {HeadKind::Black, 0}},  {"8th note", {HeadKind::Black, 1}},
        {"16th note", {HeadKind::Black, 2}},     {"32nd note", {HeadKind::Black, 3}},
        {"whole x note", {HeadKind::X, -1}},     {"half x note", {HeadKind::HalfX, 0}},
        {"quarter x note", {HeadKind::X, 0}},    {"8th x note", {HeadKind::X, 1}},
        {"16th x note", {HeadKind::X, 2}},       {"32nd x note", {HeadKind::X, 3}},
        {"whole slash note", {HeadKind::WholeSlash, 0}}, {"half slash note", {HeadKind::HalfSlash, 0}},
        {"quarter slash note", {HeadKind::Slash, 0}},    {"8th slash note", {HeadKind::Slash, 1}},
        {"16th slash note", {HeadKind::Slash, 2}},       {"32nd slash note", {HeadKind::Slash, 3}},
        {"quarter triplet note", {HeadKind::Black, 0}},  {"8th triplet note", {HeadKind::Black, 1}},
        {"16th triplet note", {HeadKind::Black, 2}},
    };
    for (const auto &[name, look] : notes) {
        if (k != name)
            continue;
        // drawSmallNote() gives an X head a stem, so the whole X note draws its head directly, 1.4
        // times larger and centred in the cell.
        if (look.second < 0) // a whole X note is its head alone
            fill(p, xHead(smallHeadBox(HeadKind::X, c, noteSpace * 1.4), 1.5));
        else if (look.first == HeadKind::Whole || look.first == HeadKind::WholeSlash)
            drawSmallNote(p, look.first, 0, c, noteSpace * 1.5);
        else
            note(look.first, look.second);
        // Triplets use the looks of the plain notes; the small 3 in the upper left corner is what
        // tells them apart.
        if (k.contains(QLatin1String("triplet")))
            triplet();
        return;
    }
    // The note names have all been tried by now. What remains with "rest" in it is sorted by the
    // duration its name begins with.
    if (k.contains(QLatin1String("rest"))) {
        if (k.startsWith(QLatin1String("whole")) || k.startsWith(QLatin1String("half"))) {
            const bool whole = k.startsWith(QLatin1String("whole"));
            p.fillRect(QRectF(c.x() - 8, std::floor(c.y()), 16, 1), Ink);
            // A whole rest hangs from the line and a half rest stands on it. With the line on row
            // 10, the block covers rows 10 to 13 for the whole rest and 7 to 10 for the half.
            p.fillRect(QRectF(c.x() - 4, whole ? std::floor(c.y()) : std::floor(c.y()) - 3, 8, 4), Ink);
        } else if (k.startsWith(QLatin1String("quarter"))) {
            centredGlyph(quarterRest({0, 0}, 6.4));
        } else {
            // A duration that is none of those tested before counts as three flags.
            const int flagCount = k.startsWith(QLatin1String("8th")) ? 1 : k.startsWith(QLatin1String("16th")) ? 2 : 3;
            // The three-flag rest is drawn at a smaller scale than the others, 4.8 against 6.
            centredGlyph(flaggedRest({0, 0}, flagCount == 3 ? 4.8 : 6, flagCount));
        }
        if (k.contains(QLatin1String("triplet")))
            triplet();
        return;
    }
    if (k.startsWith(QLatin1String("fret "))) {
        // The figure is whatever follows the five characters of the prefix, taken from the
        // unfolded name, so "Fret 12" shows 12.
        QPainterPath figure = text(Face::NarrowBold, 12, kind.mid(5), {0, 0});
        onString(figure);
        return;
    }
    if (is("Tab X Note")) {
        onString(xHead(QRectF(0, 0, 7, 7), 1.5));
        return;
    }
    if (is("Ornament Dot")) {
        // The note moves 2 pixels left to make room, which puts the dot 7 pixels right of the
        // head's centre and one above it.
        drawSmallNote(p, HeadKind::Black, 0, QPointF(head.x() - 2, head.y()), noteSpace);
        QPainterPath dot;
        dot.addEllipse(QPointF(head.x() + 5, head.y() - 1), 1.6, 1.6);
        fill(p, dot);
    } else if (is("Ornament Staccato")) {
        // The note is raised by 3 and the dot lowered by 3, so they stand 6 pixels apart with the
        // dot on the side away from the stem.
        drawSmallNote(p, HeadKind::Black, 0, QPointF(head.x(), head.y() - 3), noteSpace);
        QPainterPath dot;
        dot.addEllipse(QPointF(head.x(), head.y() + 3), 1.5, 1.5);
        fill(p, dot);
    } else if (is("Ornament Tie")) {
        // Both stems point down, which leaves the space above the heads free for the tie.
        drawSmallNote(p, HeadKind::Black, 0, QPointF(c.x() - 7, c.y() - 1), noteSpace, false);
        drawSmallNote(p, HeadKind::Black, 0, QPointF(c.x() + 7, c.y() - 1), noteSpace, false);
        fill(p, tie(QPointF(c.x() - 6, c.y() - 5), QPointF(c.x() + 6, c.y() - 5), true, 2.5, 1.3));
    } else if (is("Ornament Sharp")) {
        centredGlyph(sharp(0, 0, 6));
    } else if (is("Ornament Flat")) {
        centredGlyph(flat(0, 0, 6));
    } else if (is("Ornament Natural")) {
        centredGlyph(natural(0, 0, 6));
    } else if (is("Ornament Accent")) {
        centredGlyph(accent(QRectF(0, 0, 10, 7), 1.8));
    } else if (is("Manual Bar Line") || is("Repeat Bar Left") || is("Repeat Bar Right")) {
        // A short staff of three lines keeps the sign clear at this size.
        const double middle = std::floor(c.y());
        // The lines lie at 5 above the middle, on it and 5 below. The strokes that follow are 11
        // high, reaching from the top of the first line to the bottom of the last.
        miniStaff(p, cell.left() + 6, cell.right() - 6, middle - 5, 5, 3);
        const double x = std::round(c.x());
        if (is("Manual Bar Line")) {
            p.fillRect(QRectF(x - 1, middle - 5, 2, 11), Ink);
        } else {
            const bool left = is("Repeat Bar Left");
            // The thick stroke stands on the outer side, then the thin one, then the dots towards
            // the repeated music: thick, thin, dots for the left sign and dots, thin, thick for
            // the right.
            p.fillRect(QRectF(left ? x - 5 : x + 2, middle - 5, 3, 11), Ink);
            p.fillRect(QRectF(left ? x - 1 : x - 1, middle - 5, 1, 11), Ink);
            QPainterPath dots;
            const double dotX = left ? x + 2.5 : x - 3.5;
            // Offsets of -2 and +3 are the middles of the two spaces, since each staff line takes
            // up one pixel row itself.
            dots.addEllipse(QPointF(dotX, middle - 2), 1.3, 1.3);
            dots.addEllipse(QPointF(dotX, middle + 3), 1.3, 1.3);
            fill(p, dots);
        }
    } else if (is("Repeat Bar")) {
        // The slash is built round the origin with one dot at its upper left and one at its lower
        // right, and all three are then centred together.
        QPainterPath sign = slashHead(QRectF(-5, -6, 10, 12), false);
        sign.addEllipse(QPointF(-3.5, -3.2), 1.5, 1.5);
        sign.addEllipse(QPointF(3.5, 3.2), 1.5, 1.5);
        centredGlyph(sign);
    } else if (is("Ornament Vibrato")) {
        centredGlyph(wavyLine({0, 0}, 24, 2, 6, 1.4));
    } else if (is("Ornament Trill")) {
        QPainterPath trill = text(Face::SerifBoldItalic, 12, QStringLiteral("tr"), {0, 0});
        // The wave begins 11 pixels along, after the letters, and is raised above their baseline;
        // the two are centred as one sign.
        trill.addPath(wavyLine({11, -3.5}, 13, 1.6, 5, 1.3));
        centredGlyph(trill);
    } else if (is("Ornament Slide In From Below") || is("Ornament Slide In From Above")) {
        const bool below = is("Ornament Slide In From Below");
        drawSmallNote(p, HeadKind::Black, 0, QPointF(c.x() + 6, c.y() + 3.5), noteSpace, true);
        // With y growing downwards, the stroke from below climbs from 8 to 5 under the centre, and
        // the one from above falls from -1 to 2.5. Both end left of the head, which is moved right
        // for them.
        fill(p, variableStroke({line(QPointF(c.x() - 10, c.y() + (below ? 8 : -1)),
                                     QPointF(c.x() + 1, c.y() + (below ? 5 : 2.5)), 1.3, 1.3)}));
    } else if (is("Ornament Down Pick")) {
        centredGlyph(downPick(QRectF(0, 0, 9, 8), 1.3));
    } else if (is("Ornament Up Pick")) {
        centredGlyph(upPick(QRectF(0, 0, 8, 10), 1.3));
    } else if (is("Ornament Fermata")) {
        centredGlyph(fermata(QRectF(0, 0, 17, 10)));
    } else if (k.startsWith(QLatin1String("ornament bend"))) {
        // The spaces around the word keep it from matching inside another word; a bend whose name
        // lacks it points down.
        const bool up = k.contains(QLatin1String(" up "));
        // The amount comes from the end of the name: 1 for a quarter, 2 for a half, and 4, a full
        // bend, for anything else. The fraction below is then 1/4 or 1/2.
        const int quarters = k.endsWith(QLatin1String("quarter")) ? 1 : k.endsWith(QLatin1String("half")) ? 2 : 4;
        QPainterPath bend = up ? curvedArrow({0, 17}, {7, 16}, {7, 1}, 1.3, 4.5)
                               : curvedArrow({0, 1}, {7, 2}, {7, 17}, 1.3, 4.5);
        if (quarters == 4)
            bend.addPath(text(Face::SansBold, 8, QStringLiteral("full"), {10, up ? 8.0 : 16.0}));
        else
            bend.addPath(fraction(1, quarters == 1 ? 4 : 2, {10.5, up ? 0.0 : 7.0}, 7.5));
        centredGlyph(bend);
    }
}

void drawArrowButton(QPainter &p, double left, bool pointsLeft, bool available)
{
    drawBody(p, left, 21, 3);
    QPainterPath arrow;
    const double cx = left + 10.5;
    // The arrow is 6.5 long about the button's centre, with its tip on the side it points to.
    const double tipX = pointsLeft ? cx - 3.5 : cx + 3.5;
    const double backX = pointsLeft ? cx + 3 : cx - 3;
    arrow.moveTo(tipX, MiddleY);
    arrow.lineTo(backX, MiddleY - 5);
    arrow.lineTo(backX, MiddleY + 5);
    arrow.closeSubpath();
    // An unavailable arrow is only dimmed; its shape and place stay the same.
    fill(p, arrow, available ? Glyph : Dimmed);
}

// The right button is 21 wide like the left one, so it ends flush with the palette's right edge.
constexpr double RightArrowLeft = EditingStrip::ToolPaletteWidth - 21;

Picture bankPicture(bool standardNotation, int bank)
{
    // The result is dereferenced unchecked, so the bank must be one that has a picture name in
    // this notation.
    const QString name = *toolPalettePictureName(standardNotation, bank);
    return picture(name, {EditingStrip::ToolPaletteWidth, EditingStrip::Height}, [=](QPainter &p, QSize) {
        // The left arrow is dimmed on the first bank and the right arrow on the last, where there
        // is no further bank to turn to.
        drawArrowButton(p, 0, true, bank > 0);
        drawArrowButton(p, RightArrowLeft, false, bank < ToolPaletteBankCount - 1);
        // Cells are numbered from 1, and the same number picks both the rectangle and the table
        // entry.
        for (int cell = 1; cell <= ToolPaletteCellCount; ++cell) {
            const QRectF box = EditingStrip::toolPaletteCellRect(cell);
            QLinearGradient face(0, box.top(), 0, box.bottom());
            face.setColorAt(0, Qt::white);
            face.setColorAt(1, QColor(0xec, 0xec, 0xec));
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
            p.setBrush(face);
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            // The clip is set after the frame is drawn and keeps the glyph one pixel inside it.
            // The restore below lifts it again before the next cell.
            p.setClipRect(box.adjusted(1, 1, -1, -1));
            // Each cell of a bank must have a table entry, as this too is dereferenced without a
            // check.
            drawCellGlyph(p, toolPaletteEntry(standardNotation, bank, cell)->objectType, box);
            p.restore();
        }
    });
}

QList<Picture> palettePictures()
{
    QList<Picture> list;
    // Standard notation takes the first pass, and that pass is the one that adds the shared last
    // bank.
    for (bool standardNotation : {true, false}) {
        for (int bank = 0; bank < ToolPaletteBankCount; ++bank) {
            // The last bank is the same in both notations.
            if (!standardNotation && bank == ToolPaletteBankCount - 1)
                continue;
            list << bankPicture(standardNotation, bank);
        }
    }
    // The picture is 22 wide but the body inside it only 21, so the shade ends with the body and
    // the last column stays clear.
    list << overlay(QStringLiteral("TranscriptionToolPalettePressedLeftImage"), {22, EditingStrip::Height}, 0, 21, 0,
                    22, PressedShade);
    list << overlay(QStringLiteral("TranscriptionToolPalettePressedRightImage"), {21, EditingStrip::Height}, 0, 21, 0,
                    21, PressedShade);
    return list;
}

} // namespace

// The point c is where the head sits and s is the staff spacing that scales everything else. The
// flag count has no effect on whole notes, which return before the stem.
void drawSmallNote(QPainter &p, HeadKind head, int flagCount, QPointF c, double s, bool stemUp)
{
    const QRectF box = smallHeadBox(head, c, s);
    switch (head) {
    case HeadKind::Black:
    case HeadKind::Half:
    case HeadKind::Whole:
        fill(p, noteHead(head == HeadKind::Black ? Head::Black : head == HeadKind::Half ? Head::Half : Head::Whole, box));
        break;
    case HeadKind::X:
        // The stroke thickens with the note but stays at least 1.1: at s 4.8 the factor gives
        // 0.72, so 1.1 is used.
        fill(p, xHead(box, std::max(1.1, 0.15 * s)));
        break;
    case HeadKind::HalfX:
        fill(p, circledXHead(box, 1.1));
        break;
    case HeadKind::Slash:
    case HeadKind::HalfSlash:
    case HeadKind::WholeSlash:
        // Only the plain slash passes false. Half and whole slashes share the other form and
        // differ in the width of their box and in the stem.
        fill(p, slashHead(box, head != HeadKind::Slash));
        break;
    }
    if (head == HeadKind::Whole || head == HeadKind::WholeSlash)
        return;
    // The width is rounded to half pixels and kept at one or more: s 4.8 gives 1, s 10 gives 1.5.
    const double stemWidth = std::max(1.0, std::round(0.16 * s * 2) / 2);
    const bool slash = head == HeadKind::Slash || head == HeadKind::HalfSlash;
    // Up to one flag the stem is 3.3 s long, and each further flag adds 0.4 s. At s 4.8 that is
    // about 15.8 pixels, or 19.7 with three flags.
    const double length = (3.3 + 0.4 * std::max(0, flagCount - 1)) * s;
    if (stemUp) {
        // The stem's right side meets the right side of the head, moved to a whole pixel so that
        // it stays sharp.
        const double x = std::round(box.right() - stemWidth);
        // On a round head the stem starts at the centre height, where the head hides its end; on a
        // slash it starts near the top of the box.
        const double foot = slash ? box.top() + 1 : c.y();
        const double tip = std::round(c.y() - length);
        p.fillRect(QRectF(x, tip, stemWidth, foot - tip), Ink);
        if (flagCount > 0)
            fill(p, flags(QPointF(x + stemWidth, tip), s, flagCount, true));
    } else {
        // A downward stem mirrors this: it stands on the head's left side, and on a slash it
        // starts near the bottom.
        const double x = std::round(box.left());
        const double foot = slash ? box.bottom() - 1 : c.y();
        const double tip = std::round(c.y() + length);
        p.fillRect(QRectF(x, foot, stemWidth, tip - foot), Ink);
        if (flagCount > 0)
            fill(p, flags(QPointF(x + stemWidth, tip), s, flagCount, false));
    }
}

void drawBeamedNotes(QPainter &p, int count, int beamCount, QPointF first, double step, double s)
{
    // The same rule as in drawSmallNote(), so beamed and single notes of one scale have equal
    // stems; change both together.
    const double stemWidth = std::max(1.0, std::round(0.16 * s * 2) / 2);
    // All heads share one height, so a single tip height serves all the stems and the beams are
    // level.
    const double tip = std::round(first.y() - 3.2 * s);
    double firstStem = 0;
    double lastStem = 0;
    for (int i = 0; i < count; ++i) {
        const QPointF c(first.x() + i * step, first.y());
        const QRectF box = smallHeadBox(HeadKind::Black, c, s);
        fill(p, noteHead(Head::Black, box));
        const double x = std::round(box.right() - stemWidth);
        p.fillRect(QRectF(x, tip, stemWidth, c.y() - tip), Ink);
        if (i == 0)
            firstStem = x;
        // The right side of the last stem is kept, so that the beam covers that stem's full width.
        lastStem = x + stemWidth;
    }
    // At s 3.6 half a space is 1.8, which rounds to 2, also the least thickness allowed.
    const double thickness = std::max(2.0, std::round(0.5 * s));
    // Beams stack from the stem tips down towards the heads with 1.5 pixels between them. With no
    // notes both ends stay 0 and nothing is filled.
    for (int b = 0; b < beamCount; ++b)
        p.fillRect(QRectF(firstStem, tip + b * (thickness + 1.5), lastStem - firstStem, thickness), Ink);
}

void drawLabel(QPainter &p, const QString &label, QPointF centre, double pixelSize, const QColor &color, Face face)
{
    // The text is laid out at the origin and then moved as a shape, so callers give the middle of
    // the label and need not know its width or baseline.
    fill(p, centred(text(face, pixelSize, label, {0, 0}), centre), color);
}

QList<Picture> stripPictures()
{
    return settingPictures() + palettePictures();
}

} // namespace lumicord::Artwork
