#pragma once

// The grouping rules and column questions written out step by step: every question a walk over the
// whole element list or the whole group list, every column found by scanning the list again. Slow on
// purpose: the tests run the indexed code against it.

#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/layout/Beats.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/TranscriptionBeamGroup.h"
#include "transcription/layout/TranscriptionBeat.h"
#include "transcription/model/TranscriptionGrid.h"

#include <algorithm>

namespace lumicord::reference {

inline QList<int> notesInColumn(int column, const RiffSlot &slot)
{
    QList<int> rows;
    for (const auto &e : slot.TranscriptionItem) {
        if (e->Column == column)
            rows << (NoteTypeDoesNotHaveAUserDefinedRow(e->objectType) ? 3 : e->Row);
    }
    return rows;
}

inline const TranscriptionBeamGroup *groupOfColumn(int column, const RiffSlot &slot)
{
    for (const auto &group : slot.BeamedNotes) {
        for (const auto &e : group->Element) {
            if (e->Column == column)
                return group.get();
        }
    }
    return nullptr;
}

inline bool isNoteHeadDisplaced(int row, int column, const RiffSlot &slot)
{
    const TranscriptionBeamGroup *group = groupOfColumn(column, slot);
    if (!group)
        return false;
    const bool down = group->IsInverted;
    // Slash heads: the heads are taken from the stem's base, each into the first column of heads
    // whose last head lies far enough from it (four rows, five for a whole slash).
    int clear = 0;
    QList<int> slashRows;
    for (const auto &e : slot.TranscriptionItem) {
        if (e->Column != column)
            continue;
        slashRows << e->Row;
        if (e->objectType.contains(QLatin1String("Slash"), Qt::CaseInsensitive))
            clear = std::max(clear, e->objectType.startsWith(QLatin1String("Whole"), Qt::CaseInsensitive) ? 5 : 4);
    }
    if (clear > 0) {
        if (slashRows.size() < 2)
            return false;
        std::sort(slashRows.begin(), slashRows.end());
        if (down)
            std::reverse(slashRows.begin(), slashRows.end());
        QList<int> lastOf;
        for (int value : slashRows) {
            int at = 0;
            while (at < lastOf.size() && std::abs(value - lastOf[at]) < clear)
                ++at;
            if (value == row)
                return at > 0;
            if (at == lastOf.size())
                lastOf << value;
            else
                lastOf[at] = value;
        }
        return false;
    }
    QList<int> rows = notesInColumn(column, slot);
    std::sort(rows.begin(), rows.end());
    int previous = -100;
    bool seenPair = false;
    int reference = 0;
    for (int value : rows) {
        if (value == previous + 1) {
            const int lower = previous;
            const int upper = value;
            const bool lowest = !seenPair;
            if (lowest) {
                seenPair = true;
                reference = down ? lower : upper;
            }
            if (row == lower || row == upper) {
                if (lowest)
                    return down ? row == lower : row == upper;
                return (row - reference) % 2 == 0;
            }
        }
        previous = value;
    }
    return false;
}

inline bool isNoteColumnInverted(int column, const RiffSlot &slot)
{
    if (const TranscriptionBeamGroup *group = groupOfColumn(column, slot))
        return group->IsInverted;
    const QList<int> rows = notesInColumn(column, slot);
    return !rows.isEmpty() && rows.first() >= StandardNotationBottomLineRowNumber + 4;
}

inline bool isTiedNoteInNextColumn(const RiffSlot &slot, int column, int row)
{
    for (const auto &e : slot.TranscriptionItem) {
        if (e->Column == column + 2 && e->IsTiedToPrevious && e->Row != row)
            return true;
    }
    return false;
}

inline bool columnContainsObjectType(const RiffSlot &slot, int column, const QString &name, bool partial)
{
    for (const auto &e : slot.TranscriptionItem) {
        const bool equal = e->objectType.toLower() == name.toLower();
        const bool contains = partial && e->objectType.toLower().contains(name.toLower());
        if ((equal || contains) && e->Column == column)
            return true;
    }
    return false;
}

/// Beats as the steps build them, closing one beat for each beat length a column passes.
inline QList<TranscriptionBeat> beatArray(const RiffSlot &slot)
{
    const int last = getLastColumnInTranscription(slot);
    const qint64 length = transcriptionBeatLength(slot);
    QList<TranscriptionBeat> beats(1);
    qint64 sum = 0;
    for (int c = 0; c <= last; ++c) {
        int time = 0;
        for (const auto &e : slot.TranscriptionItem) {
            if (e->Column == c) {
                beats.last().element << e;
                time = std::max(time, GetNoteTimeInBar(*e));
            }
        }
        sum += time;
        if (length <= 0) {
            beats.append(TranscriptionBeat());
            continue;
        }
        while (sum >= length) {
            beats.append(TranscriptionBeat());
            sum -= length;
        }
    }
    if (beats.last().element.isEmpty())
        beats.removeLast();
    return beats;
}

/// One empty group per column, filled from the list, then the columns with two or more large notes.
inline QList<TranscriptionBeamGroupPtr> largeNoteGroups(const RiffSlot &slot)
{
    const int last = getLastColumnInTranscription(slot);
    QList<TranscriptionBeamGroupPtr> perColumn;
    for (int c = 0; c <= last; ++c)
        perColumn << std::make_shared<TranscriptionBeamGroup>();
    for (const auto &e : slot.TranscriptionItem) {
        if (e->Column < 0 || e->Column > last)
            continue;
        const auto &group = perColumn.at(e->Column);
        group->StartColumn = group->EndColumn = e->Column;
        if (elementKinds(e->objectType).testFlag(ElementKind::LargeNote))
            group->Element << e;
    }
    QList<TranscriptionBeamGroupPtr> groups;
    for (const auto &group : perColumn) {
        if (group->Element.size() >= 2)
            groups << group;
    }
    return groups;
}

} // namespace lumicord::reference
