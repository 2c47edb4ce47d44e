#pragma once

#include "transcription/render/NotePositions.h"

#include <QHash>
#include <QList>
#include <QRect>

#include <utility>
#include <vector>

namespace lumicord {

class TranscriptionCanvas;
class TranscriptionColumnIndex;
struct RiffSlot;
struct StaffGeometry;

/// One triplet mark of a slot: a "3" beside one column, or a bracket with a "3" over three.
struct TripletMark {
    int count = 0;       ///< 1 or 3
    int columns[3] = {}; ///< the columns, the first `count` of them used
};

/// The slot's triplet marks, from its triplet column lists (GetTripletColumnLists) in their order;
/// a list that does not name one or three columns on the grid gives none.
std::vector<TripletMark> tripletMarks(const RiffSlot &slot);

/// Where the parts of triplet marks stand: by the mark's index in `tripletMarks` and the staff line
/// of the part, the y of the bracket's level line (for a lone "3", of the line the "3" is centred
/// on, as a bracket's "3" is on its line).
using TripletPlaces = QHash<std::pair<int, int>, int>;

/// Places the parts of `marks` that belong to staff line `staff`, as a paint `width` wide draws
/// them with geometry `geo`, against `drawn` (the ink boxes of what the staff line draws before
/// them: heads, stems, flags, beams, ledger lines, rests, accidentals, dots, ties, clef and
/// signatures). Each part goes on the stem side of its columns: below where most of their stems
/// point down, else above (a rest has no say). It lies level, as near its notes as keeps
/// `TripletClearance` clear pixels from every box under or over it, then steps outward until no
/// staff line runs through it and, for a bracket, its level line lies more than 2 pixels from
/// every staff or ledger line's place. A bracket whose columns run on to the next staff line is
/// placed apart on each. Each part placed is ink the later ones clear: its boxes are added to
/// `drawn`.
void placeTripletMarks(TripletPlaces &places, const std::vector<TripletMark> &marks,
                       const TranscriptionColumnIndex &columns, const StaffGeometry &geo, int width, int staff,
                       std::vector<QRect> &drawn);

/// The clear pixels a triplet mark keeps from the ink it is placed against.
inline constexpr int TripletClearance = 3;

/// Draws the triplet marks of the slot: a "3" beside a lone triplet column and a bracket with a
/// "3" in its middle over or under each run of three, at the places `places` gives them; a part
/// without a place is placed against its columns' own heads alone. Marks follow their columns
/// into the room made for accidentals (`geo.columnShift`); only the marks of the staff lines in
/// `staffLines` are drawn. Once a mark is drawn the canvas is left black, in the triplet font and
/// with a 1 × 1 pen; a slot without triplets changes nothing.
void DrawTranscriptionTriplets(TranscriptionCanvas &g, const std::vector<TripletMark> &marks,
                               const TranscriptionColumnIndex &columns, const StaffGeometry &geo,
                               const TripletPlaces &places, const StaffLineRange &staffLines = {});

} // namespace lumicord
