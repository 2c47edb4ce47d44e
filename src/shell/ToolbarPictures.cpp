/*
 * Paints the lower toolbar's pictures with QPainter and hands them to a PictureStore by name. One
 * table gives a button's picture names, its width and the function that draws its glyph; adding
 * the pictures walks that table and makes one picture per named state, the face first and the
 * glyph over it in that face's ink. Glyph functions share nothing but the painter and set the pen
 * and brush they need, so none may count on what an earlier one left. The list of names walks the
 * same table, while the red flag and the background lie outside it and are written out in both
 * places.
 */
#include "shell/ToolbarPictures.h"

#include "shell/PictureStore.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace lumicord {

namespace {

// The four looks of a button face. A toggled button that is pressed shows the pressed face.
enum class Face { Normal, Pressed, Toggled, Disabled };

// The brace lists in colorsOf fill these fields by position, so a change of order here must be
// made there too.
struct FaceColors {
    QColor top;
    QColor bottom;
    QColor border;
    QColor glyph;
    QColor innerLine; // the line just inside the top edge: a highlight, or a shadow when pressed
};

FaceColors colorsOf(Face face)
{
    switch (face) {
    case Face::Normal:
        return {QColor(0xfd, 0xfd, 0xfd), QColor(0xe2, 0xe2, 0xe2), QColor(0x8c, 0x8c, 0x8c),
                QColor(0x3d, 0x3d, 0x3d), QColor(255, 255, 255, 200)};
    case Face::Pressed:
        return {QColor(0xc4, 0xc4, 0xc4), QColor(0xb4, 0xb4, 0xb4), QColor(0x70, 0x70, 0x70),
                QColor(0x1c, 0x1c, 0x1c), QColor(0, 0, 0, 30)};
    case Face::Toggled:
        return {QColor(0x72, 0x83, 0x98), QColor(0x56, 0x67, 0x7c), QColor(0x45, 0x52, 0x62),
                QColor(0xff, 0xff, 0xff), QColor(255, 255, 255, 60)};
    case Face::Disabled:
        return {QColor(0xf7, 0xf7, 0xf7), QColor(0xee, 0xee, 0xee), QColor(0xbc, 0xbc, 0xbc),
                QColor(0xb4, 0xb4, 0xb4), QColor(255, 255, 255, 160)};
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new face lacks its colours.
    return {};
}

// A glyph is drawn around an integer centre, so that two-pixel strokes fall on whole pixels.
using Glyph = void (*)(QPainter &p, QPointF c, const QColor &ink);

void drawFace(QPainter &p, QSize size, Face face)
{
    const FaceColors colors = colorsOf(face);
    // A one-pixel pen straddles its path, so the half-pixel inset puts the border on whole pixels:
    // a 39 by 20 face gets edges at 0.5 and 38.5, and the stroke covers columns 0 and 38.
    const QRectF outer(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, colors.top);
    fill.setColorAt(1, colors.bottom);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(outer, 3, 3);
    // Drawn after the fill so that it stays visible. At y 1.5 it covers pixel row 1, directly
    // under the border in row 0, and it stops 3 pixels short of both sides to clear the rounded
    // corners.
    p.setPen(QPen(colors.innerLine, 1));
    p.drawLine(QPointF(3, 1.5), QPointF(size.width() - 3, 1.5));
}

void fillPath(QPainter &p, const QPainterPath &path, const QColor &ink)
{
    // Without a pen the shape keeps its exact outline; a stroke would fatten it by half the pen's
    // width.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(path);
}

QPen strokePen(const QColor &ink, qreal width)
{
    // Round caps reach half the pen's width beyond the end points, so strokes come out longer than
    // their coordinates say.
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The small plus that marks the buttons that add something, at the glyph's upper right.
void addBadge(QPainter &p, QPointF at, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Both bars are centred 0.2 below the given point: this one runs from -0.5 to 0.9, the upright
    // one from -2.3 to 2.7.
    p.drawRect(QRectF(at.x() - 2.5, at.y() - 0.5, 5, 1.4));
    p.drawRect(QRectF(at.x() - 0.7, at.y() - 2.3, 1.4, 5));
}

void plusGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Around centre (19, 10) this bar fills rows 9 and 10 and the upright one columns 18 and 19,
    // all whole pixels.
    p.drawRect(QRectF(c.x() - 5, c.y() - 1, 10, 2));
    p.drawRect(QRectF(c.x() - 1, c.y() - 5, 2, 10));
}

void minusGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(c.x() - 5, c.y() - 1, 10, 2));
}

