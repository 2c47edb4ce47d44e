#pragma once

#include <QtGlobal>

#include <memory>

namespace lumicord {

struct RiffSlot;
struct TranscriptionObject;

/// Makes room right of a column: adds 2 to the Column of every element standing right of it (Column
/// greater than the given one), in place and without changing the order of the list. Elements in
/// that column or left of it stay. Elements off the grid (see TranscriptionGrid) are never moved, so
/// a column kept from a damaged file cannot overflow; an element pushed past the last grid column
/// stays there.
void incrementTranscriptionColumns(RiffSlot &slot, int column);

/// Where an element that stood in the column ends after the given number of increments that each
/// had it right of their column: two columns further per increment, but no further once it has
/// passed the last grid column; a column off the grid comes back unchanged.
int columnAfterIncrements(int column, qint64 increments);

/// The element a grid position designates: the first, in list order, standing in the column that
/// lies on the row or stands for its whole column (a rest, bar kind or whole slash note); none when
/// no element does (an odd column never has one).
std::shared_ptr<TranscriptionObject> GetNoteAtRowAndColumn(int row, int column, const RiffSlot &slot);

/// Removes from the slot every element the new one replaces, before the new one is appended: in its
/// column, the element on its row, every element standing for the whole column, and, when the new
/// one stands for its whole column, all of them.
void RemoveTranscritionObjectAtElementLocation(const TranscriptionObject &element, RiffSlot &slot);

} // namespace lumicord
