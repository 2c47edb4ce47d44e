#pragma once

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace lumicord {

class PictureStore;
struct SongRiff;

/// Prints the riff's notes and transcriptions on `device` through `painter`, each printed slot
/// from a new page: a note's text flows over as many pages as it needs; a transcription is drawn
/// at half the page's size and stretched over the page. `noteDocument` gives slot i's note text.
/// Returns the number of slots printed.
int printRiffSlots(QPainter &painter, QPagedPaintDevice &device, SongRiff &riff, const PictureStore &pictures,
                   const std::function<const QTextDocument *(int index)> &noteDocument);

} // namespace lumicord
