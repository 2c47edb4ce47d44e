#include "riffpage/RiffPrinting.h"

#include "library/SongRiff.h"
#include "shell/PictureStore.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/render/InkExtent.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QHash>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

namespace lumicord {

namespace {

// Device pixels per point: notes and staffs are measured in screen pixels, printed one per point.
QPointF deviceScale(const QPagedPaintDevice &device)
{
    return {device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0};
}

// Pictures in a note go to the printer with at least this many pixels per inch on paper.
constexpr double PrintedPicturePixelsPerInch = 300;

// Gives every picture of `copy` (a clone of `note`) that would print with fewer pixels per inch
// than the printer wants a smoothly enlarged copy drawn in the same place, so that it prints
// without coarse steps; the note's own pictures stay as they are.
void enlargeNotePictures(QTextDocument &copy, const QTextDocument &note)
{
    struct Change {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Change> changes;
    QHash<QString, QString> enlarged;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QVariant resource = note.resource(QTextDocument::ImageResource, QUrl(format.name()));
            // A note read from its file holds its pictures as the file's PNG or JPEG bytes.
            QImage picture = resource.typeId() == QMetaType::QPixmap      ? resource.value<QPixmap>().toImage()
                             : resource.typeId() == QMetaType::QByteArray ? QImage::fromData(resource.toByteArray())
                                                                          : resource.value<QImage>();
            if (picture.isNull())
                continue;
            // The picture's place in the note, one point per pixel on paper.
            const QSizeF natural = picture.deviceIndependentSize();
            QSizeF place(format.width() > 0 ? format.width() : natural.width(),
                         format.height() > 0 ? format.height() : natural.height());
            if (format.width() > 0 && format.height() <= 0)
                place.setHeight(natural.height() * format.width() / natural.width());
            else if (format.height() > 0 && format.width() <= 0)
                place.setWidth(natural.width() * format.height() / natural.height());
            if (place.isEmpty())
                continue;
            const double perInch =
                std::min(picture.width() / place.width(), picture.height() / place.height()) * 72.0;
            if (perInch >= PrintedPicturePixelsPerInch)
                continue;
            QString &name = enlarged[format.name()];
            if (name.isEmpty()) {
                const int factor = int(std::ceil(PrintedPicturePixelsPerInch / perInch));
                const QImage larger = picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation);
                name = QStringLiteral("printed-picture-%1").arg(enlarged.size());
                copy.addResource(QTextDocument::ImageResource, QUrl(name), larger);
            }
            format.setName(name);
            format.setWidth(place.width());
            format.setHeight(place.height());
            changes.append({fragment.position(), fragment.length(), format});
        }
    }
    for (const Change &change : std::as_const(changes)) {
        QTextCursor cursor(&copy);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

// The note's text page after page, laid out on the content's size and drawn at the device's
// resolution.
void printNote(QPainter &painter, QPagedPaintDevice &device, const QTextDocument &note, const QRectF &content)
{
    std::unique_ptr<QTextDocument> copy(note.clone());
    enlargeNotePictures(*copy, note);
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

// The slot as it prints `width` pixels wide: none of its screen state, and the room its first and
// last staff lines ink beyond the usual margins.
RiffSlot printedSlot(const PictureStore &pictures, const RiffSlot &slot, int width)
{
    RiffSlot copy = slot;
    copy.IsBeingEdited = false;
    copy.IsDraggingIcon = false;
    copy.dragStaffCount = 0;
    fitTranscriptionInkRoom(pictures, copy, width);
    return copy;
}

QList<TranscriptionPageBand> pageBands(const PictureStore &pictures, const RiffSlot &printed, int width,
                                      int pageHeight)
{
    const QList<InkSpan> ink = transcriptionStaffLineInk(pictures, printed, width, 0);
    QList<TranscriptionPageBand> bands;
    for (int staff = 1; staff <= int(ink.size()); ++staff) {
        const InkSpan &span = ink.at(staff - 1);
        const int top = span.top - TranscriptionPagePaper;
        const int bottom = span.bottom + TranscriptionPagePaper;
        if (!bands.isEmpty()) {
            TranscriptionPageBand &last = bands.last();
            const int joinedTop = std::min(last.top, top);
            const int joinedBottom = std::max(last.bottom, bottom);
            if (joinedBottom - joinedTop <= pageHeight) {
                last = {last.firstStaffLine, staff, joinedTop, joinedBottom};
                continue;
            }
        }
        bands.append({staff, staff, top, bottom});
    }
    return bands;
}

void printTranscription(QPainter &painter, QPagedPaintDevice &device, const PictureStore &pictures,
                        const RiffSlot &slot, const QRectF &content)
{
    // Printing changes nothing of the slot: its screen height and grouping stay as they are.
    const int width = std::max(1, int(content.width()));
    const int pageHeight = std::max(1, int(content.height()));
    RiffSlot copy = printedSlot(pictures, slot, width);
    const QPointF scale = deviceScale(device);
    const QList<TranscriptionPageBand> bands = pageBands(pictures, copy, width, pageHeight);
    // Grouped and laid out once for every page: each page then draws only what it holds.
    const PreparedTranscription prepared(copy, width, 0);
    bool first = true;
    for (const TranscriptionPageBand &band : bands) {
        if (!first)
            device.newPage();
        first = false;
        // A staff line taller than the page is shrunk to fit it, whole.
        const int height = band.bottom - band.top;
        const double shrink = std::min(1.0, double(pageHeight) / height);
        painter.save();
        painter.scale(scale.x(), scale.y());
        painter.translate(content.topLeft());
        painter.scale(shrink, shrink);
        painter.translate(0, -band.top);
        painter.setClipRect(QRect(0, band.top, width, height));
        {
            // The pictures go to the printer as shapes, sharp at its resolution.
            PainterCanvas canvas(painter, width, &pictures);
            TranscriptionPaintOptions options;
            options.printing = true;
            // Only the page's own staff lines: ink of a neighbour reaching into its band prints
            // whole on the neighbour's page.
            options.staffLines = {band.firstStaffLine, band.lastStaffLine};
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

QList<TranscriptionPageBand> transcriptionPageBands(const PictureStore &pictures, const RiffSlot &slot, int width,
                                                    int pageHeight)
{
    return pageBands(pictures, printedSlot(pictures, slot, width), width, pageHeight);
}

int printRiffSlots(QPainter &painter, QPagedPaintDevice &device, SongRiff &riff, const PictureStore &pictures,
                   const std::function<const QTextDocument *(int index)> &noteDocument)
{
    const QRectF content = printContentRect(device);
    // A bitmap that still goes to the printer (a picture in a note) keeps every pixel as it is.
    painter.setRenderHint(QPainter::LosslessImageRendering);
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
