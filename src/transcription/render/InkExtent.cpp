#include "transcription/render/InkExtent.h"

#include "library/RiffSlot.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/render/InkBoundsCanvas.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include <QFontMetrics>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <functional>

namespace lumicord {

namespace {

// The ink of the staff lines `measured` picks (by number from 1), painted as the slot prints; the
// others get the span of their staff lines alone.
QList<InkSpan> staffLineInk(const PictureStore &pictures, const RiffSlot &slot, int width, int top,
                            const std::function<bool(int staff, int staffCount)> &measured)
{
    // Measured as it prints: nothing of the screen's band, buttons, strip or dragged picture.
    RiffSlot copy = slot;
    copy.IsBeingEdited = false;
    copy.IsDraggingIcon = false;
    const PreparedTranscription prepared(copy, width, top);
    const StaffGeometry geo = transcriptionStaffGeometry(copy, width, top);
    QList<InkSpan> spans;
    InkBoundsCanvas canvas(width);
    for (int staff = 1; staff <= geo.staffCount; ++staff) {
        const int topLine = geo.topLineY.at(staff - 1);
        InkSpan span{topLine, topLine + geo.staffHeight + 1};
        if (measured(staff, geo.staffCount)) {
            canvas.clear();
            TranscriptionPaintOptions options;
            options.top = top;
            options.printing = true;
            options.staffLines = {staff, staff};
            PaintTranscription(canvas, pictures, prepared, options);
            const QRect ink = canvas.ink();
            if (!ink.isEmpty()) {
                span.top = std::min(span.top, ink.top());
                span.bottom = std::max(span.bottom, ink.top() + ink.height());
            }
        }
        spans << span;
    }
    return spans;
}

} // namespace

namespace {

QRect scanShownPixels(const QImage &picture, int leastAlpha)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QRect shown;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        int left = -1;
        int right = -1;
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) < leastAlpha)
                continue;
            if (left < 0)
                left = x;
            right = x;
        }
        if (left >= 0)
            shown |= QRect(left, y, right - left + 1, 1);
    }
    return shown;
}

} // namespace

QRect shownPixels(const QImage &picture, int leastAlpha)
{
    if (picture.isNull())
        return {};
    // Every paint asks again for the same few pictures: each is scanned once.
    static QMutex mutex;
    static QHash<std::pair<qint64, int>, QRect> known;
    const std::pair<qint64, int> key{picture.cacheKey(), leastAlpha};
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const QRect shown = scanShownPixels(picture, leastAlpha);
    // Pictures made afresh get new keys: keep the table from growing without end.
    constexpr qsizetype MostKept = 4096;
    if (known.size() >= MostKept)
        known.clear();
    known.insert(key, shown);
    return shown;
}

QRectF pictureInk(const QImage &picture)
{
    const QRect shown = shownPixels(picture, 1);
    if (shown.isEmpty())
        return {};
    const qreal ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
    return QRectF(shown.x() / ratio, shown.y() / ratio, shown.width() / ratio, shown.height() / ratio);
}

QList<InkSpan> transcriptionStaffLineInk(const PictureStore &pictures, const RiffSlot &slot, int width, int top)
{
    return staffLineInk(pictures, slot, width, top, [](int, int) { return true; });
}

QRect transcriptionPaperRect(int width, int top, int height)
{
    const int inset = StaffLayout::FrameMargin + FrameOutlineWidth;
    return QRect(inset, top + inset, std::max(0, width - 2 * inset), std::max(0, height - 2 * inset));
}

std::pair<int, int> transcriptionInkRoom(const PictureStore &pictures, const RiffSlot &slot, int width)
{
    RiffSlot bare = slot;
    bare.inkRoomAbove = 0;
    bare.inkRoomBelow = 0;
    // Only the first and the last staff line can reach beyond the paper.
    const QList<InkSpan> ink =
        staffLineInk(pictures, bare, width, 0, [](int staff, int count) { return staff == 1 || staff == count; });
    const QRect paper = transcriptionPaperRect(width, 0, transcriptionSlotHeight(bare, int(ink.size())));
    // Ordinary music comes within a few pixels of the paper's edge (down stems from the bottom
    // line), so room is added only for ink that would leave the paper.
    const int above = std::max(0, paper.top() - ink.first().top);
    const int below = std::max(0, ink.last().bottom - (paper.top() + paper.height()));
    return {above, below};
}

bool fitTranscriptionInkRoom(const PictureStore &pictures, RiffSlot &slot, int width)
{
    if (slot.IsDraggingIcon)
        return false;
    const auto [above, below] = transcriptionInkRoom(pictures, slot, width);
    if (above == slot.inkRoomAbove && below == slot.inkRoomBelow)
        return false;
    slot.inkRoomAbove = above;
    slot.inkRoomBelow = below;
    return true;
}

} // namespace lumicord
