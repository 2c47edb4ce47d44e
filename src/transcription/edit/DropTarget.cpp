#include "transcription/edit/DropTarget.h"

#include "library/RiffSlot.h"
#include "transcription/edit/TranscriptionColumns.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/NotePositions.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lumicord {

namespace {

constexpr int SlotTopMargin = StaffLayout::FrameMargin;
constexpr int DropMarginWidth = 40;
constexpr int StaffRightInset = 45;

// The vertical numbers of a slot's staff lines, as the painter has them.
struct VerticalLayout {
    bool standard = false;
    int lines = 0;
    int above = 0;   // T: frame top to top line
    int spacing = 0; // v
    int height = 0;  // D: top line to bottom line
    int below = 0;   // B
    int staffs = 1;
    int room = 0;    // the ink room above the first staff line
    QList<int> topLines; // per staff line: the y of its top line, as the painter has it
};

VerticalLayout verticalLayout(const RiffSlot &slot, int width)
{
    VerticalLayout v;
    v.standard = IsTranscriptionStandardNotation(slot);
    v.lines = TranscriptionGrid::drawableLineCount(slot);
    v.above = staffMarginAboveTopLine(slot);
    v.spacing = staffLineSpacing(slot);
    v.height = v.spacing * (v.lines - 1);
    v.below = StaffLayout::SingleStaffSlotHeight - 2 * SlotTopMargin - v.above - v.height;
    v.staffs = GetNumberOfStaffsToDraw(slot, width);
    v.room = std::max(0, slot.inkRoomAbove);
    v.topLines = transcriptionStaffGeometry(slot, width, 0).topLineY;
    return v;
}

int truncated(double value)
{
    return int(std::trunc(value));
}

int topLineOf(const VerticalLayout &v, int staff)
{
    if (staff >= 1 && staff <= v.topLines.size())
        return v.topLines.at(staff - 1);
    return SlotTopMargin + v.room + (staff - 1) * StaffLayout::StaffLineDistance + v.above;
}

// The staff line whose column band holds y, from 1; 0 for none.
int columnBandStaff(const VerticalLayout &v, int y)
{
    for (int j = 1; j <= v.staffs; ++j) {
        double top = topLineOf(v, j);
        double bottom = top + v.height + 1;
        if (v.standard) {
            top = truncated(top - 0.75 * v.above);
            bottom = truncated(bottom + 0.75 * v.below);
        }
        top = truncated(top - 0.5 * v.spacing);
        bottom = truncated(bottom + 0.5 * v.spacing);
        if (top < y && y < bottom)
            return j;
    }
    return 0;
}

} // namespace

int CalculateNotationDropColumn(const RiffSlot &slot, int x, int y, int width)
{
    const VerticalLayout v = verticalLayout(slot, width);
    const int staff = columnBandStaff(v, y);
    if (staff == 0)
        return -1;
    const int first = GetNumberOfColumnsOnFirstStaffLine(slot, width);
    const int later = GetNumberOfColumnsOnSecondStaffLine(slot, width);
    const int start = lineStartX(slot, staff);
    const int staffWidth = width - start - StaffRightInset;
    if (x < start - DropMarginWidth || x > start + staffWidth + DropMarginWidth)
        return -1;

    const qint64 base = staff == 1 ? 0 : qint64(first) + 1 + qint64(staff - 2) * (qint64(later) + 1);
    const int lastLocal = staff == 1 ? first : later;
    // The odd gap after the staff line's last column.
    const int gapAfterLast = lastLocal % 2 == 0 ? lastLocal + 1 : lastLocal;
    if (x < start)
        return int(base - DropMarginCode);
    if (x > start + staffWidth)
        return int(base + gapAfterLast);
    qint64 local = std::lround(double(x - start) / StaffLayout::ColumnWidth);
    // The staff lines reach further right than their column counts (always so in tablature): a
    // point beyond the last column is the gap after it, never a column of the next staff line.
    if (local > lastLocal)
        local = gapAfterLast;
    return int(base + local);
}

