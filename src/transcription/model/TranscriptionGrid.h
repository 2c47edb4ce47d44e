#pragma once

namespace lumicord {

struct RiffSlot;

/// The row of the bottom staff line of standard notation. The middle line, which decides the stem
/// direction, is 4 rows above it; rests and bar lines stand 8 rows above it, on the top line.
inline constexpr int StandardNotationBottomLineRowNumber = 10;

/// The row of the middle staff line, which decides the stem direction and which the stems of notes
/// beyond the staff reach.
inline constexpr int MiddleLineRow = StandardNotationBottomLineRowNumber + 4;

/// How far a note head pushed aside by its neighbour a second away moves, in pixels.
inline constexpr int DisplacedHeadShift = 14;

/// True when the slot is standard notation: 5 lines and a clef other than 0. Every other
/// combination is tablature, also a clef of 1 or 2 with another line count.
bool IsTranscriptionStandardNotation(const RiffSlot &slot);

/// After the number of tablature lines changed: removes, for a clef of 0 only, every element on a
/// string above the top line (Row greater than 2 × (lines − 1)) and, when it removed any, closes the
/// columns left empty. Bar lines, repeat signs and rests, whose row is fixed by their kind, stay.
void RemoveTranscriptionItemsWithInvalidRowNumbers(RiffSlot &slot);

/// Closes every empty even column between 0 and the last column by moving everything to its right
/// two columns left; a slot without elements or without holes stays as it is.
void RemoveHolesInTranscription(RiffSlot &slot);

/// The part of the grid that drawing, grouping and export may use. A transcription file is outside
/// input: the slot keeps whatever it held (so that it is written back unchanged), and consumers ask
/// here before a value becomes a size, a loop bound or a position.
namespace TranscriptionGrid {

/// The highest column an element may stand on to be drawn, counted or exported.
inline constexpr int MaxColumn = 65534;
/// The rows of standard notation the editor places notes on: 0 lies five line spacings below the
/// bottom line, 31 above the top line.
inline constexpr int StandardNotationMinRow = 0;
inline constexpr int StandardNotationMaxRow = 31;
/// The fewest and most staff lines a staff is drawn or exported with.
inline constexpr int MinStaffLines = 2;
inline constexpr int MaxStaffLines = 32;

/// True when the column lies between 0 and MaxColumn; elements elsewhere are skipped.
bool isColumnOnGrid(int column);

/// True when an element on this row can be placed on the slot's staff: rows 0 to 31 in standard
/// notation; in tablature an even row from 0 (the bottom line) to the top line. Kinds whose row the
/// user does not choose (rests, bar lines) need not ask.
bool isRowOnGrid(const RiffSlot &slot, int row);

/// True when the row is one of the slot's tablature lines: an even row from 0 (the bottom line)
/// to 2 × (drawableLineCount − 1) (the top line).
bool isTablatureRow(const RiffSlot &slot, int row);

/// The slot's line count brought into MinStaffLines to MaxStaffLines: the number of lines to draw.
int drawableLineCount(const RiffSlot &slot);

/// The slot's key when it is 0 to 15, else 0 ("No key display").
int drawableKey(const RiffSlot &slot);

} // namespace TranscriptionGrid
} // namespace lumicord
