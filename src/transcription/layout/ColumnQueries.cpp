/*
 * Answers how the notes of one column are drawn: which way the stems point and which heads step
 * aside so that they do not overlap. The answers are worked out anew from the slot's elements and
 * BeamedNotes at each call, and nothing is cached. For a head's shift, displacedHeadShift finds
 * the column's group, gathers its elements and lets columnChordHeads choose between the rule for
 * plain heads and the one for slash heads. The groups must therefore already carry their stem
 * direction, as AutoBeamNotationNotes leaves them.
 */
#include "transcription/layout/ColumnQueries.h"

#include "library/RiffSlot.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/TranscriptionBeamGroup.h"
#include "transcription/model/TranscriptionGrid.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace lumicord {

namespace {

/// The row every element without a row of its own stands for in a column's row list.
constexpr int RowlessEntry = 3;

} // namespace

bool IsTiedNoteInNextColumn(const RiffSlot &slot, int column, int row)
{
    // Added in 64 bits, so a column near the int limit cannot overflow and simply matches nothing.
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
    return displacedHeadShift(row, column, slot) != 0;
}

int displacedHeadShift(int row, int column, const RiffSlot &slot)
{
    const TranscriptionBeamGroup *group = beamGroupOfColumn(slot, column);
    if (!group)
        return 0;
    std::vector<const TranscriptionObject *> elements;
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (element->Column == column)
            elements.push_back(element.get());
    }
    // A lone head has no neighbour to make room for.
    if (elements.size() < 2)
        return 0;
    const std::vector<ChordHead> heads = columnChordHeads(elements, group->IsInverted);
    // The binary search relies on both placing rules returning their heads in ascending row order.
    // A row missing from the list belongs to no second and stays on the stem's own side.
    const auto head = std::lower_bound(heads.begin(), heads.end(), row,
                                       [](const ChordHead &h, int r) { return h.row < r; });
    return head != heads.end() && head->row == row ? head->shift : 0;
}

namespace {

// True when the kind's name holds "slash" in any letter case: a plain loop, as every element of
// every chord is asked at each paint.
bool namesSlash(QStringView kind)
{
    static constexpr char word[] = "slash";
    constexpr qsizetype length = sizeof(word) - 1;
    for (qsizetype i = 0; i + length <= kind.size(); ++i) {
        qsizetype k = 0;
        // Setting bit 0x20 turns an ASCII capital into its small letter, so "Slash" and "SLASH"
        // both match. A kind shorter than the word never enters the outer loop.
        while (k < length && (kind[i + k].unicode() | 0x20) == word[k])
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

} // namespace

std::optional<HeadSpread> slashHeadSpread(const TranscriptionObject &element)
{
    if (!namesSlash(element.objectType))
        return std::nullopt;
    // A slash head is 18 pixels tall (three rows) and 17 wide; a whole one 24 by 24.
    if (element.objectType.startsWith(QLatin1String("Whole"), Qt::CaseInsensitive))
        return HeadSpread{5, 26};
    // The clear distance is one row more than the head's height (3 + 1, or 4 + 1 for a whole
    // head), and the shift is its width plus two pixels.
    return HeadSpread{4, 19};
}

std::vector<ChordHead> columnChordHeads(const std::vector<const TranscriptionObject *> &elements, bool stemsDown)
{
    std::optional<HeadSpread> widest;
    for (const TranscriptionObject *element : elements) {
        if (const std::optional<HeadSpread> spread = slashHeadSpread(*element)) {
            if (!widest || spread->clearRows > widest->clearRows)
                widest = spread;
        }
    }
    std::vector<int> rows;
    rows.reserve(elements.size());
    for (const TranscriptionObject *element : elements)
        rows.push_back(widest ? element->Row : chordRowOf(*element));
    return widest ? chordHeadsApart(std::move(rows), stemsDown, *widest) : chordHeadsInSeconds(std::move(rows), stemsDown);
}

std::vector<ChordHead> chordHeadsApart(std::vector<int> rows, bool stemsDown, HeadSpread spread)
{
    std::sort(rows.begin(), rows.end());
    // Elements on the same row share one head; left in, a duplicate would be pushed aside from
    // itself.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (stemsDown)
        std::reverse(rows.begin(), rows.end());
    std::vector<int> lastOfColumn;
    std::vector<ChordHead> heads;
    heads.reserve(rows.size());
    for (const int row : rows) {
        std::size_t column = 0;
        // Comparing with the last head of each column is enough, since the rows are walked in one
        // direction and the last one is the nearest. With stems up, clearRows 4 and shift 19, rows
        // 4, 5, 6, 9 get shifts 0, 19, 38, 0: row 9 is 5 away from row 4 and returns to the first
        // column.
        while (column < lastOfColumn.size() && std::abs(qint64(row) - lastOfColumn[column]) < spread.clearRows)
            ++column;
        if (column == lastOfColumn.size())
            lastOfColumn.push_back(row);
        else
            lastOfColumn[column] = row;
        heads.push_back({row, column > 0, int(column) * spread.shift});
    }
    // The walk ran from the top row down, so the list is turned back to the ascending order that
    // displacedHeadShift searches in.
    if (stemsDown)
        std::reverse(heads.begin(), heads.end());
    return heads;
}

bool isNoteColumnInverted(int column, const RiffSlot &slot)
{
    if (const TranscriptionBeamGroup *group = beamGroupOfColumn(slot, column))
        return group->IsInverted;
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (element->Column == column)
            return stemsDownForFirstRow(chordRowOf(*element));
    }
    // An empty column counts as stems up.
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

// The pointer is borrowed from BeamedNotes and must not be kept once that list is replaced.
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
        heads.push_back({row, lowestPairMoves, lowestPairMoves ? DisplacedHeadShift : 0});
    };
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const int lower = rows[i - 1];
        const int upper = rows[i];
        // Equal rows and rows two or more apart form no second. The sum is widened so that the
        // largest int row does not overflow.
        if (qint64(upper) != qint64(lower) + 1)
            continue;
        if (!referenceRow) {
            // Fixes the side for the whole chord. Rows 4, 5, 6 with stems up make 5 the reference:
            // 5 moves while 4 and 6 stay. With stems down 4 is the reference, so 4 and 6 move and
            // 5 stays.
            referenceRow = stemsDown ? lower : upper;
            decide(lower, stemsDown);
            decide(upper, !stemsDown);
            continue;
        }
        // Also carries the pattern across a gap: for rows 4, 5, 8, 9 with stems up the reference
        // is 5, so 9 moves and 8 stays.
        const auto sameParity = [&](int row) { return (row - *referenceRow) % 2 == 0; };
        decide(lower, sameParity(lower));
        decide(upper, sameParity(upper));
    }
    return heads;
}

} // namespace lumicord
