#pragma once

#include <QList>
#include <QRect>

#include <optional>

namespace lumicord {

class TranscriptionCanvas;
struct StaffGeometry;

// Where a column and row of a transcription lie on the slot's drawing. The painter builds two
// tables per paint, one entry per staff line (index staff number − 1): the x of local column 0 and
// the y of row 0. Everything that draws or hit-tests an element goes through these two functions,
// so notes, ledger lines, triplet marks and the drop highlight line up to the pixel.

/// Returns the x of a local column on its staff line: start x of the staff line + local column ×
/// column width. The column and the two column counts are those the caller turned into staff line
/// and local column; they are not needed again. A staff line without a table entry gives 0.
int getNoteXPosition(int column, const QList<int> &lineStartX, int columnWidth, int firstLineColumns,
                     int laterLineColumns, int staffNumber, int localColumn);

/// Returns the x everything of the column is drawn from: its x on its staff line
/// (getNoteXPosition), moved right by the room the geometry made before it for accidentals. A
/// column on a staff line the geometry does not hold gives 0.
int drawnColumnX(const StaffGeometry &geometry, int column);

/// Returns the y of a row on the staff line: row-0 y − row × line spacing / 2, truncated toward
/// zero (row 3 at spacing 13 on a row-0 y of 200 is 180). The column and the two column counts are
/// not needed. A staff line without a table entry gives 0.
int getNoteYPosition(int row, int column, const QList<int> &rowZeroY, int lineSpacing, int firstLineColumns,
                     int laterLineColumns, int staffNumber);

/// Draws, in black with a 1 × 1 pen, the ledger lines between a standard-notation note above the
/// staff at (x, y) on `row` and the top line: one 21-pixel line centred on x for every line row
/// from the note down to row 20, the first through the note or half a spacing below it.
void DrawUpperLedgerLines(TranscriptionCanvas &g, int x, int y, int row, int lineSpacing);

/// Draws the ledger lines between a note below the staff and the bottom line, from the note up to
/// row 8, as DrawUpperLedgerLines does above the staff.
void DrawLowerLedgerLines(TranscriptionCanvas &g, int x, int y, int row, int lineSpacing);

/// True when something of the staff line whose row 0 lies at `rowZeroY` may show in `visible`:
/// its notes on the highest and lowest rows with their stems, beams and marks lie well within 400
/// pixels above row 0 and 200 below it. Without a visible area everything may show.
bool staffLineMayShow(int rowZeroY, const std::optional<QRect> &visible);

/// The staff lines a paint draws, numbered from 1: `first` to `last`, or all of them when `first`
/// is 0.
struct StaffLineRange {
    int first = 0;
    int last = 0;
    bool contains(int staff) const { return first <= 0 || (staff >= first && staff <= last); }
};

} // namespace lumicord
