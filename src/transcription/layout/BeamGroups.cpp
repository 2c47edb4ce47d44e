/*
 * Cuts beats into runs of beamable notes and turns each run of two or more into a group whose beam
 * replaces its members' own stems. AutoBeamNotationNotes drives the whole pass: it makes the
 * groups, clears the bare-head mark on the slot's elements, marks the group members and stores the
 * groups in BeamedNotes. Both ways of grouping end in finished, which adds secondary lines,
 * direction and slope. Groups and elements are held through shared pointers, so the setters change
 * them in place although they take the list as const.
 */
#include "transcription/layout/BeamGroups.h"

#include "library/RiffSlot.h"
#include "transcription/layout/Beats.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/ElementsByColumn.h"
#include "transcription/layout/LargeNoteGroups.h"
#include "transcription/layout/SecondaryBeamLines.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"

#include <algorithm>
#include <cstdlib>

namespace lumicord {

namespace {

/// Collects the runs of beamable notes beat by beat.
class RunCollector {
public:
    explicit RunCollector(QList<TranscriptionBeamGroupPtr> &groups)
        : mGroups(groups)
    {
    }

    // A run belongs to the staff line of its first note. A note on another line closes that run
    // and opens a new one, so no beam spans a staff-line break.
    void add(const TranscriptionObjectPtr &element, int staff)
    {
        if (mOpen && mStaff != staff)
            close();
        if (!mOpen) {
            mOpen = std::make_shared<TranscriptionBeamGroup>();
            mOpen->StartColumn = element->Column;
            mStaff = staff;
        }
        mOpen->Element.append(element);
    }

    void close()
    {
        // The size counts notes, not columns: a chord of two 8th notes alone in its beat is a
        // group that starts and ends in one column. A single note is dropped here and keeps its
        // own stem and flag.
        if (mOpen && mOpen->Element.size() > 1) {
            mOpen->EndColumn = mOpen->Element.last()->Column;
            mGroups.append(std::move(mOpen));
        }
        mOpen.reset();
        mStaff = -1;
    }

private:
    // The caller's list, which must outlive the collector. A run reaches it only through close, so
    // a run left open would be lost.
    QList<TranscriptionBeamGroupPtr> &mGroups;
    TranscriptionBeamGroupPtr mOpen;
    int mStaff = -1;
};

// The beam groups with their secondary lines, then the chords of large notes, every group with its
// stem direction and slope.
QList<TranscriptionBeamGroupPtr> finished(QList<TranscriptionBeamGroupPtr> groups,
                                          const QList<TranscriptionBeamGroupPtr> &largeNoteGroups)
{
    // The secondary lines are placed before the large-note groups join the list, so those groups
    // are not passed to these two steps. Direction and slope come after the append because both
    // sorts of group need them.
    AddSixteenthBarPlacementToBeamGroup(groups);
    AddThirtySecondBarPlacementToBeamGroup(groups);
    groups.append(largeNoteGroups);
    SetBeamGroupInvertedProperty(groups);
    SetBeamGroupSlopeRise(groups);
    return groups;
}

QList<TranscriptionBeamGroupPtr> createBeams(const QList<TranscriptionBeat> &beats, const RiffSlot &slot, int width,
                                             const QList<TranscriptionBeamGroupPtr> &largeNoteGroups)
{
    const int first = GetNumberOfColumnsOnFirstStaffLine(slot, width);
    const int later = GetNumberOfColumnsOnSecondStaffLine(slot, width);
    QList<TranscriptionBeamGroupPtr> groups;
    RunCollector runs(groups);
    for (const TranscriptionBeat &beat : beats) {
        for (const TranscriptionObjectPtr &element : beat.element) {
            if (elementKinds(element->objectType).testFlag(ElementKind::Beamable))
                runs.add(element, GetStaffNumberOfTranscriptionElement(element->Column, first, later));
            else
                runs.close();
        }
        // Ends the run with the beat, so no beam crosses into the next one. After the last beat
        // this also hands over the final run before the groups are finished.
        runs.close();
    }
    return finished(groups, largeNoteGroups);
}

} // namespace

void AutoBeamNotationNotes(RiffSlot &slot, int width)
{
    if (!IsTranscriptionStandardNotation(slot))
        return;
    const ElementsByColumn byColumn(slot);
    // Without beam grouping every note keeps its own flag, but a chord still stands on one stem
    // with one flag: stems and flags of its notes drawn each whole would lie over the others' heads.
    const QList<TranscriptionBeamGroupPtr> groups = slot.TranscriptionBeamSetting == 0
        ? finished(CreateChordGroups(slot, byColumn, ElementKind::Beamable), CreateBeamGroupsForLargeNotes(slot, byColumn))
        : createBeams(CreateTranscriptionBeatArray(slot, byColumn), slot, width,
                      CreateBeamGroupsForLargeNotes(slot, byColumn));
    // Clearing must come before marking, as it covers every element of the slot and would wipe the
    // new marks. It also gives notes that have left a group their own stems back.
    ResetTranscriptionToDrawAllStems(slot);
    SetTranscriptionBeamGroupsToDrawOnlyNoteheads(groups);
    slot.BeamedNotes = groups;
}

QList<TranscriptionBeamGroupPtr> CreateTranscriptionBeams(const QList<TranscriptionBeat> &beats, const RiffSlot &slot,
                                                          int width)
{
    return createBeams(beats, slot, width, CreateBeamGroupsForLargeNotes(slot));
}

void SetBeamGroupInvertedProperty(const QList<TranscriptionBeamGroupPtr> &groups)
{
    const qint64 middleLine = StandardNotationBottomLineRowNumber + 4;
    for (const TranscriptionBeamGroupPtr &group : groups) {
        qint64 above = 0;
        qint64 below = 0;
        for (const TranscriptionObjectPtr &element : std::as_const(group->Element)) {
            if (element->Row < middleLine)
                below = std::max(below, middleLine - element->Row);
            else
                above = std::max(above, element->Row - middleLine);
        }
        // Members 3 rows below and 2 rows above the middle line give below = 3 and above = 2, so
        // the stems point up. With 2 and 2 they point down, as they do for a group without
        // members.
        group->IsInverted = !(above < below);
    }
}

void SetBeamGroupSlopeRise(const QList<TranscriptionBeamGroupPtr> &groups)
{
    for (const TranscriptionBeamGroupPtr &group : groups) {
        if (group->Element.isEmpty()) {
            group->SlopeRise = 0;
            continue;
        }
        const qint64 rise = qint64(group->Element.last()->Row) - group->Element.first()->Row;
        // From column 4 to column 8 the run is 4: a rise of 3 or -3 is kept, a rise of 5 becomes
        // 0.
        const qint64 run = std::abs(qint64(group->EndColumn) - group->StartColumn);
        // Steeper than one row per column, or any rise within one column, draws level.
        group->SlopeRise = std::abs(rise) > run ? 0 : int(rise);
    }
}

void ResetTranscriptionToDrawAllStems(const RiffSlot &slot)
{
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem)
        element->DrawHeadOnly = false;
}

void SetTranscriptionBeamGroupsToDrawOnlyNoteheads(const QList<TranscriptionBeamGroupPtr> &groups)
{
    for (const TranscriptionBeamGroupPtr &group : groups) {
        for (const TranscriptionObjectPtr &element : std::as_const(group->Element))
            element->DrawHeadOnly = true;
    }
}

} // namespace lumicord
