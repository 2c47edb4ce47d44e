#include "transcription/render/TranscriptionCanvas.h"

#include "shell/Gradient.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace lumicord {

namespace {

qint64 cross(QPoint o, QPoint a, QPoint b)
{
    return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
}

// The convex hull of a few points, counter-clockwise on screen, without repeated corners.
QPolygon convexHull(std::array<QPoint, 8> points)
{
    std::sort(points.begin(), points.end(), [](QPoint a, QPoint b) {
        return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
    });
    std::array<QPoint, 16> hull;
    int k = 0;
    for (const QPoint &p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    const int lower = k + 1;
    for (int i = int(points.size()) - 2; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    QPolygon polygon;
    for (int i = 0; i < k - 1; ++i)
        polygon << hull[i];
    return polygon;
}

// True when an edge of the polygon is neither level nor upright: such an edge shows stair steps
// unless it is smoothed.
bool hasSlopedEdge(const QPolygon &polygon)
{
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPoint a = polygon.at(i);
        const QPoint b = polygon.at((i + 1) % polygon.size());
        if (a.x() != b.x() && a.y() != b.y())
            return true;
    }
    return false;
}

QPainterPath roundRectPath(const QRectF &rect, QSizeF cornerSize)
{
    QPainterPath path;
    path.addRoundedRect(rect, std::max(0.0, cornerSize.width() / 2), std::max(0.0, cornerSize.height() / 2));
    return path;
}

} // namespace

QPolygon sweptLinePolygon(QPoint from, QPoint to, QSize pen)
{
    const int w = std::max(1, pen.width());
    const int h = std::max(1, pen.height());
    return convexHull({from, from + QPoint(w, 0), from + QPoint(w, h), from + QPoint(0, h), to,
                       to + QPoint(w, 0), to + QPoint(w, h), to + QPoint(0, h)});
}

PainterCanvas::PainterCanvas(QPainter &painter, int width)
    : mPainter(painter)
    , mWidth(width)
    , mFont(QStringLiteral("DejaVu Sans"))
{
    mFont.setPixelSize(12);
}

void PainterCanvas::setColor(QColor color)
{
    mColor = color;
}

void PainterCanvas::setPenSize(int width, int height)
{
    mPen = QSize(std::max(1, width), std::max(1, height));
}

void PainterCanvas::setFont(const QFont &font)
{
    mFont = font;
}

int PainterCanvas::textWidth(const QString &text) const
{
    return QFontMetrics(mFont).horizontalAdvance(text);
}

void PainterCanvas::fillPenShape(const QPolygon &polygon)
{
    mPainter.save();
    mPainter.setRenderHint(QPainter::Antialiasing, hasSlopedEdge(polygon));
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(mColor);
    mPainter.drawPolygon(polygon, Qt::WindingFill);
    mPainter.restore();
}

void PainterCanvas::drawLine(QPoint from, QPoint to)
{
    fillPenShape(sweptLinePolygon(from, to, mPen));
}

void PainterCanvas::fillRect(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    fillPenShape(QPolygon(QList<QPoint>{rect.topLeft(), QPoint(rect.x() + rect.width(), rect.y()),
                                     QPoint(rect.x() + rect.width(), rect.y() + rect.height()),
                                     QPoint(rect.x(), rect.y() + rect.height())}));
}

void PainterCanvas::fillPolygon(const QPolygon &polygon)
{
    fillPenShape(polygon);
}

void PainterCanvas::fillOval(const QRect &rect)
{
    mPainter.save();
    mPainter.setRenderHint(QPainter::Antialiasing, true);
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(mColor);
    mPainter.drawEllipse(QRectF(rect));
    mPainter.restore();
}

void PainterCanvas::fillRoundRect(const QRect &rect, QSize cornerSize)
{
    mPainter.save();
    mPainter.setRenderHint(QPainter::Antialiasing, true);
    mPainter.fillPath(roundRectPath(QRectF(rect), QSizeF(cornerSize)), mColor);
    mPainter.restore();
}

void PainterCanvas::drawRoundRect(const QRect &rect, QSize cornerSize)
{
    const QRectF outer(rect);
    const QRectF inner = outer.adjusted(mPen.width(), mPen.height(), -mPen.width(), -mPen.height());
    QPainterPath frame = roundRectPath(outer, QSizeF(cornerSize));
    if (inner.isValid()) {
        const QSizeF innerCorner(cornerSize.width() - 2.0 * mPen.width(), cornerSize.height() - 2.0 * mPen.height());
        frame = frame.subtracted(roundRectPath(inner, innerCorner));
    }
    mPainter.save();
    mPainter.setRenderHint(QPainter::Antialiasing, true);
    mPainter.fillPath(frame, mColor);
    mPainter.restore();
}

void PainterCanvas::drawText(const QString &text, QPoint baselineLeft)
{
    mPainter.save();
    mPainter.setRenderHint(QPainter::TextAntialiasing, true);
    mPainter.setPen(mColor);
    mPainter.setFont(mFont);
    mPainter.drawText(baselineLeft, text);
    mPainter.restore();
}

void PainterCanvas::drawPicture(const QImage &picture, QPoint topLeft)
{
    if (!picture.isNull())
        mPainter.drawImage(topLeft, picture);
}

void PainterCanvas::drawPictureScaled(const QImage &picture, const QRect &box)
{
    if (picture.isNull() || box.isEmpty())
        return;
    mPainter.save();
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    mPainter.drawImage(QRectF(box), picture);
    mPainter.restore();
}

void PainterCanvas::pushClip(const QRect &rect)
{
    mPainter.save();
    mPainter.setClipRect(rect, mPainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ++mClips;
}

void PainterCanvas::popClip()
{
    if (mClips == 0)
        return;
    --mClips;
    mPainter.restore();
}

void PainterCanvas::gradient(int top, int height, QRgb startColor, QRgb endColor, QRgb edgeColor)
{
    GlobalFunctions::gradient(mPainter, top, height, startColor, endColor, edgeColor);
    mColor = QColor::fromRgb(edgeColor);
}

} // namespace lumicord
