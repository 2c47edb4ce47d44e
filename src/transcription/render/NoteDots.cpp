#include "transcription/render/NoteDots.h"

#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/InkExtent.h"
#include "transcription/render/MarkPlacement.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace lumicord {

namespace {

// The head on a note's point reaches this far right of it; the dot keeps white after it.
constexpr int HeadRight = 7;
constexpr int HeadTop = -5;
constexpr int DotGap = 5;
// Pictures are measured in bands this many rows high, so that a dot comes as near to a flag as
// its ink allows.
constexpr int InkBand = 3;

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

bool isNote(const TranscriptionObject &e)
{
    return e.objectType.contains(QLatin1String("Note"), Qt::CaseInsensitive);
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

QRect noteHeadInk(const TranscriptionColumnIndex &columns, const TranscriptionObject &m, int x, int y)
{
    // A bare head goes where the painter puts it: by its group's stems, even one without a stem of
    // its own (a whole slash).
    const bool down = m.DrawHeadOnly ? columns.isNoteColumnInverted(m.Column) : stemSide(columns, m) == StemSide::Down;
    if (m.HeadIcon.isNull())
        return inkBounds(m.Icon).translated(x + m.iconXOffset, y + m.iconYOffset);
    int headX = down ? m.headIconInvertedXOffset : m.headIconXOffset;
    if (m.DrawHeadOnly) {
        const int shift = columns.displacedHeadShift(m.Row, m.Column);
        headX += down ? -shift : shift;
    }
    return inkBounds(m.HeadIcon).translated(x + headX, y + m.headIconYOffset);
}

QPoint noteDotTopLeft(const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x, int y,
                      int lineSpacing)
{
    if (isRest(e))
        return restDot(e, x, y);
    // The chord's rightmost head and the rows of its dotted notes; a slash or an X is a head too.
    int headRight = x + HeadRight;
    QList<int> dottedRows;
    const bool inverted = columns.isNoteColumnInverted(e.Column);
    std::vector<QRect> pictures;
    for (const TranscriptionObjectPtr *member : columns.elementsAt(e.Column)) {
        const TranscriptionObject &m = **member;
        if (!isNote(m))
            continue;
        if (hasHead(m) && !inverted && columns.isNoteHeadDisplaced(m.Row, e.Column))
            headRight = std::max(headRight, x + HeadRight + columns.displacedHeadShift(m.Row, e.Column));
        const int my = y - (m.Row - e.Row) * lineSpacing / 2;
        headRight = std::max(headRight, noteHeadInk(columns, m, x, my).right());
        // A note drawn whole: its stem and flags are ink the dot clears too. A lone up stem that
        // would end short of the middle line reaches it, its flags hanging from there (drawn as
        // head, stem and flag; slashes and X notes keep their pictures).
        if (!m.DrawHeadOnly) {
            const QRect whole = inkBounds(m.Icon).translated(x + m.iconXOffset, my + m.iconYOffset);
            const int middle = y - (MiddleLineRow - e.Row) * lineSpacing / 2;
            const bool split = stemSide(columns, m) == StemSide::Up && !m.HeadIcon.isNull()
                && !m.objectType.contains(QLatin1String("Slash"), Qt::CaseInsensitive)
                && !m.objectType.contains(QLatin1String("X Note"), Qt::CaseInsensitive);
            const int lift = split ? std::max(0, whole.top() - middle) : 0;
            const std::shared_ptr<const std::vector<QRect>> bands = pictureInkBands(m.Icon, InkBand);
            for (QRect band : *bands) {
                band.translate(x + m.iconXOffset, my + m.iconYOffset);
                if (band.bottom() < my + HeadTop)
                    band.translate(0, -lift);
                pictures.push_back(band);
            }
        }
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
    // Where the dot would meet a stem or flag of the chord, it stands right of it.
    for (bool moved = true; moved;) {
        moved = false;
        const QRect dot = QRect(at, QSize(NoteDotSize, NoteDotSize)).adjusted(-1, -1, 1, 1);
        for (const QRect &ink : pictures) {
            if (ink.intersects(dot) && ink.right() + 2 > at.x()) {
                at.setX(ink.right() + 2);
                moved = true;
            }
        }
    }
    return at;
}

} // namespace lumicord
