#include "transcription/render/TripletBrackets.h"

#include "library/RiffSlot.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/layout/TripletColumns.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/NotePositions.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionFonts.h"

#include <algorithm>

namespace lumicord {

namespace {

// A mark at a rest is placed as if the rest stood on this row.
constexpr int RestRow = 11;
constexpr int TripletFontSize = 10;

class TripletPainter {
public:
    TripletPainter(TranscriptionCanvas &g, const TranscriptionColumnIndex &columns, const QList<int> &lineStartX,
                   const QList<int> &rowZeroY, int spacing, int columnWidth, int first, int later,
                   const QHash<int, int> &columnShift, const StaffLineRange &staffLines,
                   const std::optional<QRect> &visible)
        : mG(g)
        , mColumns(columns)
        , mLineStartX(lineStartX)
        , mRowZeroY(rowZeroY)
        , mSpacing(spacing)
        , mColumnWidth(columnWidth)
        , mFirst(first)
        , mLater(later)
        , mShift(columnShift)
        , mStaffLines(staffLines)
        , mVisible(visible)
    {
    }

    void single(int column)
    {
        if (!drawsFor(column))
            return;
        QList<int> rows = mColumns.notesInColumn(column);
        if (rows.isEmpty())
            return;
        std::sort(rows.begin(), rows.end());
        const bool down = mColumns.isNoteColumnInverted(column);
        int row = down ? rows.last() : rows.first();
        if (isRestAt(row, column))
            row = RestRow;
        const QPoint p = point(column, row);
        figure(down ? QPoint(p.x(), p.y() - 12) : QPoint(p.x() - 3, p.y() + 20));
    }

    void bracket(const int (&c)[3])
    {
        if (!shows(c[0]) && !shows(c[1]) && !shows(c[2]))
            return;
        int votes = 0;
        for (int column : c)
            votes += mColumns.isNoteColumnInverted(column) ? 1 : -1;
        const bool above = votes > 0;
        // The bracket follows the outermost note of the three columns; a rest counts as row 11 at
        // the moment its column is visited.
        int row = above ? 0 : 100;
        for (int column : c) {
            QList<int> rows = mColumns.notesInColumn(column);
            if (!rows.isEmpty()) {
                std::sort(rows.begin(), rows.end());
                row = above ? std::max(row, rows.last()) : std::min(row, rows.first());
            }
            if (isRestAt(row, column))
                row = RestRow;
        }
        const QPoint p0 = point(c[0], row);
        const QPoint p1 = point(c[1], row);
        const QPoint p2 = point(c[2], row);
        const int side = above ? -1 : 1;
        const int hook = -side * 3;
        // Each column's part of the bracket belongs to the staff line of its column: a bracket
        // whose columns run on to the next staff line is drawn, and printed, with each of them.
        if (drawsFor(c[1])) {
            figure(QPoint(p1.x() - 3, above ? p1.y() - 16 : p1.y() + 24));
            mG.setPenSize(1, 1);
            const int y1 = p1.y() + side * 20;
            piece(QPoint(p1.x() - 9, y1), QPoint(p1.x() - 25, y1));
            piece(QPoint(p1.x() + 9, y1), QPoint(p1.x() + 25, y1));
        }
        if (drawsFor(c[0])) {
            mG.setPenSize(1, 1);
            const int y0 = p0.y() + side * 20;
            piece(QPoint(p0.x() - 10, y0), QPoint(p0.x() + 10, y0));
            piece(QPoint(p0.x() - 10, y0), QPoint(p0.x() - 10, y0 + hook));
        }
        if (drawsFor(c[2])) {
            mG.setPenSize(1, 1);
            const int y2 = p2.y() + side * 20;
            piece(QPoint(p2.x() - 10, y2), QPoint(p2.x() + 10, y2));
            const int lastHookX = std::min(p2.x() + 10, staffEnd());
            piece(QPoint(lastHookX, y2), QPoint(lastHookX, y2 + hook));
        }
    }

private:
    // True when the paint draws the staff line of the column and it may show; the canvas is told
    // which staff line the following marks belong to.
    bool drawsFor(int column) const
    {
        if (!shows(column))
            return false;
        mG.beginStaffLine(GetStaffNumberOfTranscriptionElement(column, mFirst, mLater));
        return true;
    }

