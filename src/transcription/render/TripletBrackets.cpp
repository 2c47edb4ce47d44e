#include "transcription/render/TripletBrackets.h"

#include "library/RiffSlot.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/layout/TripletColumns.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/InkBoundsCanvas.h"
#include "transcription/render/MarkPlacement.h"
#include "transcription/render/NotePositions.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionFonts.h"

#include <algorithm>
#include <optional>

namespace lumicord {

namespace {

// Without the ink of the staff line, a rest is taken as a head on this row.
constexpr int RestRow = 11;
constexpr int TripletFontSize = 10;
// The "3" is centred on the bracket's line: its baseline lies this far below it.
constexpr int FigureDrop = 4;
// The gap in a bracket's line the "3" stands in reaches this far either side of its column.
constexpr int FigureGap = 8;
// The longest piece drawn where a bracket's line runs on between its columns' own pieces.
constexpr int BridgePiece = 20;
// A bracket's ends turn this far toward its notes.
constexpr int HookLength = 3;
// A bracket's level line keeps more than this many pixels from the place of a staff or ledger
// line, so that it is never read as one, nor drawn into one.
constexpr int LineApart = 2;
// A head on an element's point, for a part placed without the staff line's ink.
constexpr int HeadLeft = -6;
constexpr int HeadTop = -5;
constexpr int HeadWidth = 14;
constexpr int HeadHeight = 11;

class TripletPainter {
public:
    TripletPainter(const TranscriptionColumnIndex &columns, const StaffGeometry &geo, int width)
        : mColumns(columns)
        , mGeo(geo)
        , mWidth(width)
    {
    }

    int staffOf(int column) const
    {
        return GetStaffNumberOfTranscriptionElement(column, mGeo.firstLineColumns, mGeo.laterLineColumns);
    }

    bool hasPartOn(const TripletMark &m, int staff) const
    {
        for (int i = 0; i < m.count; ++i) {
            if (staffOf(m.columns[i]) == staff)
                return true;
        }
        return false;
    }

    // The staff lines the mark has a part on, in order.
    QList<int> staffLinesOf(const TripletMark &m) const
    {
        QList<int> staffs;
        for (int i = 0; i < m.count; ++i) {
            const int staff = staffOf(m.columns[i]);
            if (!staffs.contains(staff))
                staffs << staff;
        }
        return staffs;
    }

    // The mark goes on the side its columns' stems point to, most of them deciding; a column
    // without a stem (a rest) has no say, and with no stem at all the mark goes above.
    bool above(const TripletMark &m) const
    {
        int votes = 0;
        for (int i = 0; i < m.count; ++i) {
            const int column = m.columns[i];
            const ElementsByColumn::Elements elements = mColumns.elementsAt(column);
            const bool stemmed = std::any_of(elements.begin(), elements.end(), [&](const TranscriptionObjectPtr *e) {
                return stemSide(mColumns, **e) != StemSide::None;
            });
            if (stemmed)
                votes += mColumns.isNoteColumnInverted(column) ? -1 : 1;
        }
        return votes >= 0;
    }

