#pragma once

#include "transcription/render/TranscriptionCanvas.h"

#include <QList>
#include <QRect>
#include <QRectF>

#include <vector>

namespace lumicord {

/// A canvas that draws nothing and keeps where everything it was asked to draw would ink, clips
/// left out: the union of it all and, when asked for, the box of each drawing (a sloped line as
/// boxes a few pixels wide along it, so that its box does not cover the corner it leaves empty).
/// Pictures count by their shown pixels, text by its glyphs' outlines.
class InkBoundsCanvas : public TranscriptionCanvas {
public:
    explicit InkBoundsCanvas(int width, bool keepBoxes = false);

    /// The ink so far, whole pixels.
    QRect ink() const { return mInk.toAlignedRect(); }
    /// The ink of one staff line (from 1), as the painter told (beginStaffLine), whole pixels.
    QRect ink(int staff) const { return mInkOf.value(staff - 1).toAlignedRect(); }
    void clear();
    /// Every drawing's ink box, in the order drawn, when the canvas keeps them. Level 1-pixel lines
    /// longer than a column (staff lines) are not kept: everything is drawn across them.
    const std::vector<QRect> &boxes() const { return mBoxes; }
    /// The boxes drawn for one staff line, as the painter told (beginStaffLine).
    std::vector<QRect> boxesOf(int staff) const;
    /// Keeps each picture's box as boxes of bands `rows` high (pictureInkBands), so that what is
    /// placed beside a flag or a slanted head may come as near as its ink; 0 keeps one box.
    void setPictureBands(int rows) { mPictureBands = rows; }

    void setColor(QColor color) override { mColor = color; }
    QColor color() const override { return mColor; }
    void setPenSize(int width, int height) override { mPen = QSize(std::max(1, width), std::max(1, height)); }
    QSize penSize() const override { return mPen; }
    void setFont(const QFont &font) override { mFont = font; }
    QFont font() const override { return mFont; }
    int width() const override { return mWidth; }
    int textWidth(const QString &text) const override;

    void drawLine(QPoint from, QPoint to) override;
    void fillRect(const QRect &rect) override { add(rect); }
    void fillPolygon(const QPolygon &polygon) override;
    void fillOval(const QRect &rect) override { add(rect); }
    void fillRoundRect(const QRect &rect, QSize) override { add(rect); }
    void drawRoundRect(const QRect &rect, QSize) override { add(rect); }
    void drawText(const QString &text, QPoint baselineLeft) override;
    void drawPicture(const QImage &picture, QPoint topLeft) override;
    void drawPictureScaled(const QImage &picture, const QRect &box) override;
    // Gradients belong to the screen's band and strip, not to the music.
    void gradient(int, int, QRgb, QRgb, QRgb) override {}
    void pushClip(const QRect &) override {}
    void popClip() override {}
    void beginStaffLine(int staff) override { mStaff = staff; }

private:
    void add(const QRectF &rect, bool keepBox = true);
    void keep(const QRect &box);
    void addPicture(const QImage &picture, const QRectF &ink, double scaleX, double scaleY, QPointF topLeft);

    int mWidth;
    bool mKeepBoxes;
    QColor mColor{Qt::black};
    QSize mPen{1, 1};
    QFont mFont;
    QRectF mInk;
    QList<QRectF> mInkOf;
    std::vector<QRect> mBoxes;
    std::vector<int> mStaffOfBox;
    int mStaff = 0;
    int mPictureBands = 0;
};

} // namespace lumicord
