#include "transcription/bars/NoteTimes.h"

#include "library/RiffSlot.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include <QHash>
#include <QString>

#include <cmath>

namespace lumicord {

namespace {

// Kind names with their base times, each as written and folded to lower case, so that the names the
// program itself writes are found without folding. Names are matched whole: "Quarter Triplet Note"
// is not a "Quarter Note", "Repeat Bar Left" not a "Repeat Bar".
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
        const auto add = [&times](const QString &name, int time) {
            times.insert(name, time);
            times.insert(name.toLower(), time);
        };
        for (const auto &value : values) {
            for (const char *family : {" Note", " X Note", " Slash Note", " Rest"})
                add(QLatin1String(value.value) + QLatin1String(family), value.time);
        }
        add(QStringLiteral("Manual Bar Line"), -100);
        add(QStringLiteral("Repeat Bar Left"), -100);
        add(QStringLiteral("Repeat Bar Right"), -100);
        add(QStringLiteral("Repeat Bar"), -200);
        return times;
    }();
    return table;
}

} // namespace

int GetNoteTimeInBar(const TranscriptionObject &element)
{
    const QHash<QString, int> &times = baseTimes();
    const auto written = times.constFind(element.objectType);
    const int base = written != times.constEnd() ? *written : times.value(element.objectType.toLower(), 0);
    // Every base time is even, so a dotted time is whole; bar markers are scaled as well.
    return element.IsDotted ? int(std::lround(base * 1.5)) : base;
}

int GetNoteTimeOfTimeSignatureDenominator(const RiffSlot &slot)
{
    switch (slot.TranscriptionTimeSignatureLower) {
    case 2:
        return 96;
    case 4:
        return 48;
    case 8:
        return 24;
    case 16:
        return 12;
    default:
        return 0;
    }
}

qint64 barLength(const RiffSlot &slot)
{
    const int beatUnit = GetNoteTimeOfTimeSignatureDenominator(slot);
    if (slot.TranscriptionTimeSignatureUpper < 1 || beatUnit == 0)
        return 0;
    return qint64(slot.TranscriptionTimeSignatureUpper) * beatUnit;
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
