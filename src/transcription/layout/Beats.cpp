#include "transcription/layout/Beats.h"

#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/layout/ElementsByColumn.h"

#include <algorithm>

namespace lumicord {

qint64 transcriptionBeatLength(const RiffSlot &slot)
{
    // The note time of the lower number is 192 / lower for the lower numbers the program offers, and
    // 0 for every other value, so a slot without a time signature never divides by zero.
    const qint64 beatUnit = GetNoteTimeOfTimeSignatureDenominator(slot);
    switch (slot.TranscriptionBeamSetting) {
    case 1:
        return beatUnit;
    case 2:
        // Every beat unit is even, so half a bar is whole.
        return std::max<qint64>(0, slot.TranscriptionTimeSignatureUpper * beatUnit / 2);
    default:
        return 0;
    }
}

QList<int> CalculateMaxTimeInEachTranscriptionColumn(const RiffSlot &slot)
{
    const int last = getLastColumnInTranscription(slot);
    QList<int> times(last + 1, 0);
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (element->Column < 0 || element->Column > last)
            continue;
        int &entry = times[element->Column];
        entry = std::max(entry, GetNoteTimeInBar(*element));
    }
    return times;
}

QList<TranscriptionBeat> CreateTranscriptionBeatArray(const RiffSlot &slot)
{
    return CreateTranscriptionBeatArray(slot, ElementsByColumn(slot));
}

QList<TranscriptionBeat> CreateTranscriptionBeatArray(const RiffSlot &slot, const ElementsByColumn &byColumn)
{
    const QList<int> columnTimes = CalculateMaxTimeInEachTranscriptionColumn(slot);
    const qint64 beatLength = transcriptionBeatLength(slot);
    const std::span<const ElementsByColumn::ColumnRange> columns = byColumn.columns();
    auto next = std::lower_bound(columns.begin(), columns.end(), 0,
                                 [](const ElementsByColumn::ColumnRange &range, int c) { return range.column < c; });

    QList<TranscriptionBeat> beats(1);
    qint64 sum = 0;
    for (int column = 0; column < columnTimes.size(); ++column) {
        if (next != columns.end() && next->column == column) {
            for (const TranscriptionObjectPtr *element : byColumn.elements(*next))
                beats.last().element.append(*element);
            ++next;
        }
        sum += columnTimes.at(column);
        if (beatLength <= 0) {
            // No beat length: every column, odd and empty ones too, closes a beat.
            beats.append(TranscriptionBeat());
            continue;
        }
        for (; sum >= beatLength; sum -= beatLength)
            beats.append(TranscriptionBeat());
    }
    if (beats.last().element.isEmpty())
        beats.removeLast();
    return beats;
}

} // namespace lumicord
