#pragma once

#include <QtGlobal>

#include <optional>
#include <span>
#include <vector>

namespace lumicord {

struct RiffSlot;
struct TranscriptionObject;

/// The slot's elements on the grid grouped by column, for one run of the bar division pass, which
/// walks the columns from the left and only ever makes room right of the column it stands on.
///
/// Columns the walk has not reached yet are kept in two parts: the few just right of the walk, where
/// new parts go, with their exact columns; and all the others, as they stood when the run began plus
/// one shared count of increments, so making room costs nothing per element there. An element's
/// Column is current while its column is in the near part and once its column is taken; every
/// element's is after finish().
class BarColumnIndex {
public:
    /// The elements of one column in the order of the slot's list.
    struct Column {
        int column = 0;
        std::vector<TranscriptionObject *> elements;
    };

    explicit BarColumnIndex(const RiffSlot &slot);

    /// Takes the leftmost column not yet taken, on the grid, with its elements' Column set; none
    /// when no such column is left.
    std::optional<Column> takeNext();

    /// Moves every element right of the column two columns right; the column is at or right of the
    /// last one taken. Elements off the grid stay where they are.
    void makeRoomAfter(int column);

    /// Takes in an element just appended to the slot, its Column set, right of the last column taken.
    void add(TranscriptionObject *element);

    /// The elements of a column not taken yet, in list order; empty for an empty column, a column
    /// taken already, or one off the grid.
    std::span<TranscriptionObject *const> elementsAt(int column) const;

    /// Writes the current column into every element not taken yet.
    void finish();

private:
    int farColumn(const Column &group) const;
    void pullFarThrough(int column);

    std::vector<Column> mFar;  ///< columns not reached, ascending, by their column at the start
    std::size_t mFarHead = 0;  ///< the first of mFar not yet taken or moved to mNear
    qint64 mFarIncrements = 0; ///< increments since the start, each moving every column of mFar
    std::vector<Column> mNear; ///< columns not reached with exact columns, ascending, all left of mFar
};

} // namespace lumicord
