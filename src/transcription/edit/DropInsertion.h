#pragma once

#include <QPoint>
#include <QString>

#include <memory>

namespace lumicord {

struct RiffSlot;
struct StaffGeometry;
struct TranscriptionObject;

/// True when the slot has a time signature the bar engine can count with: both numbers above 0.
bool hasUsableTimeSignature(const RiffSlot &slot);

/// The automatic bar pass after an edit: re-divides the notes (at beats when the slot splits notes
/// at beats) and places the bar lines again. A slot without a complete time signature (3/0, 0/0)
/// is left exactly as it is, its bar lines included.
void recalculateBars(RiffSlot &slot);

/// Fits a drop column to the grid before an element is placed, opening a column where it goes
/// between two columns or before the first column of a staff line, and returns the even column the
/// element takes: past the last column it is appended (column 0 in an empty slot); an odd gap or a
/// margin code (base - 10000) opens the column right of it; an even column is used as it is.
int fitDropColumn(RiffSlot &slot, int column);

/// What a drop did to the slot, and so whether its file is to be written.
enum class DropOutcome {
    Abandoned,       ///< no drop position: nothing placed (an element picked up is gone)
    Inserted,        ///< an element was placed
    OrnamentPlaced,  ///< an ornament marked the element it landed on
    OrnamentRefused, ///< an ornament found no element, or one it does not apply to: nothing changed
};

/// Drops an object of `objectType` at `at` (x from the slot list's left, y from the slot's top)
/// over a slot laid out `width` wide: hands ornaments to PlaceNotationOrnament, else fits the
/// column, replaces what the new element lands on and appends it; in standard notation then
/// recomputes the bars (automatic bar lines) and the beams. An abandoned drop in standard notation
/// with automatic bar lines recomputes the bars all the same. Ends the slot's drag.
DropOutcome dropTranscriptionObject(RiffSlot &slot, const QString &objectType, QPoint at, int width);

/// Sets the mark of an ornament ("Ornament Sharp", ...) on the element at the grid position, unless
/// that kind of element refuses it; then, with automatic bar lines, recomputes the bars. Returns
/// true when the mark was set (the file is then to be written).
bool PlaceNotationOrnament(RiffSlot &slot, const QString &ornamentType, int column, int row);

/// Picks up the element drawn under `at` (pressedElement, on the paint's geometry `drawn`) from a
/// slot laid out `width` wide: fills the slot's drag fields from it (the picture is its Icon),
/// takes it out of the grid without closing its column, keeps the slot's staff lines standing for
/// the drag and regroups the beams. Returns the element, or none when nothing is drawn there.
std::shared_ptr<TranscriptionObject> pickUpTranscriptionElement(RiffSlot &slot, QPoint at, int width,
                                                                const StaffGeometry &drawn);

/// Ends the slot's drag: the dragged picture is no longer drawn and its staff lines are no longer
/// held.
void endTranscriptionDrag(RiffSlot &slot);

} // namespace lumicord
