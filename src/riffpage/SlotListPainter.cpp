/*
 * Paints the background, frame and separator lines of a slot list, and computes the rectangles
 * that the players and note fields occupy. The functions keep no state: callers pass a band's top
 * and size in canvas coordinates. The audio painter takes its rectangle from audioPlayerRect,
 * while the note and video painters repeat the arithmetic of their rectangle functions, so a
 * change to one needs the same change in the other. A band's fill covers its first and last rows,
 * so paintSeparators has to come after it, and paintBelowSlots redraws the edge lines last.
 */
#include "riffpage/SlotListPainter.h"

#include "riffpage/SlotGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lumicord::SlotListPainter {

namespace {

void line(QPainter &g, const QColor &color, int x1, int y1, int x2, int y2)
{
    g.setPen(color);
    g.drawLine(x1, y1, x2, y2);
}

void edges(QPainter &g, int height)
{
    line(g, EdgeDark, 0, 0, 0, height);
    line(g, EdgeLight, 1, 0, 1, height);
}

// Each channel is turned from its sRGB value into linear light before weighting. The weights add
// up to 1, so black gives 0 and white gives 1; alpha plays no part.
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the divisor above zero for black: white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// White on Background reaches about 4.06, so it is darkened past the grey itself to roughly 8%
// lightness; black reaches about 5.17. If even black falls short on some other background, the
// loop ends at lightness 0 and black is returned.
QColor readableOn(const QColor &text, const QColor &background)
{
    constexpr double Readable = 4.5;
    QColor shade = text;
    // Darker by steps of lightness until it reads; black always does on the page's greys.
    for (double lightness = text.lightnessF(); contrastRatio(shade, background) < Readable && lightness > 0;) {
        lightness = std::max(0.0, lightness - 0.01);
        // Hue and saturation come from the original text each time, so rounding does not build up
        // over the steps.
        shade = QColor::fromHslF(text.hslHueF(), text.hslSaturationF(), lightness);
    }
    return shade;
}

void paintEmpty(QPainter &g, QSize canvas)
{
    g.fillRect(QRect(QPoint(0, 0), canvas), Background);
    edges(g, canvas.height());
}

void paintSeparators(QPainter &g, int top, int height, int width, bool first)
{
    line(g, Separator, 0, top + height - 1, width, top + height - 1);
    if (!first)
        line(g, Highlight, 0, top, width, top);
}

void paintBelowSlots(QPainter &g, int y, QSize canvas, bool anySlots)
{
    g.fillRect(QRect(0, y, canvas.width(), canvas.height()), Background);
    if (anySlots)
        line(g, Highlight, 0, y, canvas.width(), y);
    edges(g, canvas.height());
}

// The paper is four corner circles joined by white rectangles. With h = 118 it is 78 rows tall
// from top + 20, and the text field inside it has 38 rows from top + 40.
void paintNoteSlot(QPainter &g, int top, int h, int W)
{
    constexpr int B = SlotGeometry::NoteBorder;
    constexpr int I = SlotGeometry::NoteInset;
    constexpr int D = 40;
    constexpr int R = D / 2;
    g.fillRect(QRect(0, top, W, B + I), Background);
    g.fillRect(QRect(0, top + h - B - I, W, B + I), Background);
    g.fillRect(QRect(0, top + B + I, B + I, h - 2 * B - 2 * I), Background);
    g.fillRect(QRect(W - B - I, top + B + I, B + I, h - 2 * B - 2 * I), Background);

    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(QRect(B, top + B, D, D));
    g.drawEllipse(QRect(W - B - D, top + B, D, D));
    g.drawEllipse(QRect(B, top + h - B - D, D, D));
    g.drawEllipse(QRect(W - B - D, top + h - B - D, D, D));
    g.restore();
    g.fillRect(QRect(B + R, top + B, W - 2 * B - D, D + 1), Qt::white);
    g.fillRect(QRect(B, top + B + R, D + 1, h - 2 * B - D), Qt::white);
    g.fillRect(QRect(W - B - D - 1, top + B + R, D + 1, h - 2 * B - D), Qt::white);
    g.fillRect(QRect(B + R, top + h - B - D - 1, W - 2 * B - D, D + 1), Qt::white);
    // The middle too: the note field over it is transparent and only draws its text.
    g.fillRect(QRect(B + R, top + B + R, W - 2 * B - D, h - 2 * B - D), Qt::white);

    // The outline's pen lies inside the paper's edge, so the frame around it stays as it was.
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(NoteOutline, 6));
    g.setBrush(Qt::NoBrush);
    // A 6-pixel pen reaches 3 pixels to each side of its path, so the inset of 3 puts its outer
    // edge at B.
    g.drawRoundedRect(QRectF(B + 3, top + B + 3, W - 2 * B - 6, h - 2 * B - 6), R / 2.0, R / 2.0);
    g.restore();
}

QRect noteFieldRect(int top, int height, int width)
{
    constexpr int M = SlotGeometry::NoteBorder + SlotGeometry::NoteInset;
    return QRect(M, top + M, width - 2 * M, height - 2 * M);
}

QRect videoPlayerRect(int top, int width, bool editing)
{
    const int left = (width - VideoDisplayWidth) / 2;
    return QRect(left, top + 5, VideoDisplayWidth,
                 VideoDisplayHeight + (editing ? 0 : SlotGeometry::MovieControllerHeight));
}

void paintVideoSlot(QPainter &g, int top, int H, int W, bool editing)
{
    const int left = (W - VideoDisplayWidth) / 2;
    // Computed in floating point to match the player's right edge at odd widths: W = 801 gives
    // left 80 and right 720, which is 80 + 640.
    const int right = static_cast<int>(W - (W - VideoDisplayWidth) / 2.0);
    g.fillRect(QRect(0, top, left, H), Background);
    g.fillRect(QRect(right, top, W - right, H), Background);
    g.fillRect(QRect(0, top, W, 5), Background);
    // In a 530-row band 29 rows remain below the player, or 45 while editing, when the controller
    // strip is absent.
    const int below = top + 5 + VideoDisplayHeight + (editing ? 0 : SlotGeometry::MovieControllerHeight);
    g.fillRect(QRect(0, below, W, top + H - below), Background);
}

QRect audioPlayerRect(int top, int height, int width)
{
    // A 44-row band leaves 14 rows above the 16-row strip and 14 below.
    const int gap = (height - SlotGeometry::MovieControllerHeight) / 2;
    return QRect(80, top + gap, width - 160, SlotGeometry::MovieControllerHeight);
}

void paintAudioSlot(QPainter &g, int top, int H, int W, bool collapsed)
{
    if (collapsed) {
        g.fillRect(QRect(0, top, W, H), Background);
        return;
    }
    const QRect player = audioPlayerRect(top, H, W);
    g.fillRect(QRect(0, top, W, player.top() - top), Background);
    // QRect's bottom() and right() name the last pixel inside, hence the + 1 to start just outside
    // the player.
    g.fillRect(QRect(0, player.bottom() + 1, W, top + H - player.bottom() - 1), Background);
    g.fillRect(QRect(0, player.top(), player.left(), player.height()), Background);
    g.fillRect(QRect(player.right() + 1, player.top(), W - player.right() - 1, player.height()), Background);
}

} // namespace lumicord::SlotListPainter
