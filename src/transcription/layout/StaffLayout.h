#pragma once

#include <QHash>
#include <QList>

namespace lumicord {

struct RiffSlot;

// A transcription slot is drawn as staff lines (systems) stacked down the slot. Every computation
// that turns a column and row into a point, or back, takes its geometry from here, with the width of
// the surface it draws into; nothing is kept between calls.
namespace StaffLayout {

inline constexpr int ColumnWidth = 18;
/// Between the slot's edge and its rounded frame, on every side.
inline constexpr int FrameMargin = 20;
/// From the frame to the ends of the staff lines.
inline constexpr int StaffInset = 25;
/// Left of the key signature: frame margin, staff inset and the clef.
inline constexpr int ClefAreaMargin = 95;
inline constexpr int KeyAccidentalWidth = 12;
/// Between the key signature and what follows it.
inline constexpr int KeySignatureGap = 5;
/// Room for the time signature at the start of the first staff line, and its counterpart on later
/// lines (also kept, at the right end, where no time signature is drawn).
inline constexpr int FirstLineTimeSignatureAllowance = 54;
inline constexpr int LaterLineTimeSignatureAllowance = 18;
/// Height of a slot with one staff line, and what each further staff line adds.
inline constexpr int SingleStaffSlotHeight = 210;
inline constexpr int StaffLineDistance = 170;
/// From the frame's top to the top line (and from the bottom line to the frame's bottom).
inline constexpr int StandardNotationStaffMargin = 62;
inline constexpr int TablatureStaffMargin = 50;

} // namespace StaffLayout

/// The number of accidentals in the slot's key signature: none for keys 0 and 1 (and for a key
/// outside 0 to 15), key − 1 sharps for keys 2 to 8, key − 8 flats for keys 9 to 15.
int keySignatureAccidentalCount(const RiffSlot &slot);

/// True when both numbers of the time signature are set (neither is 0).
bool hasTimeSignature(const RiffSlot &slot);

/// The distance between neighbouring staff lines: 12 in standard notation; 23, 18, 14 and 12 for
/// tablature of 4, 5, 6 and 7 lines.
int staffLineSpacing(const RiffSlot &slot);

/// The space above the top line inside the frame: 62 in standard notation, 50 in tablature.
int staffMarginAboveTopLine(const RiffSlot &slot);

/// The margin left of the first column the column counts start from: 95 in tablature, 100 plus the
/// key signature in standard notation.
int columnCountMargin(const RiffSlot &slot);

/// The x of local column 0 on the staff line (numbered from 1): 95 in tablature; in standard
/// notation the margin plus the time-signature allowance (54 on the first line, 18 on the others).
/// Without a time signature every staff line starts like a later line of a slot that has one.
int lineStartX(const RiffSlot &slot, int staffNumber);

/// The y of the top line of the staff line (numbered from 1) in a slot that begins at top, below
/// the slot's ink room above its first staff line and the room between the staff lines before it.
int staffTopLineY(const RiffSlot &slot, int top, int staffNumber);

/// The y of row 0 on the staff line: the bottom line in tablature, five line spacings below it in
/// standard notation.
int rowZeroY(const RiffSlot &slot, int top, int staffNumber);

/// The last local column index of the first staff line, never below 0, for a surface this wide,
/// less the columns the slot gives up for the room of its accidentals.
int GetNumberOfColumnsOnFirstStaffLine(const RiffSlot &slot, int width);

/// The last local column index of every later staff line, never below 0.
int GetNumberOfColumnsOnSecondStaffLine(const RiffSlot &slot, int width);

/// The number of staff lines the slot needs at this width: the staff line of its last column on the
/// grid, and 1 when it has none; never fewer than the slot's dragStaffCount.
int GetNumberOfStaffsToDraw(const RiffSlot &slot, int width);

/// The staff line (from 1) on which the column lies, given the two column counts; a count below 0
/// counts as 0.
int GetStaffNumberOfTranscriptionElement(int column, int firstLineCount, int laterLineCount);

/// The column counted from 0 within its staff line, given the two column counts.
int GetLocalColumnNumberOnStaffForColumn(int column, int firstLineCount, int laterLineCount);

/// The height of a slot of that many staff lines: 210 for one, 170 more for each further one.
int transcriptionSlotHeight(int staffCount);

/// The height of the slot with that many staff lines and the ink room its layout pass gave it
/// above the first staff line, between the staff lines and below the last.
int transcriptionSlotHeight(const RiffSlot &slot, int staffCount);

/// The whole grid geometry of a slot for one paint or hit test, computed once: the column counts
/// that place any number of columns (GetStaffNumberOfTranscriptionElement and
/// GetLocalColumnNumberOnStaffForColumn), and per staff line the x of local column 0 and the y of
/// row 0 from which columns and rows become points.
struct StaffGeometry {
    int firstLineColumns = 0; ///< last local column of the first staff line
    int laterLineColumns = 0; ///< last local column of every later staff line
    int staffCount = 1;
    int lineSpacing = 0;
    int staffHeight = 0;      ///< from the top line to the bottom line
    int slotHeight = 0;
    QList<int> lineStartX;    ///< per staff line (index staff number − 1): x of local column 0
    QList<int> topLineY;      ///< per staff line: y of the top line
    QList<int> rowZeroY;      ///< per staff line: y of row 0
    /// Room made before columns whose accidentals need more than the grid gives: everything drawn
    /// for such a column stands this many pixels right of the column's grid x. Only the paint's
    /// preparation fills it, as it knows the drawn symbols (see PreparedTranscription::geometry);
    /// the grid, the column counts and hit-testing by column stay as they are.
    QHash<int, int> columnShift;

    /// The room made before the column: 0 for a column that keeps its grid x.
    int shiftOf(int column) const { return columnShift.value(column, 0); }
};

/// The geometry of the slot drawn into a surface this wide, beginning at top.
StaffGeometry transcriptionStaffGeometry(const RiffSlot &slot, int width, int top);

} // namespace lumicord
