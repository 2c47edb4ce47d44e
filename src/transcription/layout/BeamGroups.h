#pragma once

#include "transcription/layout/TranscriptionBeamGroup.h"
#include "transcription/layout/TranscriptionBeat.h"

#include <QList>

namespace lumicord {

struct RiffSlot;

/// Groups a standard-notation slot's notes for drawing, for a surface this wide (a staff-line break
/// cuts a group): cuts the notes into beats, forms the beam groups and the groups of chords of large
/// notes, stores them in BeamedNotes and marks exactly their members to be drawn as bare heads.
/// Under "No beam grouping" (beam setting 0) only chords are grouped, one group per column, so that
/// a chord has one stem and one flag. For tablature it changes nothing at all.
void AutoBeamNotationNotes(RiffSlot &slot, int width);

/// The groups of the beats: each run of two or more beamable notes within one beat and one staff
/// line, with its secondary beam lines, then the groups of chords of large notes; every group with
/// its stem direction and slope. Anything not beamable (a rest, a longer note, a bar line) and a
/// staff-line break end a run; a run of one note is no group.
QList<TranscriptionBeamGroupPtr> CreateTranscriptionBeams(const QList<TranscriptionBeat> &beats, const RiffSlot &slot,
                                                          int width);

/// Sets each group's stem direction from the member farthest from the middle line: down when it lies
/// on or above the middle line (also when the farthest above and below are equally far), else up.
void SetBeamGroupInvertedProperty(const QList<TranscriptionBeamGroupPtr> &groups);

/// Sets each group's slope: the rows from the first member to the last, or 0 when that is steeper
/// than one row per column (also for a chord, whose members share one column, unless level).
void SetBeamGroupSlopeRise(const QList<TranscriptionBeamGroupPtr> &groups);

/// Clears the bare-head mark of every element of the slot.
void ResetTranscriptionToDrawAllStems(const RiffSlot &slot);

/// Marks every member of every group to be drawn as a bare head, since the group draws its stem.
void SetTranscriptionBeamGroupsToDrawOnlyNoteheads(const QList<TranscriptionBeamGroupPtr> &groups);

} // namespace lumicord
