#pragma once

#include <QList>
#include <QRect>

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
/// spaces beyond the group's innermost beam line. Leaves the pen at 1 × 1.
void DrawBeamedNotes(TranscriptionCanvas &g, const PictureStore &pictures, const RiffSlot &slot,
                     const QList<int> &lineStartX, const QList<int> &rowZeroY, int lineSpacing, int firstLineColumns,
                     int laterLineColumns, const QRect &area = {});

/// Returns the member with the greatest row, the first of equal rows; none for an empty group.
const TranscriptionObject *FindHighestNoteElementInBeam(const TranscriptionBeamGroup &group);

/// Returns the member with the smallest row, the first of equal rows; none for an empty group.
const TranscriptionObject *FindLowestNoteElementInBeam(const TranscriptionBeamGroup &group);

/// Returns true when every member stands in one column (also for one member or none).
bool isBeamGroupSingleColumn(const TranscriptionBeamGroup &group);

} // namespace lumicord
