#include "transcription/render/Ties.h"

#include "shell/PictureStore.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/MarkPlacement.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <QList>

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

// The head's x on its column: moved aside where it is shifted for a second.
int headX(const TranscriptionColumnIndex &columns, int row, int column, int x)
{
    if (!columns.isNoteHeadDisplaced(row, column))
        return x;
    return x + (columns.isNoteColumnInverted(column) ? -DisplacedHeadShift : DisplacedHeadShift);
}

// True when the tie of the note on `row` arches over it: the upper half of a chord's tied notes
// arch over, the lower half under, and the middle one of an odd number (or a single tie) as its
// row asks.
bool archesOver(const TranscriptionColumnIndex &columns, const TranscriptionObject &e)
{
    QList<int> tied;
    for (const TranscriptionObjectPtr *member : columns.elementsAt(e.Column)) {
        if ((*member)->IsTiedToPrevious && !tied.contains((*member)->Row))
            tied << (*member)->Row;
    }
    const bool byRow = e.Row > B + 3;
    if (tied.size() < 2)
        return byRow;
    std::sort(tied.begin(), tied.end());
    const qsizetype rank = tied.indexOf(e.Row);
    const qsizetype count = tied.size();
    if (count % 2 == 1 && rank == count / 2)
        return byRow;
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

void drawTie(TranscriptionCanvas &g, const PictureStore &pictures, const TranscriptionColumnIndex &columns,
             const TranscriptionObject &e, int x, int y, bool standardNotation, int lineSpacing,
             const QHash<int, int> *columnShift)
{
    const bool overBarLine = columns.columnContainsObjectType(e.Column - 2, QStringLiteral("Bar Line"), false);
    const int from = e.Column - (overBarLine ? 4 : 2);
    const auto shiftOf = [columnShift](int column) { return columnShift ? columnShift->value(column, 0) : 0; };
    // The previous column's point, on the same staff line (a tie across a line break is drawn as
    // if its note stood before this one, as it always was).
    const int fromX = x - (e.Column - from) * StaffLayout::ColumnWidth - shiftOf(e.Column) + shiftOf(from);

    // Tablature keeps the side its row gives: its ties stand between the figures.
    const bool over = standardNotation ? archesOver(columns, e) : e.Row > B + 3;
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
        const int left = (before ? before->second : fromX + HeadRight) + Clearance;
        const int right = (mine ? mine->first : x + HeadLeft) - Clearance;
        const int height = std::clamp(lineSpacing / 2, 3, size.height());
        if (right - left >= 4)
            g.drawPictureScaled(tie, QRect(left, over ? y - height : y, right - left + 1, height));
        return;
    }

    // The pictures' usual places, from the previous note's point to this one's: an upper tie over
    // the heads from 10 (14 over a bar line) right of the previous point to 3 left of this one, a
    // lower one under them from 8 (10) to 4 (3) left.
    const int startInset = over ? (overBarLine ? 14 : 10) : (overBarLine ? 10 : 8);
    const int endInset = !over && !overBarLine ? 4 : 3;
    int left = headX(columns, e.Row, from, fromX) + startInset;
    int right = headX(columns, e.Row, e.Column, x) - endInset;
    // An accidental of this note stands before its head: the tie ends short of it, where that
    // leaves a tie to see.
    if (e.IsSharp || e.IsFlat || e.IsNatural) {
        const int rowZero = y - rowY(e.Row, 0, lineSpacing);
        int shortened = right;
        for (const PlacedAccidental &a : placeChordAccidentals(pictures, columns, e.Column, x, rowZero, lineSpacing)) {
            if (a.element == &e)
                shortened = std::min(shortened, a.ink.left() - Clearance);
        }
        if (shortened - left >= ShortestTie)
            right = shortened;
    }
    const int top = over ? y - 15 : y + 7;
    if (right - left < ShortestTie)
        right = left + size.width() - 1;
    if (right - left + 1 == size.width())
        g.drawPicture(tie, QPoint(left, top));
    else
        g.drawPictureScaled(tie, QRect(left, top, right - left + 1, size.height()));
}

} // namespace lumicord
