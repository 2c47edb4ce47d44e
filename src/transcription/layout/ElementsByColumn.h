#pragma once

#include "transcription/model/TranscriptionObject.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace lumicord {

struct RiffSlot;

/// The slot's elements grouped by column, built once for a pass of the grouping or drawing code so
/// that the pass never scans the whole list per column: the columns in ascending order, each with
/// its elements in the order of the slot's list (so "the first element of the column in list order"
/// keeps its meaning). It points into the slot's list, which must not change while it is used.
class ElementsByColumn {
public:
    struct ColumnRange {
        int column = 0;
        std::size_t begin = 0; ///< first of the column's elements in the sorted order
        std::size_t end = 0;   ///< one past its last
    };
    using Elements = std::span<const TranscriptionObjectPtr *const>;

    explicit ElementsByColumn(const RiffSlot &slot);

    /// Every occupied column, ascending, also columns off the grid.
    std::span<const ColumnRange> columns() const { return mColumns; }

    /// The elements of one of columns(), in list order.
    Elements elements(const ColumnRange &range) const;

    /// The elements standing in the column, in list order; empty when it holds none.
    Elements elementsAt(int column) const;

    /// The position of the column among columns(); none when it holds no element.
    std::optional<std::size_t> indexOf(int column) const;

private:
    std::vector<const TranscriptionObjectPtr *> mElements; ///< by column, then in list order
    std::vector<ColumnRange> mColumns;
};

} // namespace lumicord