    // Draws the part of the mark on `staff` with its level line at `lineY`: the "3" of a lone
    // column centred on it, or the bracket's pieces of the columns on that staff line, the "3"
    // with the middle one, its ends turned down to notes below it (`up`) or up to notes above.
    void drawPart(TranscriptionCanvas &g, const TripletMark &m, int staff, int lineY, bool up) const
    {
        if (m.count == 1) {
            figure(g, QPoint(x(m.columns[0]) - 3, lineY + FigureDrop));
            return;
        }
        const int hook = up ? HookLength : -HookLength;
        const int c0 = m.columns[0];
        const int c1 = m.columns[1];
        const int c2 = m.columns[2];
        // The gap the "3" stands in, which no piece crosses, not even where the room made for
        // accidentals brings the outer columns close to the middle one.
        std::optional<std::pair<int, int>> gap;
        if (staffOf(c1) == staff) {
            const int x1 = x(c1);
            gap = {x1 - FigureGap, x1 + FigureGap};
            figure(g, QPoint(x1 - 3, lineY + FigureDrop));
            piece(g, QPoint(x1 - 9, lineY), QPoint(x1 - 25, lineY));
            piece(g, QPoint(x1 + 9, lineY), QPoint(x1 + 25, lineY));
        }
        // Draws what of the pixel columns `left` to `right` lies outside the gap.
        const auto outsideGap = [&](int left, int right, const auto &draw) {
            if (!gap || right < gap->first || left > gap->second) {
                draw(left, right);
                return;
            }
            if (left < gap->first)
                draw(left, gap->first - 1);
            if (right > gap->second)
                draw(gap->second + 1, right);
        };
        const auto level = [&](int left, int right) {
            outsideGap(left, right, [&](int a, int b) { piece(g, QPoint(a, lineY), QPoint(b, lineY)); });
        };
        const auto end = [&](int at) {
            outsideGap(at, at, [&](int a, int) { piece(g, QPoint(a, lineY), QPoint(a, lineY + hook)); });
        };
        if (staffOf(c0) == staff) {
            const int x0 = x(c0);
            g.setPenSize(1, 1);
            level(x0 - 10, x0 + 10);
            end(x0 - 10);
        }
        if (staffOf(c2) == staff) {
            const int x2 = x(c2);
            g.setPenSize(1, 1);
            level(x2 - 10, x2 + 10);
            end(std::min(x2 + 10, staffEnd(g)));
        }
        // Where the room made for accidentals sets the columns of one staff line further apart,
        // the line runs on between their pieces, so that it still reads as one bracket; in short
        // pieces, as long lines are staff lines to whatever measures the ink.
        const auto bridge = [&](int from, int to) {
            for (int left = from; left <= to; left += BridgePiece)
                level(left, std::min(left + BridgePiece - 1, to));
        };
        if (staffOf(c0) == staff && staffOf(c1) == staff)
            bridge(x(c0) + 11, x(c1) - 26);
        if (staffOf(c1) == staff && staffOf(c2) == staff)
            bridge(x(c1) + 26, x(c2) - 11);
    }

    // The y of the part's level line on the mark's side (`up`, as `above` tells): level, as near
    // its notes as keeps TripletClearance clear pixels from every box of `drawn` under or over
    // any of its ink, then stepped outward until no staff line runs through it and, for a
    // bracket, its line lies off the places of staff and ledger lines. Where nothing of `drawn`
    // lies under or over it, the part is placed against the heads of its columns. The boxes of
    // its ink there are added to `ink` when given.
    int place(const TripletMark &m, int staff, bool up, const std::vector<QRect> &drawn,
              std::vector<QRect> *ink = nullptr) const
    {
        InkBoundsCanvas shape(mWidth, true);
        drawPart(shape, m, staff, 0, up);
        const auto against = [&](const std::vector<QRect> &boxes) {
            std::optional<int> y;
            for (const QRect &b : boxes) {
                if (b.isEmpty())
                    continue;
                for (const QRect &s : shape.boxes()) {
                    if (b.right() < s.left() - TripletClearance || b.left() > s.right() + TripletClearance)
                        continue;
                    const int bound = up ? b.top() - TripletClearance - 1 - s.bottom()
                                         : b.bottom() + TripletClearance + 1 - s.top();
                    y = !y ? bound : up ? std::min(*y, bound) : std::max(*y, bound);
                }
            }
            return y;
        };
        std::optional<int> y = against(drawn);
        if (!y)
            y = against(headsOf(m, staff, up));
        int lineY = y.value_or(0);
        const auto placed = [&] {
            if (ink) {
                for (const QRect &s : shape.boxes())
                    ink->push_back(s.translated(0, lineY));
            }
            return lineY;
        };
        if (staff < 1 || staff > mGeo.topLineY.size() || mGeo.lineSpacing <= 2 * LineApart + 1)
            return placed();
        const int top = mGeo.topLineY.at(staff - 1);
        const int spacing = mGeo.lineSpacing;
        const int lines = mGeo.staffHeight / spacing + 1;
        const auto nearLine = [&](int at) {
            const int from = ((at - top) % spacing + spacing) % spacing;
            return from <= LineApart || from >= spacing - LineApart;
        };
        // Within the staff the mark stands in a space: no staff line runs through its "3", its
        // line or its ends.
        const auto onStaffLine = [&](int at) {
            for (const QRect &s : shape.boxes()) {
                for (int k = 0; k < lines; ++k) {
                    const int lineAt = top + k * spacing;
                    if (lineAt >= s.top() + at && lineAt <= s.bottom() + at)
                        return true;
                }
            }
            return false;
        };
        while ((m.count == 3 && nearLine(lineY)) || onStaffLine(lineY))
            lineY += up ? -1 : 1;
        return placed();
    }

private:
    int x(int column) const { return drawnColumnX(mGeo, column); }

