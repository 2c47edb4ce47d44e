#pragma once

#include <QString>

#include <optional>

namespace lumicord {

struct RiffSlot;
struct TranscriptionObject;

/// Cuts a note or rest of the slot in front of a boundary: rewrites it with the split table's values
/// for the fitting time (the time left before the boundary) and writes the further parts of the row
/// in the next columns, tied for a note, making room right of them unless a column already holds the
/// tied continuation of a note of another row. Returns the remainder column (the element's column
/// plus 2 for each part); none, and nothing changed, when the table has no row for the time or the
/// element is neither a note nor a rest.
std::optional<int> splitElementAtBoundary(RiffSlot &slot, TranscriptionObject &element, int fittingTime);

/// Writes a span of time into the slot as a chain of new elements from the column on, in the row and
/// the family named by the type suffix (the cut element's type after its first blank), longest value
/// first, each note tied to the one before (rests never). Before each element it makes room from its
/// column on, unless the column already holds a tied element of another row: then the new element
/// joins it. A remainder the values cannot express (below 6 after the smallest) is not written.
void AppendNotesOfTime(RiffSlot &slot, int time, int column, int row, const QString &typeSuffix);

} // namespace lumicord
