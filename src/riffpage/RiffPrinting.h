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

/// Paper kept around the ink of a printed page's staff lines, in points.
inline constexpr int TranscriptionPagePaper = 4;

/// One printed page of a transcription: its staff lines `firstStaffLine` to `lastStaffLine`
/// (from 1), shown from `top` to `bottom` of the slot as it prints.
struct TranscriptionPageBand {
    int firstStaffLine = 1;
    int lastStaffLine = 1;
    int top = 0;
    int bottom = 0;
};

/// The pages of a transcription laid out `width` pixels wide on pages `pageHeight` pixels high, in
/// order: each holds whole staff lines, as many as fit, and shows from the top of the highest ink of
/// them to the bottom of the lowest (every element, mark, beam, tie, triplet mark and ledger line
/// of those staff lines) with TranscriptionPagePaper to spare. A page prints its own staff lines
/// only, so ink of neighbouring staff lines that reaches into each other's room never prints cut.
/// A staff line taller than a page gets a page of its own and is printed shrunk to fit it.
QList<TranscriptionPageBand> transcriptionPageBands(const PictureStore &pictures, const RiffSlot &slot, int width,
                                                    int pageHeight);

/// Prints the riff's notes and transcriptions on `device` through `painter`, each printed slot
/// from a new page, inside the printable area and at least the minimum margin from the paper's
/// edge: a note's text flows over as many pages as it needs; a transcription is laid out to the
/// page's width, one point per pixel, and its staff lines go on over as many pages as they need.
/// `noteDocument` gives slot i's note text. Returns the number of slots printed.
int printRiffSlots(QPainter &painter, QPagedPaintDevice &device, SongRiff &riff, const PictureStore &pictures,
                   const std::function<const QTextDocument *(int index)> &noteDocument);

} // namespace lumicord