    int y(int row, int column) const
    {
        return getNoteYPosition(row, column, mGeo.rowZeroY, mGeo.lineSpacing, mGeo.firstLineColumns,
                                mGeo.laterLineColumns, staffOf(column));
    }

    // The outermost head on the mark's side of each of its columns on `staff`; a rest counts as a
    // head on RestRow.
    std::vector<QRect> headsOf(const TripletMark &m, int staff, bool up) const
    {
        std::vector<QRect> heads;
        for (int i = 0; i < m.count; ++i) {
            const int column = m.columns[i];
            QList<int> rows = mColumns.notesInColumn(column);
            if (rows.isEmpty() || staffOf(column) != staff)
                continue;
            std::sort(rows.begin(), rows.end());
            int row = up ? rows.last() : rows.first();
            if (isRestAt(row, column))
                row = RestRow;
            heads.emplace_back(x(column) + HeadLeft, y(row, column) + HeadTop, HeadWidth, HeadHeight);
        }
        return heads;
    }

    // The last pixel column of the staff lines.
    static int staffEnd(const TranscriptionCanvas &g)
    {
        return g.width() - (StaffLayout::FrameMargin + StaffLayout::StaffInset);
    }

    // A piece of a bracket, cut off at the staff's right end, so that a bracket over the last
    // columns of a staff line never runs into the frame.
    static void piece(TranscriptionCanvas &g, QPoint from, QPoint to)
    {
        const int end = staffEnd(g);
        if (from.x() > end && to.x() > end)
            return;
        from.setX(std::min(from.x(), end));
        to.setX(std::min(to.x(), end));
        g.drawLine(from, to);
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

    static void figure(TranscriptionCanvas &g, QPoint baselineLeft)
    {
        g.setColor(Qt::black);
        g.setFont(tripletFont(TripletFontSize));
        g.drawText(QStringLiteral("3"), baselineLeft);
        g.setPenSize(1, 1);
    }

    const TranscriptionColumnIndex &mColumns;
    const StaffGeometry &mGeo;
    int mWidth;
};

} // namespace

std::vector<TripletMark> tripletMarks(const RiffSlot &slot)
{
    std::vector<TripletMark> marks;
    for (const QString &list : GetTripletColumnLists(slot)) {
        const QStringList parts = list.split(QLatin1Char(','));
        if (parts.size() != 1 && parts.size() != 3)
            continue;
        TripletMark mark;
        mark.count = int(parts.size());
        bool valid = true;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            bool ok = false;
            mark.columns[i] = parts.at(i).trimmed().toInt(&ok);
            valid = valid && ok && TranscriptionGrid::isColumnOnGrid(mark.columns[i]);
        }
        if (valid)
            marks.push_back(mark);
    }
    return marks;
}

void placeTripletMarks(TripletPlaces &places, const std::vector<TripletMark> &marks,
                       const TranscriptionColumnIndex &columns, const StaffGeometry &geo, int width, int staff,
                       std::vector<QRect> &drawn)
{
    const TripletPainter painter(columns, geo, width);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const TripletMark &m = marks[i];
        if (!painter.hasPartOn(m, staff))
            continue;
        std::vector<QRect> ink;
        places.insert({int(i), staff}, painter.place(m, staff, painter.above(m), drawn, &ink));
        drawn.insert(drawn.end(), ink.begin(), ink.end());
    }
}

void DrawTranscriptionTriplets(TranscriptionCanvas &g, const std::vector<TripletMark> &marks,
                               const TranscriptionColumnIndex &columns, const StaffGeometry &geo,
                               const TripletPlaces &places, const StaffLineRange &staffLines)
{
    // Marks of staff lines out of sight are left out.
    const std::optional<QRect> visible = g.visibleArea();
    const TripletPainter painter(columns, geo, g.width());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const TripletMark &m = marks[i];
        // Each part belongs to the staff line of its columns: a bracket whose columns run on to
        // the next staff line is drawn, and printed, with each of them.
        for (const int staff : painter.staffLinesOf(m)) {
            if (!staffLines.contains(staff) || staff < 1 || staff > geo.rowZeroY.size()
                || !staffLineMayShow(geo.rowZeroY.at(staff - 1), visible))
                continue;
            g.beginStaffLine(staff);
            const bool up = painter.above(m);
            const auto placed = places.constFind({int(i), staff});
            painter.drawPart(g, m, staff, placed != places.constEnd() ? *placed : painter.place(m, staff, up, {}), up);
        }
    }
}

} // namespace lumicord
