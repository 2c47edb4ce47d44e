#include "transcription/bars/NoteTimes.h"

#include "library/RiffSlot.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include <QHash>
#include <QString>

#include <cmath>

namespace lumicord {

namespace {

// Kind names, folded to lower case, with their base times. Names are matched whole: "Quarter
// Triplet Note" is not a "Quarter Note", "Repeat Bar Left" not a "Repeat Bar".
const QHash<QString, int> &baseTimes()
{
    static const QHash<QString, int> table = [] {
        const struct {
            const char *value;
            int time;
        } values[] = {
            {"Whole", 192}, {"Half", 96}, {"Quarter", 48}, {"Quarter Triplet", 32}, {"8th", 24},
            {"8th Triplet", 16}, {"16th", 12}, {"16th Triplet", 8}, {"32nd", 6},
        };
        QHash<QString, int> times;
        for (const auto &value : values) {
            for (const char *family : {" Note", " X Note", " Slash Note", " Rest"})
                times.insert((QLatin1String(value.value) + QLatin1String(family)).toLower(), value.time);
        }
        times.insert(QStringLiteral("manual bar line"), -100);
        times.insert(QStringLiteral("repeat bar left"), -100);
        times.insert(QStringLiteral("repeat bar right"), -100);
        times.insert(QStringLiteral("repeat bar"), -200);
        return times;
    }();
    return table;
}

} // namespace

int GetNoteTimeInBar(const TranscriptionObject &element)
{
    const int base = baseTimes().value(element.objectType.toLower(), 0);
    // Every base time is even, so a dotted time is whole; bar markers are scaled as well.
    return element.IsDotted ? int(std::lround(base * 1.5)) : base;
}

int getLastColumnInTranscription(const RiffSlot &slot)
{
    int last = -1;
    for (const auto &element : slot.TranscriptionItem) {
        // A column off the grid, read from a damaged file, must not become a size or a loop bound.
        if (TranscriptionGrid::isColumnOnGrid(element->Column) && element->Column > last)
            last = element->Column;
    }
    return last;
}

} // namespace lumicord
