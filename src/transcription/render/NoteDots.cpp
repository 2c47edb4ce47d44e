#include "transcription/render/NoteDots.h"

#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/MarkPlacement.h"

#include <QList>

#include <algorithm>

namespace lumicord {

namespace {

// The head on a note's point reaches this far right of it; the dot keeps white after it.
constexpr int HeadRight = 7;
constexpr int DotGap = 5;
// A note's picture reaching further right than this past its point has a flag.
constexpr int DotAfterStem = 9;

bool isRest(const TranscriptionObject &e)
{
    return e.objectType.contains(QLatin1String("Rest"), Qt::CaseInsensitive);
}

bool hasHead(const TranscriptionObject &e)
{
    return e.objectType.contains(QLatin1String("Note"), Qt::CaseInsensitive)
        && !NoteTypeDoesNotHaveAUserDefinedRow(e.objectType);
}

QPoint restDot(const TranscriptionObject &e, int x, int y)
{
    auto is = [&e](const char *name) { return e.objectType.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Whole Rest"))
        return {x + 19, y + 14};
    if (is("Half Rest"))
        return {x + 19, y + 16};
    if (is("Quarter Rest") || is("Quarter Triplet Rest"))
        return {x + 7, y + 19};
    if (is("8th Rest") || is("8th Triplet Rest") || is("16th Rest") || is("16th Triplet Rest") || is("32nd Rest"))
        return {x + 10, y + 16};
    // A rest of another name has no place for a dot.
    return {x + 12, y - 4};
}

// The space (an odd row) each dotted note's dot takes, highest note first: its own space, or for a
// note on a line the space above, the space below where that one is taken, further out beyond.
int dotSpace(const QList<int> &dottedRows, int row)
{
    QList<int> rows = dottedRows;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<int> taken;
    for (const int r : rows) {
        int space = r % 2 != 0 ? r : r + 1;
        if (taken.contains(space)) {
            const int below = r % 2 != 0 ? r - 2 : r - 1;
            space = below;
            while (taken.contains(space))
                space -= 2;
        }
        taken << space;
        if (r == row)
            return space;
    }
    return row % 2 != 0 ? row : row + 1;
}

} // namespace

QPoint noteDotTopLeft(const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x, int y,
                      int lineSpacing)
{
    if (isRest(e))
        return restDot(e, x, y);
    // The chord's rightmost head and the rows of its dotted notes.
    int headRight = x + HeadRight;
    QList<int> dottedRows;
    const bool inverted = columns.isNoteColumnInverted(e.Column);
    for (const TranscriptionObjectPtr *member : columns.elementsAt(e.Column)) {
        const TranscriptionObject &m = **member;
        if (!hasHead(m))
            continue;
        if (!inverted && columns.isNoteHeadDisplaced(m.Row, e.Column))
            headRight = std::max(headRight, x + HeadRight + DisplacedHeadShift);
        if (m.IsDotted)
            dottedRows << m.Row;
    }
    if (!dottedRows.contains(e.Row))
        dottedRows << e.Row;
    const int space = dotSpace(dottedRows, e.Row);
    // Rows lie half a spacing apart. A note's dot in its own space stands a little above the
    // space's middle, a dot moved into a space in its middle.
    const int spaceY = y - (space - e.Row) * lineSpacing / 2;
    const int top = space == e.Row ? y - NoteDotSize : spaceY - NoteDotSize / 2;
    QPoint at(headRight + DotGap, top);
    // Raised into the space above, the dot of an up-stemmed note would meet the end of its flag:
    // it then stands right of the flag.
    if (!e.DrawHeadOnly && stemSide(columns, e) == StemSide::Up) {
        const QRect note = noteInk(columns, e, x, y, lineSpacing);
        if (note.right() > x + DotAfterStem && note.intersects(QRect(at, QSize(NoteDotSize, NoteDotSize))))
            at.setX(std::max(at.x(), note.right() + 2));
    }
    return at;
}

} // namespace lumicord
