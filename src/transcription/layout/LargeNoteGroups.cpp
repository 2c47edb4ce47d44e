/*
 * Collects the notes of a chord into one group per column, so that they can share a stem. Both
 * forms for large notes end in CreateChordGroups, which walks the columns of the index and keeps
 * the elements of one kind. The name tests below it are separate from the grouping: they compare
 * the type names themselves, not the kind sets.
 */
#include "transcription/layout/LargeNoteGroups.h"

#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/ElementsByColumn.h"

namespace lumicord {

QList<TranscriptionBeamGroupPtr> CreateBeamGroupsForLargeNotes(const RiffSlot &slot)
{
    // The index may be a temporary, because the groups hold copies of the element pointers and
    // nothing that points into it.
    return CreateBeamGroupsForLargeNotes(slot, ElementsByColumn(slot));
}

QList<TranscriptionBeamGroupPtr> CreateBeamGroupsForLargeNotes(const RiffSlot &slot, const ElementsByColumn &byColumn)
{
    return CreateChordGroups(slot, byColumn, ElementKind::LargeNote);
}

QList<TranscriptionBeamGroupPtr> CreateChordGroups(const RiffSlot &slot, const ElementsByColumn &byColumn,
                                                   ElementKind kind)
{
    const int last = getLastColumnInTranscription(slot);
    QList<TranscriptionBeamGroupPtr> groups;
    for (const ElementsByColumn::ColumnRange &range : byColumn.columns()) {
        // The index also lists columns off the grid; they get no group.
        if (range.column < 0 || range.column > last)
            continue;
        QList<TranscriptionObjectPtr> members;
        for (const TranscriptionObjectPtr *element : byColumn.elements(range)) {
            if (elementKinds((*element)->objectType).testFlag(kind))
                members.append(*element);
        }
        // Two half notes and an 8th note in column 4 give, for LargeNote, one group of two
        // members; one half note and the 8th give none.
        if (members.size() < 2)
            continue;
        auto group = std::make_shared<TranscriptionBeamGroup>();
        group->Element = std::move(members);
        group->StartColumn = range.column;
        group->EndColumn = range.column;
        groups.append(std::move(group));
    }
    return groups;
}

bool objectTypeMatches(const QString &objectType, const QString &typeName, bool partialMatch)
{
    return objectType.compare(typeName, Qt::CaseInsensitive) == 0
        || (partialMatch && objectType.contains(typeName, Qt::CaseInsensitive));
}

bool DoesColumnContainObjectType(const RiffSlot &slot, int column, const QString &typeName, bool partialMatch)
{
    // Each call walks the slot's list until a match, so asking for many columns is cheaper through
    // TranscriptionColumnIndex.
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (element->Column == column && objectTypeMatches(element->objectType, typeName, partialMatch))
            return true;
    }
    return false;
}

} // namespace lumicord
