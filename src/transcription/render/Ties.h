#pragma once

#include <QHash>

namespace lumicord {

class PictureStore;
class TranscriptionCanvas;
class TranscriptionColumnIndex;
struct TranscriptionObject;

/// Draws the tie into the element `e` (tied to the note before it on its row), whose point is
/// (x, y). The tie starts at the previous note's own head and ends at this note's own head, heads
/// shifted aside for a second included, stopping short of this note's accidental. Where a chord
/// has more than one tied note, the upper half of them arch over and the lower half under, so that
/// ties a second apart stand apart; a single tie arches as its row asks. In tablature the tie
/// runs between the two figures at their height, flat enough to stay clear of the strings' figures
/// above and below. `columnShift` is the room made before columns for accidentals.
void drawTie(TranscriptionCanvas &g, const PictureStore &pictures, const TranscriptionColumnIndex &columns,
             const TranscriptionObject &e, int x, int y, bool standardNotation, int lineSpacing,
             const QHash<int, int> *columnShift);

} // namespace lumicord
