/*
 * Turns the calls of a transcription paint into a list of separately measured inks. The setters
 * and clips just record state; a drawing call guesses a rectangle around its output, then replays
 * itself with that state on a shared scratch image, where the pixels are read into an ink and
 * wiped before the next call. Pictures are first named and classified, partly by what was drawn
 * before them, so the order of calls matters. Two free functions complete it: one renders a whole
 * slot to an image for viewing, the other counts the pixels two inks share.
 */
#pragma once

// A canvas that paints every drawing request on its own, at twice the size, through the program's
// own painter canvas, and keeps the inked pixels of each: what one symbol's ink has in common with
// another's is then counted pixel by pixel, as a reader would see one drawn over the other.

#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/render/TranscriptionPainter.h"
#include "PaintTestHelpers.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <QHash>
#include <QPainter>

#include <functional>
#include <vector>

namespace lumicord::test {

class InkProbeCanvas : public TranscriptionCanvas {
public:
    // Inks and their boxes are in scratch pixels, so one canvas pixel covers 2 x 2 of them and a
    // count of common pixels is four times the canvas area.
    static constexpr int Scale = 2;

    enum class Kind {
        Accidental,    ///< a note's sharp, flat or natural
        KeyAccidental, ///< a sharp or flat of the key signature
        Fermata,
        StaffLine,     ///< a level 1-pixel line across the staff
        LedgerLine,    ///< a short level 1-pixel line
        Other,
    };

    /// What one request inked: its pixels at twice the size, inside `box`.
    struct Ink {
        QString what;
        Kind kind = Kind::Other;
        QRect box;
        std::vector<bool> bits;
        bool at(QPoint p) const
        {
            // Bits are stored row by row from the box's corner: with a box at (10, 20) that is 6
            // wide, point (12, 21) is bit 1 * 6 + 2 = 8. The box test comes first because a point
            // outside has no valid index.
            return box.contains(p) && bits[std::size_t((p.y() - box.top()) * box.width() + (p.x() - box.left()))];
        }
    };

    InkProbeCanvas(const PictureStore &pictures, int width, int height)
        : mWidth(width)
        , mScratch(width * Scale, height * Scale, QImage::Format_ARGB32_Premultiplied)
    {
        // With this ratio the painter takes canvas coordinates while the scan lines stay in
        // scratch pixels; paint() converts between the two by Scale.
        mScratch.setDevicePixelRatio(Scale);
        mScratch.fill(Qt::transparent);
        for (const QString &name : pictures.names())
            mNames.insert(pictures.picture(name).cacheKey(), name);
    }

    // In drawing order, without the requests that left no visible ink, so an index here is not the
    // number of the request.
    const std::vector<Ink> &inks() const { return mInks; }

    void setColor(QColor color) override { mColor = color; }
    QColor color() const override { return mColor; }
    // The pen is at least 1 x 1, and drawLine also reads its size to tell what a line stands for.
    void setPenSize(int width, int height) override { mPen = QSize(std::max(1, width), std::max(1, height)); }
    QSize penSize() const override { return mPen; }
    void setFont(const QFont &font) override { mFont = font; }
    QFont font() const override { return mFont; }
    int width() const override { return mWidth; }
    int textWidth(const QString &text) const override { return QFontMetrics(mFont).horizontalAdvance(text); }

