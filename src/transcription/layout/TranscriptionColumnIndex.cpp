/*
 * Prepares the answers to column questions about a slot in its constructor, so that the queries
 * are mere lookups. The elements are sorted by column first, then the beam groups give each column
 * its stem direction, and from both come the chord heads of the grouped columns. Queries about
 * stems and displaced heads read these stored results, while the others go to the column's
 * elements.
 */
#include "transcription/layout/TranscriptionColumnIndex.h"

#include "library/RiffSlot.h"
#include "transcription/layout/LargeNoteGroups.h"
#include "transcription/layout/TranscriptionBeamGroup.h"

#include <algorithm>
#include <limits>

namespace lumicord {

TranscriptionColumnIndex::TranscriptionColumnIndex(const RiffSlot &slot)
    : mColumns(slot)
{
    for (const TranscriptionBeamGroupPtr &group : slot.BeamedNotes) {
        for (const TranscriptionObjectPtr &element : std::as_const(group->Element)) {
            // The first group that holds a member in a column decides for it.
            if (!mGroupStemsDown.contains(element->Column))
                mGroupStemsDown.insert(element->Column, group->IsInverted);
        }
    }
    const std::span<const ElementsByColumn::ColumnRange> columns = mColumns.columns();
    // One start per column plus a closing one, so that the heads of the last column end like those
    // of the others.
    mHeadStart.reserve(columns.size() + 1);
    std::vector<const TranscriptionObject *> elements;
    for (const ElementsByColumn::ColumnRange &range : columns) {
        // Stored before the skip below, so that a column without heads gets an empty range and the
        // positions stay in step with mColumns.
        mHeadStart.push_back(mHeads.size());
        const auto stemsDown = mGroupStemsDown.constFind(range.column);
        if (stemsDown == mGroupStemsDown.constEnd() || range.end - range.begin < 2)
            continue;
        elements.clear();
        // The heads come from the whole column, not just from the members of the group that set
        // its stem direction.
        for (const TranscriptionObjectPtr *element : mColumns.elements(range))
            elements.push_back(element->get());
        const std::vector<ChordHead> heads = columnChordHeads(elements, *stemsDown);
        mHeads.insert(mHeads.end(), heads.begin(), heads.end());
    }
    mHeadStart.push_back(mHeads.size());
}

QList<int> TranscriptionColumnIndex::notesInColumn(int column) const
{
    QList<int> rows;
    // Elements that share a row each add it, so a row can occur more than once.
    for (const TranscriptionObjectPtr *element : mColumns.elementsAt(column))
        rows.append(chordRowOf(**element));
    return rows;
}

bool TranscriptionColumnIndex::isNoteHeadDisplaced(int row, int column) const
{
    return displacedHeadShift(row, column) != 0;
}

int TranscriptionColumnIndex::displacedHeadShift(int row, int column) const
{
    const std::optional<std::size_t> index = mColumns.indexOf(column);
    if (!index)
        return false;
    const auto first = mHeads.begin() + qsizetype(mHeadStart[*index]);
    const auto last = mHeads.begin() + qsizetype(mHeadStart[*index + 1]);
    // This search needs the heads of a column in ascending row order, as columnChordHeads has to
    // deliver them. A row without a head gives a shift of 0.
    const auto head = std::lower_bound(first, last, row, [](const ChordHead &h, int r) { return h.row < r; });
    return head != last && head->row == row ? head->shift : 0;
}

bool TranscriptionColumnIndex::isNoteColumnInverted(int column) const
{
    const auto stemsDown = mGroupStemsDown.constFind(column);
    if (stemsDown != mGroupStemsDown.constEnd())
        return *stemsDown;
    // Outside the groups the column's first element in list order decides alone; an empty column
    // counts as not inverted.
    const ElementsByColumn::Elements elements = mColumns.elementsAt(column);
    return !elements.empty() && stemsDownForFirstRow(chordRowOf(**elements.front()));
}

bool TranscriptionColumnIndex::isTiedNoteInNextColumn(int column, int row) const
{
    // The next column is two further on. The sum is taken in 64 bits, since a column close to the
    // largest int would overflow.
    const qint64 next = qint64(column) + 2;
    if (next > std::numeric_limits<int>::max())
        return false;
    const ElementsByColumn::Elements elements = mColumns.elementsAt(int(next));
    return std::any_of(elements.begin(), elements.end(), [row](const TranscriptionObjectPtr *element) {
        return continuesTieOnOtherRow(**element, row);
    });
}

bool TranscriptionColumnIndex::columnContainsObjectType(int column, const QString &typeName, bool partialMatch) const
{
    // The same name test as DoesColumnContainObjectType, but run over this column's elements only.
    const ElementsByColumn::Elements elements = mColumns.elementsAt(column);
    return std::any_of(elements.begin(), elements.end(), [&](const TranscriptionObjectPtr *element) {
        return objectTypeMatches((*element)->objectType, typeName, partialMatch);
    });
}

} // namespace lumicord
