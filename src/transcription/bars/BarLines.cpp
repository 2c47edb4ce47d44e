#include "transcription/bars/BarLines.h"

#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/edit/TranscriptionColumns.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace lumicord {

namespace {

constexpr int RepeatBarTime = -200;

bool isAutomaticBarLine(const TranscriptionObject &element)
{
    return element.objectType.compare(QLatin1String("Bar Line"), Qt::CaseInsensitive) == 0;
}

// Removing lines one at a time, from the end of the list, and moving every element right of each
// line two columns left, as it was placed. Used when an element stands on an odd column, where the
// moves do not keep the order of columns.
void removeOneByOne(RiffSlot &slot)
{
    QList<TranscriptionObjectPtr> &items = slot.TranscriptionItem;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (!isAutomaticBarLine(*items.at(i)))
            continue;
        const int column = items.at(i)->Column;
        items.removeAt(i);
        if (!TranscriptionGrid::isColumnOnGrid(column))
            continue; // a line off the grid took no column
        for (const TranscriptionObjectPtr &element : std::as_const(items)) {
            if (element->Column > column && TranscriptionGrid::isColumnOnGrid(element->Column))
                element->Column -= 2;
        }
    }
}

// The same result in one sweep when every element on the grid stands on an even column. Even column
// 2k is cell k. Taking out a line moves everything right of its cell one cell left, so its cell and
// the next one become one: a removal deletes the first boundary between cells at or after the line's
// cell that is still there (boundary k lies between cells k and k + 1). An element's final cell is
// its cell less the boundaries deleted left of it.
void removeByMergingCells(RiffSlot &slot, int lastCell)
{
    QList<TranscriptionObjectPtr> &items = slot.TranscriptionItem;
    // nextBoundary[k]: k while boundary k is there, else a boundary further right (path-halved).
    std::vector<int> nextBoundary(std::size_t(lastCell) + 2);
    std::iota(nextBoundary.begin(), nextBoundary.end(), 0);
    std::vector<int> deleted(std::size_t(lastCell) + 2, 0);
    const auto findBoundary = [&nextBoundary](int k) {
        while (nextBoundary[std::size_t(k)] != k) {
            nextBoundary[std::size_t(k)] = nextBoundary[std::size_t(nextBoundary[std::size_t(k)])];
            k = nextBoundary[std::size_t(k)];
        }
        return k;
    };
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const TranscriptionObject &element = *items.at(i);
        if (!isAutomaticBarLine(element) || !TranscriptionGrid::isColumnOnGrid(element.Column))
            continue;
        const int boundary = findBoundary(element.Column / 2);
        if (boundary <= lastCell) { // beyond the last cell nothing is left to move
            deleted[std::size_t(boundary)] = 1;
            nextBoundary[std::size_t(boundary)] = boundary + 1;
        }
    }
    std::vector<int> deletedLeftOf(std::size_t(lastCell) + 1, 0); // boundaries deleted left of cell k
    for (int k = 1; k <= lastCell; ++k)
        deletedLeftOf[std::size_t(k)] = deletedLeftOf[std::size_t(k - 1)] + deleted[std::size_t(k - 1)];
    items.removeIf([](const TranscriptionObjectPtr &element) { return isAutomaticBarLine(*element); });
    for (const TranscriptionObjectPtr &element : std::as_const(items)) {
        if (TranscriptionGrid::isColumnOnGrid(element->Column))
            element->Column -= 2 * deletedLeftOf[std::size_t(element->Column / 2)];
    }
}

} // namespace

void RemoveBarLines(RiffSlot &slot)
{
    bool anyLine = false;
    bool allEven = true;
    int lastColumn = -1;
    for (const TranscriptionObjectPtr &element : std::as_const(slot.TranscriptionItem)) {
        anyLine = anyLine || isAutomaticBarLine(*element);
        if (TranscriptionGrid::isColumnOnGrid(element->Column)) {
            allEven = allEven && element->Column % 2 == 0;
            lastColumn = std::max(lastColumn, element->Column);
        }
    }
    if (!anyLine)
        return;
    if (allEven)
        removeByMergingCells(slot, std::max(lastColumn, 0) / 2);
    else
        removeOneByOne(slot);
}

void AddBarLines(RiffSlot &slot)
{
    if (slot.TranscriptionBarSetting != 0)
        return;
    RemoveBarLines(slot);
    const qint64 bar = barLength(slot);
    const int last = getLastColumnInTranscription(slot);
    if (last < 0)
        return;

    // Each column's longest time; a bar kind's marker takes the column's place.
    std::vector<int> columnTime(std::size_t(last) + 1, 0);
    for (const TranscriptionObjectPtr &element : std::as_const(slot.TranscriptionItem)) {
        if (!TranscriptionGrid::isColumnOnGrid(element->Column))
            continue;
        int &entry = columnTime[std::size_t(element->Column)];
        const int time = GetNoteTimeInBar(*element);
        if (entry < time || time < 0)
            entry = time;
    }

    // The columns after which a line goes, counted before any line is placed. Without a usable time
    // signature no sum completes a bar; the line after a repeat-measure sign does not need one.
    std::vector<int> lineAfter;
    qint64 sum = 0;
    for (int column = 0; column <= last; ++column) {
        const int time = columnTime[std::size_t(column)];
        if (time < 0) {
            if (time == RepeatBarTime)
                lineAfter.push_back(column);
            sum = 0;
            continue;
        }
        sum += time;
        if (bar > 0 && sum == bar) {
            lineAfter.push_back(column);
            sum = 0;
        }
    }
    if (lineAfter.empty())
        return;

    // Placing a line after column c moves everything right of c two columns right; an element thus
    // moves once for every line placed left of it.
    for (const TranscriptionObjectPtr &element : std::as_const(slot.TranscriptionItem)) {
        const auto linesLeft = std::lower_bound(lineAfter.begin(), lineAfter.end(), element->Column) - lineAfter.begin();
        element->Column = columnAfterIncrements(element->Column, linesLeft);
    }
    for (std::size_t i = 0; i < lineAfter.size(); ++i) {
        auto line = std::make_shared<TranscriptionObject>();
        line->objectType = QStringLiteral("Bar Line");
        line->Row = StandardNotationBottomLineRowNumber + 8;
        line->Column = lineAfter[i] + 2 * int(i) + 2;
        line->setIconFromType(slot);
        slot.TranscriptionItem.append(std::move(line));
    }
}

} // namespace lumicord
