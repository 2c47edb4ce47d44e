/*
 * Lists the columns of a slot's triplets as text, either three columns that form a run, such as
 * "0,2,4", or one column alone. A first pass over the elements marks which triplet values each
 * column holds; a second walks the even columns upwards from 0 and takes a run wherever one
 * starts.
 */
#include "transcription/layout/TripletColumns.h"

#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/model/TranscriptionObject.h"

#include <array>
#include <vector>

namespace lumicord {

QStringList GetTripletColumnLists(const RiffSlot &slot)
{
    const int last = getLastColumnInTranscription(slot);
    // The values in the order a run is tried where a column holds triplets of several values.
    constexpr std::array<ElementKind, 3> values{ElementKind::QuarterTriplet, ElementKind::EighthTriplet,
                                                ElementKind::SixteenthTriplet};
    const ElementKinds anyValue = ElementKind::QuarterTriplet | ElementKind::EighthTriplet | ElementKind::SixteenthTriplet;
    std::vector<ElementKinds> marks(std::size_t(last + 1));
    bool anyTriplet = false;
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        // The marks cover columns 0 to last, so an element outside them has no entry to set.
        if (element->Column < 0 || element->Column > last)
            continue;
        const ElementKinds kinds = elementKinds(element->objectType) & anyValue;
        marks[std::size_t(element->Column)] |= kinds;
        anyTriplet = anyTriplet || kinds.toInt() != 0;
    }
    QStringList lists;
    if (!anyTriplet)
        return lists;
    const auto marked = [&marks](int column, ElementKind value) {
        return marks[std::size_t(column)].testFlag(value);
    };
    int column = 0;
    while (column <= last) {
        bool run = false;
        // This also keeps column + 4 inside the marks. With last at 15 a run can start no later
        // than column 8.
        if (column < last - 5) {
            for (ElementKind value : values) {
                // All three columns must hold the same value; a quarter triplet followed by two
                // eighth triplets is no run.
                if (marked(column, value) && marked(column + 2, value) && marked(column + 4, value)) {
                    run = true;
                    break;
                }
            }
        }
        if (run) {
            lists << QStringLiteral("%1,%2,%3").arg(column).arg(column + 2).arg(column + 4);
            // The whole run is passed over, so its columns are not listed again: eighth triplets
            // in columns 0, 2, 4 and 6, with last at 15, give "0,2,4" and "6".
            column += 6;
            continue;
        }
        if ((marks[std::size_t(column)] & anyValue).toInt() != 0)
            lists << QString::number(column);
        column += 2;
    }
    return lists;
}

} // namespace lumicord
