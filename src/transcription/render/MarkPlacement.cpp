#include "transcription/render/MarkPlacement.h"

#include "library/RiffSlot.h"
#include "transcription/render/InkBoundsCanvas.h"
#include "transcription/render/InkExtent.h"
#include "shell/PictureStore.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/NoteDots.h"
#include "transcription/render/NoteDrawing.h"
#include "transcription/render/Ties.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>

namespace lumicord {

namespace {

// A head on the element's point covers x − 6 to x + 7 and y − 5 to y + 5; a head on the far side
// of the stem lies 14 pixels over.
constexpr int HeadLeft = -6;
constexpr int HeadTop = -5;
constexpr int HeadWidth = 14;
constexpr int HeadHeight = 11;
// The white kept between two accidentals, or an accidental and a head.
constexpr int Gap = 1;
// More white is kept after a bar line and after the clef, key and time signature: a third of a
// space.
constexpr int DividerClearance = 4;

struct AccidentalKind {
    bool TranscriptionObject::*set;
    const char *picture;
    QPoint offset; // the usual place of the picture's corner from the element's point
};

constexpr AccidentalKind Accidentals[] = {
    {&TranscriptionObject::IsSharp, "SharpImage", {-25, -20}},
    {&TranscriptionObject::IsFlat, "FlatImage", {-20, -20}},
    {&TranscriptionObject::IsNatural, "NaturalImage", {-15, -15}},
};

bool hasHead(const TranscriptionObject &e)
{
    return e.objectType.contains(QLatin1String("Note"), Qt::CaseInsensitive)
        && !NoteTypeDoesNotHaveAUserDefinedRow(e.objectType);
}

bool touches(const QRect &a, const QRect &b)
{
    return a.adjusted(-Gap, 0, Gap, 0).intersects(b);
}

// The rows of the staff's outer lines; notes beyond them get ledger lines, drawn LedgerReach
// pixels either side of the note's point.
constexpr int BottomLineRow = StandardNotationBottomLineRowNumber;
constexpr int TopLineRow = StandardNotationBottomLineRowNumber + 8;
constexpr int LedgerReach = 10;
// The stems a group draws are about this many spaces long.
constexpr int StemSpaces = 4;
// A down stem's ink lies this far left of the element's point, its picture's or its group's.
constexpr int DownStemLeft = -7;
constexpr int DownStemRight = -5;
// An up stem's ink ends this far right of the element's point; a flag reaches on from there.
constexpr int LoneUpStemRight = 8;

// The ledger lines drawn for a note on `row` at (x, y), as the painter draws them.
void addLedgerLines(std::vector<QRect> &boxes, int row, int x, int rowZeroY, int lineSpacing)
{
    if (row > TopLineRow + 1) {
        for (int r = TopLineRow + 2; r <= row; r += 2)
            boxes.emplace_back(QPoint(x - LedgerReach, rowY(r, rowZeroY, lineSpacing)),
                               QPoint(x + LedgerReach, rowY(r, rowZeroY, lineSpacing)));
    } else if (row < BottomLineRow - 1) {
        for (int r = BottomLineRow - 2; r >= row; r -= 2)
            boxes.emplace_back(QPoint(x - LedgerReach, rowY(r, rowZeroY, lineSpacing)),
                               QPoint(x + LedgerReach, rowY(r, rowZeroY, lineSpacing)));
    }
}

QRect headBox(const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int column, int x, int y)
{
    int left = x + HeadLeft;
    const int shift = columns.displacedHeadShift(e.Row, column);
    left += columns.isNoteColumnInverted(column) ? -shift : shift;
    return {left, y + HeadTop, HeadWidth, HeadHeight};
}

// A group's beam lines (the 32nd line two lines in from the beam) reach this far from the far edge
// of its stems' ends towards the heads.
constexpr int BeamLinesReach = 22;
// Pictures are measured in bands this many rows high, so that a column comes as near to a flag,
// a slanted head or a dot as their ink allows.
constexpr int InkBand = 3;

// The parts of what is drawn for the element at (x, y), as boxes a little larger than their ink,
// without drawing it: what a tie measures at paint time.
void addElementBoxes(std::vector<QRect> &boxes, const PictureStore &pictures, const TranscriptionColumnIndex &columns,
                   const TranscriptionObject &e, int x, int y, int rowZeroY, int lineSpacing,
                   const QHash<const TranscriptionObject *, int> *groupTips)
{
    const StemSide side = stemSide(columns, e);
    if (side == StemSide::None || !hasHead(e)) {
        const QImage &icon = e.DrawHeadOnly ? e.HeadIcon : e.Icon;
        QPoint offset = e.DrawHeadOnly ? QPoint(e.headIconXOffset, e.headIconYOffset)
                                       : QPoint(e.iconXOffset, e.iconYOffset);
        // A bare head stands where the painter puts it: a head of a second on the far side, a whole
        // slash of a chord aside from its neighbours.
        if (e.DrawHeadOnly) {
            const bool inverted = columns.isNoteColumnInverted(e.Column);
            offset.setX(inverted ? e.headIconInvertedXOffset : e.headIconXOffset);
            const int shift = columns.displacedHeadShift(e.Row, e.Column);
            offset.rx() += inverted ? -shift : shift;
        }
        QRect ink = inkBounds(icon);
        // A bar line keeps a little white after it, as the clef, key and time signature do.
        if (e.objectType.contains(QLatin1String("Bar"), Qt::CaseInsensitive))
            ink.adjust(0, 0, DividerClearance, 0);
        if (!ink.isEmpty())
            boxes.push_back(ink.translated(QPoint(x, y) + offset));
    } else {
        boxes.push_back(headBox(columns, e, e.Column, x, y));
        const int middle = rowY(MiddleLineRow, rowZeroY, lineSpacing);
        int tip = 0;
        if (e.DrawHeadOnly) {
            const int usual = side == StemSide::Up ? y - StemSpaces * lineSpacing : y + StemSpaces * lineSpacing;
            tip = groupTips ? groupTips->value(&e, usual) : usual;
        } else {
            const QRect picture = inkBounds(e.Icon).translated(x + e.iconXOffset, y + e.iconYOffset);
            tip = side == StemSide::Up ? std::min(picture.top(), middle) : std::max(picture.bottom(), middle);
            if (side == StemSide::Up) {
                QRect flag = loneNoteUpFlag(pictures, e, x, y);
                if (!flag.isEmpty()) {
                    flag.setRight(flag.left() + NarrowestLoneFlag - 1);
                    boxes.push_back(flag);
                }
            } else if (picture.bottom() > y + HeadTop + HeadHeight) {
                // A down flag rises beside the stem below the head.
                boxes.emplace_back(QPoint(picture.left(), y + HeadTop + HeadHeight), picture.bottomRight());
            }
        }
        if (side == StemSide::Up)
            boxes.emplace_back(QPoint(x + 6, std::min(tip, y)), QPoint(x + 8, y));
        else
            boxes.emplace_back(QPoint(x - 7, y), QPoint(x - 4, std::max(tip, y)));
    }
    if (e.IsDotted)
        boxes.emplace_back(noteDotTopLeft(columns, e, x, y, lineSpacing) - QPoint(1, 1),
                           QSize(NoteDotSize + 2, NoteDotSize + 2));
    if (hasHead(e))
        addLedgerLines(boxes, e.Row, x, rowZeroY, lineSpacing);
}

// What is drawn for the element at its point (x, y), as the painter draws it (`drawElement`), as boxes:
// its head, stem and flag or picture and its ledger lines, the stem a group draws for it, and its
// dot.
void addElementInk(std::vector<QRect> &boxes, InkBoundsCanvas &canvas, const TranscriptionColumnIndex &columns,
                   const TranscriptionObject &e, QPoint point, int staff, int lineSpacing, const RoomInput &input)
{
    canvas.clear();
    input.drawElement(canvas, e, point, staff);
    const int x = point.x();
    const int y = point.y();
    // A bar line keeps a little white after it, as the clef, key and time signature do.
    const int after = e.objectType.contains(QLatin1String("Bar"), Qt::CaseInsensitive) ? DividerClearance : 0;
    for (const QRect &box : canvas.boxes())
        boxes.push_back(box.adjusted(0, 0, after, 0));
    const auto tip = input.groupTips ? input.groupTips->constFind(&e) : QHash<const TranscriptionObject *, int>::const_iterator();
    if (input.groupTips && tip != input.groupTips->constEnd() && e.DrawHeadOnly) {
        // The stem, and at its end the beam lines, which reach back from the tip towards the heads.
        if (columns.isNoteColumnInverted(e.Column))
            boxes.emplace_back(QPoint(x + DownStemLeft, std::min(y, *tip - BeamLinesReach)),
                               QPoint(x + DownStemRight, std::max(*tip, y)));
        else
            boxes.emplace_back(QPoint(x + 6, std::min(*tip, y)), QPoint(x + 8, std::max(y, *tip + BeamLinesReach)));
    }
    if (e.IsDotted)
        boxes.emplace_back(noteDotTopLeft(columns, e, x, y, lineSpacing), QSize(NoteDotSize, NoteDotSize));
}

} // namespace

StemSide stemSide(const TranscriptionColumnIndex &columns, const TranscriptionObject &e)
{
    // A group draws a stem for each of its members but a whole note.
    if (e.DrawHeadOnly && hasHead(e)) {
        if (e.objectType.compare(QLatin1String("Whole Note"), Qt::CaseInsensitive) == 0)
            return StemSide::None;
        return columns.isNoteColumnInverted(e.Column) ? StemSide::Down : StemSide::Up;
    }
    const ElementKinds kinds = elementKinds(e.objectType);
    if (!(kinds & (ElementKind::Beamable | ElementKind::LargeNote))
        || e.objectType.contains(QLatin1String("Whole"), Qt::CaseInsensitive))
        return StemSide::None;
    const bool down = e.DrawHeadOnly ? columns.isNoteColumnInverted(e.Column) : stemsDownForFirstRow(e.Row);
    return down ? StemSide::Down : StemSide::Up;
}

QRect noteInk(const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x, int y, int lineSpacing,
              std::optional<int> groupTip)
{
    if (!e.DrawHeadOnly)
        return inkBounds(e.Icon).translated(x + e.iconXOffset, y + e.iconYOffset);
    const bool down = columns.isNoteColumnInverted(e.Column);
    QRect head = inkBounds(e.HeadIcon).translated(x + (down ? e.headIconInvertedXOffset : e.headIconXOffset),
                                                  y + e.headIconYOffset);
    const StemSide side = stemSide(columns, e);
    if (side == StemSide::Up)
        head |= QRect(QPoint(x + 6, groupTip.value_or(y - StemSpaces * lineSpacing)), QPoint(x + 7, y));
    else if (side == StemSide::Down)
        head |= QRect(QPoint(x - 7, y), QPoint(x - 6, groupTip.value_or(y + StemSpaces * lineSpacing)));
    return head;
}

QRect inkBounds(const QImage &picture)
{
    const QRect shown = shownPixels(picture, 64);
    if (shown.isEmpty())
        return {};
    const double ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
    const auto scaled = [ratio](int v) { return int(std::floor(v / ratio)); };
    return QRect(QPoint(scaled(shown.left()), scaled(shown.top())), QPoint(scaled(shown.right()), scaled(shown.bottom())));
}

int rowY(int row, int rowZeroY, int lineSpacing)
{
    const double y = double(rowZeroY) - double(qint64(row) * lineSpacing) * 0.5;
    return int(std::clamp(std::trunc(y), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

std::vector<PlacedAccidental> placeChordAccidentals(const PictureStore &pictures,
                                                    const TranscriptionColumnIndex &columns, int column, int x,
                                                    int rowZeroY, int lineSpacing)
{
    std::vector<PlacedAccidental> wanted;
    std::vector<QRect> taken;
    // A down stem runs left of the heads, past the accidentals of the notes below the highest.
    std::optional<QRect> downStem;
    const int middle = rowY(MiddleLineRow, rowZeroY, lineSpacing);
    for (const TranscriptionObjectPtr *member : columns.elementsAt(column)) {
        const TranscriptionObject &e = **member;
        const int y = rowY(e.Row, rowZeroY, lineSpacing);
        if (hasHead(e)) {
            if (stemSide(columns, e) == StemSide::Down) {
                // A lone note's stem reaches the middle line at least.
                const QRect stem(QPoint(x + DownStemLeft, y),
                                 QPoint(x + DownStemRight, std::max(y + StemSpaces * lineSpacing, middle)));
                downStem = downStem ? downStem->united(stem) : stem;
            }
            taken.push_back(headBox(columns, e, column, x, y));
        }
        // The note as drawn: a bare head, or a picture whose head may be wider than the usual one
        // (a whole note, a slash, an X) or whose stem stands left of it.
        if (e.objectType.contains(QLatin1String("Note"), Qt::CaseInsensitive)) {
            const QRect drawnInk = e.DrawHeadOnly ? noteHeadInk(columns, e, x, y)
                                                  : inkBounds(e.Icon).translated(x + e.iconXOffset, y + e.iconYOffset);
            if (!drawnInk.isEmpty())
                taken.push_back(drawnInk);
        }
        // An accidental stands clear of the ledger lines too, as they reach out past the head.
        addLedgerLines(taken, e.Row, x, rowZeroY, lineSpacing);
        for (const AccidentalKind &kind : Accidentals) {
            if (!(e.*kind.set))
                continue;
            PlacedAccidental a;
            a.element = &e;
            a.picture = QString::fromLatin1(kind.picture);
            a.topLeft = QPoint(x, y) + kind.offset;
            a.ink = inkBounds(pictures.picture(a.picture)).translated(a.topLeft);
            wanted.push_back(a);
        }
    }
    if (wanted.empty())
        return wanted;
    if (downStem)
        taken.push_back(*downStem);

    // Highest first, then lowest, then the second highest, and so on inwards.
    std::stable_sort(wanted.begin(), wanted.end(), [](const PlacedAccidental &a, const PlacedAccidental &b) {
        return a.element->Row > b.element->Row;
    });
    std::vector<PlacedAccidental> order;
    order.reserve(wanted.size());
    for (std::size_t high = 0, low = wanted.size(); high < low;) {
        order.push_back(wanted[high++]);
        if (high < low)
            order.push_back(wanted[--low]);
    }

    for (PlacedAccidental &a : order) {
        if (a.ink.isEmpty())
            continue;
        // Leftwards past whatever it touches, until it touches nothing.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRect &other : taken) {
                if (!touches(a.ink, other))
                    continue;
                const int shift = a.ink.right() - (other.left() - Gap - 1);
                a.ink.translate(-shift, 0);
                a.topLeft.rx() -= shift;
                moved = true;
            }
        }
        taken.push_back(a.ink);
    }
    return order;
}

std::vector<QRect> columnInk(const PictureStore &pictures, const TranscriptionColumnIndex &columns, int column, int x,
                             int rowZeroY, int lineSpacing)
{
    std::vector<QRect> boxes;
    bool accidentals = false;
    for (const TranscriptionObjectPtr *member : columns.elementsAt(column)) {
        const TranscriptionObject &e = **member;
        const int y = rowY(e.Row, rowZeroY, lineSpacing);
        addElementBoxes(boxes, pictures, columns, e, x, y, rowZeroY, lineSpacing, nullptr);
        // A bare head as it is drawn: a slash's reaches further than a round head.
        if (e.DrawHeadOnly && hasHead(e)) {
            const bool inverted = columns.isNoteColumnInverted(e.Column);
            int headX = inverted ? e.headIconInvertedXOffset : e.headIconXOffset;
            const int shift = columns.displacedHeadShift(e.Row, e.Column);
            headX += inverted ? -shift : shift;
            const QRect head = inkBounds(e.HeadIcon);
            if (!head.isEmpty())
                boxes.push_back(head.translated(x + headX, y + e.headIconYOffset));
        }
        // A slash note is drawn from its own picture as it stands.
        if (!e.DrawHeadOnly && e.objectType.contains(QLatin1String("Slash"), Qt::CaseInsensitive)) {
            const QRect picture = inkBounds(e.Icon);
            if (!picture.isEmpty())
                boxes.push_back(picture.translated(x + e.iconXOffset, y + e.iconYOffset));
        }
        // A lone note's up flag reaches right as far as it is drawn, from its picture or pressed.
        if (!e.DrawHeadOnly && stemSide(columns, e) == StemSide::Up) {
            const QRect flag = loneNoteUpFlag(pictures, e, x, y);
            if (!flag.isEmpty())
                boxes.push_back(flag);
            const QRect picture = inkBounds(e.Icon).translated(x + e.iconXOffset, y + e.iconYOffset);
            if (picture.right() > x + LoneUpStemRight && picture.top() < y)
                boxes.emplace_back(QPoint(x + LoneUpStemRight, picture.top()), QPoint(picture.right(), y));
        }
        accidentals = accidentals || e.IsSharp || e.IsFlat || e.IsNatural;
    }
    if (accidentals) {
        for (const PlacedAccidental &a : placeChordAccidentals(pictures, columns, column, x, rowZeroY, lineSpacing))
            boxes.push_back(a.ink);
    }
    return boxes;
}

QHash<int, int> accidentalRoom(const PictureStore &pictures, const RiffSlot &slot,
                               const TranscriptionColumnIndex &columns, const RoomInput &input)
{
    QHash<int, int> room;
    if (!input.lineStartX || !input.rowZeroY || !input.drawElement)
        return room;
    // The columns in order, each with whether an accidental stands in it.
    std::map<int, bool> ordered;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        if (!e || !TranscriptionGrid::isColumnOnGrid(e->Column))
            continue;
        ordered[e->Column] = ordered[e->Column] || e->IsSharp || e->IsFlat || e->IsNatural;
    }
    InkBoundsCanvas canvas(std::numeric_limits<int>::max() / 2, true);
    canvas.setPictureBands(InkBand);
    // Everything already drawn on the staff line, at its place after the room made so far, and
    // what each of its columns drew.
    std::vector<QRect> drawn;
    std::map<int, std::vector<QRect>> drawnBy;
    int staff = 0;
    int header = 0;
    for (const auto &[column, hasAccidental] : ordered) {
        const int lineOf = GetStaffNumberOfTranscriptionElement(column, input.firstLineColumns, input.laterLineColumns);
        if (lineOf > input.lineStartX->size() || lineOf > input.rowZeroY->size())
            break;
        const int rowZero = input.rowZeroY->at(lineOf - 1);
        if (lineOf != staff) {
            staff = lineOf;
            drawn.clear();
            drawnBy.clear();
            // The clef, key and time signature stand over the staff's whole height and beyond.
            header = lineOf <= input.headerRight.size() ? input.headerRight.at(lineOf - 1) : 0;
            drawn.emplace_back(QPoint(std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::min() / 2),
                               QPoint(header + DividerClearance, std::numeric_limits<int>::max() / 2));
        }
        const int local = GetLocalColumnNumberOnStaffForColumn(column, input.firstLineColumns, input.laterLineColumns);
        const int x = int(std::clamp(double(input.lineStartX->at(lineOf - 1)) + double(local) * StaffLayout::ColumnWidth,
                                     double(std::numeric_limits<int>::min() / 2), double(std::numeric_limits<int>::max() / 2)));
        // What the column draws: its elements with their dots and ledger lines, and its accidentals.
        std::vector<QRect> own;
        for (const TranscriptionObjectPtr *member : columns.elementsAt(column)) {
            const TranscriptionObject &e = **member;
            if (!TranscriptionGrid::isRowOnGrid(slot, e.Row) && !NoteTypeDoesNotHaveAUserDefinedRow(e.objectType))
                continue;
            addElementInk(own, canvas, columns, e, QPoint(x, rowY(e.Row, rowZero, input.lineSpacing)), lineOf,
                          input.lineSpacing, input);
        }
        if (hasAccidental) {
            for (const PlacedAccidental &a : placeChordAccidentals(pictures, columns, column, x, rowZero, input.lineSpacing))
                own.push_back(a.ink);
        }
        // Every column clears what the columns before it draw: its accidentals, heads and stems
        // move right of an earlier flag, dot or rest, by the least room that leaves a clear pixel.
        int shift = 0;
        int ownLeft = std::numeric_limits<int>::max();
        for (const QRect &mine : own)
            ownLeft = std::min(ownLeft, mine.left());
        // Only what reaches to the column's leftmost ink can move it.
        std::vector<QRect> near;
        std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(near),
                     [ownLeft](const QRect &r) { return r.right() + Gap + 1 > ownLeft; });
        for (const QRect &mine : own) {
            for (const QRect &earlier : near) {
                if (mine.top() <= earlier.bottom() && mine.bottom() >= earlier.top())
                    shift = std::max(shift, earlier.right() + Gap + 1 - mine.left());
            }
        }
        // A tie into the column needs white to show in, between what the column it comes from
        // draws near its height (or the clef, key and time signature, where it comes from the
        // staff line before) and what this column draws there.
        const int fromColumn = tieStartColumn(columns, column);
        const auto from = drawnBy.find(fromColumn);
        const bool fromLineBefore =
            GetStaffNumberOfTranscriptionElement(fromColumn, input.firstLineColumns, input.laterLineColumns) != lineOf;
        const std::vector<QRect> headerBox{QRect(QPoint(header, std::numeric_limits<int>::min() / 2),
                                                 QPoint(header + TieLineStartClearance, std::numeric_limits<int>::max() / 2))};
        for (const TranscriptionObjectPtr *member : columns.elementsAt(column)) {
            const TranscriptionObject &e = **member;
            if (!e.IsTiedToPrevious || (from == drawnBy.end() && !fromLineBefore))
                continue;
            const int y = rowY(e.Row, rowZero, input.lineSpacing);
            int tieLeft = std::numeric_limits<int>::max();
            for (const QRect &mine : own) {
                if (mine.top() <= y + TieReach && mine.bottom() >= y - TieReach)
                    tieLeft = std::min(tieLeft, mine.left());
            }
            for (const QRect &earlier : fromLineBefore ? headerBox : from->second) {
                if (earlier.top() <= y + TieReach && earlier.bottom() >= y - TieReach)
                    shift = std::max(shift, earlier.right() + 1 + TieRoom - tieLeft);
            }
        }
        if (shift > 0)
            room.insert(column, shift);
        // What lies far to the left can no longer be reached.
        std::erase_if(drawn, [x](const QRect &r) { return r.right() < x - 8 * StaffLayout::ColumnWidth; });
        std::erase_if(drawnBy, [column](const auto &entry) { return entry.first < column - 4; });
        std::vector<QRect> &mineDrawn = drawnBy[column];
        for (const QRect &mine : own) {
            drawn.push_back(mine.translated(shift, 0));
            mineDrawn.push_back(drawn.back());
        }
    }
    return room;
}

} // namespace lumicord

