#include "shell/Gradient.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace lumicord::GlobalFunctions {

namespace {

int mix(int start, int end, double endWeight, double startWeight)
{
    // The whole part, as the strip's own colour table expects. The tiny allowance keeps a component
    // that is equal in both colours exactly that, where the weights do not add up to 1 exactly.
    return int(std::floor(endWeight * end + startWeight * start + 1e-9));
}

void drawLine(QPainter &g, int y, int width, QRgb color)
{
    g.setPen(QColor::fromRgb(color));
    g.drawLine(0, y, width, y);
}

} // namespace

void gradient(QPainter &g, int top, int height, QRgb startColor, QRgb endColor, QRgb edgeColor)
{
    const int width = g.device() ? g.device()->width() : 0;
    const bool antialiased = g.testRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i <= height; ++i) {
        // A band of height 0 is its top line alone, in the start colour.
        const double e = height == 0 ? 0.0 : double(i) / height;
        const double s = height == 0 ? 1.0 : double(height - i) / height;
        const QRgb color = qRgb(mix(qRed(startColor), qRed(endColor), e, s),
                                mix(qGreen(startColor), qGreen(endColor), e, s),
                                mix(qBlue(startColor), qBlue(endColor), e, s));
        drawLine(g, top + i, width, color);
    }
    drawLine(g, top, width, edgeColor);
    g.setRenderHint(QPainter::Antialiasing, antialiased);
}

} // namespace lumicord::GlobalFunctions