void downTriangle(QPainter &p, QPointF c, qreal width, const QColor &ink)
{
    // The triangle is half as high as it is wide and centred on the given point: a width of 7
    // gives 3.5 pixels of height.
    QPainterPath path;
    path.moveTo(c.x() - width / 2, c.y() - width / 4);
    path.lineTo(c.x() + width / 2, c.y() - width / 4);
    path.lineTo(c.x(), c.y() + width / 4);
    path.closeSubpath();
    fillPath(p, path, ink);
}

void actionGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // A gear, and the small triangle that says a menu follows.
    const QPointF g(c.x() - 3, c.y());
    QPainterPath gear;
    gear.addEllipse(g, 4.2, 4.2);
    for (int i = 0; i < 8; ++i) {
        // QTransform applies the last call first: the tooth is turned about the origin, where it
        // was built, and then moved to the gear's centre. Swapping the two calls would swing the
        // teeth round the picture's corner.
        QTransform t;
        t.translate(g.x(), g.y());
        t.rotate(i * 45.0);
        QPainterPath tooth;
        tooth.addRect(QRectF(-1.1, -6, 2.2, 3));
        // A tooth reaches from 3 to 6 pixels out and so overlaps the 4.2 pixel hub. Uniting merges
        // the outlines; merely adding the rectangles would leave gaps at the overlaps under the
        // path's default odd-even fill.
        gear = gear.united(t.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(g, 1.7, 1.7);
    // The hole is cut out of the path, not painted over, so the face's gradient shows through it.
    fillPath(p, gear.subtracted(hole), ink);
    downTriangle(p, QPointF(c.x() + 7, c.y() + 0.5), 5, ink);
}

void searchGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(ink, 1.6));
    p.drawEllipse(QPointF(c.x() - 1.5, c.y() - 1.5), 3.7, 3.7);
    p.setPen(strokePen(ink, 2.4));
    // The handle starts about 4.4 pixels from the lens centre, within the ring's outer edge at
    // 4.5, so the two strokes join.
    p.drawLine(QPointF(c.x() + 1.6, c.y() + 1.6), QPointF(c.x() + 4.6, c.y() + 4.6));
}

void flagPickerGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    downTriangle(p, QPointF(c.x(), c.y() + 0.5), 7, ink);
}

void noteGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // A page with a folded corner and three lines of text.
    const QPointF o(c.x() - 5, c.y() - 6);
    QPainterPath page;
    page.moveTo(o.x(), o.y());
    page.lineTo(o.x() + 6.5, o.y());
    // This slanting edge cuts off the corner; the two lines drawn after the outline add the fold's
    // other sides.
    page.lineTo(o.x() + 9.5, o.y() + 3);
    page.lineTo(o.x() + 9.5, o.y() + 12);
    page.lineTo(o.x(), o.y() + 12);
    page.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(page);
    p.drawLine(QPointF(o.x() + 6.5, o.y()), QPointF(o.x() + 6.5, o.y() + 3));
    p.drawLine(QPointF(o.x() + 6.5, o.y() + 3), QPointF(o.x() + 9.5, o.y() + 3));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int line = 0; line < 3; ++line)
        p.drawRect(QRectF(o.x() + 2, o.y() + 5 + 2.2 * line, 5.5, 1));
    addBadge(p, QPointF(c.x() + 8.5, c.y() - 4.5), ink);
}

void audioGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // A microphone on its stand.
    const qreal x = c.x() - 2;
    // The microphone stands 2 pixels left of the centre to leave room for the plus at the right.
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(x - 2.5, c.y() - 7, 5, 8.5), 2.5, 2.5);
    fillPath(p, capsule, ink);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(ink, 1.3));
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock: starting at 180
    // and sweeping 180 more gives the lower half, a cradle whose lowest point is where the stand
    // begins.
    p.drawArc(QRectF(x - 4.5, c.y() - 5, 9, 8.5), 180 * 16, 180 * 16);
    p.drawLine(QPointF(x, c.y() + 3.5), QPointF(x, c.y() + 5.5));
    p.drawLine(QPointF(x - 3, c.y() + 6), QPointF(x + 3, c.y() + 6));
    addBadge(p, QPointF(c.x() + 6.5, c.y() - 4.5), ink);
}

void videoGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // A film camera: its body and the lens cone.
    QPainterPath body;
    body.addRoundedRect(QRectF(c.x() - 8, c.y() - 3.5, 10, 8), 1.5, 1.5);
    QPainterPath lens;
    // The cone's tip stops half a pixel short of the body, which ends at 2, so a thin gap
    // separates them.
    lens.moveTo(c.x() + 2.5, c.y() + 0.5);
    lens.lineTo(c.x() + 6.5, c.y() - 2.5);
    lens.lineTo(c.x() + 6.5, c.y() + 3.5);
    lens.closeSubpath();
    fillPath(p, body.united(lens), ink);
    addBadge(p, QPointF(c.x() + 7.5, c.y() - 6), ink);
}

void transcriptionGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // Two beamed eighth notes.
    const qreal left = c.x() - 6;
    const qreal right = c.x() + 1;
    const qreal base = c.y() + 4;
    QPainterPath notes;
    for (const qreal x : {left, right}) {
        QPainterPath head;
        head.addEllipse(QPointF(0, 0), 2.4, 1.7);
        QTransform t;
        t.translate(x, base);
        t.rotate(-25);
        notes.addPath(t.map(head));
        notes.addRect(QRectF(x + 1.3, base - 9, 1.2, 9));
    }
    QPainterPath beam;
    // The beam runs from the left stem's left edge to the right stem's right edge, 1.3 and 2.5
    // beyond the note centres. These offsets must follow the stem rectangle above if it changes.
    beam.moveTo(left + 1.3, c.y() - 5);
    beam.lineTo(right + 2.5, c.y() - 6.5);
    beam.lineTo(right + 2.5, c.y() - 4.3);
    beam.lineTo(left + 1.3, c.y() - 2.8);
    beam.closeSubpath();
    fillPath(p, notes.united(beam), ink);
    addBadge(p, QPointF(c.x() + 7.5, c.y() - 4.5), ink);
}

void linkGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // Two chain links, crossed.
    p.save();
    p.translate(c.x() - 1.5, c.y() + 0.5);
    p.rotate(-40);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.6));
    p.drawRoundedRect(QRectF(-6.5, -2.3, 7.5, 4.6), 2.3, 2.3);
    p.drawRoundedRect(QRectF(-1, -2.3, 7.5, 4.6), 2.3, 2.3);
    // Undoes the shift and the turn before the plus is drawn, which would otherwise be tilted and
    // misplaced.
    p.restore();
    addBadge(p, QPointF(c.x() + 7.5, c.y() - 4.5), ink);
}

void listViewGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // Rows of a table, each with its marker.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int row = -1; row <= 1; ++row) {
        // The row tops fall at -5, -1 and 3, each bar 2 high, so the glyph spans -5 to 5 evenly
        // about the centre.
        const qreal y = c.y() - 1 + 4 * row;
        p.drawRect(QRectF(c.x() - 6, y, 2, 2));
        p.drawRect(QRectF(c.x() - 3, y, 9, 2));
    }
}

void normalViewGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // A page with a side column and the text beside it.
    const QRectF frame(c.x() - 6.5, c.y() - 5.5, 13, 11);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1));
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(frame.left(), frame.top(), 4.5, frame.height()));
    for (int line = 0; line < 3; ++line)
        p.drawRect(QRectF(c.x() - 0.5, c.y() - 3 + 2.5 * line, 5, 1));
}

void pickerViewGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // Tiles of a collage, three by two.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            p.drawRect(QRectF(c.x() - 7 + 5 * column, c.y() - 5 + 5.5 * row, 4, 4.5));
    }
}

void metronomeGlyph(QPainter &p, QPointF c, const QColor &ink)
{
    // The pyramid of a metronome with its pendulum swung to the right.
    QPainterPath body;
    body.moveTo(c.x() - 2, c.y() - 6.5);
    body.lineTo(c.x() + 2, c.y() - 6.5);
    body.lineTo(c.x() + 5.5, c.y() + 6);
    body.lineTo(c.x() - 5.5, c.y() + 6);
    body.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(body);
    p.drawLine(QPointF(c.x() - 4.2, c.y() + 2.5), QPointF(c.x() + 4.2, c.y() + 2.5));
    p.setPen(strokePen(ink, 1.4));
    p.drawLine(QPointF(c.x(), c.y() + 2.5), QPointF(c.x() + 5, c.y() - 6));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The weight, centred near (2.9, -2), sits on the pendulum's line; move it along with the
    // line.
    p.drawRect(QRectF(c.x() + 1.6, c.y() - 3, 2.6, 2));
}

// Used for the flag button, whose flag is a separate picture laid on top, so that addFace can call
// a glyph without testing for null.
void noGlyph(QPainter &, QPointF, const QColor &)
{
}

void addFace(PictureStore &store, const QString &name, QSize size, Face face, Glyph glyph)
{
    // An empty name marks a state the button does not have, and nothing is added for it.
    if (name.isEmpty())
        return;
    // The face and the glyph are captured by value, so the drawing function depends on no table
    // entry or local variable.
    store.addPicture(name, size, [face, glyph](QPainter &p, QSize s) {
        drawFace(p, s, face);
        // Pressed glyphs sink by a pixel, as a pressed key does.
        const qreal sink = face == Face::Pressed ? 1 : 0;
        // The integer division is wanted: a width of 39 gives 19, not 19.5, which keeps two-pixel
        // strokes on whole pixels.
        glyph(p, QPointF(s.width() / 2, s.height() / 2 + sink), colorsOf(face).glyph);
    });
}

// The pictures of one button in each of its states; empty names for states it does not have.
struct ButtonPictures {
    QString normal;
    QString pressed;
    QString disabled;
    QString toggled;
};

struct ButtonArt {
    ButtonPictures names;
    // Equals the button's width in Window1's toolbar table.
    int width;
    Glyph glyph;
};

// The names are the keys Window1 asks the store for, irregular spellings included, so a rename
// must be made in both tables. The flag button has no disabled picture here because Window1 gives
// it the normal one for that state.
const QList<ButtonArt> &toolbarButtons()
{
    static const QList<ButtonArt> buttons{
        {{"PlusButtonImage", "PlusButtonPressedImage", "PlusButtonInactiveImage", ""}, 39, plusGlyph},
        {{"MinusButtonImage", "MinusButtonPressedImage", "MinusButtonInactiveImage", ""}, 39, minusGlyph},
        {{"ActionButtonImage", "ActionButtonPressedImage", "ActionButtonInactiveImage", ""}, 40, actionGlyph},
        {{"SearchButtonImage", "SearchButtonPressedImage", "SearchButtonInactiveImage", "SearchButtonActiveImage"},
         39, searchGlyph},
        {{"FlagButtonImage", "FlagButtonPressedImage", "", ""}, 40, noGlyph},
        {{"FlagPickerButtonImage", "FlagPickerButtonPressedImage", "FlagPickerButtonInactiveImage", ""}, 16,
         flagPickerGlyph},
        {{"AddNoteButtonImage", "AddNotePressedButtonImage", "AddNoteButtonInactiveImage", ""}, 39, noteGlyph},
        {{"AddAudioButtonImage", "AddAudioButtonPressedImage", "AddAudioButtonInactiveImage", ""}, 40, audioGlyph},
        {{"AddVideoButtonImage", "AddVideoButtonPressedImage", "AddVideoButtonInactiveImage", ""}, 39, videoGlyph},
        {{"AddTranscriptionButtonImage", "AddTranscriptionButtonPressedImage",
          "AddTranscriptionButtonInactiveImage", ""},
         39, transcriptionGlyph},
        {{"AddExternalFileLinkButtonImage", "AddExternalFileLinkButtonPressedImage",
          "AddExternalFileLinkButtonImageInactive", ""},
         39, linkGlyph},
        {{"ListViewButtonImage", "ListViewButtonPressedImage", "ListViewButtonInactiveImage",
          "ListViewButtonActiveImage"},
         39, listViewGlyph},
        {{"NormalViewButtonImage", "NormalViewButtonPressedImage", "NormalViewButtonInactiveImage",
          "NormalViewButtonActiveImage"},
         40, normalViewGlyph},
        {{"PickerViewButtonImage", "PickerViewButtonPressedImage", "PickerViewButtonInactiveImage",
          "PickerViewButtonActiveImage"},
         39, pickerViewGlyph},
        {{"MetronomeButtonNormalImage", "MetronomeButtonPressedImage", "MetronomeButtonInactiveImage",
          "MetronomeButtonActiveImage"},
         39, metronomeGlyph},
    };
    return buttons;
}

