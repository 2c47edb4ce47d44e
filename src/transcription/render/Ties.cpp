#include "transcription/render/Ties.h"

#include "shell/PictureStore.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/MarkPlacement.h"
#include "transcription/render/NoteDots.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <QList>

#include <cmath>

#include <algorithm>
#include <optional>

namespace lumicord {

namespace {

constexpr int B = StandardNotationBottomLineRowNumber;
// A head on a note's point reaches from 6 left of it to 7 right of it.
constexpr int HeadLeft = -6;
constexpr int HeadRight = 7;
// White between a tie's end and an accidental or a tablature figure.
constexpr int Clearance = 2;
// A tie shorter than this no longer reads as one.
constexpr int ShortestTie = 8;
// The height of a tie between other tied notes of its chord: flatter than the outer ones.
constexpr int InnerTieHeight = 6;

// The head's x on its column: moved aside where it is shifted for a second.
int headX(const TranscriptionColumnIndex &columns, int row, int column, int x)
{
    const int shift = columns.displacedHeadShift(row, column);
    if (shift == 0)
        return x;
    return x + (columns.isNoteColumnInverted(column) ? -shift : shift);
}

// The rows of the notes of `column` tied to the note before them, lowest first.
QList<int> tiedRows(const TranscriptionColumnIndex &columns, int column)
{
    QList<int> tied;
    for (const TranscriptionObjectPtr *member : columns.elementsAt(column)) {
        if ((*member)->IsTiedToPrevious && !tied.contains((*member)->Row))
            tied << (*member)->Row;
    }
    std::sort(tied.begin(), tied.end());
    return tied;
}

// True when the tie of the note on `row` arches over it: a single tie away from the note's stem
// (as its row asks where the note has none); of a chord's tied notes the upper half arch over and
// the lower half under, and the middle one of an odd number away from the nearer of its two
// neighbours, so that no two ties a second apart arch the same way.
bool archesOver(const TranscriptionColumnIndex &columns, const TranscriptionObject &e, const QList<int> &tied)
{
    const bool byRow = e.Row > B + 3;
    if (tied.size() < 2) {
        const StemSide stem = stemSide(columns, e);
        return stem == StemSide::None ? byRow : stem == StemSide::Down;
    }
    const qsizetype rank = tied.indexOf(e.Row);
    const qsizetype count = tied.size();
    if (count % 2 == 1 && rank == count / 2) {
        const int below = e.Row - tied.at(rank - 1);
        const int above = tied.at(rank + 1) - e.Row;
        return below == above ? byRow : above > below;
    }
    return rank >= count / 2;
}

// The x of the first inked pixel of the picture of the element on `row` in `column` drawn at x,
// and of the last; none where no such element is.
std::optional<std::pair<int, int>> figureInk(const TranscriptionColumnIndex &columns, int row, int column, int x)
{
    for (const TranscriptionObjectPtr *member : columns.elementsAt(column)) {
        const TranscriptionObject &m = **member;
        if (m.Row != row)
            continue;
        const QRect ink = inkBounds(m.Icon);
        if (ink.isEmpty())
            return std::nullopt;
        return std::pair{x + m.iconXOffset + ink.left(), x + m.iconXOffset + ink.right()};
    }
    return std::nullopt;
}

} // namespace

int tieStartColumn(const TranscriptionColumnIndex &columns, int column)
{
    return column - (columns.columnContainsObjectType(column - 2, QStringLiteral("Bar Line"), false) ? 4 : 2);
}

void drawTie(TranscriptionCanvas &g, const PictureStore &pictures, const TranscriptionColumnIndex &columns,
             const TranscriptionObject &e, int x, int y, bool standardNotation, int lineSpacing,
             const QHash<int, int> *columnShift, std::optional<int> lineStart)
{
    const int from = tieStartColumn(columns, e.Column);
    const bool overBarLine = from == e.Column - 4;
    const auto shiftOf = [columnShift](int column) { return columnShift ? columnShift->value(column, 0) : 0; };
    // The previous column's point, on the same staff line (a tie across a line break is drawn as
    // if its note stood before this one, as it always was).
    const int fromX = x - (e.Column - from) * StaffLayout::ColumnWidth - shiftOf(e.Column) + shiftOf(from);

    // Tablature keeps the side its row gives: its ties stand between the figures.
    const QList<int> tied = tiedRows(columns, e.Column);
    const bool over = standardNotation ? archesOver(columns, e, tied) : e.Row > B + 3;
    const char *name = over ? (overBarLine ? "TieUpperLongImage" : "TieUpperShortImage")
                            : (overBarLine ? "TieLowerLongImage" : "TieLowerShortImage");
    const QImage tie = pictures.picture(QString::fromLatin1(name));
    if (tie.isNull())
        return;
    const QSize size = tie.deviceIndependentSize().toSize();

    if (!standardNotation) {
        // Between the two figures, arching to its side within half a spacing of their middle, so
        // that it meets neither the figures of its string nor those of the strings beside it.
        const auto before = figureInk(columns, e.Row, from, fromX);
        const auto mine = figureInk(columns, e.Row, e.Column, x);
        int left = lineStart ? std::max(*lineStart, fromX + HeadRight) + Clearance
                             : (before ? before->second : fromX + HeadRight) + Clearance;
        const int right = (mine ? mine->first : x + HeadLeft) - Clearance;
        const int height = std::clamp(lineSpacing / 2, 3, size.height());
        const int top = over ? y - height : y;
        // The dots of dotted figures stand beside them; the tie starts after those at its height.
        const int rowZero = y - rowY(e.Row, 0, lineSpacing);
        for (const TranscriptionObjectPtr *member : columns.elementsAt(from)) {
            if (!(*member)->IsDotted || lineStart)
                continue;
            const QPoint dot =
                noteDotTopLeft(columns, **member, fromX, rowY((*member)->Row, rowZero, lineSpacing), lineSpacing);
            if (dot.y() <= top + height - 1 && dot.y() + NoteDotSize - 1 >= top)
                left = std::max(left, dot.x() + NoteDotSize + Clearance);
        }
        if (right - left >= 4)
            g.drawPictureScaled(tie, QRect(left, top, right - left + 1, height));
        return;
    }

    const int rowZero = y - rowY(e.Row, 0, lineSpacing);
    const bool outer = tied.size() < 2 || (over ? e.Row == tied.last() : e.Row == tied.first());
    // The pictures' usual places, from the previous note's point to this one's: an upper tie over
    // the heads from 10 (14 over a bar line) right of the previous point to 3 left of this one, a
    // lower one under them from 8 (10) to 4 (3) left. A tie between other tied notes of its chord
    // lies flatter, beside its heads rather than over them, so that it reads apart from the ties
    // of the notes next to it.
    const int startInset = over ? (overBarLine ? 14 : 10) : (overBarLine ? 10 : 8);
    const int endInset = !over && !overBarLine ? 4 : 3;
    const int usualLeft = std::max(headX(columns, e.Row, from, fromX) + startInset, lineStart.value_or(0));
    const int usualRight = headX(columns, e.Row, e.Column, x) - endInset;
    const int height = outer ? size.height() : InnerTieHeight;
    const int usualTop = outer ? (over ? y - 15 : y + 7) : (over ? y - InnerTieHeight - 3 : y + 3);
    const QRect tieInk = inkBounds(tie);
    const auto inkRows = [&](int top) {
        const double scale = double(height) / size.height();
        return std::pair{top + int(std::floor(tieInk.top() * scale)), top + int(std::ceil(tieInk.bottom() * scale))};
    };

    // What the two columns draw: the tie starts right of what the previous column draws at its
    // height (its own head, a head shifted aside, a dot, an up stem or flag, a ledger line) and
    // ends left of what this column draws there (accidentals, a down stem, heads, ledger lines).
    const std::vector<QRect> before =
        lineStart ? std::vector<QRect>() : columnInk(pictures, columns, from, fromX, rowZero, lineSpacing);
    const std::vector<QRect> after = columnInk(pictures, columns, e.Column, x, rowZero, lineSpacing);
    const auto span = [&](int top) {
        const auto [inkTop, inkBottom] = inkRows(top);
        int left = usualLeft;
        int right = usualRight;
        for (const QRect &box : before) {
            if (box.top() <= inkBottom && box.bottom() >= inkTop && box.left() < usualRight)
                left = std::max(left, box.right() + Clearance + 1);
        }
        for (const QRect &box : after) {
            if (box.top() <= inkBottom && box.bottom() >= inkTop && box.right() > usualLeft)
                right = std::min(right, box.left() - Clearance - 1);
        }
        return std::pair{left, right};
    };
    // Where it fits at its usual height it stays there; an outer tie otherwise moves away from the
    // chord, a little at a time, to where it does; where it fits nowhere it keeps its usual place.
    int top = usualTop;
    auto [left, right] = span(top);
    if (right - left + 1 < ShortestTie && outer) {
        for (int step = 1; step <= lineSpacing; ++step) {
            const int moved = over ? usualTop - step : usualTop + step;
            const auto [l, r] = span(moved);
            if (r - l + 1 >= ShortestTie) {
                top = moved;
                left = l;
                right = r;
                break;
            }
        }
    }
    if (right - left + 1 < ShortestTie) {
        left = usualLeft;
        right = std::max(usualRight, usualLeft + ShortestTie - 1);
    }
    if (right - left + 1 == size.width() && height == size.height())
        g.drawPicture(tie, QPoint(left, top));
    else
        g.drawPictureScaled(tie, QRect(left, top, right - left + 1, height));
}

} // namespace lumicord
