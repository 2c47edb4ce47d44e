/*
 * Turns drawing calls into the rectangles they would ink. The drawing methods work out that area
 * from the current pen, font or picture and hand it to add(), which widens the total and the
 * current staff line's union and, when boxes are kept, passes it on to keep(). Sloped lines and
 * banded pictures widen the unions with their whole area but keep finer boxes themselves.
 * beginStaffLine sets where ink is filed, so it must come before that staff line's drawings.
 */
#include "transcription/render/InkBoundsCanvas.h"

#include "transcription/render/InkExtent.h"

#include <QFontMetrics>

#include <cstdlib>

namespace lumicord {

namespace {

// The area a filled polygon with its corners on pixel corners covers.
QRect polygonArea(const QPolygon &polygon)
{
    if (polygon.isEmpty())
        return {};
    const QRect corners = polygon.boundingRect();
    // The bounding rectangle counts both end corners as pixels, one too many each way: corners at
    // x 0 and 4 give width 5, but the area between them covers 4 pixels.
    return QRect(corners.topLeft(), QSize(corners.width() - 1, corners.height() - 1));
}

// A sloped line is kept as pieces this wide.
constexpr int SlopedPiece = 4;
// Longer level lines of the thinnest pen are staff lines.
constexpr int LongestLedgerLine = 40;

} // namespace

InkBoundsCanvas::InkBoundsCanvas(int width, bool keepBoxes)
    : mWidth(width)
    , mKeepBoxes(keepBoxes)
{
}

void InkBoundsCanvas::clear()
{
    mInk = QRectF();
    mInkOf.clear();
    mBoxes.clear();
    mStaffOfBox.clear();
}

std::vector<QRect> InkBoundsCanvas::boxesOf(int staff) const
{
    std::vector<QRect> boxes;
    for (std::size_t i = 0; i < mBoxes.size(); ++i) {
        if (mStaffOfBox[i] == staff)
            boxes.push_back(mBoxes[i]);
    }
    return boxes;
}

void InkBoundsCanvas::keep(const QRect &box)
{
    // The two lists run in parallel, one staff number per box, so they must grow and be cleared
    // together.
    mBoxes.push_back(box);
    mStaffOfBox.push_back(mStaff);
}

int InkBoundsCanvas::textWidth(const QString &text) const
{
    return QFontMetrics(mFont).horizontalAdvance(text);
}

void InkBoundsCanvas::drawLine(QPoint from, QPoint to)
{
    const QRect whole = polygonArea(sweptLinePolygon(from, to, mPen));
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const bool staffLine = dy == 0 && mPen.height() == 1 && std::abs(dx) > LongestLedgerLine;
    if (!mKeepBoxes || whole.isEmpty() || staffLine || dx == 0 || dy == 0) {
        add(whole, !staffLine);
        return;
    }
    add(whole, false);
    const int pieces = std::max(1, std::abs(dx) / SlopedPiece);
    for (int i = 0; i < pieces; ++i) {
        // Multiplying before dividing makes neighbouring pieces share an end and the last one stop
        // exactly at `to`: dx 10 and dy 3 give two pieces, through the offsets (0, 0), (5, 1) and
        // (10, 3).
        const QPoint a = from + QPoint(dx * i / pieces, dy * i / pieces);
        const QPoint b = from + QPoint(dx * (i + 1) / pieces, dy * (i + 1) / pieces);
        keep(polygonArea(sweptLinePolygon(a, b, mPen)));
    }
}

void InkBoundsCanvas::fillPolygon(const QPolygon &polygon)
{
    add(polygonArea(polygon));
}

void InkBoundsCanvas::drawText(const QString &text, QPoint baselineLeft)
{
    // Smoothing may shade a pixel beyond the glyphs' outlines.
    add(QRectF(QFontMetrics(mFont).tightBoundingRect(text)).translated(baselineLeft).adjusted(-1, -1, 1, 1));
}

void InkBoundsCanvas::drawPicture(const QImage &picture, QPoint topLeft)
{
    addPicture(picture, pictureInk(picture), 1, 1, topLeft);
}

void InkBoundsCanvas::drawPictureScaled(const QImage &picture, const QRect &box)
{
    // Like pictureInk, in device-independent units, so the scale holds for any pixel ratio.
    const QSizeF size = picture.deviceIndependentSize();
    const QRectF ink = pictureInk(picture);
    if (ink.isEmpty() || size.isEmpty() || box.isEmpty())
        return;
    addPicture(picture, ink, box.width() / size.width(), box.height() / size.height(), box.topLeft());
}

void InkBoundsCanvas::addPicture(const QImage &picture, const QRectF &ink, double scaleX, double scaleY,
                                 QPointF topLeft)
{
    const auto placed = [&](const QRectF &r) {
        return QRectF(topLeft.x() + r.x() * scaleX, topLeft.y() + r.y() * scaleY, r.width() * scaleX,
                      r.height() * scaleY);
    };
    if (!mKeepBoxes || mPictureBands <= 0) {
        add(placed(ink));
        return;
    }
    add(placed(ink), false);
    // Bands count only pixels of alpha 64 or more, the unions any shown pixel: faint edges widen
    // the ink but not the kept boxes.
    const std::shared_ptr<const std::vector<QRect>> bands = pictureInkBands(picture, mPictureBands);
    const bool unscaled = scaleX == 1 && scaleY == 1 && topLeft == topLeft.toPoint();
    for (const QRect &band : *bands)
        keep(unscaled ? band.translated(topLeft.toPoint())
                      : placed(QRectF(band.x(), band.y(), band.width(), band.height())).toAlignedRect());
}

void InkBoundsCanvas::add(const QRectF &rect, bool keepBox)
{
    if (rect.isEmpty())
        return;
    mInk = mInk.isNull() ? rect : mInk.united(rect);
    const int staff = std::max(1, mStaff);
    if (mInkOf.size() < staff)
        mInkOf.resize(staff);
    QRectF &ofStaff = mInkOf[staff - 1];
    ofStaff = ofStaff.isNull() ? rect : ofStaff.united(rect);
    if (mKeepBoxes && keepBox) {
        // The whole pixels the area touches.
        keep(rect.toAlignedRect());
    }
}

} // namespace lumicord
