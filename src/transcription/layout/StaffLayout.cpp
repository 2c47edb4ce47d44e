/*
 * Computes the staff grid of a slot from its settings and the width of the surface. The width
 * gives two column counts, one for the first staff line and one for the later ones, and these
 * decide on which staff line and at which local column a column lies. Heights add up from fixed
 * margins and distances plus the slot's ink room. A column count is the last local index, so a
 * staff line holds one column more than its count; the functions that place columns depend on
 * this.
 */
#include "transcription/layout/StaffLayout.h"

#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/model/TranscriptionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumicord {

namespace {

using namespace StaffLayout;

/// A position computed in 64 bits or in floating point, truncated and kept within int, so that rows
/// and columns read from a damaged file give far-away points instead of overflowing.
int clampedToInt(double value)
{
    // The clamp has to come before the cast, as converting a double outside the range of int is
    // undefined.
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

int columnCount(const RiffSlot &slot, int width, int allowance)
{
    // Tablature 1000 wide leaves 1000 - 95 - 54 - 20 - 25 = 806 on the first staff line, so its
    // last local column is 44; a later line leaves 842 and ends at 46. Columns given up are taken
    // off after the division, and a negative number of them counts as 0.
    const double count = std::trunc((double(width) - columnCountMargin(slot) - allowance - FrameMargin - StaffInset)
                                    / ColumnWidth)
        - std::max(0, slot.columnsGivenUp);
    // A surface too narrow for the margins still holds one column per staff line.
    return int(std::clamp(count, 0.0, double(std::numeric_limits<int>::max())));
}

} // namespace

int keySignatureAccidentalCount(const RiffSlot &slot)
{
    const int key = TranscriptionGrid::drawableKey(slot);
    if (key <= 1)
        return 0;
    return key <= 8 ? key - 1 : key - 8;
}

bool hasTimeSignature(const RiffSlot &slot)
{
    return slot.TranscriptionTimeSignatureUpper != 0 && slot.TranscriptionTimeSignatureLower != 0;
}

int staffLineSpacing(const RiffSlot &slot)
{
    const int margin = staffMarginAboveTopLine(slot);
    // The lines share the height left inside the frame. Standard notation has 210 - 40 - 124 = 46
    // for four gaps, 11.5 rounded to 12; six-line tablature has 70 for five gaps, exactly 14.
    const double room = SingleStaffSlotHeight - 2 * FrameMargin - 2 * margin;
    return int(std::lround(room / (TranscriptionGrid::drawableLineCount(slot) - 1)));
}

int staffMarginAboveTopLine(const RiffSlot &slot)
{
    return IsTranscriptionStandardNotation(slot) ? StandardNotationStaffMargin : TablatureStaffMargin;
}

int columnCountMargin(const RiffSlot &slot)
{
    if (!IsTranscriptionStandardNotation(slot))
        return ClefAreaMargin;
    return ClefAreaMargin + KeyAccidentalWidth * keySignatureAccidentalCount(slot) + KeySignatureGap;
}

int lineStartX(const RiffSlot &slot, int staffNumber)
{
    if (!IsTranscriptionStandardNotation(slot))
        return ClefAreaMargin;
    // Without a time signature the first line looks like a later one: the notes keep the same
    // distance from the key signature on every line, and the first line's right end keeps the room
    // its column count leaves.
    const bool roomForDigits = staffNumber == 1 && hasTimeSignature(slot);
    // Three sharps make the margin 95 + 36 + 5 = 136, so local column 0 stands at 190 beside a
    // time signature and at 154 elsewhere.
    return columnCountMargin(slot) + (roomForDigits ? FirstLineTimeSignatureAllowance : LaterLineTimeSignatureAllowance);
}

namespace {

// The room added between the first `staffCount` staff lines.
double roomBetween(const RiffSlot &slot, int staffCount)
{
    double room = 0;
    // There is one gap fewer than staff lines. Gaps the list has no entry for add nothing, and a
    // staff count of 0 or less runs no loop.
    const qsizetype gaps = std::min<qsizetype>(slot.inkRoomBetween.size(), qsizetype(staffCount) - 1);
    for (qsizetype i = 0; i < gaps; ++i)
        room += std::max(0, slot.inkRoomBetween.at(i));
    return room;
}

} // namespace

int staffTopLineY(const RiffSlot &slot, int top, int staffNumber)
{
    // The sum stays in double until the end, so that extreme staff numbers cannot overflow on the
    // way. The second staff line of a tablature slot at top 0 without ink room gives 20 + 50 + 170
    // = 240.
    return clampedToInt(double(top) + FrameMargin + std::max(0, slot.inkRoomAbove) + staffMarginAboveTopLine(slot)
                        + double(StaffLineDistance) * (double(staffNumber) - 1) + roomBetween(slot, staffNumber));
}

int rowZeroY(const RiffSlot &slot, int top, int staffNumber)
{
    const int spacing = staffLineSpacing(slot);
    const double bottomLine = double(staffTopLineY(slot, top, staffNumber))
        + double(spacing) * (TranscriptionGrid::drawableLineCount(slot) - 1);
    if (!IsTranscriptionStandardNotation(slot))
        return clampedToInt(bottomLine);
    // Rows in standard notation are half a line spacing apart, hence the division by 2.0, which
    // also keeps the half of an odd row number. With the top line at 82 the bottom line is at 130
    // and row 0 at 190.
    return clampedToInt(bottomLine + (StandardNotationBottomLineRowNumber / 2.0) * spacing);
}

int GetNumberOfColumnsOnFirstStaffLine(const RiffSlot &slot, int width)
{
    return columnCount(slot, width, FirstLineTimeSignatureAllowance);
}

int GetNumberOfColumnsOnSecondStaffLine(const RiffSlot &slot, int width)
{
    return columnCount(slot, width, LaterLineTimeSignatureAllowance);
}

int GetNumberOfStaffsToDraw(const RiffSlot &slot, int width)
{
    const int last = std::max(0, getLastColumnInTranscription(slot));
    const int needed = GetStaffNumberOfTranscriptionElement(last, GetNumberOfColumnsOnFirstStaffLine(slot, width),
                                                            GetNumberOfColumnsOnSecondStaffLine(slot, width));
    return std::max(needed, slot.dragStaffCount);
}

int GetStaffNumberOfTranscriptionElement(int column, int firstLineCount, int laterLineCount)
{
    const qint64 first = std::max(0, firstLineCount);
    // The count is a last index, so one more gives the columns per line; it also keeps the divisor
    // from being 0. The 64-bit type leaves room for that addition and for the subtraction below.
    const qint64 perLine = qint64(std::max(0, laterLineCount)) + 1;
    const qint64 beyondFirst = qint64(column) - first;
    if (beyondFirst <= 0)
        return 1;
    return int(1 + (beyondFirst + perLine - 1) / perLine);
}

int GetLocalColumnNumberOnStaffForColumn(int column, int firstLineCount, int laterLineCount)
{
    const qint64 first = std::max(0, firstLineCount);
    if (column <= first)
        return column;
    const qint64 perLine = qint64(std::max(0, laterLineCount)) + 1;
    // The extra 1 makes the first column after the first staff line local column 0: with counts 44
    // and 46, column 45 gives 0, column 91 gives 46 and column 92 gives 0 again.
    return int((qint64(column) - first - 1) % perLine);
}

int transcriptionSlotHeight(int staffCount)
{
    return clampedToInt(SingleStaffSlotHeight + double(StaffLineDistance) * (std::max(1, staffCount) - 1));
}

int transcriptionSlotHeight(const RiffSlot &slot, int staffCount)
{
    // Only the gaps between the staff lines asked for count, so the same slot is lower when drawn
    // with fewer lines.
    return clampedToInt(double(transcriptionSlotHeight(staffCount)) + std::max(0, slot.inkRoomAbove)
                        + std::max(0, slot.inkRoomBelow) + roomBetween(slot, std::max(1, staffCount)));
}

StaffGeometry transcriptionStaffGeometry(const RiffSlot &slot, int width, int top)
{
    StaffGeometry geometry;
    geometry.firstLineColumns = GetNumberOfColumnsOnFirstStaffLine(slot, width);
    geometry.laterLineColumns = GetNumberOfColumnsOnSecondStaffLine(slot, width);
    // The staff count must be known before the slot height and the loop below, which both use it.
    geometry.staffCount = GetNumberOfStaffsToDraw(slot, width);
    geometry.lineSpacing = staffLineSpacing(slot);
    geometry.staffHeight = geometry.lineSpacing * (TranscriptionGrid::drawableLineCount(slot) - 1);
    geometry.slotHeight = transcriptionSlotHeight(slot, geometry.staffCount);
    for (int staff = 1; staff <= geometry.staffCount; ++staff) {
        geometry.lineStartX << lineStartX(slot, staff);
        geometry.topLineY << staffTopLineY(slot, top, staff);
        geometry.rowZeroY << rowZeroY(slot, top, staff);
    }
    return geometry;
}

} // namespace lumicord
