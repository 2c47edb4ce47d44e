/*
 * Plain arithmetic on slot heights, stacked without gaps from page row 0; slotTop and slotAtY
 * agree only when given the same offset.
 */
#include "riffpage/SlotGeometry.h"

#include <algorithm>
#include <cmath>

namespace lumicord::SlotGeometry {

int scrollRange(int totalHeight, int visibleHeight)
{
    return std::max(0, totalHeight - visibleHeight);
}

int scrollOffset(int totalHeight, int visibleHeight, int barValue)
{
    // A bar value beyond the range is pulled back: 900 rows in a 600-row view stop at 300.
    return std::clamp(barValue, 0, scrollRange(totalHeight, visibleHeight));
}

int noteFieldHeight(double contentHeight)
{
    const double floored = std::floor(contentHeight);
    if (!(floored >= MinimumNoteFieldHeight)) // NaN included
        return MinimumNoteFieldHeight;
    // Capped before the cast, since converting a double beyond int's range is undefined.
    return floored > 1e9 ? 1000000000 : static_cast<int>(floored);
}

int noteBandHeight(double contentHeight)
{
    return noteFieldHeight(contentHeight) + 2 * NoteBorder + 2 * NoteInset;
}

int slotTop(const QList<int> &heights, int index, int offset)
{
    int sum = 0;
    // An index past the end yields the page's bottom.
    for (int i = 0; i < index && i < heights.size(); ++i)
        sum += heights[i];
    return sum - offset;
}

int slotAtY(const QList<int> &heights, int y, int offset)
{
    int sum = 0;
    for (int i = 0; i < heights.size(); ++i) {
        sum += heights[i];
        // Heights 100 and 50 with offset 30: y 69 gives 0, 70 gives 1, 120 gives -1; a y above the
        // first band gives 0.
        if (y < sum - offset)
            return i;
    }
    return -1;
}

bool hasPrintableSlot(const QStringList &types)
{
    for (const QString &type : types)
        if (type.compare(QLatin1String("Note"), Qt::CaseInsensitive) == 0
            || type.compare(QLatin1String("Transcription"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int totalHeight(const QList<int> &heights)
{
    int sum = 0;
    for (int h : heights)
        sum += h;
    return sum;
}

} // namespace lumicord::SlotGeometry