namespace lumicord {

namespace {

constexpr int B = StandardNotationBottomLineRowNumber;
// Between a mark moved out of the way and what it made way for.
constexpr int MarkClearance = 3;
// The white a mark keeps around it where it was moved.
constexpr int MarkGap = 2;

enum class Away { Up, Down, Left };

QRect markInk(const PictureStore &pictures, const QString &name, QPoint topLeft)
{
    return inkBounds(pictures.picture(name)).translated(topLeft);
}

// Moves `ink` (and the corner `at` with it) `away` until it keeps MarkGap clear pixels from every
// box of `drawn`.
void clearOf(QRect &ink, QPoint &at, Away away, const std::vector<QRect> &drawn)
{
    if (ink.isEmpty())
        return;
    std::vector<const QRect *> across;
    for (const QRect &r : drawn) {
        const bool overlaps = away == Away::Left
            ? r.top() <= ink.bottom() + MarkGap && r.bottom() >= ink.top() - MarkGap
            : r.left() <= ink.right() + MarkGap && r.right() >= ink.left() - MarkGap;
        if (overlaps && !r.isEmpty())
            across.push_back(&r);
    }
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect *r : across) {
            if (!ink.adjusted(-MarkGap, -MarkGap, MarkGap, MarkGap).intersects(*r))
                continue;
            QPoint by;
            switch (away) {
            case Away::Up:
                by = QPoint(0, (r->top() - MarkGap - 1) - ink.bottom());
                break;
            case Away::Down:
                by = QPoint(0, (r->bottom() + MarkGap + 1) - ink.top());
                break;
            case Away::Left:
                by = QPoint((r->left() - MarkGap - 1) - ink.right(), 0);
                break;
            }
            ink.translate(by);
            at += by;
            moved = true;
        }
    }
}

} // namespace