    void drawLine(QPoint from, QPoint to) override
    {
        Kind kind = Kind::Other;
        // Level lines of the thinnest pen are told apart by length alone: from x 10 to 110 is 100
        // and counts as a ledger line, 10 to 111 as a staff line.
        if (from.y() == to.y() && mPen == QSize(1, 1))
            kind = std::abs(to.x() - from.x()) > 100 ? Kind::StaffLine : Kind::LedgerLine;
        QString what = QStringLiteral("line %1x%2").arg(mPen.width()).arg(mPen.height());
        if (mPen == QSize(2, 2))
            what = QStringLiteral("stem");
        else if (mPen == QSize(1, 5))
            what = QStringLiteral("beam");
        // QRect includes both end points, and the pen's size is added to the right and below; the
        // margin in paint() takes up what spills over the other sides.
        paint(what, kind, QRect(from, to).normalized().adjusted(0, 0, mPen.width(), mPen.height()),
              [=](TranscriptionCanvas &c) { c.drawLine(from, to); });
    }
    void fillRect(const QRect &rect) override
    {
        paint(QStringLiteral("rect"), Kind::Other, rect, [=](TranscriptionCanvas &c) { c.fillRect(rect); });
    }
    void fillPolygon(const QPolygon &polygon) override
    {
        paint(QStringLiteral("polygon"), Kind::Other, polygon.boundingRect(), [=](TranscriptionCanvas &c) { c.fillPolygon(polygon); });
    }
    void fillOval(const QRect &rect) override
    {
        paint(QStringLiteral("dot"), Kind::Other, rect, [=](TranscriptionCanvas &c) { c.fillOval(rect); });
    }
    void fillRoundRect(const QRect &rect, QSize corner) override
    {
        paint(QStringLiteral("round rect"), Kind::Other, rect, [=](TranscriptionCanvas &c) { c.fillRoundRect(rect, corner); });
    }
    void drawRoundRect(const QRect &rect, QSize corner) override
    {
        // The outline has thickness, so the searched area grows by the pen on all four sides.
        paint(QStringLiteral("frame"), Kind::Other, rect.adjusted(-mPen.width(), -mPen.height(), mPen.width(), mPen.height()), [=](TranscriptionCanvas &c) { c.drawRoundRect(rect, corner); });
    }
    void drawText(const QString &text, QPoint baselineLeft) override
    {
        // Text ends the run of key signature accidentals; lines and filled shapes leave it open.
        mAfterClef = false;
        // A QFont reports -1 for whichever of the two sizes it was not set by, so the larger is
        // the real one. At 12 the box starts 24 above the baseline and is 48 high, generous room
        // for ascenders and descenders.
        const int size = std::max(mFont.pixelSize(), mFont.pointSize()) * 2;
        paint(QStringLiteral("text ") + text, Kind::Other,
              QRect(baselineLeft.x(), baselineLeft.y() - size, textWidth(text) + size, 2 * size), [=](TranscriptionCanvas &c) { c.drawText(text, baselineLeft); });
    }
    void drawPicture(const QImage &picture, QPoint topLeft) override
    {
        picturePainted(picture, QRect(topLeft, picture.deviceIndependentSize().toSize()),
                       [=](TranscriptionCanvas &c) { c.drawPicture(picture, topLeft); });
    }
    void drawPictureScaled(const QImage &picture, const QRect &box) override
    {
        picturePainted(picture, box, [=](TranscriptionCanvas &c) { c.drawPictureScaled(picture, box); });
    }
    // Gradients leave no ink.
    void gradient(int, int, QRgb, QRgb, QRgb) override {}
    // Kept as a list because every request gets a new painter, on which paint() pushes them again
    // in order. Each pop needs an earlier push.
    void pushClip(const QRect &rect) override { mClips << rect; }
    void popClip() override { mClips.removeLast(); }

private:
    void picturePainted(const QImage &picture, const QRect &near, const std::function<void(TranscriptionCanvas &)> &op)
    {
        // Copies of a QImage share their cache key until one is modified, so a stored picture is
        // recognised however it was passed; others are called "picture".
        const QString name = mNames.value(picture.cacheKey(), QStringLiteral("picture"));
        Kind kind = Kind::Other;
        const bool accidental = name == QLatin1String("SharpImage") || name == QLatin1String("FlatImage")
            || name == QLatin1String("NaturalImage");
        // The key signature's accidentals follow the clef, before anything else is drawn.
        if (name.contains(QLatin1String("Clef")))
            mAfterClef = true;
        else if (accidental)
            kind = mAfterClef ? Kind::KeyAccidental : Kind::Accidental;
        else
            mAfterClef = false;
        // A fermata has already closed the accidental run above, like any picture that is neither
        // clef nor accidental.
        if (name.contains(QLatin1String("Fermata")))
            kind = Kind::Fermata;
        paint(name, kind, near, op);
    }

