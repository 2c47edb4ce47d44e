#include "transcription/layout/ColumnQueries.h"

#include "library/RiffSlot.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/TranscriptionBeamGroup.h"
#include "transcription/model/TranscriptionGrid.h"

#include <algorithm>
#include <optional>

namespace lumicord {

namespace {

/// The row every element without a row of its own stands for in a column's row list.
constexpr int RowlessEntry = 3;

} // namespace

bool IsTiedNoteInNextColumn(const RiffSlot &slot, int column, int row)
{
    const qint64 next = qint64(column) + 2;
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (element->Column == next && continuesTieOnOtherRow(*element, row))
            return true;
    }
    return false;
}

QList<int> GetNotesInColumn(int column, const RiffSlot &slot)
{
    QList<int> rows;
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (element->Column == column)
            rows.append(chordRowOf(*element));
    }
    return rows;
}

bool isNoteHeadDisplaced(int row, int column, const RiffSlot &slot)
{
    const TranscriptionBeamGroup *group = beamGroupOfColumn(slot, column);
    if (!group)
        return false;
    const QList<int> rows = GetNotesInColumn(column, slot);
    const std::vector<ChordHead> heads = chordHeadsInSeconds({rows.begin(), rows.end()}, group->IsInverted);
    const auto head = std::lower_bound(heads.begin(), heads.end(), row,
                                       [](const ChordHead &h, int r) { return h.row < r; });
    return head != heads.end() && head->row == row && head->displaced;
}

bool isNoteColumnInverted(int column, const RiffSlot &slot)
{
    if (const TranscriptionBeamGroup *group = beamGroupOfColumn(slot, column))
        return group->IsInverted;
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (element->Column == column)
            return stemsDownForFirstRow(chordRowOf(*element));
    }
    return false;
}

int chordRowOf(const TranscriptionObject &element)
{
    return NoteTypeDoesNotHaveAUserDefinedRow(element.objectType) ? RowlessEntry : element.Row;
}

bool continuesTieOnOtherRow(const TranscriptionObject &element, int row)
{
    return element.IsTiedToPrevious && element.Row != row;
}

bool stemsDownForFirstRow(int firstRow)
{
    // As a lone note's picture is drawn: a note on the middle line points its stem down, and marks,
    // brackets and ties that ask for the stem's side must find it where it is drawn.
    return firstRow >= StandardNotationBottomLineRowNumber + 4;
}

const TranscriptionBeamGroup *beamGroupOfColumn(const RiffSlot &slot, int column)
{
    for (const TranscriptionBeamGroupPtr &group : slot.BeamedNotes) {
        for (const TranscriptionObjectPtr &element : std::as_const(group->Element)) {
            if (element->Column == column)
                return group.get();
        }
    }
    return nullptr;
}

std::vector<ChordHead> chordHeadsInSeconds(std::vector<int> rows, bool stemsDown)
{
    std::sort(rows.begin(), rows.end());
    std::vector<ChordHead> heads;
    std::optional<qint64> referenceRow; // the moving note of the lowest second
    const auto decide = [&](int row, bool lowestPairMoves) {
        // A row takes the answer of the first second it belongs to.
        if (!heads.empty() && heads.back().row == row)
            return;
        heads.push_back({row, lowestPairMoves});
    };
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const int lower = rows[i - 1];
        const int upper = rows[i];
        if (qint64(upper) != qint64(lower) + 1)
            continue;
        if (!referenceRow) {
            referenceRow = stemsDown ? lower : upper;
            decide(lower, stemsDown);
            decide(upper, !stemsDown);
            continue;
        }
        const auto sameParity = [&](int row) { return (row - *referenceRow) % 2 == 0; };
        decide(lower, sameParity(lower));
        decide(upper, sameParity(upper));
    }
    return heads;
}

} // namespace lumicord