QString MarkPictures::ornament(const TranscriptionObject &e)
{
    if (e.vibratoType == 1)
        return QStringLiteral("VibratoImage");
    return e.vibratoType == 2 ? QStringLiteral("TrillImage") : QString();
}

QString MarkPictures::pick(const TranscriptionObject &e)
{
    if (e.PickDirection == 1)
        return QStringLiteral("DownPickImage");
    return e.PickDirection == 2 ? QStringLiteral("UpPickImage") : QString();
}

QString MarkPictures::bend(const TranscriptionObject &e)
{
    static const std::array<const char *, 6> bends{"BendUpQuarterImage",   "BendUpHalfImage",   "BendUpFullImage",
                                                   "BendDownQuarterImage", "BendDownHalfImage", "BendDownFullImage"};
    return e.Bend >= 1 && e.Bend <= 6 ? QString::fromLatin1(bends[std::size_t(e.Bend - 1)]) : QString();
}

QString MarkPictures::slide(const TranscriptionObject &e)
{
    if (e.SlideIn == 1)
        return QStringLiteral("SlideFromBelowImage");
    return e.SlideIn == 2 ? QStringLiteral("SlideFromAboveImage") : QString();
}

PlacedMarks usualMarkPlaces(const PictureStore &pictures, const TranscriptionObject &e, int x, int y, int rowZeroY,
                            bool standardNotation, int lineCount, int lineSpacing, bool stemsDown)
{
    PlacedMarks places;
    if (e.isStaccato)
        places.staccato = QPoint(x - 2, stemsDown ? y - 12 : y + 9);
    if (e.IsAccented)
        places.accent = QPoint(x - 3, stemsDown ? y - 15 : y + 10);
    if (e.Bend >= 1 && e.Bend <= 3)
        places.bend = QPoint(x + 3, y - 24);
    else if (e.Bend >= 4 && e.Bend <= 6)
        places.bend = QPoint(x + 3, y + 4);
    if (e.SlideIn == 1)
        places.slide = QPoint(x - 20, y + 4);
    else if (e.SlideIn == 2)
        places.slide = QPoint(x - 20, y - 10);

    // The marks that follow the staff rather than the note; only a note outside a standard staff
    // pulls them along.
    const int lines = std::clamp(lineCount, TranscriptionGrid::MinStaffLines, TranscriptionGrid::MaxStaffLines);
    const int topLine = rowZeroY - (lines - 1) * lineSpacing;
    const bool aboveStaff = standardNotation && e.Row > B + 8;
    if (e.PickDirection == 1 || e.PickDirection == 2) {
        int pickY = standardNotation ? rowZeroY - 16 : rowZeroY + 20;
        if (standardNotation && e.Row < B)
            pickY = y + 10;
        places.pick = QPoint(x - 2, pickY);
    }
    QRect fermataInk;
    if (e.hasFermata) {
        const QRect ink = inkBounds(pictures.picture(MarkPictures::fermata()));
        QPoint at(x - 7, aboveStaff ? y - 23 : topLine - 24 - (standardNotation ? 2 * lineSpacing : 0));
        // A staff holds one voice, so its fermatas stand above it, outside the staff.
        if (standardNotation && !ink.isEmpty())
            at.setY(std::min(at.y(), rowY(B + 8, rowZeroY, lineSpacing) - MarkClearance - 1 - ink.bottom()));
        fermataInk = ink.translated(at);
        places.fermata = at;
    }
    if (e.vibratoType == 1 || e.vibratoType == 2) {
        QPoint at(x - 7, aboveStaff ? y - 23 : topLine - 20 - (standardNotation ? 5 * lineSpacing : 0));
        // Above the fermata, which stands nearer the note.
        const QRect ink = inkBounds(pictures.picture(MarkPictures::ornament(e)));
        const QRect placed = ink.translated(at);
        if (!fermataInk.isNull() && placed.left() <= fermataInk.right() && placed.right() >= fermataInk.left()
            && placed.bottom() + 1 >= fermataInk.top())
            at.setY(std::min(at.y(), fermataInk.top() - MarkClearance - ink.bottom()));
        places.ornament = at;
    }
    return places;
}