    bool shows(int column) const
    {
        const int staff = GetStaffNumberOfTranscriptionElement(column, mFirst, mLater);
        return mStaffLines.contains(staff)
            && (staff > mRowZeroY.size() || staffLineMayShow(mRowZeroY.at(staff - 1), mVisible));
    }

    // The last pixel column of the staff lines.
    int staffEnd() const { return mG.width() - (StaffLayout::FrameMargin + StaffLayout::StaffInset); }

    // A piece of a bracket, cut off at the staff's right end, so that a bracket over the last
    // columns of a staff line never runs into the frame.
    void piece(QPoint from, QPoint to)
    {
        const int end = staffEnd();
        if (from.x() > end && to.x() > end)
            return;
        from.setX(std::min(from.x(), end));
        to.setX(std::min(to.x(), end));
        mG.drawLine(from, to);
    }

    // The element the grid position designates: the first in list order on the row, or one whose
    // kind stands for its whole column.
    bool isRestAt(int row, int column) const
    {
        for (const TranscriptionObjectPtr *e : mColumns.elementsAt(column)) {
            const TranscriptionObject &element = **e;
            if (element.Row == row || NoteTypeDoesNotHaveAUserDefinedRow(element.objectType))
                return element.objectType.contains(QLatin1String("rest"), Qt::CaseInsensitive);
        }
        return false;
    }

    QPoint point(int column, int row) const
    {
        const int staff = GetStaffNumberOfTranscriptionElement(column, mFirst, mLater);
        const int local = GetLocalColumnNumberOnStaffForColumn(column, mFirst, mLater);
        return {getNoteXPosition(column, mLineStartX, mColumnWidth, mFirst, mLater, staff, local)
                    + mShift.value(column, 0),
                getNoteYPosition(row, column, mRowZeroY, mSpacing, mFirst, mLater, staff)};
    }

    void figure(QPoint baselineLeft)
    {
        mG.setColor(Qt::black);
        mG.setFont(tripletFont(TripletFontSize));
        mG.drawText(QStringLiteral("3"), baselineLeft);
        mG.setPenSize(1, 1);
    }

    TranscriptionCanvas &mG;
    const TranscriptionColumnIndex &mColumns;
    const QList<int> &mLineStartX;
    const QList<int> &mRowZeroY;
    int mSpacing;
    int mColumnWidth;
    int mFirst;
    int mLater;
    const QHash<int, int> &mShift;
    const StaffLineRange &mStaffLines;
    const std::optional<QRect> &mVisible;
};

} // namespace

void DrawTranscriptionTriplets(TranscriptionCanvas &g, const RiffSlot &slot, const TranscriptionColumnIndex &columns,
                               const QList<int> &lineStartX, const QList<int> &rowZeroY, int lineSpacing,
                               int columnWidth, int firstLineColumns, int laterLineColumns,
                               const QHash<int, int> &columnShift, const StaffLineRange &staffLines)
{
    // Marks of staff lines out of sight are left out.
    const std::optional<QRect> visible = g.visibleArea();
    TripletPainter painter(g, columns, lineStartX, rowZeroY, lineSpacing, columnWidth, firstLineColumns,
                           laterLineColumns, columnShift, staffLines, visible);
    for (const QString &list : GetTripletColumnLists(slot)) {
        const QStringList parts = list.split(QLatin1Char(','));
        if (parts.size() != 1 && parts.size() != 3)
            continue;
        int c[3] = {0, 0, 0};
        bool valid = true;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            bool ok = false;
            c[i] = parts.at(i).trimmed().toInt(&ok);
            valid = valid && ok && TranscriptionGrid::isColumnOnGrid(c[i]);
        }
        if (!valid)
            continue;
        if (parts.size() == 1)
            painter.single(c[0]);
        else
            painter.bracket(c);
    }
}

} // namespace lumicord
