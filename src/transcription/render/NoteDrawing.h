#pragma once

#include "transcription/render/NotePositions.h"

#include <QHash>
#include <QList>
#include <QRect>

#include <optional>

namespace lumicord {

class PictureStore;
class TranscriptionCanvas;
struct RiffSlot;
struct TranscriptionBeamGroup;
struct TranscriptionObject;

/// Draws, in the colour in force, what joins the notes of every group of the slot's BeamedNotes:
/// the stems (2 × 2 pen), the main and secondary beams (1 × 5 pen) of a group over several columns
/// and the flag of a group in one column, placed by the staff tables the painter built (one entry
/// per staff line) and the two column counts. A group whose beam would reach above or below `area`
/// (when it is not null) has its stems shortened to stay inside, as far as every stem keeps two
/// spaces beyond the group's innermost beam line. Groups on staff lines that cannot show in
/// `visible` (when given) are left out, and so are groups on staff lines outside `staffLines`.
/// Leaves the pen at 1 × 1. Every member stands in its column's place after the room made for
/// accidentals (`columnShift`, as StaffGeometry keeps it).
void DrawBeamedNotes(TranscriptionCanvas &g, const PictureStore &pictures, const RiffSlot &slot,
                     const QList<int> &lineStartX, const QList<int> &rowZeroY, int lineSpacing, int firstLineColumns,
                     int laterLineColumns, const QRect &area = {}, const std::optional<QRect> &visible = std::nullopt,
                     const QHash<int, int> &columnShift = {}, const StaffLineRange &staffLines = {});

/// What the slot's groups draw at their members' stem ends (with the same tables and `area` as
/// DrawBeamedNotes), in the grid's places.
struct GroupStemInk {
    /// For every member, the y of the outermost ink: the beam's or flag's far edge.
    QHash<const TranscriptionObject *, int> tips;
};
GroupStemInk beamedStemInk(const PictureStore &pictures, const RiffSlot &slot, const QList<int> &lineStartX,
                           const QList<int> &rowZeroY, int lineSpacing, int firstLineColumns, int laterLineColumns,
                           const QRect &area = {});

/// Draws a standard-notation note that belongs to no group, which its own picture draws with stem
/// and flag, as head, stem and flag where the picture would not do: when its stem would end short of
/// the middle line (at `middleLineY`), or when its up flag would reach `flagRightLimit` or beyond
/// (the accidental of the next note begins there), the stem then reaching the middle line and the
/// flag drawn narrower; a note with ledger lines has its stem go on until the flag clears them.
/// Returns false, having drawn nothing, where the picture does.
bool drawLoneNote(TranscriptionCanvas &g, const PictureStore &pictures, const TranscriptionObject &e, int x, int y,
                  int middleLineY, int lineSpacing, int flagRightLimit);

/// A lone note's flag narrowed for the accidental after it keeps at least this much of its width.
inline constexpr int NarrowestLoneFlag = 6;

/// The x and vertical extent of the up flag a lone note's picture draws at the element point (x, y),
/// or an empty box when its picture has no up flag.
QRect loneNoteUpFlag(const PictureStore &pictures, const TranscriptionObject &e, int x, int y);

/// Returns the member with the greatest row, the first of equal rows; none for an empty group.
const TranscriptionObject *FindHighestNoteElementInBeam(const TranscriptionBeamGroup &group);

/// Returns the member with the smallest row, the first of equal rows; none for an empty group.
const TranscriptionObject *FindLowestNoteElementInBeam(const TranscriptionBeamGroup &group);

/// Returns true when every member stands in one column (also for one member or none).
bool isBeamGroupSingleColumn(const TranscriptionBeamGroup &group);

} // namespace lumicord
