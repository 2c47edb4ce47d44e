/*
 * Draws the shell's button pictures and the application icon with QPainter calls and registers
 * them by name in a PictureStore. The helper functions each draw one kind of picture in a given
 * look, and addShellPictures wraps them in small drawers that the store runs later, when a picture
 * is first needed or is drawn again as artwork. The drawers therefore hold copies of the colours
 * and captions they use. Many coordinates are fixed for the size a picture is registered with, so
 * a size and its drawing have to be changed together.
 */
#include "shell/ShellPictures.h"

#include "librarylist/ListPictures.h"
#include "shell/Fonts.h"
#include "shell/PictureStore.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace lumicord {

namespace {

enum class Look { Normal, Pressed, Disabled };

// Derives the pressed and disabled colours from the normal one, so a button needs one base colour.
// Pressed divides the brightness by 1.35. Disabled takes the grey of equal weight and lightens it:
// the record red (208, 34, 34) has a grey of 93, which becomes about 130.
QColor shade(const QColor &color, Look look)
{
    switch (look) {
    case Look::Normal: return color;
    case Look::Pressed: return color.darker(135);
    case Look::Disabled: {
        const int grey = qGray(color.rgb());
        return QColor(grey, grey, grey).lighter(140);
    }
    }
    // Reached only by a value outside the three looks; it keeps the colour unchanged.
    return color;
}

void antialiased(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

// A round record button: a glossy disc of `color` with a white glyph in its middle.
void recordDisc(QPainter &p, QSize size, const QColor &color, Look look, void (*glyph)(QPainter &, QRectF))
{
    antialiased(p);
    // In a 37 pixel picture the disc runs from 1.5 to 35.5, so the outline, half a pixel to each
    // side of the edge, stays inside the bitmap.
    const QRectF disc(1.5, 1.5, size.width() - 3.0, size.height() - 3.0);
    // The bright centre lies a quarter of the disc's height above its middle, 8.5 pixels for a 34
    // pixel disc, which makes the gloss seem lit from above.
    QRadialGradient fill(disc.center() - QPointF(0, disc.height() / 4), disc.width() * 0.7);
    fill.setColorAt(0, shade(color, look).lighter(150));
    fill.setColorAt(1, shade(color, look));
    p.setPen(QPen(shade(color, look).darker(160), 1));
    p.setBrush(fill);
    p.drawEllipse(disc);
    // The glyph functions start from this state, no pen and a light brush, and may change it, so
    // the glyph has to be drawn last.
    p.setPen(Qt::NoPen);
    p.setBrush(look == Look::Disabled ? QColor(245, 245, 245) : Qt::white);
    glyph(p, disc);
}

// The body ends 3 pixels right of the centre and the lens starts at 4, which leaves a thin gap
// between them. The lens widens from 2 pixels high to 10.
void cameraGlyph(QPainter &p, QRectF disc)
{
    const QPointF c = disc.center();
    p.drawRoundedRect(QRectF(c.x() - 8, c.y() - 5, 11, 10), 2, 2);
    QPainterPath lens;
    lens.moveTo(c.x() + 4, c.y() - 1);
    lens.lineTo(c.x() + 9, c.y() - 5);
    lens.lineTo(c.x() + 9, c.y() + 5);
    lens.lineTo(c.x() + 4, c.y() + 1);
    lens.closeSubpath();
    p.drawPath(lens);
}

// The capsule uses the brush recordDisc has set; the holder and the stand are strokes, so the
// brush is then turned off and a pen set.
void microphoneGlyph(QPainter &p, QRectF disc)
{
    const QPointF c = disc.center();
    p.drawRoundedRect(QRectF(c.x() - 3, c.y() - 9, 6, 11), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.6));
    // Angles are sixteenths of a degree, counter-clockwise from three o'clock. The arc runs from
    // 200 to 340 degrees, the lower bow, whose lowest point at 5 below the centre is where the
    // stand begins.
    p.drawArc(QRectF(c.x() - 6, c.y() - 5, 12, 10), 200 * 16, 140 * 16);
    p.drawLine(QPointF(c.x(), c.y() + 5), QPointF(c.x(), c.y() + 9));
}

void stopGlyph(QPainter &p, QRectF disc)
{
    const QPointF c = disc.center();
    p.drawRect(QRectF(c.x() - 6, c.y() - 6, 12, 12));
}

// A small rounded push button with a caption.
void captionButton(QPainter &p, QSize size, const QString &caption, int pixels, Look look)
{
    // Also serves as the blank face of the pencil and retake buttons, which pass an empty caption
    // and draw their symbol on top.
    antialiased(p);
    const QRectF face(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, shade(QColor(0xfb, 0xfb, 0xfb), look));
    fill.setColorAt(1, shade(QColor(0xd8, 0xd8, 0xd8), look));
    p.setPen(QPen(look == Look::Disabled ? QColor(0xc0, 0xc0, 0xc0) : QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(fill);
    // The corner radius follows the height: 10.8 for a 27 pixel button and 5.6 for a 14 pixel one.
    p.drawRoundedRect(face, size.height() / 2.5, size.height() / 2.5);
    p.setPen(look == Look::Disabled ? QColor(0xa8, 0xa8, 0xa8) : QColor(0x22, 0x22, 0x22));
    p.setFont(systemFont(pixels));
    p.drawText(face, Qt::AlignCenter, caption);
}

void closeBox(QPainter &p, QSize size, Look look)
{
    antialiased(p);
    const QRectF disc(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    p.setPen(Qt::NoPen);
    // Only the pressed look has a colour of its own; the other two share the lighter grey.
    p.setBrush(look == Look::Pressed ? QColor(0x55, 0x55, 0x55) : QColor(0x8a, 0x8a, 0x8a));
    p.drawEllipse(disc);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = disc.center();
    p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
    p.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
}

void arrow(QPainter &p, QSize size, bool up, Look look)
{
    // The half pixel inset keeps the triangle's smoothed edges inside the picture.
    antialiased(p);
    QPainterPath path;
    const qreal w = size.width(), h = size.height();
    if (up) {
        path.moveTo(w / 2, 0.5);
        path.lineTo(w - 0.5, h - 0.5);
        path.lineTo(0.5, h - 0.5);
    } else {
        path.moveTo(0.5, 0.5);
        path.lineTo(w - 0.5, 0.5);
        path.lineTo(w / 2, h - 0.5);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(look == Look::Normal    ? QColor(0x40, 0x40, 0x40)
               : look == Look::Pressed ? QColor(0x10, 0x10, 0x10)
                                       : QColor(0xb0, 0xb0, 0xb0));
    p.drawPath(path);
}

void pencil(QPainter &p, QSize size, Look look)
{
    captionButton(p, size, QString(), 9, look);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The stroke is placed for the 31 by 14 edit button. The separate point, made a dot by the
    // round cap, is the tip of the pencil.
    p.drawLine(QPointF(11, 10), QPointF(19, 4));
    p.drawPoint(QPointF(10, 11));
}

void retake(QPainter &p, QSize size, Look look)
{
    captionButton(p, size, QString(), 9, look);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.4));
    p.setBrush(Qt::NoBrush);
    // On a 31 pixel wide button the ring spans 11.5 to 19.5 across and 3 to 11 down.
    const QRectF ring(size.width() / 2.0 - 4, 3, 8, 8);
    // Starting at 60 degrees and sweeping 290 leaves a gap of 70 degrees at the upper right, where
    // the arrowhead is drawn.
    p.drawArc(ring, 60 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    QPainterPath head;
    head.moveTo(ring.right() - 1, ring.top() - 1);
    head.lineTo(ring.right() + 2, ring.top() + 3);
    head.lineTo(ring.right() - 3, ring.top() + 3);
    head.closeSubpath();
    p.drawPath(head);
}

// The tile follows the given size, but the staff and notes use fixed coordinates for a 160 by 160
// icon.
void appIcon(QPainter &p, QSize size)
{
    antialiased(p);
    const QRectF tile(8, 8, size.width() - 16.0, size.height() - 16.0);
    QLinearGradient fill(0, tile.top(), 0, tile.bottom());
    fill.setColorAt(0, QColor(0x6a, 0x8f, 0xc8));
    fill.setColorAt(1, QColor(0x2c, 0x4a, 0x7c));
    p.setPen(QPen(QColor(0x22, 0x3a, 0x60), 2));
    p.setBrush(fill);
    p.drawRoundedRect(tile, 28, 28);
    // Five staff lines and a pair of beamed eighth notes.
    p.setPen(QPen(QColor(255, 255, 255, 110), 2));
    for (int line = 0; line < 5; ++line) {
        // The lines fall at 50, 64, 78, 92 and 106. A note head at 99 therefore sits in the lowest
        // space, and one at 113 just below the bottom line.
        const qreal y = 50 + line * 14;
        p.drawLine(QPointF(24, y), QPointF(136, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Each head is an ellipse around the origin, moved and then tilted. Saving and restoring keeps
    // the tilt away from the stems and the beam.
    const auto head = [&p](QPointF at) {
        p.save();
        p.translate(at);
        p.rotate(-20);
        p.drawEllipse(QRectF(-11, -8, 22, 16));
        p.restore();
    };
    head(QPointF(58, 113));
    head(QPointF(106, 99));
    // The stems rise from the right side of their heads: this one spans 66 to 70, and its head,
    // centred on 58, reaches about 69.
    p.drawRect(QRectF(66, 48, 4, 64));
    p.drawRect(QRectF(114, 34, 4, 64));
    // The beam's upper edge runs from the top of the left stem at 48 to the top of the right one
    // at 34, and it is 12 pixels thick.
    QPainterPath beam;
    beam.moveTo(66, 48);
    beam.lineTo(118, 34);
    beam.lineTo(118, 46);
    beam.lineTo(66, 60);
    beam.closeSubpath();
    p.drawPath(beam);
}

} // namespace

void addShellPictures(PictureStore &store)
{
    addListPictures(store);
    const auto add = [&store](const char *name, QSize size, PictureStore::Drawer draw) {
        store.addPicture(QString::fromLatin1(name), size, std::move(draw));
    };
    const QSize record(37, 37);
    const QColor red(0xd0, 0x22, 0x22);
    const QColor dark(0x3a, 0x3a, 0x3a);
    // These drawers run after this function has returned, so they capture the colours by value.
    add("RecordVideoButtonImage", record, [=](QPainter &p, QSize s) { recordDisc(p, s, red, Look::Normal, cameraGlyph); });
    add("RecordVideoButtonPressedImage", record,
        [=](QPainter &p, QSize s) { recordDisc(p, s, red, Look::Pressed, cameraGlyph); });
    add("RecordVideoButtonDisabledImage", record,
        [=](QPainter &p, QSize s) { recordDisc(p, s, red, Look::Disabled, cameraGlyph); });
    add("RecordingAudioButtonImage", record,
        [=](QPainter &p, QSize s) { recordDisc(p, s, red, Look::Normal, microphoneGlyph); });
    add("RecordingAudioButtonPressedImage", record,
        [=](QPainter &p, QSize s) { recordDisc(p, s, red, Look::Pressed, microphoneGlyph); });
    add("RecordingAudioButtonDisabledImage", record,
        [=](QPainter &p, QSize s) { recordDisc(p, s, red, Look::Disabled, microphoneGlyph); });
    // There is no disabled stop picture; makeRecordButton uses the stop pictures only for the
    // toggled state.
    add("StopRecordingButtonImage", record, [=](QPainter &p, QSize s) { recordDisc(p, s, dark, Look::Normal, stopGlyph); });
    add("StopRecordingButtonPressedImage", record,
        [=](QPainter &p, QSize s) { recordDisc(p, s, dark, Look::Pressed, stopGlyph); });

    // These sizes have to match the places in makeSlotButton. The edit and close pictures have no
    // disabled version, so that function names the normal one again.
    const QSize edit(31, 14);
    add("EditButtonImage", edit, [](QPainter &p, QSize s) { pencil(p, s, Look::Normal); });
    add("EditButtonPressedImage", edit, [](QPainter &p, QSize s) { pencil(p, s, Look::Pressed); });
    add("RetakeButtonImage", edit, [](QPainter &p, QSize s) { retake(p, s, Look::Normal); });
    add("RetakeButtonPressedImage", edit, [](QPainter &p, QSize s) { retake(p, s, Look::Pressed); });

    const QSize close(14, 14);
    add("CloseBoxIconImage", close, [](QPainter &p, QSize s) { closeBox(p, s, Look::Normal); });
    add("CloseBoxIconPressedImage", close, [](QPainter &p, QSize s) { closeBox(p, s, Look::Pressed); });

    const QSize linked(72, 27);
    // In these names the state follows the word Image, unlike the others here. The lookup is by
    // exact name and gives a null image for a wrong one, so the spelling is written out in full.
    const struct {
        const char *normal;
        const char *pressed;
        const char *disabled;
        const char *caption;
    } linkedButtons[] = {
        {"OpenLinkedFileButtonImage", "OpenLinkedFileButtonImagePressed", "OpenLinkedFileButtonImageDisabled", "Open"},
        {"ShowLinkedFileButtonImage", "ShowLinkedFileButtonImagePressed", "ShowLinkedFileButtonImageDisabled", "Show"},
    };
    for (const auto &b : linkedButtons) {
        const QString caption = QString::fromLatin1(b.caption);
        add(b.normal, linked, [caption](QPainter &p, QSize s) { captionButton(p, s, caption, 12, Look::Normal); });
        add(b.pressed, linked, [caption](QPainter &p, QSize s) { captionButton(p, s, caption, 12, Look::Pressed); });
        add(b.disabled, linked, [caption](QPainter &p, QSize s) { captionButton(p, s, caption, 12, Look::Disabled); });
    }

    const QSize move(15, 8);
    add("MoveUpButtonImage", move, [](QPainter &p, QSize s) { arrow(p, s, true, Look::Normal); });
    add("MoveUpButtonPressedImage", move, [](QPainter &p, QSize s) { arrow(p, s, true, Look::Pressed); });
    add("MoveUpButtonInactiveImage", move, [](QPainter &p, QSize s) { arrow(p, s, true, Look::Disabled); });
    add("MoveDownButtonImage", move, [](QPainter &p, QSize s) { arrow(p, s, false, Look::Normal); });
    add("MoveDownButtonPressedImage", move, [](QPainter &p, QSize s) { arrow(p, s, false, Look::Pressed); });
    add("MoveDownButtonInactiveImage", move, [](QPainter &p, QSize s) { arrow(p, s, false, Look::Disabled); });

    add("AppIcon160Image", QSize(160, 160), [](QPainter &p, QSize s) { appIcon(p, s); });
}

} // namespace lumicord
