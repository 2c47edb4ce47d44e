#pragma once

#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementsByColumn.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace lumicord {

struct RiffSlot;

/// The column questions for one paint or drop of a slot, answered from one sorting of its elements
/// and one walk over its beam groups, so that asking them for every element costs about as much as
/// a single walk. Answers are those of the walks in ColumnQueries for the slot as it stood when the
/// index was built (after the beaming, which the stem questions depend on); the slot's list and
/// groups must not change while the index is used.
class TranscriptionColumnIndex {
public:
    explicit TranscriptionColumnIndex(const RiffSlot &slot);

    /// The elements of the column in list order; empty when it holds none.
    ElementsByColumn::Elements elementsAt(int column) const { return mColumns.elementsAt(column); }

    /// As GetNotesInColumn: the column's rows in list order, 3 for kinds without a row of their own.
    QList<int> notesInColumn(int column) const;

    /// As isNoteHeadDisplaced.
    bool isNoteHeadDisplaced(int row, int column) const;

    /// As displacedHeadShift.
    int displacedHeadShift(int row, int column) const;

    /// As isNoteColumnInverted.
    bool isNoteColumnInverted(int column) const;

    /// As IsTiedNoteInNextColumn.
    bool isTiedNoteInNextColumn(int column, int row) const;

    /// As DoesColumnContainObjectType.
    bool columnContainsObjectType(int column, const QString &typeName, bool partialMatch) const;

private:
    ElementsByColumn mColumns;
    /// The stem direction of each column some group holds a member in, from the first such group.
    QHash<int, bool> mGroupStemsDown;
    /// For each of mColumns' columns held by a group, its heads in seconds: the range
    /// mHeadStart[i] to mHeadStart[i + 1] of mHeads.
    std::vector<std::size_t> mHeadStart;
    std::vector<ChordHead> mHeads;
};

} // namespace lumicord
