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
#include <cmath>
#include <limits>

namespace lumicord {

namespace {

// The last pixel column of the staff lines on a surface this wide.
int staffEnd(int width)
{
    return width - StaffLayout::FrameMargin - StaffLayout::StaffInset;
}

// What each staff line inks, painted once as the slot prints.
struct StaffLineInks {
    QList<InkSpan> spans;
    /// How far the room made for accidentals pushes the ink of any staff line right of the staff's
    /// end (no further than the room made on that staff line); 0 or less where it pushes none.
    int overrun = 0;
};

StaffLineInks staffLineInks(const PictureStore &pictures, const RiffSlot &slot, int width, int top)
{
    // Measured as it prints: nothing of the screen's band, buttons, strip or dragged picture.
    RiffSlot copy = slot;
    copy.IsBeingEdited = false;
    copy.IsDraggingIcon = false;
    const PreparedTranscription prepared(copy, width, top);
    const StaffGeometry geo = transcriptionStaffGeometry(copy, width, top);
    // One paint for every staff line: the painter tells the canvas whose ink follows.
    InkBoundsCanvas canvas(width);
    TranscriptionPaintOptions options;
    options.top = top;
    options.printing = true;
    // Stems are measured whole: the room made for them is what lets them stay whole, and a
    // triplet mark placed beyond them moves with them.
    options.wholeStems = true;
    PaintTranscription(canvas, pictures, prepared, options);
    // The most room made before a column of each staff line.
    QHash<int, int> mostRoom;
    const StaffGeometry &placed = prepared.geometry(pictures);
    for (auto it = placed.columnShift.cbegin(); it != placed.columnShift.cend(); ++it) {
        int &most = mostRoom[GetStaffNumberOfTranscriptionElement(it.key(), placed.firstLineColumns,
                                                                  placed.laterLineColumns)];
        most = std::max(most, it.value());
    }
    StaffLineInks inks;
    for (int staff = 1; staff <= geo.staffCount; ++staff) {
        const int topLine = geo.topLineY.at(staff - 1);
        InkSpan span{topLine, topLine + geo.staffHeight + 1};
        const QRect ink = canvas.ink(staff);
        if (!ink.isEmpty()) {
            span.top = std::min(span.top, ink.top());
            span.bottom = std::max(span.bottom, ink.top() + ink.height());
            inks.overrun = std::max(inks.overrun, std::min(ink.right() - staffEnd(width), mostRoom.value(staff)));
        }
        inks.spans << span;
    }
    return inks;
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

std::shared_ptr<const std::vector<QRect>> pictureInkBands(const QImage &picture, int band)
{
    static const auto none = std::make_shared<const std::vector<QRect>>();
    if (picture.isNull() || band < 1)
        return none;
    // Asked for every note of every paint: each picture is scanned once.
    static QMutex mutex;
    static QHash<std::pair<qint64, int>, std::shared_ptr<const std::vector<QRect>>> known;
    const std::pair<qint64, int> key{picture.cacheKey(), band};
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const double ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int height = int(std::ceil(argb.height() / ratio));
    std::vector<QRect> bands;
    for (int top = 0; top < height; top += band) {
        const int firstRow = int(std::floor(top * ratio));
        const int endRow = std::min(argb.height(), int(std::ceil((top + band) * ratio)));
        int left = std::numeric_limits<int>::max();
        int right = -1;
        for (int y = firstRow; y < endRow; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                if (qAlpha(line[x]) < 64)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right < 0)
            continue;
        bands.emplace_back(QPoint(int(std::floor(left / ratio)), top),
                           QPoint(int(std::floor(right / ratio)), std::min(height, top + band) - 1));
    }
    constexpr qsizetype MostKept = 4096;
    if (known.size() >= MostKept)
        known.clear();
    auto kept = std::make_shared<const std::vector<QRect>>(std::move(bands));
    known.insert(key, kept);
    return kept;
}

QList<InkSpan> transcriptionStaffLineInk(const PictureStore &pictures, const RiffSlot &slot, int width, int top)
{
    return staffLineInks(pictures, slot, width, top).spans;
}

QRect transcriptionPaperRect(int width, int top, int height)
{
    const int inset = StaffLayout::FrameMargin + FrameOutlineWidth;
    return QRect(inset, top + inset, std::max(0, width - 2 * inset), std::max(0, height - 2 * inset));
}

TranscriptionRoom transcriptionInkRoom(const PictureStore &pictures, const RiffSlot &slot, int width)
{
    RiffSlot bare = slot;
    bare.inkRoomAbove = 0;
    bare.inkRoomBelow = 0;
    bare.inkRoomBetween.clear();
    bare.columnsGivenUp = 0;
    StaffLineInks inks = staffLineInks(pictures, bare, width, 0);
    // Room made before columns with accidentals may push the last columns of a staff line past
    // its end: every staff line then holds fewer columns, as few more as the overrun asks for,
    // and the columns that no longer fit go on to the next line. A reach past the end that fewer
    // columns do not shorten is left as it is.
    constexpr int MostTries = 6;
    for (int tries = 0; inks.overrun > 0 && tries < MostTries; ++tries) {
        RiffSlot fewer = bare;
        fewer.columnsGivenUp += std::max(1, (inks.overrun + StaffLayout::ColumnWidth - 1) / StaffLayout::ColumnWidth);
        if (GetNumberOfColumnsOnSecondStaffLine(fewer, width) == GetNumberOfColumnsOnSecondStaffLine(bare, width))
            break;
        StaffLineInks fewerInks = staffLineInks(pictures, fewer, width, 0);
        if (fewerInks.overrun >= inks.overrun)
            break;
        bare = std::move(fewer);
        inks = std::move(fewerInks);
    }
    TranscriptionRoom room;
    room.columnsGivenUp = bare.columnsGivenUp;
    const QList<InkSpan> &spans = inks.spans;
    // Neighbouring staff lines stand apart by the clearance a page keeps around its ink, twice.
    for (qsizetype i = 0; i + 1 < spans.size(); ++i)
        room.between << std::max(0, spans.at(i).bottom + 2 * StaffLineClearance - spans.at(i + 1).top);
    const QRect paper = transcriptionPaperRect(width, 0, transcriptionSlotHeight(bare, int(spans.size())));
    // Ordinary music comes within a few pixels of the paper's edge (down stems from the bottom
    // line), so room is added only for ink that would leave the paper.
    room.above = std::max(0, paper.top() - spans.first().top);
    room.below = std::max(0, spans.last().bottom - (paper.top() + paper.height()));
    // Nothing is added where no staff line needs it.
    if (std::all_of(room.between.begin(), room.between.end(), [](int r) { return r == 0; }))
        room.between.clear();
    return room;
}

bool fitTranscriptionInkRoom(const PictureStore &pictures, RiffSlot &slot, int width)
{
    if (slot.IsDraggingIcon)
        return false;
    return applyTranscriptionRoom(slot, transcriptionInkRoom(pictures, slot, width));
}

bool applyTranscriptionRoom(RiffSlot &slot, const TranscriptionRoom &room)
{
    if (room.above == slot.inkRoomAbove && room.below == slot.inkRoomBelow && room.between == slot.inkRoomBetween
        && room.columnsGivenUp == slot.columnsGivenUp)
        return false;
    slot.inkRoomAbove = room.above;
    slot.inkRoomBelow = room.below;
    slot.inkRoomBetween = room.between;
    slot.columnsGivenUp = room.columnsGivenUp;
    return true;
}

} // namespace lumicord
