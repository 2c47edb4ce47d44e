/*
 * Draws the library list's small pictures in code with QPainter and hands them to a PictureStore
 * under fixed names. addListPictures pairs each name with a size and a drawing function. The
 * functions ignore the size they are passed and use fixed coordinates, so a size changed there
 * does not move or scale the shapes. Each sets the pen and brush it needs before using them and
 * leaves the painter changed.
 */
#include "librarylist/ListPictures.h"

#include "shell/PictureStore.h"

#include <QPainter>
#include <QPainterPath>

namespace lumicord {

namespace {

void folder(QPainter &p, QSize)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x4a, 0x6f, 0x9c));
    p.setBrush(QColor(0x8f, 0xb4, 0xe0));
    QPainterPath tab;
    tab.moveTo(1.5, 4.5);
    tab.lineTo(6.5, 4.5);
    tab.lineTo(8, 3);
    tab.lineTo(1.5, 3);
    tab.closeSubpath();
    p.drawPath(tab);
    // The body's top edge lies on the tab's bottom edge, y 4.5. At half coordinates the one-wide
    // pen covers whole units, here 4 to 5, which keeps straight edges sharp under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
}

void song(QPainter &p, QSize)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3b, 0x4a, 0x63));
    p.drawEllipse(QRectF(2, 10, 5, 4));
    p.drawEllipse(QRectF(9, 9, 5, 4));
    p.drawRect(QRectF(6, 3, 1.5, 9));
    p.drawRect(QRectF(13, 2, 1.5, 9));
    // The beam rises from left to right and is laid over both stems, hiding their square tops: at
    // x 13 its upper edge is near 1.4, above the stem's top at 2.
    QPainterPath beam;
    beam.moveTo(6, 3);
    beam.lineTo(14.5, 1);
    beam.lineTo(14.5, 3.5);
    beam.lineTo(6, 5.5);
    beam.closeSubpath();
    p.drawPath(beam);
}

void riff(QPainter &p, QSize)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x6d, 0x86, 0xa8));
    p.setBrush(QColor(0xf4, 0xf7, 0xfb));
    QPainterPath cloud;
    cloud.addEllipse(QRectF(1.5, 6.5, 7, 6));
    cloud.addEllipse(QRectF(5, 3.5, 7, 7));
    cloud.addEllipse(QRectF(8.5, 6.5, 6, 6));
    p.drawPath(cloud.simplified());
}

void target(QPainter &p, QSize)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xc8, 0x2a, 0x2a), 1.5));
    p.drawEllipse(QRectF(1, 1, 12, 12));
    p.drawEllipse(QRectF(4, 4, 6, 6));
    // All three circles centre on (7, 7). Without a pen the dot keeps its radius of 1; the 1.5 pen
    // would widen it to 1.75, nearer the inner ring, whose stroke starts at 2.25.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x2a, 0x2a));
    p.drawEllipse(QRectF(6, 6, 2, 2));
}

void flag(QPainter &p, QSize, QColor colour)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.drawLine(QPointF(1.5, 1), QPointF(1.5, 15));
    p.setBrush(colour);
    // The edge is derived from the cloth's colour, so even the white flag gets a visible outline:
    // its 250 divided by 1.5 gives a grey of about 167.
    p.setPen(QPen(colour.darker(150), 1));
    QPainterPath cloth;
    cloth.moveTo(2, 1.5);
    cloth.lineTo(10.5, 1.5);
    cloth.lineTo(8, 5);
    cloth.lineTo(10.5, 8.5);
    cloth.lineTo(2, 8.5);
    cloth.closeSubpath();
    p.drawPath(cloth);
}

// "No flag": a grey circle struck through.
void noFlag(QPainter &p, QSize)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
}

} // namespace

void addListPictures(PictureStore &store)
{
    store.addPicture(QStringLiteral("FolderImage"), {16, 16}, folder);
    store.addPicture(QStringLiteral("SongIconImage"), {16, 16}, song);
    store.addPicture(QStringLiteral("CloudIconImage"), {16, 16}, riff);
    store.addPicture(QStringLiteral("targetImage"), {14, 14}, target);
    // This list is local, so each flag's callable carries its own colour and needs nothing from
    // the list after the return.
    const QList<QPair<const char *, QColor>> flags{
        {"FlagRedImage", QColor(0xe0, 0x30, 0x30)},   {"FlagMagentaImage", QColor(0xd0, 0x40, 0xc0)},
        {"FlagYellowImage", QColor(0xf0, 0xd0, 0x30)}, {"FlagLightBlueImage", QColor(0x70, 0xc8, 0xf0)},
        {"FlagBlueImage", QColor(0x30, 0x60, 0xd0)},  {"FlagGreenImage", QColor(0x40, 0xb0, 0x40)},
        {"FlagBlackImage", QColor(0x20, 0x20, 0x20)}, {"FlagWhiteImage", QColor(0xfa, 0xfa, 0xfa)},
    };
    store.addPicture(QStringLiteral("DeleteCircleImage"), {16, 16}, noFlag);
    // Captured by copy under its own name: clang 14, which builds the fuzz targets, cannot capture
    // a structured binding.
    for (const auto &[name, colour] : flags)
        store.addPicture(QString::fromLatin1(name), {12, 16}, [colour = colour](QPainter &p, QSize s) { flag(p, s, colour); });
}

} // namespace lumicord