    // Paints one request alone and keeps its ink; only the pixels near where it draws (`near`, in
    // the canvas's pixels) are looked at and cleared again.
    void paint(const QString &what, Kind kind, const QRect &near, const std::function<void(TranscriptionCanvas &)> &op)
    {
        {
            // The inner block ends the painter before the pixels of its image are read and
            // cleared.
            QPainter painter(&mScratch);
            PainterCanvas canvas(painter, mWidth);
            for (const QRect &clip : mClips)
                canvas.pushClip(clip);
            canvas.setColor(mColor);
            canvas.setPenSize(mPen.width(), mPen.height());
            canvas.setFont(mFont);
            op(canvas);
        }
        // The margin is 4 canvas pixels, 8 in the scratch image: a 10 x 5 box at (20, 30) becomes
        // 36 x 26 at (32, 52). `near` must hold the drawing to within that margin, since ink
        // beyond it is neither recorded nor wiped and could turn up in a later request.
        const QRect area = QRect(near.topLeft() * Scale, near.size() * Scale)
                               .adjusted(-4 * Scale, -4 * Scale, 4 * Scale, 4 * Scale)
                               .intersected(QRect(QPoint(0, 0), mScratch.size()));
        Ink ink;
        ink.what = what;
        ink.kind = kind;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(mScratch.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                // Alpha alone decides, so white paint is ink too, while edge pixels covered less
                // than about a quarter are dropped.
                if (qAlpha(line[x]) >= 64)
                    ink.box |= QRect(x, y, 1, 1);
            }
        }
        // The box is known only after the first pass, hence a second one to fill the bits. Without
        // ink the box stays null, and neither the size nor the loop yields anything.
        ink.bits.resize(std::size_t(std::max(0, ink.box.width())) * std::size_t(std::max(0, ink.box.height())));
        for (int y = ink.box.top(); y <= ink.box.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(mScratch.constScanLine(y));
            for (int x = ink.box.left(); x <= ink.box.right(); ++x)
                ink.bits[std::size_t((y - ink.box.top()) * ink.box.width() + (x - ink.box.left()))] = qAlpha(line[x]) >= 64;
        }
        // The whole area is cleared, not just the ink's box, so that faint pixels under the
        // threshold do not build up over several requests.
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(mScratch.scanLine(y)) + area.left(), area.width(), 0u);
        if (!ink.box.isEmpty())
            mInks.push_back(std::move(ink));
    }

    int mWidth;
    QImage mScratch;
    QHash<qint64, QString> mNames;
    std::vector<Ink> mInks;
    QList<QRect> mClips;
    QColor mColor{Qt::black};
    QSize mPen{1, 1};
    QFont mFont;
    // Set by a clef, kept through the accidentals after it, and cleared by text or another
    // picture.
    bool mAfterClef = false;
};

/// The whole slot painted as it prints (or, `printing` false, as the slot list shows it), at twice
/// the size, for a person to look at.
inline QImage paintedAtTwiceTheSize(RiffSlot slot, int width, bool printing = true)
{
    // The height comes from the layout at this same width, in canvas pixels; the image doubles
    // both.
    const int height = transcriptionStaffGeometry(slot, width, 0).slotHeight;
    QImage page(width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(2);
    page.fill(Qt::white);
    QPainter painter(&page);
    PainterCanvas canvas(painter, width);
    TranscriptionPaintOptions options;
    options.printing = printing;
    PaintTranscription(canvas, paintPictures(), slot, options);
    return page;
}

/// The pixels two inks have in common.
inline int commonPixels(const InkProbeCanvas::Ink &a, const InkProbeCanvas::Ink &b)
{
    // Boxes that do not meet give an empty rectangle, so the loops do not run and the count is 0.
    const QRect both = a.box.intersected(b.box);
    int count = 0;
    for (int y = both.top(); y <= both.bottom(); ++y) {
        for (int x = both.left(); x <= both.right(); ++x) {
            if (a.at({x, y}) && b.at({x, y}))
                ++count;
        }
    }
    return count;
}

} // namespace lumicord::test
