#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumicord {

/// The riff page's geometry, shared by the slot list's painting, its hit tests and the slot
/// operations, so that every place computes the same bands from the same inputs.
namespace SlotGeometry {

/// Margin around a note's paper and inset of the note field inside it.
inline constexpr int NoteBorder = 20;
inline constexpr int NoteInset = 20;
/// The smallest note field.
inline constexpr int MinimumNoteFieldHeight = 38;
/// Fixed band heights of the slot kinds whose height does not follow their content.
inline constexpr int LinkedFileHeight = 168;
inline constexpr int AudioHeight = 44;
inline constexpr int VideoHeight = 530;
inline constexpr int TranscriptionHeight = 160;
/// Extra rows a transcription slot takes for its editing strip.
inline constexpr int TranscriptionEditExtra = 32;
/// Height of a player's controller strip.
inline constexpr int MovieControllerHeight = 16;

/// One line of the page, in rows: the scroll bar's arrows move it by this, the mouse wheel by
/// Qt's wheel-scroll lines of it (a line of the default 24-pixel note text).
inline constexpr int LineStep = 28;

/// Rows of the page that can be scrolled above the canvas: the page's overflow, 0 when it fits.
int scrollRange(int totalHeight, int visibleHeight);
/// Rows of the page scrolled above the canvas: the scroll bar's value counts rows, so the page
/// moves by lines and pages however tall it is; a value beyond the overflow stops at its end.
int scrollOffset(int totalHeight, int visibleHeight, int barValue);
/// Height of a note field whose content is contentHeight pixels long (fraction dropped).
int noteFieldHeight(double contentHeight);
/// Band height of a note slot whose content is contentHeight pixels long.
int noteBandHeight(double contentHeight);
/// Canvas y of the first row of band index (sum of the heights before it, less the offset).
int slotTop(const QList<int> &heights, int index, int offset);
/// Index of the band holding canvas y (a band's bottom row excluded), or -1 below the last band.
int slotAtY(const QList<int> &heights, int y, int offset);
/// True when a riff with these slot kinds has something to print (a note or a transcription).
bool hasPrintableSlot(const QStringList &types);
/// Sum of the heights.
int totalHeight(const QList<int> &heights);

} // namespace SlotGeometry
} // namespace lumicord
