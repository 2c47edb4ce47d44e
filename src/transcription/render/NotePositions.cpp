#include "transcription/render/NotePositions.h"

#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <algorithm>
#include <limits>

namespace lumicord {

namespace {

// The rows of the top and bottom staff lines in standard notation.
constexpr int TopLineRow = 18;
constexpr int BottomLineRow = 10;
// A row off the grid (from a damaged file) never asks for more lines than the grid's outermost rows.
constexpr int MostUpperLedgerLines = (TranscriptionGrid::StandardNotationMaxRow - TopLineRow) / 2;
constexpr int MostLowerLedgerLines = (BottomLineRow - TranscriptionGrid::StandardNotationMinRow) / 2;
constexpr int LedgerHalfLength = 10;

// A fractional position is truncated toward zero as the last step, never rounded.
int truncated(double value)
{
    const double low = std::numeric_limits<int>::min();
    const double high = std::numeric_limits<int>::max();
    return int(std::clamp(value, low, high));
}

void drawLedgerLines(TranscriptionCanvas &g, int x, int firstY, int count, int step)
{
    g.setColor(Qt::black);
    g.setPenSize(1, 1);
    for (int i = 0; i < count; ++i) {
        const int y = firstY + i * step;
        g.drawLine(QPoint(x - LedgerHalfLength, y), QPoint(x + LedgerHalfLength, y));
    }
}

} // namespace

int getNoteXPosition(int /*column*/, const QList<int> &lineStartX, int columnWidth, int /*firstLineColumns*/,
                     int /*laterLineColumns*/, int staffNumber, int localColumn)
{
    if (staffNumber < 1 || staffNumber > lineStartX.size())
        return 0;
    return truncated(double(lineStartX.at(staffNumber - 1)) + double(localColumn) * columnWidth);
}

int drawnColumnX(const StaffGeometry &geometry, int column)
{
    const int first = geometry.firstLineColumns;
    const int later = geometry.laterLineColumns;
    const int staff = GetStaffNumberOfTranscriptionElement(column, first, later);
    if (staff < 1 || staff > geometry.lineStartX.size())
        return 0;
    const int local = GetLocalColumnNumberOnStaffForColumn(column, first, later);
    return getNoteXPosition(column, geometry.lineStartX, StaffLayout::ColumnWidth, first, later, staff, local)
        + geometry.shiftOf(column);
}

int getNoteYPosition(int row, int /*column*/, const QList<int> &rowZeroY, int lineSpacing, int /*firstLineColumns*/,
                     int /*laterLineColumns*/, int staffNumber)
{
    if (staffNumber < 1 || staffNumber > rowZeroY.size())
        return 0;
    return truncated(double(rowZeroY.at(staffNumber - 1)) - double(row) * lineSpacing * 0.5);
}

void DrawUpperLedgerLines(TranscriptionCanvas &g, int x, int y, int row, int lineSpacing)
{
    // A note in a space gets its first line half a spacing below it, on the row under it.
    const int firstY = row % 2 != 0 ? truncated(y + lineSpacing / 2.0) : y;
    const int count = std::min((row - TopLineRow) / 2, MostUpperLedgerLines);
    drawLedgerLines(g, x, firstY, count, lineSpacing);
}

void DrawLowerLedgerLines(TranscriptionCanvas &g, int x, int y, int row, int lineSpacing)
{
    const int firstY = row % 2 != 0 ? truncated(y - lineSpacing / 2.0) : y;
    const int count = std::min((BottomLineRow - row) / 2, MostLowerLedgerLines);
    drawLedgerLines(g, x, firstY, count, -lineSpacing);
}

bool staffLineMayShow(int rowZeroY, const std::optional<QRect> &visible)
{
    constexpr qint64 ReachAbove = 400;
    constexpr qint64 ReachBelow = 200;
    if (!visible)
        return true;
    return !visible->isEmpty() && qint64(rowZeroY) - ReachAbove <= visible->bottom()
        && qint64(rowZeroY) + ReachBelow >= visible->top();
}

} // namespace lumicord
