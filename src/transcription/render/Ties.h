#pragma once

#include <QHash>

#include <optional>

namespace lumicord {

class PictureStore;
class TranscriptionCanvas;
class TranscriptionColumnIndex;
struct TranscriptionObject;

/// The white a tie needs between what the previous column draws at its height and what its own
/// column draws there, to read as a tie at all.
inline constexpr int TieRoom = 13;
/// The white a tie from the staff line before keeps after the clef, key and time signature.
inline constexpr int TieLineStartClearance = 4;
/// How far above or below its note's point a tie may lie.
inline constexpr int TieReach = 15;

/// The column of the note a note in `column` is tied to: the column before, or the one before an
/// automatic bar line, which the tie reaches over.
int tieStartColumn(const TranscriptionColumnIndex &columns, int column);

/// Draws the tie into the element `e` (tied to the note before it on its row), whose point is
/// (x, y). The tie starts right of what the previous column draws at its height (its own head, a
/// head shifted aside for a second, a dot, an up stem or flag, a ledger line) and ends left of
/// what this column draws there (accidentals, a down stem, heads, ledger lines); where that leaves
/// too little, the outermost tie of its side moves outward until it fits. A single tie arches away
/// from its stem; of a chord's tied notes the upper half arch over and the lower half under, the
/// middle one away from its nearer neighbour, and the ties between others lie flatter beside
/// their heads, so that each reads alone. In tablature the tie
/// runs between the two figures at their height, flat enough to stay clear of the strings' figures
/// above and below. `columnShift` is the room made before columns for accidentals. A tie from a
/// note on an earlier staff line starts no further left than `lineStart`, where this staff line's
/// music begins, and clears nothing of the column it comes from.
void drawTie(TranscriptionCanvas &g, const PictureStore &pictures, const TranscriptionColumnIndex &columns,
             const TranscriptionObject &e, int x, int y, bool standardNotation, int lineSpacing,
             const QHash<int, int> *columnShift, std::optional<int> lineStart = std::nullopt);

} // namespace lumicord
