#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class QPainter;

namespace lumicord {

/// Drawing of the riff page's slot list: the frame around the slots and the bands of the note,
/// video and audio slots. The slots' widgets sit on top; these functions only paint.
namespace SlotListPainter {

inline const QColor Background{0x7E, 0x7E, 0x7E};
inline const QColor Highlight{0xA7, 0xA7, 0xA7};
inline const QColor Separator{0x00, 0x00, 0x00};
inline const QColor EdgeDark{0x31, 0x31, 0x31};
inline const QColor EdgeLight{0xC9, 0xC9, 0xC9};
inline const QColor NoteOutline{0x61, 0x61, 0x61};

/// A video take's display.
inline constexpr int VideoDisplayWidth = 640;
inline constexpr int VideoDisplayHeight = 480;

/// Contrast ratio of two colours as the web's accessibility guidelines define it (1 to 21).
double contrastRatio(const QColor &a, const QColor &b);
/// `text` when it reads on `background` at a contrast of at least 4.5:1, else the lightest
/// darker shade of it that does.
QColor readableOn(const QColor &text, const QColor &background);

/// The canvas with no riff open: background and the two edge lines.
void paintEmpty(QPainter &g, QSize canvas);
/// The black last row of a band and, for every band but the first, its light first row.
void paintSeparators(QPainter &g, int top, int height, int width, bool first);
/// The area below the last band, starting at canvas row y, with its light first row when the riff
/// has slots; then the two edge lines over everything.
void paintBelowSlots(QPainter &g, int y, QSize canvas, bool anySlots);

/// A note slot's band: the frame, the white paper with rounded corners and its outline.
void paintNoteSlot(QPainter &g, int top, int height, int width);
/// Where a note slot's text field goes, in canvas coordinates.
QRect noteFieldRect(int top, int height, int width);

/// Where a video slot's player goes (display and controller strip), in canvas coordinates.
QRect videoPlayerRect(int top, int width, bool editing);
/// A video slot's band around its player.
void paintVideoSlot(QPainter &g, int top, int height, int width, bool editing);

/// Where an audio slot's controller strip goes, in canvas coordinates.
QRect audioPlayerRect(int top, int height, int width);
/// An audio slot's band around its player (the whole band when the player is collapsed).
void paintAudioSlot(QPainter &g, int top, int height, int width, bool collapsed);

} // namespace SlotListPainter
} // namespace lumicord
