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
#include <limits>

namespace lumicord {

namespace {

constexpr int DropMarginWidth = 40;
constexpr int StaffRightInset = 45;

// The vertical numbers of a slot's staff lines, as the painter has them: the shared staff
// geometry of the slot beginning at y 0, so that whatever moves a staff line moves its drop area.
struct VerticalLayout {
    StaffGeometry geometry;
    bool standard = false;
    int lines = 0;
    int above = 0;   // T: frame top to top line
    int below = 0;   // B: bottom line to frame bottom
};

VerticalLayout verticalLayout(const RiffSlot &slot, int width)
{
    VerticalLayout v;
    v.geometry = transcriptionStaffGeometry(slot, width, 0);
    v.standard = IsTranscriptionStandardNotation(slot);
    v.lines = TranscriptionGrid::drawableLineCount(slot);
    v.above = staffMarginAboveTopLine(slot);
    v.below = StaffLayout::SingleStaffSlotHeight - 2 * StaffLayout::FrameMargin - v.above - v.geometry.staffHeight;
    return v;
}

int truncated(double value)
{
    return int(std::trunc(value));
}

// The staff line whose column band holds y, from 1; 0 for none.
int columnBandStaff(const VerticalLayout &v, int y)
{
    const StaffGeometry &g = v.geometry;
    for (int j = 1; j <= g.staffCount; ++j) {
        double top = g.topLineY.at(j - 1);
        double bottom = top + g.staffHeight + 1;
        if (v.standard) {
            top = truncated(top - 0.75 * v.above);
            bottom = truncated(bottom + 0.75 * v.below);
        }
        top = truncated(top - 0.5 * g.lineSpacing);
        bottom = truncated(bottom + 0.5 * g.lineSpacing);
        if (top < y && y < bottom)
            return j;
    }
    return 0;
}

struct DropRow {
    int staff = 0; // from 1; 0 for none
    int row = -1;
};

// The row a point at height y stands for: the row drawn nearest to y, on the staff line whose
// middle is nearest, as long as y lies within half a step of that staff line's outermost rows. A
// step is the distance between neighbouring rows an object can take: half a line spacing in
// standard notation (lines and spaces), a whole one in tablature (strings only).
DropRow dropRowAt(const VerticalLayout &v, int y)
{
    const StaffGeometry &g = v.geometry;
    const int rowsPerStep = v.standard ? 1 : 2;
    const int highestRow = v.standard ? TranscriptionGrid::StandardNotationMaxRow : 2 * (v.lines - 1);
    const int highestStep = highestRow / rowsPerStep;
    const double step = g.lineSpacing * 0.5 * rowsPerStep;
    if (step <= 0)
        return {};
    DropRow found;
    double nearest = std::numeric_limits<double>::infinity();
    for (int j = 1; j <= g.staffCount; ++j) {
        const double steps = (double(g.rowZeroY.at(j - 1)) - y) / step;
        if (steps < -0.5 || steps > highestStep + 0.5)
            continue;
        const double middle = g.topLineY.at(j - 1) + g.staffHeight / 2.0;
        if (std::abs(y - middle) >= nearest)
            continue;
        nearest = std::abs(y - middle);
        found.staff = j;
        found.row = int(std::clamp<long>(std::lround(steps), 0, highestStep)) * rowsPerStep;
    }
    return found;
}

} // namespace

int CalculateNotationDropColumn(const RiffSlot &slot, int x, int y, int width)
{
    const VerticalLayout v = verticalLayout(slot, width);
    const int staff = columnBandStaff(v, y);
    if (staff == 0)
        return -1;
    const int first = v.geometry.firstLineColumns;
    const int later = v.geometry.laterLineColumns;
    const int start = v.geometry.lineStartX.at(staff - 1);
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
    return dropRowAt(verticalLayout(slot, width), y).row;
}

QPoint dragPicturePoint(const RiffSlot &slot, QPoint mouse, int width)
{
    const QString &type = slot.dragObjectType;
    if (NoteTypeDoesNotHaveAUserDefinedRow(type) || type.contains(QLatin1String("Ornament"), Qt::CaseInsensitive))
        return mouse;
    const VerticalLayout v = verticalLayout(slot, width);
    const DropRow landing = dropRowAt(v, mouse.y());
    if (landing.row == -1 || CalculateNotationDropColumn(slot, mouse.x(), mouse.y(), width) == -1)
        return mouse;
    const StaffGeometry &g = v.geometry;
    return {mouse.x(), getNoteYPosition(landing.row, 0, g.rowZeroY, g.lineSpacing, g.firstLineColumns,
                                        g.laterLineColumns, landing.staff)};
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

// The x a note's head is drawn around: its column's, or beside the stem for a head of a second
// drawn on the stem's other side.
int drawnHeadX(const RiffSlot &slot, const TranscriptionObject &e, const StaffGeometry &drawn)
{
    const int x = drawnColumnX(drawn, e.Column);
    if (!e.DrawHeadOnly || !IsTranscriptionStandardNotation(slot))
        return x;
    const int shift = displacedHeadShift(e.Row, e.Column, slot);
    if (shift == 0)
        return x;
    return x + (isNoteColumnInverted(e.Column, slot) ? -shift : shift);
}

std::shared_ptr<TranscriptionObject> pressedElement(const RiffSlot &slot, QPoint at, int width,
                                                    const StaffGeometry &drawn)
{
    const VerticalLayout v = verticalLayout(slot, width);
    const int staff = columnBandStaff(v, at.y());
    const int row = dropRowAt(v, at.y()).row;
    if (staff == 0 || row == -1)
        return nullptr;
    // A column moved right for its accidentals is pressed where it is drawn: around each drawn x
    // the same half column width either side that the grid gives a column that keeps its place.
    constexpr int half = StaffLayout::ColumnWidth / 2;
    TranscriptionObjectPtr pressed;
    int nearest = half + 1;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        if (!e || !TranscriptionGrid::isColumnOnGrid(e->Column)
            || (e->Row != row && !NoteTypeDoesNotHaveAUserDefinedRow(e->objectType))
            || GetStaffNumberOfTranscriptionElement(e->Column, drawn.firstLineColumns, drawn.laterLineColumns) != staff)
            continue;
        const int dx = at.x() - drawnHeadX(slot, *e, drawn);
        if (dx >= -half && dx < half && std::abs(dx) < nearest) {
            nearest = std::abs(dx);
            pressed = e;
        }
    }
    return pressed;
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
    // Over the note as it is drawn: after the room made for its column's accidentals.
    const int px = drawnColumnX(geometry, target->Column);
    const int py = getNoteYPosition(target->Row, target->Column, geometry.rowZeroY, geometry.lineSpacing, first, later,
                                    staff);

    // The painter draws bare heads only where this paint's grouping draws the stems.
    const bool headOnly = target->DrawHeadOnly && IsTranscriptionStandardNotation(slot);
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
        const int shift = displacedHeadShift(target->Row, target->Column, slot);
        x += inverted ? -shift : shift;
        at = QPoint(x, py + target->headIconYOffset);
    }
    g.drawPicture(silhouette, at);
}

} // namespace lumicord
