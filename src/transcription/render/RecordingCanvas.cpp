/*
 * Records drawing calls as a list of primitives and turns that list into text lines that can be
 * compared. Each drawing call that is kept goes through record(), which stamps the current pen,
 * colour and font on a new entry; the caller then fills in the geometry. Later state changes
 * therefore leave earlier entries alone. Picture names are settled at drawing time, so log() only
 * formats what is stored. Clips live on their own stack and do not cut or drop what is recorded.
 */
#include "transcription/render/RecordingCanvas.h"

#include "shell/PictureStore.h"

#include <QFontMetrics>

#include <algorithm>

namespace lumicord {

namespace {

QString point(QPoint p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

QString box(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

RecordingCanvas::RecordingCanvas(int width, PictureNamer namer)
    : mWidth(width)
    , mNamer(std::move(namer))
    , mFont(QStringLiteral("DejaVu Sans"))
{
    // A size in pixels rather than points keeps measured widths and the logged size independent of
    // the screen's resolution.
    mFont.setPixelSize(12);
}

// The reference points into mPrimitives, so it holds only until the list next changes; callers
// fill it in at once.
RecordingCanvas::Primitive &RecordingCanvas::record(Kind kind)
{
    Primitive primitive;
    primitive.kind = kind;
    primitive.color = mColor;
    primitive.pen = mPen;
    primitive.font = mFont;
    mPrimitives << primitive;
    return mPrimitives.last();
}

QString RecordingCanvas::nameOf(const QImage &picture) const
{
    // An empty std::function throws when called, so a canvas built without a namer skips straight
    // to the size.
    const QString name = mNamer ? mNamer(picture) : QString();
    if (!name.isEmpty())
        return name;
    // An image of 44x44 pixels with a device pixel ratio of 2 is named <22x22>.
    const QSize size = picture.deviceIndependentSize().toSize();
    return QStringLiteral("<%1x%2>").arg(size.width()).arg(size.height());
}

void RecordingCanvas::pushClip(const QRect &rect)
{
    // Each entry is already cut by the one below, so the last entry alone is the clip in force:
    // 0,0 100x100 followed by 50,50 100x100 stores 50,50 50x50.
    mClips << (mClips.isEmpty() ? rect : mClips.last().intersected(rect));
}

void RecordingCanvas::popClip()
{
    // A pop without a matching push is ignored, since removeLast() needs a list that is not empty.
    if (!mClips.isEmpty())
        mClips.removeLast();
}

void RecordingCanvas::setPenSize(int width, int height)
{
    // Sides below one pixel are raised to one, so (0, 3) is kept as 1x3.
    mPen = QSize(std::max(1, width), std::max(1, height));
}

int RecordingCanvas::textWidth(const QString &text) const
{
    return QFontMetrics(mFont).horizontalAdvance(text);
}

void RecordingCanvas::drawLine(QPoint from, QPoint to)
{
    record(Kind::Line).points = QPolygon(QList<QPoint>{from, to});
}

void RecordingCanvas::fillRect(const QRect &rect)
{
    record(Kind::Rect).rect = rect;
}

void RecordingCanvas::fillPolygon(const QPolygon &polygon)
{
    record(Kind::Polygon).points = polygon;
}

void RecordingCanvas::fillOval(const QRect &rect)
{
    record(Kind::Oval).rect = rect;
}

void RecordingCanvas::fillRoundRect(const QRect &rect, QSize cornerSize)
{
    Primitive &p = record(Kind::RoundRect);
    p.rect = rect;
    p.corner = cornerSize;
}

void RecordingCanvas::drawRoundRect(const QRect &rect, QSize cornerSize)
{
    Primitive &p = record(Kind::RoundRectOutline);
    p.rect = rect;
    p.corner = cornerSize;
}

void RecordingCanvas::drawText(const QString &text, QPoint baselineLeft)
{
    Primitive &p = record(Kind::Text);
    p.text = text;
    p.points = QPolygon(QList<QPoint>{baselineLeft});
}

void RecordingCanvas::drawPicture(const QImage &picture, QPoint topLeft)
{
    // A null picture leaves no entry, and so no line in the log.
    if (picture.isNull())
        return;
    Primitive &p = record(Kind::Picture);
    p.picture = picture;
    p.text = nameOf(picture);
    p.rect = QRect(topLeft, picture.deviceIndependentSize().toSize());
}

void RecordingCanvas::drawPictureScaled(const QImage &picture, const QRect &box)
{
    if (picture.isNull() || box.isEmpty())
        return;
    Primitive &p = record(Kind::ScaledPicture);
    p.picture = picture;
    p.text = nameOf(picture);
    p.rect = box;
}

void RecordingCanvas::gradient(int top, int height, QRgb startColor, QRgb endColor, QRgb edgeColor)
{
    Primitive &p = record(Kind::Gradient);
    // The rows include both ends: top 10 and height 20 give rows 10 to 30, a rectangle 21 high.
    p.rect = QRect(0, top, mWidth, height + 1);
    p.text = QStringLiteral("%1 %2 %3")
                 .arg(QColor::fromRgb(startColor).name(), QColor::fromRgb(endColor).name(),
                      QColor::fromRgb(edgeColor).name());
    // The edge colour stays in force for whatever is drawn next, while the entry above keeps the
    // colour from before the call.
    mColor = QColor::fromRgb(edgeColor);
}

QStringList RecordingCanvas::log() const
{
    QStringList lines;
    for (const Primitive &p : mPrimitives) {
        // name() gives #rrggbb without alpha, so colours that differ only in opacity read alike in
        // the log.
        const QString colour = p.color.name();
        // A new kind needs a case here, or its requests are missing from the log.
        switch (p.kind) {
        case Kind::Line:
            lines << QStringLiteral("line %1 %2 pen %3x%4 %5")
                         .arg(point(p.points.at(0)), point(p.points.at(1)))
                         .arg(p.pen.width())
                         .arg(p.pen.height())
                         .arg(colour);
            break;
        case Kind::Rect:
            lines << QStringLiteral("rect %1 %2").arg(box(p.rect), colour);
            break;
        case Kind::Polygon: {
            QStringList corners;
            for (const QPoint &c : p.points)
                corners << point(c);
            lines << QStringLiteral("polygon %1 %2").arg(corners.join(QLatin1Char(' ')), colour);
            break;
        }
        case Kind::Oval:
            lines << QStringLiteral("oval %1 %2").arg(box(p.rect), colour);
            break;
        case Kind::RoundRect:
            lines << QStringLiteral("roundrect %1 corner %2x%3 %4")
                         .arg(box(p.rect))
                         .arg(p.corner.width())
                         .arg(p.corner.height())
                         .arg(colour);
            break;
        case Kind::RoundRectOutline:
            lines << QStringLiteral("roundframe %1 corner %2x%3 pen %4x%5 %6")
                         .arg(box(p.rect))
                         .arg(p.corner.width())
                         .arg(p.corner.height())
                         .arg(p.pen.width())
                         .arg(p.pen.height())
                         .arg(colour);
            break;
        case Kind::Text:
            lines << QStringLiteral("text \"%1\" %2 %3 %4px%5 %6")
                         .arg(p.text, point(p.points.at(0)), p.font.family())
                         .arg(p.font.pixelSize())
                         .arg(p.font.bold() ? QStringLiteral(" bold") : QString(), colour);
            break;
        case Kind::Picture:
            lines << QStringLiteral("picture %1 %2").arg(p.text, point(p.rect.topLeft()));
            break;
        case Kind::ScaledPicture:
            lines << QStringLiteral("picture %1 in %2").arg(p.text, box(p.rect));
            break;
        case Kind::Gradient:
            lines << QStringLiteral("gradient %1 rows %2 %3").arg(p.rect.y()).arg(p.rect.height()).arg(p.text);
            break;
        }
    }
    return lines;
}

RecordingCanvas::PictureNamer pictureNamerFor(const PictureStore &store)
{
    return [&store](const QImage &picture) {
        for (const QString &name : store.names()) {
            // Cache keys tell shared image data, not equal pixels: a copy matches until it is
            // modified, while a separately made image with the same pixels does not.
            if (store.picture(name).cacheKey() == picture.cacheKey())
                return name;
        }
        // The empty name makes nameOf() fall back to the picture's size.
        return QString();
    };
}

} // namespace lumicord
