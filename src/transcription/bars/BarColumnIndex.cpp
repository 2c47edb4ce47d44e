/*
 * Groups a slot's elements by column and hands the groups out from left to right while room is
 * made and elements are added ahead of the walk. Groups start in `mFar`, where a move is only
 * counted, and pass through `mNear`, where columns are exact, before `takeNext` returns them.
 * Whatever touches a column first pulls the far groups up to it across, which keeps both parts
 * sorted and every near group left of the far ones. `finish` has to end the run, or far elements
 * keep outdated columns.
 */
#include "transcription/bars/BarColumnIndex.h"

#include "library/RiffSlot.h"
#include "transcription/edit/TranscriptionColumns.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include <algorithm>

namespace lumicord {

BarColumnIndex::BarColumnIndex(const RiffSlot &slot)
{
    std::vector<TranscriptionObject *> onGrid;
    onGrid.reserve(std::size_t(slot.TranscriptionItem.size()));
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (TranscriptionGrid::isColumnOnGrid(element->Column))
            onGrid.push_back(element.get());
    }
    // Stable: within a column the elements keep the order of the list.
    std::stable_sort(onGrid.begin(), onGrid.end(),
                     [](const TranscriptionObject *a, const TranscriptionObject *b) { return a->Column < b->Column; });
    for (TranscriptionObject *element : onGrid) {
        // Equal columns are adjacent after the sort, so a change of column starts a new group.
        if (mFar.empty() || mFar.back().column != element->Column)
            mFar.push_back({element->Column, {}});
        mFar.back().elements.push_back(element);
    }
}

int BarColumnIndex::farColumn(const Column &group) const
{
    return columnAfterIncrements(group.column, mFarIncrements);
}

// Moves the far columns that lie at or left of the column, and on the grid, to the near part, so that
// the shared count of increments can go on applying to all far columns alike.
void BarColumnIndex::pullFarThrough(int column)
{
    const qint64 limit = std::min<qint64>(column, TranscriptionGrid::MaxColumn);
    // A group that began at 10 stands at 16 after three increments, so it is pulled for column 16
    // but not for 15. The limit keeps groups pushed off the grid in the far part.
    while (mFarHead < mFar.size() && mFar[mFarHead].column + 2 * mFarIncrements <= limit) {
        Column group = std::move(mFar[mFarHead++]);
        group.column = farColumn(group);
        for (TranscriptionObject *element : group.elements)
            element->Column = group.column;
        mNear.push_back(std::move(group));
    }
}

std::optional<BarColumnIndex::Column> BarColumnIndex::takeNext()
{
    if (mNear.empty()) {
        // Far groups ascend, so when the first is off the grid, all later ones are too and the
        // walk ends.
        if (mFarHead >= mFar.size() || mFar[mFarHead].column + 2 * mFarIncrements > TranscriptionGrid::MaxColumn)
            return std::nullopt;
        pullFarThrough(farColumn(mFar[mFarHead]));
    }
    Column next = std::move(mNear.front());
    mNear.erase(mNear.begin());
    return next;
}

void BarColumnIndex::makeRoomAfter(int column)
{
    // Far groups at or left of `column` must leave first, or the shared increment below would move
    // them too. With near groups at 8 and 10 and a far one at 14, making room after 8 gives 8, 12
    // and 16.
    pullFarThrough(column);
    auto moving = std::upper_bound(mNear.begin(), mNear.end(), column,
                                   [](int c, const Column &group) { return c < group.column; });
    for (auto group = moving; group != mNear.end(); ++group) {
        group->column += 2;
        for (TranscriptionObject *element : group->elements)
            element->Column += 2;
    }
    // A column pushed off the grid is never walked and never moves again.
    mNear.erase(std::find_if(moving, mNear.end(),
                             [](const Column &group) { return !TranscriptionGrid::isColumnOnGrid(group.column); }),
                mNear.end());
    ++mFarIncrements;
}

void BarColumnIndex::add(TranscriptionObject *element)
{
    if (!TranscriptionGrid::isColumnOnGrid(element->Column))
        return;
    // Without this, a far group at the same column would stay apart and the column would have two
    // groups.
    pullFarThrough(element->Column);
    auto place = std::lower_bound(mNear.begin(), mNear.end(), element->Column,
                                  [](const Column &group, int c) { return group.column < c; });
    if (place == mNear.end() || place->column != element->Column)
        place = mNear.insert(place, Column{element->Column, {}});
    // The element is the newest in the slot's list, so the end of the group is its place in list
    // order.
    place->elements.push_back(element);
}

std::span<TranscriptionObject *const> BarColumnIndex::elementsAt(int column) const
{
    const auto near = std::lower_bound(mNear.begin(), mNear.end(), column,
                                       [](const Column &group, int c) { return group.column < c; });
    if (near != mNear.end() && near->column == column)
        return near->elements;
    // Far columns on the grid stand at their first column plus the increments.
    const qint64 first = column - 2 * mFarIncrements;
    // The search undoes the increments: column 16 after three of them is looked up as 10. It
    // starts at `mFarHead` because the groups before it have been moved out.
    const auto far = std::lower_bound(mFar.begin() + qsizetype(mFarHead), mFar.end(), first,
                                      [](const Column &group, qint64 c) { return group.column < c; });
    if (far != mFar.end() && far->column == first && TranscriptionGrid::isColumnOnGrid(column))
        return far->elements;
    return {};
}

void BarColumnIndex::finish()
{
    // Near groups are already exact, so only the far ones need their columns written.
    for (std::size_t i = mFarHead; i < mFar.size(); ++i) {
        const int column = farColumn(mFar[i]);
        for (TranscriptionObject *element : mFar[i].elements)
            element->Column = column;
    }
    mFarHead = mFar.size();
}

} // namespace lumicord
