#pragma once

#include <QPoint>

#include <memory>

namespace lumicord {

class TranscriptionCanvas;
struct RiffSlot;
struct StaffGeometry;
struct TranscriptionObject;

// Where a point over a transcription slot drops an object. x counts from the slot list's left
// edge, y from the slot's top edge; `width` is the width of the slot list the slot is laid out in.
// Every answer comes from the slot's staff layout (StaffLayout), the same one the painter uses,
// so what is highlighted is what a release there does.

/// The first column a point before the first column of staff line j stands for is reported as the
/// global number of that staff line's first column minus this (exactly -10000 on the first line).
inline constexpr int DropMarginCode = 10000;

/// The grid column under the point: an even column, an odd gap between two columns (or after the
/// last column of a staff line), base - DropMarginCode for the room before the first column of a
/// staff line whose first column is base, or -1 for no drop position (off every staff line, more
/// than 40 pixels left of its first column, or beyond the slot list's right edge less 5). A point
/// right of a staff line's last column is the gap after it.
int CalculateNotationDropColumn(const RiffSlot &slot, int x, int y, int width);

/// The grid row under the point: the row drawn nearest to y (0 to 31 in standard notation; in
/// tablature the nearest string, an even row from 0 to the top line) on the nearest staff line, or
/// -1 more than half a step (half a line spacing in tablature) beyond its outermost rows.
int CalculateNotationDropRow(const RiffSlot &slot, int x, int y, int width);

/// Where the dragged picture's point (a note's head, a fret's figure) is drawn for the pointer at
/// `mouse` (y from the slot's top): at the pointer's x on the row a release there gives the slot's
/// dragObjectType; at the pointer itself for a kind that keeps no row of its own, an ornament, or
/// where a release drops nothing.
QPoint dragPicturePoint(const RiffSlot &slot, QPoint mouse, int width);

/// The element a drop of `objectType` at the point would hit: the one standing at the drop column
/// and row (row 18 for a kind that stands for its whole column); for a rest or bar kind over a
/// column holding no such element, the column's first element. None otherwise.
std::shared_ptr<TranscriptionObject> dropTargetElement(const RiffSlot &slot, const QString &objectType, int x, int y,
                                                       int width);

/// The element a press at the point takes: on the row under the point (as for a drop), the one
/// whose column is drawn within half a column width of x on the staff line under the point, the
/// nearest if two are; columns are where `drawn` (the paint's geometry, with the room made for
/// accidentals) puts them, so that what is pressed is what is shown there. None otherwise.
std::shared_ptr<TranscriptionObject> pressedElement(const RiffSlot &slot, QPoint at, int width,
                                                    const StaffGeometry &drawn);

/// Draws the element a drop of the slot's dragObjectType at `mouse` would hit as a solid red
/// silhouette over its picture, on the paint's geometry; draws nothing when there is none or it
/// has no picture. `mouse.y()` counts from the slot's top.
void DrawHighlightedDropTarget(TranscriptionCanvas &g, const RiffSlot &slot, QPoint mouse, const StaffGeometry &geometry,
                               int width);

} // namespace lumicord
