#pragma once

#include "transcription/model/TranscriptionObject.h"

#include <QList>

#include <memory>

namespace lumicord {

/// Notes that draw their stems together: a run of beamable notes within one beat and one staff line
/// under a beam, or a chord of large notes in one column. Kept in the slot's BeamedNotes until the
/// next grouping; never written to a file.
struct TranscriptionBeamGroup {
    QList<TranscriptionObjectPtr> Element; ///< the members in column order, a chord's in list order
    int StartColumn = 0;                   ///< column of the first member
    int EndColumn = 0;                     ///< column of the last member
    bool IsInverted = false;               ///< the stems point down (the beam lies below the notes)
    int SlopeRise = 0;                     ///< rows from the first member to the last; 0 when too steep
    /// The 16th and 32nd beam lines: entry k of a start list and of its end list are the first and the
    /// last member under the k-th line (the same element for a stub).
    QList<TranscriptionObjectPtr> SixteenthLineStartElement;
    QList<TranscriptionObjectPtr> SixteenthLineEndElement;
    QList<TranscriptionObjectPtr> ThirtysecondLineStartElement;
    QList<TranscriptionObjectPtr> ThirtysecondLineEndElement;
};

using TranscriptionBeamGroupPtr = std::shared_ptr<TranscriptionBeamGroup>;

} // namespace lumicord
