#pragma once

#include "transcription/model/TranscriptionObject.h"

#include <QList>

namespace lumicord {

/// One beat of a standard-notation slot while it is grouped: the elements that start in it, in
/// column order and, within a column, in the order of the slot's list. Lives for one grouping.
/// The counters are part of the record but nothing fills them; they stay 0.
struct TranscriptionBeat {
    QList<TranscriptionObjectPtr> element;
    int Duration = 0;
    int ElementDurationSum = 0;
    int MeasureNumber = 0;
    int BeatNumberInMeasure = 0;
    int StartColumn = 0;
    int EndColumn = 0;
};

} // namespace lumicord