int CalculateNotationDropRow(const RiffSlot &slot, int, int y, int width)
{
    const VerticalLayout v = verticalLayout(slot, width);
    for (int j = 1; j <= v.staffs; ++j) {
        double top = topLineOf(v, j);
        double bottom = top + v.height + 1;
        if (v.standard) {
            top = truncated(top - 6 * v.spacing - 0.25 * v.spacing);
            bottom = truncated(bottom + 5 * v.spacing + 0.25 * v.spacing);
        } else {
            top = truncated(top - 0.4 * v.spacing);
            bottom = truncated(bottom + 0.4 * v.spacing);
        }
        if (!(top < y && y < bottom))
            continue;
        const int highest = 2 * v.lines - 1 + (v.standard ? 22 : 0);
        int row = int(std::lround((bottom - y) / ((bottom - top) / highest)));
        if (!v.standard)
            row = int(std::lround(row / 2.0)) * 2;
        if (row > highest)
            row = highest - 1;
        return row;
    }
    return -1;
}

std::shared_ptr<TranscriptionObject> dropTargetElement(const RiffSlot &slot, const QString &objectType, int x, int y,
                                                       int width)
{
    const int column = CalculateNotationDropColumn(slot, x, y, width);
    const int row = NoteTypeDoesNotHaveAUserDefinedRow(objectType) ? StandardNotationBottomLineRowNumber + 8
                                                                   : CalculateNotationDropRow(slot, x, y, width);
    TranscriptionObjectPtr target = GetNoteAtRowAndColumn(row, column, slot);
    // A rest or bar line empties the column it lands in: one of the column's elements marks it.
    if (!target && (objectType.contains(QLatin1String("rest"), Qt::CaseInsensitive)
                    || objectType.contains(QLatin1String("bar"), Qt::CaseInsensitive))) {
        const QList<int> rows = GetNotesInColumn(column, slot);
        if (!rows.isEmpty())
            target = GetNoteAtRowAndColumn(rows.first(), column, slot);
    }
    return target;
}

void DrawHighlightedDropTarget(TranscriptionCanvas &g, const RiffSlot &slot, QPoint mouse, const StaffGeometry &geometry,
                               int width)
{
    const TranscriptionObjectPtr target = dropTargetElement(slot, slot.dragObjectType, mouse.x(), mouse.y(), width);
    if (!target || !TranscriptionGrid::isColumnOnGrid(target->Column))
        return;
    const int first = geometry.firstLineColumns;
    const int later = geometry.laterLineColumns;
    const int staff = GetStaffNumberOfTranscriptionElement(target->Column, first, later);
    if (staff > geometry.staffCount)
        return;
    const int local = GetLocalColumnNumberOnStaffForColumn(target->Column, first, later);
    // Over the note as it is drawn: after the room made for its column's accidentals.
    const int px = getNoteXPosition(target->Column, geometry.lineStartX, StaffLayout::ColumnWidth, first, later, staff,
                                    local)
        + geometry.shiftOf(target->Column);
    const int py = getNoteYPosition(target->Row, target->Column, geometry.rowZeroY, geometry.lineSpacing, first, later,
                                    staff);

    // The painter draws bare heads only where this paint's grouping draws the stems.
    const bool headOnly =
        target->DrawHeadOnly && IsTranscriptionStandardNotation(slot) && slot.TranscriptionBeamSetting != 0;
    const QImage &source = headOnly ? target->HeadIcon : target->Icon;
    if (source.isNull())
        return;
    QImage silhouette(source.size(), QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    {
        QImage plain = source;
        plain.setDevicePixelRatio(1);
        QPainter p(&silhouette);
        p.drawImage(QPoint(0, 0), plain);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(silhouette.rect(), QColor(0xFF, 0x00, 0x00));
    }
    silhouette.setDevicePixelRatio(source.devicePixelRatio());

    QPoint at(px + target->iconXOffset, py + target->iconYOffset);
    if (headOnly) {
        const bool inverted = isNoteColumnInverted(target->Column, slot);
        int x = px + (inverted ? target->headIconInvertedXOffset : target->headIconXOffset);
        if (isNoteHeadDisplaced(target->Row, target->Column, slot))
            x += inverted ? -DisplacedHeadShift : DisplacedHeadShift;
        at = QPoint(x, py + target->headIconYOffset);
    }
    g.drawPicture(silhouette, at);
}

} // namespace lumicord
