#pragma once

#include <QList>
#include <QRectF>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace lumicord {

class PictureStore;
struct RiffSlot;
struct SongRiff;

/// Printed pages keep at least this much paper around what they show.
inline constexpr double MinimumPrintMarginMillimetres = 12.0;

/// Where a page's content goes, in points (the note's and staff's pixels) from the painter's
/// origin on `device`: its printable area, narrowed where it comes closer than the minimum margin
/// to the paper's edge.
QRectF printContentRect(const QPagedPaintDevice &device);

/// The parts of a transcription laid out `width` pixels wide that go on pages `pageHeight` pixels
/// high: each a band of whole staff lines from top to bottom of the slot, cut halfway between two
/// staff lines. A staff line taller than a page gets a page of its own.
QList<std::pair<int, int>> transcriptionPageBands(const RiffSlot &slot, int width, int pageHeight);

/// Prints the riff's notes and transcriptions on `device` through `painter`, each printed slot
/// from a new page, inside the printable area and at least the minimum margin from the paper's
/// edge: a note's text flows over as many pages as it needs; a transcription is laid out to the
/// page's width, one point per pixel, and its staff lines go on over as many pages as they need.
/// `noteDocument` gives slot i's note text. Returns the number of slots printed.
int printRiffSlots(QPainter &painter, QPagedPaintDevice &device, SongRiff &riff, const PictureStore &pictures,
                   const std::function<const QTextDocument *(int index)> &noteDocument);

} // namespace lumicord