void drawRedFlag(QPainter &p, QSize)
{
    // The pole, and the cloth waving from it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x4a, 0x4a));
    p.drawRoundedRect(QRectF(1.5, 0.5, 1.6, 11), 0.8, 0.8);
    QPainterPath cloth;
    // The cloth starts at the pole's right edge, 1.5 + 1.6 = 3.1. Its lower curve is the upper one
    // run backwards and 6.4 lower, which keeps the cloth equally high along the wave.
    cloth.moveTo(3.1, 1);
    cloth.cubicTo(6.5, -0.6, 9.5, 2.6, 14.5, 1.2);
    cloth.lineTo(14.5, 7.6);
    cloth.cubicTo(9.5, 9, 6.5, 5.8, 3.1, 7.4);
    cloth.closeSubpath();
    QLinearGradient red(0, 0, 0, 8);
    red.setColorAt(0, QColor(0xf0, 0x4e, 0x46));
    red.setColorAt(1, QColor(0xc8, 0x22, 0x1c));
    p.setBrush(red);
    p.setPen(QPen(QColor(0x96, 0x16, 0x12), 0.8));
    p.drawPath(cloth);
}

// Nothing varies from left to right, so Window1 can stretch the 8-pixel picture to 2048 pixels
// without a visible change.
void drawToolbarBackground(QPainter &p, QSize size)
{
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(0xe8, 0xe8, 0xe8));
    fill.setColorAt(1, QColor(0xc6, 0xc6, 0xc6));
    p.fillRect(QRect(QPoint(0, 0), size), fill);
    // A dark line where the toolbar meets the list and the riff page.
    p.fillRect(QRect(0, 0, size.width(), 1), QColor(0x9a, 0x9a, 0x9a));
}

} // namespace

void addToolbarPictures(PictureStore &store)
{
    for (const ButtonArt &button : toolbarButtons()) {
        const QSize size(button.width, 20);
        addFace(store, button.names.normal, size, Face::Normal, button.glyph);
        addFace(store, button.names.pressed, size, Face::Pressed, button.glyph);
        addFace(store, button.names.disabled, size, Face::Disabled, button.glyph);
        addFace(store, button.names.toggled, size, Face::Toggled, button.glyph);
    }
    store.addPicture(QStringLiteral("FlagRedImage"), QSize(16, 12), drawRedFlag);
    store.addPicture(QStringLiteral("GrayGradientToolbarImage"), QSize(8, 28), drawToolbarBackground);
}

QStringList toolbarPictureNames()
{
    QStringList names;
    for (const ButtonArt &button : toolbarButtons()) {
        for (const QString &name : {button.names.normal, button.names.pressed, button.names.disabled,
                                    button.names.toggled}) {
            if (!name.isEmpty())
                names << name;
        }
    }
    // Pictures added outside the table must be named here by hand.
    names << QStringLiteral("FlagRedImage") << QStringLiteral("GrayGradientToolbarImage");
    return names;
}

} // namespace lumicord
