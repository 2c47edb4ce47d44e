#include "riffpage/RiffPrinting.h"

#include "library/SongRiff.h"
#include "shell/PictureStore.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace lumicord {

namespace {

// Device pixels per point: notes and staffs are measured in screen pixels, printed one per point.
QPointF deviceScale(const QPagedPaintDevice &device)
{
    return {device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0};
}

// The note's text page after page, laid out on the content's size and drawn at the device's
// resolution.
void printNote(QPainter &painter, QPagedPaintDevice &device, const QTextDocument &note, const QRectF &content)
{
    std::unique_ptr<QTextDocument> copy(note.clone());
    const QPointF scale = deviceScale(device);
    copy->setPageSize(content.size());
    const int pages = copy->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        painter.save();
        painter.scale(scale.x(), scale.y());
        painter.translate(content.left(), content.top() - content.height() * i);
        copy->drawContents(&painter, QRectF(0, content.height() * i, content.width(), content.height()));
        painter.restore();
    }
}

void printTranscription(QPainter &painter, QPagedPaintDevice &device, const PictureStore &pictures,
                        const RiffSlot &slot, const QRectF &content)
{
    // Printing changes nothing of the slot: its screen height and grouping stay as they are.
    RiffSlot copy = slot;
    copy.IsBeingEdited = false;
    copy.IsDraggingIcon = false;
    copy.dragStaffCount = 0;
    const int width = std::max(1, int(content.width()));
    const int pageHeight = std::max(1, int(content.height()));
    const QPointF scale = deviceScale(device);
    const QList<std::pair<int, int>> bands = transcriptionPageBands(copy, width, pageHeight);
    // Grouped and laid out once for every page: each page then draws only what it holds.
    const PreparedTranscription prepared(copy, width, 0);
    bool first = true;
    for (const auto &[top, bottom] : bands) {
        if (!first)
            device.newPage();
        first = false;
        // A staff line taller than the page is shrunk to fit it.
        const double shrink = std::min(1.0, double(pageHeight) / (bottom - top));
        painter.save();
        painter.scale(scale.x(), scale.y());
        painter.translate(content.topLeft());
        painter.scale(shrink, shrink);
        painter.translate(0, -top);
        painter.setClipRect(QRect(0, top, width, bottom - top));
        {
            PainterCanvas canvas(painter, width);
            TranscriptionPaintOptions options;
            options.printing = true;
            PaintTranscription(canvas, pictures, prepared, options);
        }
        painter.restore();
    }
}

} // namespace

QRectF printContentRect(const QPagedPaintDevice &device)
{
    const QPageLayout layout = device.pageLayout();
    const QRectF paper = layout.fullRectPoints();
    // The painter's origin is the printable area's corner, or the paper's in full-page mode.
    const QRectF area = layout.mode() == QPageLayout::FullPageMode ? paper : layout.paintRectPoints();
    const double minimum = MinimumPrintMarginMillimetres * 72.0 / 25.4;
    const double left = std::max(0.0, minimum - (area.left() - paper.left()));
    const double top = std::max(0.0, minimum - (area.top() - paper.top()));
    const double right = std::max(0.0, minimum - (paper.right() - area.right()));
    const double bottom = std::max(0.0, minimum - (paper.bottom() - area.bottom()));
    return QRectF(left, top, std::max(1.0, area.width() - left - right), std::max(1.0, area.height() - top - bottom));
}

QList<std::pair<int, int>> transcriptionPageBands(const RiffSlot &slot, int width, int pageHeight)
{
    const StaffGeometry geo = transcriptionStaffGeometry(slot, width, 0);
    // Cuts between staff lines lie halfway from one's bottom line to the next one's top line, so
    // what reaches out of a staff line stays with it.
    QList<int> cuts{0};
    for (int staff = 1; staff < geo.staffCount; ++staff)
        cuts.append((geo.topLineY.at(staff - 1) + geo.staffHeight + geo.topLineY.at(staff)) / 2);
    cuts.append(geo.slotHeight);
    QList<std::pair<int, int>> bands;
    qsizetype from = 0;
    while (from + 1 < cuts.size()) {
        qsizetype to = from + 1;
        while (to + 1 < cuts.size() && cuts.at(to + 1) - cuts.at(from) <= pageHeight)
            ++to;
        bands.append({cuts.at(from), cuts.at(to)});
        from = to;
    }
    return bands;
}

int printRiffSlots(QPainter &painter, QPagedPaintDevice &device, SongRiff &riff, const PictureStore &pictures,
                   const std::function<const QTextDocument *(int index)> &noteDocument)
{
    const QRectF content = printContentRect(device);
    int printed = 0;
    const qsizetype last = riff.Slot.size();
    for (qsizetype i = 0; i < last && i < riff.Slot.size(); ++i) {
        const RiffSlot &slot = *riff.Slot[i];
        if (slot.Type.compare(QLatin1String("Transcription"), Qt::CaseInsensitive) == 0) {
            if (printed)
                device.newPage();
            printTranscription(painter, device, pictures, slot, content);
            ++printed;
        } else if (slot.Type.compare(QLatin1String("Note"), Qt::CaseInsensitive) == 0) {
            if (printed)
                device.newPage();
            if (const QTextDocument *note = noteDocument(int(i)))
                printNote(painter, device, *note, content);
            ++printed;
        }
    }
    return printed;
}

} // namespace lumicord
