#pragma once

#include "transcription/render/TranscriptionCanvas.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace lumicord {

class PictureStore;

/// A canvas that draws nothing and keeps a log of what it was asked to draw, so that drawing code
/// can be checked by its coordinates. Text widths are measured as a painter would measure them.
class RecordingCanvas : public TranscriptionCanvas {
public:
    /// Returns the name of a picture, or an empty string when it has none.
    using PictureNamer = std::function<QString(const QImage &picture)>;

    enum class Kind { Line, Rect, Polygon, Oval, RoundRect, RoundRectOutline, Text, Picture, ScaledPicture, Gradient };

    /// One drawing request with the pen, colour and font in force when it was made.
    struct Primitive {
        Kind kind = Kind::Line;
        QPolygon points;  ///< a line's two ends, or a polygon's corners
        QRect rect;       ///< the rectangle, oval box, picture box or gradient rows (x 0, width of the surface)
        QSize corner;     ///< the corner size of a rounded rectangle
        QString text;     ///< the text drawn, or the picture's name
        QImage picture;
        QColor color;
        QSize pen;
        QFont font;
    };

    /// A canvas `width` pixels wide that names the pictures it is given with `namer`.
    explicit RecordingCanvas(int width = 1000, PictureNamer namer = {});

    /// Returns everything drawn so far, in order.
    const QList<Primitive> &primitives() const { return mPrimitives; }
    /// Returns one line per request, such as "line 160,128 160,80 pen 2x2 #000000" or
    /// "picture NoteHeadImage 152,124".
    QStringList log() const;
    /// Forgets what was drawn; the pen, colour and font stay.
    void clear() { mPrimitives.clear(); }

    void setColor(QColor color) override { mColor = color; }
    QColor color() const override { return mColor; }
    void setPenSize(int width, int height) override;
    QSize penSize() const override { return mPen; }
    void setFont(const QFont &font) override { mFont = font; }
    QFont font() const override { return mFont; }
    int width() const override { return mWidth; }
    int textWidth(const QString &text) const override;
    void drawLine(QPoint from, QPoint to) override;
    void fillRect(const QRect &rect) override;
    void fillPolygon(const QPolygon &polygon) override;
    void fillOval(const QRect &rect) override;
    void fillRoundRect(const QRect &rect, QSize cornerSize) override;
    void drawRoundRect(const QRect &rect, QSize cornerSize) override;
    void drawText(const QString &text, QPoint baselineLeft) override;
    void drawPicture(const QImage &picture, QPoint topLeft) override;
    void drawPictureScaled(const QImage &picture, const QRect &box) override;
    void gradient(int top, int height, QRgb startColor, QRgb endColor, QRgb edgeColor) override;
    /// Clips are kept, not logged: clip() tells the one in force.
    void pushClip(const QRect &rect) override;
    void popClip() override;
    /// Returns the clip in force, a null rectangle when there is none.
    QRect clip() const { return mClips.isEmpty() ? QRect() : mClips.last(); }
    std::optional<QRect> visibleArea() const override
    {
        return mClips.isEmpty() ? std::nullopt : std::optional<QRect>(mClips.last());
    }

private:
    Primitive &record(Kind kind);
    QString nameOf(const QImage &picture) const;

    int mWidth;
    PictureNamer mNamer;
    QColor mColor{Qt::black};
    QSize mPen{1, 1};
    QFont mFont;
    QList<Primitive> mPrimitives;
    QList<QRect> mClips;
};

/// Returns a namer that finds a picture among the pictures of `store` (which must outlive it).
RecordingCanvas::PictureNamer pictureNamerFor(const PictureStore &store);

} // namespace lumicord
