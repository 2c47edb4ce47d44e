#pragma once

#include <QList>

#include <optional>
#include <vector>

namespace lumicord {

struct RiffSlot;
struct TranscriptionObject;
struct TranscriptionBeamGroup;

// Questions about one column of a slot, each answered by a walk over the slot's list. A pass that
// asks them for many columns (a paint) builds a TranscriptionColumnIndex instead, which gives the
// same answers.

/// True when the column two to the right holds a note tied to its predecessor on another row than
/// the given one: the continuation of another note of the same chord.
bool IsTiedNoteInNextColumn(const RiffSlot &slot, int column, int row);

/// The rows of the column's elements in list order, 3 for an element whose kind has no row of its
/// own (rests, bar kinds, "Whole Slash Note"); empty for a column without elements.
QList<int> GetNotesInColumn(int column, const RiffSlot &slot);

/// True when the head on the row of the column is drawn on the far side of the stem, because a note
/// of the chord lies one row away; only columns held by a group of BeamedNotes have such heads.
bool isNoteHeadDisplaced(int row, int column, const RiffSlot &slot);

/// How far the head on the row of the column is drawn aside from the stem's own side, in pixels
/// (0 for a head on its own side); as isNoteHeadDisplaced, with slash heads stepping further.
int displacedHeadShift(int row, int column, const RiffSlot &slot);

/// True when the stems of the column point down: as its group in BeamedNotes says, else when the
/// column's first element in list order lies on or above the middle line.
bool isNoteColumnInverted(int column, const RiffSlot &slot);

// The rules the walks and the index share.

/// The element's entry in a column's row list: 3 for a kind without a row of its own, else its row.
int chordRowOf(const TranscriptionObject &element);

/// True when the element, standing in the next column, continues a note of another row.
bool continuesTieOnOtherRow(const TranscriptionObject &element, int row);

/// The stem direction of a column outside every group, from the row of its first element: down
/// when it lies on or above the middle line, as the note's own picture is drawn.
bool stemsDownForFirstRow(int firstRow);

/// The first group of the slot's BeamedNotes, in order, holding a member in the column; none when
/// no group holds one.
const TranscriptionBeamGroup *beamGroupOfColumn(const RiffSlot &slot, int column);

/// One row of a chord that belongs to a second (a pair of notes one row apart).
struct ChordHead {
    int row = 0;
    bool displaced = false;
    int shift = 0; ///< pixels aside from the stem's own side, towards the far side
};

/// How slash heads of a chord keep clear of each other: heads fewer than `clearRows` rows apart
/// would touch, and a column of heads aside stands `shift` pixels from the one before it.
struct HeadSpread {
    int clearRows = 0;
    int shift = 0;
};

/// The spread of the element's head when it is a slash head, whose height reaches past a space;
/// none for every other kind.
std::optional<HeadSpread> slashHeadSpread(const TranscriptionObject &element);

/// The heads of a column's elements (list order), its stem direction given: the heads of seconds
/// for plain heads, or, when a slash head stands in it, every row placed by chordHeadsApart at the
/// widest slash spread.
std::vector<ChordHead> columnChordHeads(const std::vector<const TranscriptionObject *> &elements, bool stemsDown);

/// Slash heads of a chord as an engraver sets them: walking from the stem's base (the lowest row
/// with stems up, the highest with stems down), each head goes to the first column of heads whose
/// last head lies at least `spread.clearRows` away, the stem's own side first and then aside by
/// `spread.shift` per column. Every row, ascending.
std::vector<ChordHead> chordHeadsApart(std::vector<int> rows, bool stemsDown, HeadSpread spread);

/// For the rows of a chord (in any order) and its stem direction, every row that belongs to a
/// second, ascending, with whether its head moves to the far side of the stem: with stems up the
/// upper note of the lowest second moves, with stems down its lower note, and each later row takes
/// the parity of that note. Rows in no second are left out (they never move).
std::vector<ChordHead> chordHeadsInSeconds(std::vector<int> rows, bool stemsDown);

} // namespace lumicord
