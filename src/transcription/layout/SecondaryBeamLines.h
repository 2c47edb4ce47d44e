#pragma once

#include "transcription/layout/TranscriptionBeamGroup.h"

#include <QList>

namespace lumicord {

/// Appends to every group its 16th beam lines: one start and end pair for each stretch of
/// consecutive members that are 16th, 16th triplet or 32nd notes. Run once on new groups.
void AddSixteenthBarPlacementToBeamGroup(const QList<TranscriptionBeamGroupPtr> &groups);

/// Appends to every group its 32nd beam lines: one pair for each stretch of 32nd notes.
void AddThirtySecondBarPlacementToBeamGroup(const QList<TranscriptionBeamGroupPtr> &groups);

} // namespace lumicord
