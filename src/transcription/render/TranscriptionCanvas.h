#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

namespace lumicord {

class PictureStore;

/// The drawing surface a transcription is painted on. Like the graphics the transcription drawing
/// was designed for, it keeps a pen colour, a rectangular pen and a text font between calls, and
/// every coordinate is a whole pixel.
///
/// A line is the area a pen rectangle sweeps when its top-left corner runs along the line, so a 2 × 2
/// stem from (x, y1) to (x, y2) covers the columns x and x + 1 and the rows y1 to y2 + 1, exactly.
/// Level and upright lines land on whole pixels; sloped lines and polygons with sloped edges are
/// smoothed at their edges.
class TranscriptionCanvas {
public:
    virtual ~TranscriptionCanvas() = default;

    /// Sets the colour of every following fill, line and text.
    virtual void setColor(QColor color) = 0;
    /// Returns the colour in force.
    virtual QColor color() const = 0;
    /// Sets the pen rectangle the following lines are swept with; sizes below 1 count as 1.
    virtual void setPenSize(int width, int height) = 0;
    /// Returns the pen rectangle in force.
    virtual QSize penSize() const = 0;
    /// Sets the font of the following texts and text widths.
    virtual void setFont(const QFont &font) = 0;
    /// Returns the font in force.
    virtual QFont font() const = 0;

    /// Returns the width of the surface in pixels.
    virtual int width() const = 0;
    /// Returns the width of `text` in the font in force, in whole pixels.
    virtual int textWidth(const QString &text) const = 0;

    /// Sweeps the pen rectangle from `from` to `to`.
    virtual void drawLine(QPoint from, QPoint to) = 0;
    /// Fills the rectangle.
    virtual void fillRect(const QRect &rect) = 0;
    /// Fills the polygon, its corners on pixel corners.
    virtual void fillPolygon(const QPolygon &polygon) = 0;
    /// Fills the oval inscribed in the rectangle.
    virtual void fillOval(const QRect &rect) = 0;
    /// Fills the rectangle with corners rounded by ellipses of `cornerSize`.
    virtual void fillRoundRect(const QRect &rect, QSize cornerSize) = 0;
    /// Draws the outline of the rounded rectangle inside its bounds, as thick as the pen.
    virtual void drawRoundRect(const QRect &rect, QSize cornerSize) = 0;
    /// Draws `text` with the left end of its baseline at `baselineLeft`.
    virtual void drawText(const QString &text, QPoint baselineLeft) = 0;
    /// Draws the picture at its own size with its top-left corner at `topLeft`; a null picture
    /// draws nothing.
    virtual void drawPicture(const QImage &picture, QPoint topLeft) = 0;
    /// Draws the picture scaled into `box`; a null picture draws nothing.
    virtual void drawPictureScaled(const QImage &picture, const QRect &box) = 0;
    /// Paints rows `top` to `top` + `height` across the surface from `startColor` to `endColor`,
    /// then row `top` again in `edgeColor`, which becomes the colour in force.
    virtual void gradient(int top, int height, QRgb startColor, QRgb endColor, QRgb edgeColor) = 0;

    /// Keeps everything drawn until the matching popClip inside `rect` (and inside any clip already
    /// in force).
    virtual void pushClip(const QRect &rect) = 0;
    /// Lifts the clip of the last pushClip.
    virtual void popClip() = 0;

    /// Returns the part of the surface where drawing can show, in the canvas's coordinates: the
    /// clip in force and the edges of the surface where they are known; none when the whole plane
    /// can show. Drawing may leave out what lies wholly outside.
    virtual std::optional<QRect> visibleArea() const { return std::nullopt; }

    /// Tells the canvas that what follows, until the next call, is drawn for the staff line
    /// `staff` (from 1); a canvas that does not sort what it is given by staff line ignores it.
    virtual void beginStaffLine(int staff) { (void)staff; }
};

/// The polygon a `pen` rectangle sweeps when its top-left corner runs from `from` to `to`.
QPolygon sweptLinePolygon(QPoint from, QPoint to, QSize pen);

/// A canvas that paints through a QPainter, in the painter's logical pixels. Shapes that stand for
/// the old rectangular pens are filled without antialiasing where all their edges are level or
/// upright, so that staff lines, stems and rectangles land on whole pixels at any device pixel
/// ratio; sloped beams and polygons, ovals, rounded rectangles, text and pictures are antialiased.
class PainterCanvas : public TranscriptionCanvas {
public:
    /// A canvas on `painter` whose surface is `width` pixels wide; starts black, 1 × 1, DejaVu Sans.
    /// With `artwork`, pictures that store gave out are drawn from their artwork as shapes (for a
    /// printer, whose resolution no bitmap matches); other pictures stay bitmaps.
    PainterCanvas(QPainter &painter, int width, const PictureStore *artwork = nullptr);
    /// Gives the painter back the state it had when the canvas was made, clips included.
    ~PainterCanvas() override;
    PainterCanvas(const PainterCanvas &) = delete;
    PainterCanvas &operator=(const PainterCanvas &) = delete;

    void setColor(QColor color) override;
    QColor color() const override { return mColor; }
    void setPenSize(int width, int height) override;
    QSize penSize() const override { return mPen; }
    void setFont(const QFont &font) override;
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
    void pushClip(const QRect &rect) override;
    void popClip() override;
    /// The painter's clip and, on an image, the image, in the painter's logical coordinates.
    std::optional<QRect> visibleArea() const override;

private:
    void fillPenShape(const QPolygon &polygon);

    int mClips = 0;

    QPainter &mPainter;
    int mWidth;
    const PictureStore *mArtwork = nullptr;
    QColor mColor{Qt::black};
    QSize mPen{1, 1};
    QFont mFont;
};

} // namespace lumicord
