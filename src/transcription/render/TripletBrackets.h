#pragma once

#include "transcription/render/NotePositions.h"

#include <QHash>
#include <QList>

namespace lumicord {

class TranscriptionCanvas;
class TranscriptionColumnIndex;
struct RiffSlot;

/// Draws the triplet marks of the slot on the note-head side of their notes: a "3" beside a lone
/// triplet column and a bracket with a "3" in its middle over or under each run of three, placed
/// by the staff tables and column counts of the paint. The column index, built after the beaming,
/// answers the stem directions and the rows of each column. Once a mark is drawn the canvas is left
/// black, in the triplet font and with a 1 × 1 pen; a slot without triplets changes nothing. Marks
/// follow their columns into the room made for accidentals (`columnShift`, as StaffGeometry keeps
/// it); only the marks of the staff lines in `staffLines` are drawn.
void DrawTranscriptionTriplets(TranscriptionCanvas &g, const RiffSlot &slot, const TranscriptionColumnIndex &columns,
                               const QList<int> &lineStartX, const QList<int> &rowZeroY, int lineSpacing,
                               int columnWidth, int firstLineColumns, int laterLineColumns,
                               const QHash<int, int> &columnShift = {}, const StaffLineRange &staffLines = {});

} // namespace lumicord
