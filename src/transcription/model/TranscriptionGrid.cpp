#include "transcription/model/TranscriptionGrid.h"

#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/model/TranscriptionObject.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace lumicord {

bool IsTranscriptionStandardNotation(const RiffSlot &slot)
{
    return slot.TranscriptionLineCount == 5 && slot.TranscriptionClef != 0;
}

void RemoveTranscriptionItemsWithInvalidRowNumbers(RiffSlot &slot)
{
    if (slot.TranscriptionClef != 0)
        return;
    // In 64 bits: a line count read from a file may be anything.
    const qint64 highestValidRow = (qint64(slot.TranscriptionLineCount) - 1) * 2;
    bool removedAny = false;
    for (qsizetype i = slot.TranscriptionItem.size() - 1; i >= 0; --i) {
        // Only what sits on a string can fall off the staff; bar lines and repeat signs stand on a
        // row of their kind and belong to every line count.
        const TranscriptionObject &e = *slot.TranscriptionItem.at(i);
        if (e.Row > highestValidRow && !NoteTypeDoesNotHaveAUserDefinedRow(e.objectType)) {
            slot.TranscriptionItem.removeAt(i);
            removedAny = true;
        }
    }
    if (removedAny)
        RemoveHolesInTranscription(slot);
}

void RemoveHolesInTranscription(RiffSlot &slot)
{
    // The columns looked at are last, last - 2, ... down to 0 or 1. Closing the holes from right to
    // left never moves an element into a column still to be looked at, so each element moves left by
    // two for every column looked at that was empty at the start and lay left of it.
    const int last = getLastColumnInTranscription(slot);
    if (last < 0)
        return;
    const int base = last % 2;
    std::vector<bool> occupied(std::size_t((last - base) / 2) + 1, false); // index k: column base + 2k
    for (const TranscriptionObjectPtr &element : std::as_const(slot.TranscriptionItem)) {
        const int column = element->Column;
        if (column >= base && column <= last && (column - base) % 2 == 0)
            occupied[std::size_t((column - base) / 2)] = true;
    }
    std::vector<int> holesBelow(occupied.size() + 1, 0); // holesBelow[k]: empty among indexes 0 to k - 1
    for (std::size_t k = 0; k < occupied.size(); ++k)
        holesBelow[k + 1] = holesBelow[k] + (occupied[k] ? 0 : 1);
    for (const TranscriptionObjectPtr &element : std::as_const(slot.TranscriptionItem)) {
        if (element->Column <= base)
            continue;
        // Columns base + 2k below Column: k < (Column - base) / 2, rounded up.
        const qint64 below = std::min<qint64>((qint64(element->Column) - base + 1) / 2, qint64(occupied.size()));
        element->Column -= 2 * holesBelow[std::size_t(below)];
    }
}

namespace TranscriptionGrid {

bool isColumnOnGrid(int column)
{
    return column >= 0 && column <= MaxColumn;
}

bool isRowOnGrid(const RiffSlot &slot, int row)
{
    if (IsTranscriptionStandardNotation(slot))
        return row >= StandardNotationMinRow && row <= StandardNotationMaxRow;
    return isTablatureRow(slot, row);
}

bool isTablatureRow(const RiffSlot &slot, int row)
{
    return row >= 0 && row % 2 == 0 && row <= 2 * (drawableLineCount(slot) - 1);
}

int drawableLineCount(const RiffSlot &slot)
{
    return std::clamp(slot.TranscriptionLineCount, MinStaffLines, MaxStaffLines);
}

int drawableKey(const RiffSlot &slot)
{
    return slot.TranscriptionKey >= 0 && slot.TranscriptionKey <= 15 ? slot.TranscriptionKey : 0;
}

} // namespace TranscriptionGrid
} // namespace lumicord
