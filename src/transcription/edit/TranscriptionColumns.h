#pragma once

#include <QtGlobal>

namespace lumicord {

struct RiffSlot;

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

} // namespace lumicord
