#include "transcription/render/TranscriptionCanvas.h"

#include "shell/Gradient.h"
#include "shell/PictureStore.h"

#include <QFontMetrics>
#include <QImage>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>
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

// The picture smoothly scaled to `size`, at its device pixel ratio; kept for the pictures drawn
// again and again at one size (clefs on every staff line).
QImage scaledPicture(const QImage &picture, QSize size)
{
    if (picture.deviceIndependentSize().toSize() == size)
        return picture;
    static QMutex mutex;
    static QHash<QPair<qint64, QSize>, QImage> kept;
    const QMutexLocker lock(&mutex);
    const QPair<qint64, QSize> key(picture.cacheKey(), size);
    const auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    const qreal ratio = picture.devicePixelRatio();
    QImage scaled = picture.scaled(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)),
                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    constexpr qsizetype MostKept = 64;
    if (kept.size() >= MostKept)
        kept.clear();
    kept.insert(key, scaled);
    return scaled;
}

} // namespace

QPolygon sweptLinePolygon(QPoint from, QPoint to, QSize pen)
{
    const int w = std::max(1, pen.width());
    const int h = std::max(1, pen.height());
    return convexHull({from, from + QPoint(w, 0), from + QPoint(w, h), from + QPoint(0, h), to,
                       to + QPoint(w, 0), to + QPoint(w, h), to + QPoint(0, h)});
}

PainterCanvas::PainterCanvas(QPainter &painter, int width, const PictureStore *artwork)
    : mPainter(painter)
    , mWidth(width)
    , mArtwork(artwork)
    , mFont(QStringLiteral("DejaVu Sans"))
{
    mFont.setPixelSize(12);
    // Each drawing sets the pen, brush and hints it needs instead of saving and restoring the
    // painter around itself: a restore applies the clip again, which costs as much as the clip is
    // tall, and a tall slot draws thousands of shapes. The painter gets its state back at the end.
    mPainter.save();
}

PainterCanvas::~PainterCanvas()
{
    while (mClips > 0)
        popClip();
    mPainter.restore();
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
    mPainter.setRenderHint(QPainter::Antialiasing, hasSlopedEdge(polygon));
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(mColor);
    mPainter.drawPolygon(polygon, Qt::WindingFill);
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
    mPainter.setRenderHint(QPainter::Antialiasing, true);
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(mColor);
    mPainter.drawEllipse(QRectF(rect));
}

void PainterCanvas::fillRoundRect(const QRect &rect, QSize cornerSize)
{
    mPainter.setRenderHint(QPainter::Antialiasing, true);
    mPainter.fillPath(roundRectPath(QRectF(rect), QSizeF(cornerSize)), mColor);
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
    mPainter.setRenderHint(QPainter::Antialiasing, true);
    mPainter.fillPath(frame, mColor);
}

void PainterCanvas::drawText(const QString &text, QPoint baselineLeft)
{
    mPainter.setRenderHint(QPainter::TextAntialiasing, true);
    mPainter.setPen(mColor);
    mPainter.setFont(mFont);
    mPainter.drawText(baselineLeft, text);
}

void PainterCanvas::drawPicture(const QImage &picture, QPoint topLeft)
{
    if (picture.isNull())
        return;
    if (mArtwork && mArtwork->drawArtwork(mPainter, picture, QRectF(topLeft, picture.deviceIndependentSize())))
        return;
    mPainter.drawImage(topLeft, picture);
}

void PainterCanvas::drawPictureScaled(const QImage &picture, const QRect &box)
{
    if (picture.isNull() || box.isEmpty())
        return;
    if (mArtwork && mArtwork->drawArtwork(mPainter, picture, QRectF(box)))
        return;
    // Drawn from a copy scaled once: the painter's own scaling works through the whole height of
    // the surface on every call, so that a tall slot with a clef on every staff line cost time in
    // the square of its length.
    mPainter.drawImage(box.topLeft(), scaledPicture(picture, box.size()));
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

std::optional<QRect> PainterCanvas::visibleArea() const
{
    std::optional<QRectF> area;
    if (mPainter.hasClipping())
        area = mPainter.clipBoundingRect();
    const QPaintDevice *device = mPainter.device();
    if (device && device->devType() == QInternal::Image) {
        const auto *image = static_cast<const QImage *>(device);
        const QRectF surface =
            mPainter.worldTransform().inverted().mapRect(QRectF(QPointF(0, 0), image->deviceIndependentSize()));
        area = area ? area->intersected(surface) : surface;
    }
    if (!area)
        return std::nullopt;
    return area->toAlignedRect();
}

void PainterCanvas::gradient(int top, int height, QRgb startColor, QRgb endColor, QRgb edgeColor)
{
    GlobalFunctions::gradient(mPainter, top, height, startColor, endColor, edgeColor);
    mColor = QColor::fromRgb(edgeColor);
}

} // namespace lumicord
