#include "riffpage/RiffPrinting.h"

#include "library/SongRiff.h"
#include "shell/PictureStore.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <memory>

namespace lumicord {

namespace {

// The note's text page after page into the same painter, at the device's resolution.
void printNote(QPainter &painter, QPagedPaintDevice &device, const QTextDocument &note)
{
    std::unique_ptr<QTextDocument> copy(note.clone());
    // The note's type is measured in screen pixels at 72 per inch; the page is laid out in them.
    const qreal scale = device.logicalDpiY() / 72.0;
    const QRectF page(0, 0, device.width() / scale, device.height() / scale);
    copy->setPageSize(page.size());
    const int pages = copy->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -page.height() * i);
        copy->drawContents(&painter, QRectF(0, page.height() * i, page.width(), page.height()));
        painter.restore();
    }
}

} // namespace

int printRiffSlots(QPainter &painter, QPagedPaintDevice &device, SongRiff &riff, const PictureStore &pictures,
                   const std::function<const QTextDocument *(int index)> &noteDocument)
{
    int printed = 0;
    const qsizetype last = riff.Slot.size();
    for (qsizetype i = 0; i < last && i < riff.Slot.size(); ++i) {
        RiffSlot &slot = *riff.Slot[i];
        if (slot.Type.compare(QLatin1String("Transcription"), Qt::CaseInsensitive) == 0) {
            if (printed)
                device.newPage();
            // The staff is laid out on half the page, measured in points (the screen's pixels), and
            // printed at twice that size so that it fills the page. Drawn straight into the page it
            // stays sharp at any printer resolution; a picture of the page in the printer's own
            // pixels would shrink the staff to a few points at 1200 dots per inch.
            const qreal scaleX = 2.0 * device.logicalDpiX() / 72.0;
            const qreal scaleY = 2.0 * device.logicalDpiY() / 72.0;
            const QSize half(std::max(1, int(device.width() / scaleX)), std::max(1, int(device.height() / scaleY)));
            painter.save();
            painter.scale(scaleX, scaleY);
            painter.setClipRect(QRect(QPoint(0, 0), half));
            {
                PainterCanvas canvas(painter, half.width());
                TranscriptionPaintOptions options;
                options.printing = true;
                PaintTranscription(canvas, pictures, slot, options);
            }
            painter.restore();
            ++printed;
        } else if (slot.Type.compare(QLatin1String("Note"), Qt::CaseInsensitive) == 0) {
            if (printed)
                device.newPage();
            if (const QTextDocument *note = noteDocument(int(i)))
                printNote(painter, device, *note);
            ++printed;
        }
    }
    return printed;
}

} // namespace lumicord