MarkPlaces stackMarks(const PictureStore &pictures, const std::vector<MarkedElement> &elements,
                      std::vector<QRect> drawn)
{
    MarkPlaces placed;
    const auto place = [&](const MarkedElement &m, std::optional<QPoint> PlacedMarks::*mark, const QString &picture,
                           Away away) {
        const std::optional<QPoint> &usual = m.usual.*mark;
        if (!usual || picture.isEmpty())
            return;
        QPoint at = *usual;
        QRect ink = markInk(pictures, picture, at);
        clearOf(ink, at, away, drawn);
        drawn.push_back(ink);
        placed[m.element].*mark = at;
    };
    // Nearest the note first: staccato dots, then accents, on the side away from the stem and
    // beyond the chord's outermost head.
    for (const auto mark : {&PlacedMarks::staccato, &PlacedMarks::accent}) {
        for (const MarkedElement &m : elements) {
            if (!(m.usual.*mark))
                continue;
            MarkedElement outer = m;
            const int reach = m.outerHeadY - m.point.y();
            if (m.stemsDown ? reach < 0 : reach > 0)
                (outer.usual.*mark)->ry() += reach;
            place(outer, mark,
                  mark == &PlacedMarks::staccato ? MarkPictures::staccato() : MarkPictures::accent(),
                  m.stemsDown ? Away::Up : Away::Down);
        }
    }
    for (const MarkedElement &m : elements)
        place(m, &PlacedMarks::fermata, MarkPictures::fermata(), Away::Up);
    for (const MarkedElement &m : elements)
        place(m, &PlacedMarks::ornament, MarkPictures::ornament(*m.element), Away::Up);
    for (const MarkedElement &m : elements)
        place(m, &PlacedMarks::pick, MarkPictures::pick(*m.element), Away::Down);
    for (const MarkedElement &m : elements)
        place(m, &PlacedMarks::bend, MarkPictures::bend(*m.element), m.element->Bend <= 3 ? Away::Up : Away::Down);
    // A slide leads into the note past its accidentals, then clears the rest away from the note.
    for (const MarkedElement &m : elements) {
        const QString picture = MarkPictures::slide(*m.element);
        if (!m.usual.slide || picture.isEmpty())
            continue;
        QPoint at = *m.usual.slide;
        QRect ink = markInk(pictures, picture, at);
        clearOf(ink, at, Away::Left, m.accidentals);
        clearOf(ink, at, m.element->SlideIn == 1 ? Away::Down : Away::Up, drawn);
        drawn.push_back(ink);
        placed[m.element].slide = at;
    }
    return placed;
}

} // namespace lumicord
