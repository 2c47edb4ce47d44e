/*
 * Places, finds and replaces elements of a slot's transcription by grid column, working directly
 * on the slot's element list. An insertion can shift the elements to the right, look up what
 * stands at a position, or clear what the new element replaces. The column arithmetic has a closed
 * form for many shifts at once, which must agree with the shift done step by step.
 */
#include "transcription/edit/TranscriptionColumns.h"

#include "library/RiffSlot.h"
#include "transcription/layout/ElementKinds.h"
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
    // The minimum is taken in 64 bits, so narrowing is harmless. From MaxColumn - 3, 3 / 2 + 1 = 2
    // moves end at MaxColumn + 1, however many increments follow.
    return column + 2 * int(std::min(increments, movesUntilOffGrid));
}

TranscriptionObjectPtr GetNoteAtRowAndColumn(int row, int column, const RiffSlot &slot)
{
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (element && element->Column == column
            && (element->Row == row || NoteTypeDoesNotHaveAUserDefinedRow(element->objectType)))
            return element;
    }
    return nullptr;
}

void RemoveTranscritionObjectAtElementLocation(const TranscriptionObject &element, RiffSlot &slot)
{
    const bool newIsRowless = NoteTypeDoesNotHaveAUserDefinedRow(element.objectType);
    // Backwards, so that a removal does not shift elements still to be visited.
    for (qsizetype i = slot.TranscriptionItem.size() - 1; i >= 0; --i) {
        const TranscriptionObjectPtr &old = slot.TranscriptionItem.at(i);
        if (!old || old->Column != element.Column)
            continue;
        if (newIsRowless || old->Row == element.Row || NoteTypeDoesNotHaveAUserDefinedRow(old->objectType))
            slot.TranscriptionItem.removeAt(i);
    }
}

} // namespace lumicord
