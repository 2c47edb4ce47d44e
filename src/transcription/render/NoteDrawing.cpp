#include "transcription/render/NoteDrawing.h"

#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionBeamGroup.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/MarkPlacement.h"
#include "transcription/render/NotePositions.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <QHash>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace lumicord {

namespace {

constexpr int StemDownX = -7;
constexpr int StemUpX = 6;
constexpr int UpStemHeadLift = 2;
constexpr int XNoteStemShift = 4;
constexpr int BeamRaise = 2;
// Every beam line is this thick; lines 8 apart then leave a clear gap between them, so that 16ths
// and 32nds can be told apart.
constexpr int BeamThickness = 5;
constexpr int SixteenthLineDistance = 8;
constexpr int ThirtySecondLineDistance = 16;
constexpr int FlagX = 2;
constexpr int FlagBelowDownStem = 4;
constexpr int FlagBelowUpStem = 6;
// A beam too steep to follow its notes rises at most this many rows (two spaces).
constexpr int MaxRiseRows = 4;

int truncated(double value)
{
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// Where one group stands: its staff tables, direction and slope, and the stem of each member.
class GroupGeometry {
public:
    GroupGeometry(const TranscriptionBeamGroup &group, const QList<int> &lineStartX, const QList<int> &rowZeroY,
                  int spacing, int firstLineColumns, int laterLineColumns, const QHash<int, int> &columnShift)
        : mGroup(group)
        , mLineStartX(lineStartX)
        , mRowZeroY(rowZeroY)
        , mSpacing(spacing)
        , mFirst(firstLineColumns)
        , mLater(laterLineColumns)
        , mFirstColumn(group.Element.first()->Column)
        , mSpan(group.Element.last()->Column - mFirstColumn)
        , mRise(drawnRise(group))
        , mShift(columnShift)
    {
    }

    /// The rise the beam is drawn with: the group's own, or, where the group's ends lie too far
    /// apart for a sloped beam, one limited to a row per column and two spaces in all, rather than a
    /// level beam whose stems would run far out to the farther notes.
    static int drawnRise(const TranscriptionBeamGroup &group)
    {
        if (group.SlopeRise != 0)
            return group.SlopeRise;
        const qint64 rise = qint64(group.Element.last()->Row) - group.Element.first()->Row;
        const qint64 run = std::abs(qint64(group.Element.last()->Column) - group.Element.first()->Column);
        if (run == 0 || std::abs(rise) <= run)
            return 0;
        const qint64 limit = std::min<qint64>(run, MaxRiseRows);
        return int(rise > 0 ? limit : -limit);
    }

    int rise() const { return mRise; }

    bool down() const { return mGroup.IsInverted; }

    int stemLength() const { return (mGroup.ThirtysecondLineStartElement.isEmpty() ? 4 : 5) * mSpacing; }

    int staffOf(int column) const { return GetStaffNumberOfTranscriptionElement(column, mFirst, mLater); }
    int localOf(int column) const { return GetLocalColumnNumberOnStaffForColumn(column, mFirst, mLater); }

    /// True when the staff tables hold the staff line of the column.
    bool placed(int column) const { return staffOf(column) <= mLineStartX.size() && staffOf(column) <= mRowZeroY.size(); }

    /// The stem x of a local column on a staff line.
    int stemX(int staff, int local) const
    {
        return truncated(double(mLineStartX.at(staff - 1)) + double(local) * StaffLayout::ColumnWidth
                         + (down() ? StemDownX : StemUpX));
    }
    /// The stem x of a member, in its column's place after the room made for accidentals.
    int stemX(const TranscriptionObject &e) const
    {
        return stemX(staffOf(e.Column), localOf(e.Column)) + shiftOf(e.Column);
    }
    int shiftOf(int column) const { return mShift.value(column, 0); }

    int headY(const TranscriptionObject &e) const
    {
        const double y = double(mRowZeroY.at(staffOf(e.Column) - 1)) - double(qint64(e.Row) * mSpacing) * 0.5;
        return truncated(down() ? y : y - UpStemHeadLift);
    }

    /// Where the stem leaves the head: an X head's stem starts nearer the tip.
    int headEnd(const TranscriptionObject &e) const
    {
        const int y = headY(e);
        if (!e.objectType.contains(QLatin1String("X Note"), Qt::CaseInsensitive))
            return y;
        return down() ? y + XNoteStemShift : y - XNoteStemShift;
    }

    /// How far the beam has moved towards the heads over `columns` columns from the first one.
    double slopeOffset(qint64 columns) const
    {
        if (mSpan == 0)
            return 0;
        return double(qint64(mRise) * columns) / mSpan * mSpacing * 0.5;
    }

    int firstColumn() const { return mFirstColumn; }

    /// True when the group's staff line may show in `visible` (a group lies on one staff line).
    bool mayShow(const std::optional<QRect> &visible) const
    {
        return staffLineMayShow(mRowZeroY.at(staffOf(mFirstColumn) - 1), visible);
    }

    /// The y of the middle line on the group's staff line.
    int middleLineY() const
    {
        const double y = double(mRowZeroY.at(staffOf(mFirstColumn) - 1)) - double(MiddleLineRow * mSpacing) * 0.5;
        return truncated(y);
    }

private:
    const TranscriptionBeamGroup &mGroup;
    const QList<int> &mLineStartX;
    const QList<int> &mRowZeroY;
    int mSpacing;
    int mFirst;
    int mLater;
    int mFirstColumn;
    int mSpan;
    int mRise;
    const QHash<int, int> &mShift;
};

// The flag of a note's value: triplets, X and slash notes take the flags of plain notes.
QImage valueFlag(const PictureStore &pictures, QString objectType, bool down)
{
    for (const char *family : {" Triplet", " X", " Slash"})
        objectType.remove(QLatin1String(family), Qt::CaseInsensitive);
    const std::optional<QString> name = flagPictureName(objectType, down);
    return name ? pictures.picture(*name) : QImage();
}

bool drawable(const TranscriptionBeamGroup &group, const GroupGeometry &geometry)
{
    for (const TranscriptionObjectPtr &e : group.Element) {
        if (!e || !TranscriptionGrid::isColumnOnGrid(e->Column) || !geometry.placed(e->Column))
            return false;
    }
    return true;
}

// The stem ends of a group's members, in member order, and the y of the beam over its first column.
struct StemEnds {
    std::vector<int> ends;
    int beamStartY = 0;
};

// The beam's edge away from the heads for stem ends at `ends`.
int outerBeamEdge(const std::vector<int> &ends, bool down)
{
    return down ? *std::max_element(ends.begin(), ends.end()) - BeamRaise + BeamThickness - 1
                : *std::min_element(ends.begin(), ends.end()) - BeamRaise;
}

// Moves the stem ends towards the heads while the beam (or a one-column group's stem) would reach
// past the top or bottom of `area`, as far as every stem keeps two spaces beyond the group's
// innermost beam line, so that the lines stay clear of the heads.
void keepInside(StemEnds &stems, const TranscriptionBeamGroup &group, const GroupGeometry &geo, int spacing,
                const QRect &area)
{
    if (area.isNull() || stems.ends.empty())
        return;
    const int innermostLine = !group.ThirtysecondLineStartElement.isEmpty() ? ThirtySecondLineDistance
        : !group.SixteenthLineStartElement.isEmpty()                        ? SixteenthLineDistance
                                                                             : 0;
    const int shortest = 2 * spacing + innermostLine;
    const bool down = geo.down();
    const int edge = outerBeamEdge(stems.ends, down);
    const qint64 wanted = down ? qint64(edge) - area.bottom() : qint64(area.top()) - edge;
    if (wanted <= 0)
        return;
    qint64 room = wanted;
    for (std::size_t i = 0; i < stems.ends.size(); ++i) {
        const int head = geo.headY(*group.Element.at(qsizetype(i)));
        const qint64 end = stems.ends[i];
        room = std::min(room, down ? end - (qint64(head) + shortest) : (qint64(head) - shortest) - end);
    }
    if (room <= 0)
        return;
    const int shift = int(down ? -room : room);
    for (int &end : stems.ends)
        end += shift;
    stems.beamStartY += shift;
}

// Moves the beam out to the middle line where the group lies beyond the staff, so that no stem ends
// short of it.
void reachMiddleLine(StemEnds &stems, const GroupGeometry &geo)
{
    if (stems.ends.empty())
        return;
    const int middle = geo.middleLineY();
    const qint64 lacking = geo.down() ? qint64(middle) - *std::min_element(stems.ends.begin(), stems.ends.end())
                                      : *std::max_element(stems.ends.begin(), stems.ends.end()) - qint64(middle);
    if (lacking <= 0)
        return;
    const int shift = int(geo.down() ? lacking : -lacking);
    for (int &end : stems.ends)
        end += shift;
    stems.beamStartY += shift;
}

// How far above and below its note's point an accidental reaches.
std::pair<int, int> accidentalReach(const TranscriptionObject &e)
{
    std::pair<int, int> reach{0, 0};
    const auto add = [&reach](bool set, int top, int bottom) {
        if (set)
            reach = {std::min(reach.first, top), std::max(reach.second, bottom)};
    };
    add(e.IsSharp, -16, 15);
    add(e.IsFlat, -20, 7);
    add(e.IsNatural, -15, 16);
    return reach;
}

// Moves the beam away from the heads where its innermost line would run over the accidental of a
// member after the first column: the accidental stands left of its note, under the beam coming
// from the stem before it, and keeps a clear pixel from it.
void clearAccidentals(StemEnds &stems, const TranscriptionBeamGroup &group, const GroupGeometry &geo)
{
    // An accidental reaches this far left of its stem; staggered ones of a chord further still.
    constexpr int AccidentalsLeft = 40;
    constexpr int AccidentalRight = 7;
    const int innermostLine = !group.ThirtysecondLineStartElement.isEmpty() ? ThirtySecondLineDistance
        : !group.SixteenthLineStartElement.isEmpty()                        ? SixteenthLineDistance
                                                                             : 0;
    const bool down = geo.down();
    qint64 lacking = 0;
    for (qsizetype i = 0; i < group.Element.size(); ++i) {
        const TranscriptionObject &e = *group.Element.at(i);
        if (!(e.IsSharp || e.IsFlat || e.IsNatural) || e.Column == geo.firstColumn())
            continue;
        // The stem before this column's, where the beam over the accidental comes from.
        qsizetype before = -1;
        for (qsizetype j = 0; j < group.Element.size(); ++j) {
            const int column = group.Element.at(j)->Column;
            if (column < e.Column && (before < 0 || column > group.Element.at(before)->Column))
                before = j;
        }
        if (before < 0)
            continue;
        const double fromX = geo.stemX(*group.Element.at(before));
        const double toX = geo.stemX(e);
        const double fromY = stems.ends[std::size_t(before)];
        const double toY = stems.ends[std::size_t(i)];
        const int noteY = down ? geo.headY(e) : geo.headY(e) + UpStemHeadLift;
        const auto [top, bottom] = accidentalReach(e);
        for (const double x : {toX - AccidentalsLeft, toX - AccidentalRight}) {
            const double at = std::clamp(x, fromX, toX);
            const double end = toX > fromX ? fromY + (toY - fromY) * (at - fromX) / (toX - fromX) : toY;
            if (down) {
                const double lineTop = end - BeamRaise - innermostLine;
                lacking = std::max(lacking, qint64(std::ceil(noteY + bottom + 2 - lineTop)));
            } else {
                const double lineBottom = end - BeamRaise + innermostLine + BeamThickness - 1;
                lacking = std::max(lacking, qint64(std::ceil(lineBottom - (noteY + top - 2))));
            }
        }
    }
    if (lacking <= 0)
        return;
    const int shift = int(down ? lacking : -lacking);
    for (int &end : stems.ends)
        end += shift;
    stems.beamStartY += shift;
}

// Moves the stem's end away from the heads until the flag drawn at it (`flag`, none for a beam)
// keeps a clear pixel from the chord's own heads shifted right of an up stem for a second, and from
// its ledger lines, which a stem brought out to the middle line would otherwise have the flag reach.
void clearFlag(StemEnds &stems, const TranscriptionBeamGroup &group, const GroupGeometry &geo, int spacing,
               const QImage &flag)
{
    if (flag.isNull() || stems.ends.empty())
        return;
    const bool down = geo.down();
    const QRect ink = inkBounds(flag);
    std::vector<int> rows;
    for (const TranscriptionObjectPtr &e : group.Element)
        rows.push_back(chordRowOf(*e));
    // The nearest ink the flag must stay off, beyond the end (up stems) or before it (down).
    std::optional<int> limit;
    const auto keepOff = [&](int y) { limit = !limit ? y : down ? std::max(*limit, y) : std::min(*limit, y); };
    const auto [lowest, highest] = std::minmax_element(rows.begin(), rows.end());
    if (down && *highest > StandardNotationBottomLineRowNumber + 9)
        keepOff(geo.middleLineY() - 3 * spacing);
    if (!down && *lowest < StandardNotationBottomLineRowNumber - 1)
        keepOff(geo.middleLineY() + 3 * spacing);
    if (!down) {
        std::vector<const TranscriptionObject *> members;
        for (const TranscriptionObjectPtr &e : group.Element)
            members.push_back(e.get());
        for (const ChordHead &head : columnChordHeads(members, false)) {
            if (!head.displaced)
                continue;
            const int rowY = geo.headY(*group.Element.first()) + UpStemHeadLift
                - (head.row - group.Element.first()->Row) * spacing / 2;
            keepOff(rowY - spacing / 2);
            // A slash head reaches higher than a round one.
            for (const TranscriptionObject *e : members) {
                if (e->Row == head.row && slashHeadSpread(*e) && !e->HeadIcon.isNull())
                    keepOff(rowY + e->headIconYOffset + inkBounds(e->HeadIcon).top());
            }
        }
    }
    if (!limit)
        return;
    const int height = flag.deviceIndependentSize().toSize().height();
    int shift = 0;
    if (down) {
        const int top = *std::min_element(stems.ends.begin(), stems.ends.end()) - height + FlagBelowDownStem + ink.top();
        shift = std::max(0, *limit + 2 - top);
    } else {
        const int bottom = *std::max_element(stems.ends.begin(), stems.ends.end()) + FlagBelowUpStem + ink.bottom();
        shift = std::min(0, *limit - 2 - bottom);
    }
    for (int &end : stems.ends)
        end += shift;
    stems.beamStartY += shift;
}

StemEnds stemEnds(const TranscriptionBeamGroup &group, const GroupGeometry &geo, int spacing, const QRect &area,
                  const QImage &flag)
{
    const int length = geo.stemLength();
    const bool down = geo.down();
    const qsizetype count = group.Element.size();
    // No stem may end inside or behind its own head: a member keeps at least two and a half spaces
    // of stem (for eighths).
    const int shortest = length - 3 * spacing / 2;
    StemEnds result;
    result.ends.resize(std::size_t(count));

    if (geo.rise() == 0) {
        // A level beam lies a stem's length beyond the member farthest towards it.
        const TranscriptionObject *reference = down ? FindLowestNoteElementInBeam(group)
                                                    : FindHighestNoteElementInBeam(group);
        const int end = down ? geo.headY(*reference) + length : geo.headY(*reference) - length;
        std::fill(result.ends.begin(), result.ends.end(), end);
        result.beamStartY = end;
        reachMiddleLine(result, geo);
        clearAccidentals(result, group, geo);
        clearFlag(result, group, geo, spacing, flag);
        keepInside(result, group, geo, spacing, area);
        return result;
    }

    // A sloped beam starts a stem's length beyond the farthest head of the first column; every
    // member of that column reaches it, a chord's first member as well as its last.
    double start = 0;
    bool started = false;
    for (const TranscriptionObjectPtr &e : group.Element) {
        if (e->Column != geo.firstColumn())
            continue;
        const int end = down ? geo.headY(*e) + length : geo.headY(*e) - length;
        if (!started || (down ? end > start : end < start))
            start = end;
        started = true;
    }
    // A member that reaches towards the beam keeps its shortest stem, and the whole beam moves away
    // for it. Groups whose ends are a stem's length from their heads, as every two-note group is,
    // stay put.
    double shift = 0;
    for (const TranscriptionObjectPtr &e : group.Element) {
        const double end = std::trunc(start - geo.slopeOffset(qint64(e->Column) - geo.firstColumn()));
        const double lacking = down ? (geo.headY(*e) + shortest) - end : end - (geo.headY(*e) - shortest);
        shift = std::max(shift, lacking);
    }
    start += down ? shift : -shift;
    for (qsizetype i = 0; i < count; ++i) {
        const TranscriptionObject &e = *group.Element.at(i);
        result.ends[std::size_t(i)] = truncated(start - geo.slopeOffset(qint64(e.Column) - geo.firstColumn()));
    }
    result.beamStartY = truncated(start);
    reachMiddleLine(result, geo);
    clearAccidentals(result, group, geo);
    keepInside(result, group, geo, spacing, area);
    return result;
}

// The 16th (distance 8) or 32nd (distance 16) lines of the group: full lines between two members
// and stubs one column long on a single member.
void drawSecondaryLines(TranscriptionCanvas &g, const TranscriptionBeamGroup &group, const GroupGeometry &geo,
                        int beamStartY, const QList<TranscriptionObjectPtr> &starts,
                        const QList<TranscriptionObjectPtr> &ends, int distance)
{
    const int towardsHeads = geo.down() ? -distance : distance;
    const qsizetype pairs = std::min(starts.size(), ends.size());
    for (qsizetype k = 0; k < pairs; ++k) {
        const TranscriptionObjectPtr &s = starts.at(k);
        const TranscriptionObjectPtr &t = ends.at(k);
        if (!s || !t || !geo.placed(s->Column) || !geo.placed(t->Column))
            continue;
        const int startX = geo.stemX(*s);
        const int startY = truncated(beamStartY + towardsHeads - geo.slopeOffset(qint64(s->Column) - geo.firstColumn()));
        int local = geo.localOf(t->Column);
        qint64 offset = qint64(t->Column) - geo.firstColumn();
        bool leftStub = false;
        if (s->Column == t->Column) {
            leftStub = t->Column == group.EndColumn;
            local += leftStub ? -1 : 1;
            offset += leftStub ? -1 : 1;
        }
        // A stub hangs from its member's stem, in that member's place.
        const int endX = geo.stemX(geo.staffOf(t->Column), local) + geo.shiftOf(t->Column);
        const int endY = truncated(beamStartY + towardsHeads - geo.slopeOffset(offset));
        auto line = [&](int shiftTowardsBeam) {
            const int dy = geo.down() ? shiftTowardsBeam : -shiftTowardsBeam;
            g.setPenSize(1, BeamThickness);
            if (leftStub)
                g.drawLine(QPoint(startX - 2, startY - BeamRaise + dy), QPoint(endX + 1, endY - BeamRaise + dy));
            else
                g.drawLine(QPoint(startX + 2, startY - BeamRaise + dy), QPoint(endX - 1, endY - BeamRaise + dy));
        };
        // A 32nd pair also draws the 16th line under it.
        if (distance == ThirtySecondLineDistance)
            line(ThirtySecondLineDistance - SixteenthLineDistance);
        line(0);
    }
}

// The flag a one-column group draws at its stem's end; none for a beam and for values without one.
QImage groupFlag(const PictureStore &pictures, const TranscriptionBeamGroup &group, bool down)
{
    if (!isBeamGroupSingleColumn(group))
        return {};
    return valueFlag(pictures, group.Element.first()->objectType, down);
}

// Where a one-column group's flag is drawn at the stem of `e` ending at `end`.
QPoint flagTopLeft(const GroupGeometry &geo, const TranscriptionObject &e, int end, const QImage &flag)
{
    const int height = flag.deviceIndependentSize().toSize().height();
    return {geo.stemX(e) + FlagX, geo.down() ? end - height + FlagBelowDownStem : end + FlagBelowUpStem};
}

void drawGroup(TranscriptionCanvas &g, const PictureStore &pictures, const TranscriptionBeamGroup &group,
               const GroupGeometry &geo, int spacing, const QRect &area)
{
    const QImage flag = groupFlag(pictures, group, geo.down());
    const StemEnds stems = stemEnds(group, geo, spacing, area, flag);
    const TranscriptionObject &first = *group.Element.first();
    const bool stemmed = first.objectType.compare(QLatin1String("Whole Note"), Qt::CaseInsensitive) != 0;
    if (stemmed) {
        for (qsizetype i = 0; i < group.Element.size(); ++i) {
            const TranscriptionObject &e = *group.Element.at(i);
            const int x = geo.stemX(e);
            g.setPenSize(2, 2);
            g.drawLine(QPoint(x, geo.headEnd(e)), QPoint(x, stems.ends[std::size_t(i)]));
        }
    }

    if (isBeamGroupSingleColumn(group)) {
        if (!stemmed || flag.isNull())
            return;
        g.drawPicture(flag, flagTopLeft(geo, first, stems.ends.back(), flag));
        return;
    }

    const QPoint beamStart(geo.stemX(first), stems.beamStartY);
    const QPoint beamEnd(geo.stemX(*group.Element.last()), stems.ends.back());
    g.setPenSize(1, BeamThickness);
    g.drawLine(QPoint(beamStart.x() + 2, beamStart.y() - BeamRaise), QPoint(beamEnd.x() - 1, beamEnd.y() - BeamRaise));
    drawSecondaryLines(g, group, geo, stems.beamStartY, group.SixteenthLineStartElement, group.SixteenthLineEndElement,
                       SixteenthLineDistance);
    drawSecondaryLines(g, group, geo, stems.beamStartY, group.ThirtysecondLineStartElement,
                       group.ThirtysecondLineEndElement, ThirtySecondLineDistance);
}

// Calls `visit` with every member of the slot's drawable groups, its group's geometry (the grid's
// places), its stem's end and the flag its group draws (none for a beam).
template <typename Visit>
void forEachGroupStem(const PictureStore &pictures, const RiffSlot &slot, const QList<int> &lineStartX,
                      const QList<int> &rowZeroY, int lineSpacing, int firstLineColumns, int laterLineColumns,
                      const QRect &area, const Visit &visit)
{
    const QHash<int, int> noShift;
    for (const std::shared_ptr<TranscriptionBeamGroup> &group : slot.BeamedNotes) {
        if (!group || group->Element.isEmpty() || !group->Element.first() || !group->Element.last())
            continue;
        const GroupGeometry geometry(*group, lineStartX, rowZeroY, lineSpacing, firstLineColumns, laterLineColumns,
                                     noShift);
        if (!drawable(*group, geometry))
            continue;
        const QImage flag = groupFlag(pictures, *group, geometry.down());
        const StemEnds stems = stemEnds(*group, geometry, lineSpacing, area, flag);
        for (qsizetype i = 0; i < group->Element.size(); ++i)
            visit(*group->Element.at(i), geometry, stems.ends[std::size_t(i)], flag);
    }
}

} // namespace

void DrawBeamedNotes(TranscriptionCanvas &g, const PictureStore &pictures, const RiffSlot &slot,
                     const QList<int> &lineStartX, const QList<int> &rowZeroY, int lineSpacing, int firstLineColumns,
                     int laterLineColumns, const QRect &area, const std::optional<QRect> &visible,
                     const QHash<int, int> &columnShift, const StaffLineRange &staffLines)
{
    for (const std::shared_ptr<TranscriptionBeamGroup> &group : slot.BeamedNotes) {
        if (!group || group->Element.isEmpty() || !group->Element.first() || !group->Element.last())
            continue;
        const GroupGeometry geometry(*group, lineStartX, rowZeroY, lineSpacing, firstLineColumns, laterLineColumns,
                                     columnShift);
        const int staff =
            GetStaffNumberOfTranscriptionElement(geometry.firstColumn(), firstLineColumns, laterLineColumns);
        if (!staffLines.contains(staff))
            continue;
        g.beginStaffLine(staff);
        if (drawable(*group, geometry) && geometry.mayShow(visible))
            drawGroup(g, pictures, *group, geometry, lineSpacing, area);
    }
    g.setPenSize(1, 1);
}

GroupStemInk beamedStemInk(const PictureStore &pictures, const RiffSlot &slot, const QList<int> &lineStartX,
                           const QList<int> &rowZeroY, int lineSpacing, int firstLineColumns, int laterLineColumns,
                           const QRect &area)
{
    GroupStemInk ink;
    forEachGroupStem(pictures, slot, lineStartX, rowZeroY, lineSpacing, firstLineColumns, laterLineColumns, area,
                     [&](const TranscriptionObject &e, const GroupGeometry &geometry, int end, const QImage &) {
                         // The beam line is drawn from BeamRaise above the stem's end, BeamThickness
                         // high; a down stem's flag reaches as far below its end.
                         ink.tips.insert(&e, geometry.down() ? end - BeamRaise + BeamThickness : end - BeamRaise);
                     });
    return ink;
}

namespace {

// The head end of a lone note's stem and its flag, measured from the element point: the pictures
// put an up stem's right edge 8 pixels right of the point and a down stem's 4 pixels left of it.
constexpr int LoneUpStemX = 6;
constexpr int LoneDownStemX = -6;
constexpr int LoneUpFlagX = 8;
constexpr int LoneDownFlagX = -4;

struct LoneNote {
    bool down = false;
    QImage flag;      ///< none for a note without flags
    QRect picture;    ///< the ink of the note's own picture
};

// What a lone note's picture draws, or nothing for kinds drawn whole in any case (whole notes,
// slashes, rests, frets and kinds without a flag of their own to draw it by).
std::optional<LoneNote> loneNote(const PictureStore &pictures, const TranscriptionObject &e, int x, int y)
{
    const ElementKinds kinds = elementKinds(e.objectType);
    if (!(kinds & (ElementKind::Beamable | ElementKind::LargeNote)) || e.Icon.isNull() || e.HeadIcon.isNull()
        || e.objectType.contains(QLatin1String("Whole"), Qt::CaseInsensitive)
        || e.objectType.contains(QLatin1String("Slash"), Qt::CaseInsensitive))
        return std::nullopt;
    LoneNote note;
    note.down = stemsDownForFirstRow(e.Row);
    if (kinds.testFlag(ElementKind::Beamable)) {
        note.flag = valueFlag(pictures, e.objectType, note.down);
        if (note.flag.isNull())
            return std::nullopt;
    }
    note.picture = inkBounds(e.Icon).translated(x + e.iconXOffset, y + e.iconYOffset);
    return note;
}

} // namespace

QRect loneNoteUpFlag(const PictureStore &pictures, const TranscriptionObject &e, int x, int y)
{
    const std::optional<LoneNote> note = loneNote(pictures, e, x, y);
    if (!note || note->down || note->flag.isNull())
        return {};
    const QRect flag = inkBounds(note->flag);
    const int top = note->picture.top();
    return QRect(QPoint(x + LoneUpFlagX, top), QPoint(note->picture.right(), top + flag.bottom()));
}

bool drawLoneNote(TranscriptionCanvas &g, const PictureStore &pictures, const TranscriptionObject &e, int x, int y,
                  int middleLineY, int lineSpacing, int flagRightLimit)
{
    const std::optional<LoneNote> note = loneNote(pictures, e, x, y);
    if (!note)
        return false;
    const bool down = note->down;
    int tip = down ? note->picture.bottom() : note->picture.top();
    const bool shortOfMiddle = down ? tip < middleLineY : tip > middleLineY;
    const QRect flagInk = inkBounds(note->flag);
    const bool flagTooWide = !down && !note->flag.isNull() && x + LoneUpFlagX + flagInk.right() >= flagRightLimit;
    if (!shortOfMiddle && !flagTooWide)
        return false;
    const QSize size = note->flag.deviceIndependentSize().toSize();
    if (shortOfMiddle) {
        tip = middleLineY;
        // A note beyond the staff has ledger lines between it and the staff; a flag from the
        // middle line would reach them, so the stem goes on until the flag stays a pixel short of
        // the first one.
        const int firstLedger = down ? middleLineY - 3 * lineSpacing : middleLineY + 3 * lineSpacing;
        const bool ledgered = down ? e.Row > StandardNotationBottomLineRowNumber + 9
                                   : e.Row < StandardNotationBottomLineRowNumber - 1;
        if (ledgered && !note->flag.isNull())
            tip = down ? std::max(tip, firstLedger + 2 + size.height() - 2 - flagInk.top())
                       : std::min(tip, firstLedger - 2 - flagInk.bottom());
    }

    const int headX = x + (down ? e.headIconInvertedXOffset : e.headIconXOffset);
    g.drawPicture(e.HeadIcon, QPoint(headX, y + e.headIconYOffset));
    int headEnd = y;
    if (e.objectType.contains(QLatin1String("X Note"), Qt::CaseInsensitive))
        headEnd += down ? XNoteStemShift : -XNoteStemShift;
    const int stemX = x + (down ? LoneDownStemX : LoneUpStemX);
    g.setPenSize(2, 2);
    g.drawLine(QPoint(stemX, headEnd), QPoint(stemX, tip));
    g.setPenSize(1, 1);
    if (note->flag.isNull())
        return true;
    if (down) {
        // The flag's foot lies 2 pixels above the picture's bottom edge.
        g.drawPicture(note->flag, QPoint(x + LoneDownFlagX, tip - size.height() + 2));
    } else if (flagTooWide) {
        const int left = x + LoneUpFlagX;
        const int width = std::max(NarrowestLoneFlag, flagRightLimit - left);
        g.drawPictureScaled(note->flag, QRect(left, tip, std::min(width, size.width()), size.height()));
    } else {
        g.drawPicture(note->flag, QPoint(x + LoneUpFlagX, tip));
    }
    return true;
}

const TranscriptionObject *FindHighestNoteElementInBeam(const TranscriptionBeamGroup &group)
{
    const TranscriptionObject *highest = nullptr;
    for (const TranscriptionObjectPtr &e : group.Element) {
        if (e && (!highest || e->Row > highest->Row))
            highest = e.get();
    }
    return highest;
}

const TranscriptionObject *FindLowestNoteElementInBeam(const TranscriptionBeamGroup &group)
{
    const TranscriptionObject *lowest = nullptr;
    for (const TranscriptionObjectPtr &e : group.Element) {
        if (e && (!lowest || e->Row < lowest->Row))
            lowest = e.get();
    }
    return lowest;
}

bool isBeamGroupSingleColumn(const TranscriptionBeamGroup &group)
{
    const TranscriptionObject *first = nullptr;
    for (const TranscriptionObjectPtr &e : group.Element) {
        if (!e)
            continue;
        if (!first)
            first = e.get();
        else if (e->Column != first->Column)
            return false;
    }
    return true;
}

} // namespace lumicord
