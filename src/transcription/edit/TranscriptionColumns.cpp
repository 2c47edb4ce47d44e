#include "transcription/edit/TranscriptionColumns.h"

#include "library/RiffSlot.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include <algorithm>

namespace lumicord {

void incrementTranscriptionColumns(RiffSlot &slot, int column)
{
    for (const TranscriptionObjectPtr &element : std::as_const(slot.TranscriptionItem)) {
        if (element->Column > column && TranscriptionGrid::isColumnOnGrid(element->Column))
            element->Column += 2;
    }
}

int columnAfterIncrements(int column, qint64 increments)
{
    if (!TranscriptionGrid::isColumnOnGrid(column) || increments <= 0)
        return column;
    // The increment that takes it past the last grid column is the last one that moves it.
    const qint64 movesUntilOffGrid = (TranscriptionGrid::MaxColumn - column) / 2 + 1;
    return column + 2 * int(std::min(increments, movesUntilOffGrid));
}

} // namespace lumicord
