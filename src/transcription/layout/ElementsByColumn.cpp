/*
 * Sorts pointers to a slot's elements by column and cuts the sorted sequence into one half-open
 * range per occupied column. The constructor does all the sorting; later lookups binary search the
 * ranges and return spans into the sorted pointers. Such a span lasts no longer than the object
 * that gave it.
 */
#include "transcription/layout/ElementsByColumn.h"

#include "library/RiffSlot.h"

#include <algorithm>

namespace lumicord {

ElementsByColumn::ElementsByColumn(const RiffSlot &slot)
{
    mElements.reserve(std::size_t(slot.TranscriptionItem.size()));
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem)
        mElements.push_back(&element);
    // Stable: within a column the elements keep the order of the list.
    std::stable_sort(mElements.begin(), mElements.end(),
                     [](const TranscriptionObjectPtr *a, const TranscriptionObjectPtr *b) {
                         return (*a)->Column < (*b)->Column;
                     });
    for (std::size_t i = 0; i < mElements.size(); ++i) {
        const int column = (*mElements[i])->Column;
        // Equal columns are neighbours after the sort, so a range opens only where the column
        // changes: columns 0, 0, 4 give {0, 0, 2} and {4, 2, 3}.
        if (mColumns.empty() || mColumns.back().column != column)
            mColumns.push_back({column, i, i});
        mColumns.back().end = i + 1;
    }
}

ElementsByColumn::Elements ElementsByColumn::elements(const ColumnRange &range) const
{
    return Elements(mElements.data() + range.begin, range.end - range.begin);
}

ElementsByColumn::Elements ElementsByColumn::elementsAt(int column) const
{
    const std::optional<std::size_t> index = indexOf(column);
    return index ? elements(mColumns[*index]) : Elements();
}

std::optional<std::size_t> ElementsByColumn::indexOf(int column) const
{
    const auto found = std::lower_bound(mColumns.begin(), mColumns.end(), column,
                                        [](const ColumnRange &range, int c) { return range.column < c; });
    // In a gap between occupied columns the search stops at the next higher one, which is no
    // match.
    if (found == mColumns.end() || found->column != column)
        return std::nullopt;
    return std::size_t(found - mColumns.begin());
}

} // namespace lumicord
