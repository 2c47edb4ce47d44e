#pragma once

#include <QHash>

namespace lumicord {

class PictureStore;
class TranscriptionCanvas;
class TranscriptionColumnIndex;
struct TranscriptionObject;

/// The white a tie needs between what the previous column draws at its height and what its own
/// column draws there, to read as a tie at all.
inline constexpr int TieRoom = 13;
/// How far above or below its note's point a tie may lie.
inline constexpr int TieReach = 15;

/// The column of the note a note in `column` is tied to: the column before, or the one before an
/// automatic bar line, which the tie reaches over.
int tieStartColumn(const TranscriptionColumnIndex &columns, int column);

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
