#include "transcription/render/TranscriptionPainter.h"

#include "library/RiffSlot.h"
#include "shell/PictureStore.h"
#include "transcription/layout/BeamGroups.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/NoteDrawing.h"
#include "transcription/render/InkBoundsCanvas.h"
#include "transcription/render/MarkPlacement.h"
#include "transcription/render/NotePositions.h"
#include "transcription/render/OrnamentDrawing.h"
#include "transcription/render/Ties.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionFonts.h"
#include "transcription/render/TripletBrackets.h"

#include <QFontMetrics>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace lumicord {

namespace {

constexpr int StaffLineInset = StaffLayout::FrameMargin + StaffLayout::StaffInset;
constexpr int ClefX = 50;
constexpr int KeySignatureX = 90;
// The figures of a time signature are a little less than half the staff high, so that the upper
// and lower number keep TimeSignatureGap pixels clear of the middle line between them.
constexpr int TimeSignatureFontSize = 30;
constexpr int TimeSignatureGap = 2;
const QColor FrameOutline(0x61, 0x61, 0x61);

int truncated(double value)
{
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

void drawFrame(TranscriptionCanvas &g, int top, int height, QColor background)
{
    const int width = g.width();
    const int margin = StaffLayout::FrameMargin;
    // The band's background shows only outside the frame and around its rounded corners, so only
    // those strips are filled: a tall slot then costs no more than its frame's edges.
    const int band = 2 * margin;
    g.setColor(background);
    if (width <= 2 * band || height <= 2 * band) {
        g.fillRect(QRect(0, top, width, height));
    } else {
        g.fillRect(QRect(0, top, width, band));
        g.fillRect(QRect(0, top + height - band, width, band));
        g.fillRect(QRect(0, top + band, band, height - 2 * band));
        g.fillRect(QRect(width - band, top + band, band, height - 2 * band));
    }
    const QRect frame(margin, top + margin, width - 2 * margin, height - 2 * margin);
    g.setColor(Qt::white);
    g.fillRoundRect(frame, QSize(40, 40));
    g.setColor(FrameOutline);
    g.setPenSize(FrameOutlineWidth, FrameOutlineWidth);
    g.drawRoundRect(frame, QSize(20, 20));
    g.setPenSize(1, 1);
}

void drawClef(TranscriptionCanvas &g, const PictureStore &pictures, const RiffSlot &slot, bool standard, int lines,
              int topLineY)
{
    if (!standard) {
        // The TAB letters sit in the middle of the staffs they were drawn for.
        static const std::array<int, 4> lift{3, 5, 3, 4};
        if (lines >= 4 && lines <= 7)
            g.drawPicture(pictures.picture(QStringLiteral("TabulatureClefImage")),
                          QPoint(ClefX, topLineY + lift[std::size_t(lines - 4)]));
        return;
    }
    if (slot.TranscriptionClef == 1)
        g.drawPictureScaled(pictures.picture(QStringLiteral("trebleClef")), QRect(ClefX, topLineY - 22, 40, 93));
    else if (slot.TranscriptionClef == 2)
        g.drawPictureScaled(pictures.picture(QStringLiteral("bassClef")), QRect(ClefX, topLineY - 6, 39, 48));
}

void drawKeySignature(TranscriptionCanvas &g, const PictureStore &pictures, const RiffSlot &slot, int topLineY,
                      int spacing)
{
    // The height of each accidental in line spacings below the top line, in the order they are added.
    static const std::array<double, 7> sharpDrop{0, 1.5, -0.5, 1, 2.5, 0.5, 2};
    static const std::array<double, 7> flatDrop{2, 0.5, 2.5, 1, 3, 1.5, 3.5};
    const int count = keySignatureAccidentalCount(slot);
    if (count == 0)
        return;
    const bool sharps = TranscriptionGrid::drawableKey(slot) <= 8;
    const QImage accidental = pictures.picture(sharps ? QStringLiteral("SharpImage") : QStringLiteral("FlatImage"));
    const double bassDrop = slot.TranscriptionClef == 2 ? spacing : 0;
    for (int k = 0; k < count; ++k) {
        const double drop = (sharps ? sharpDrop : flatDrop)[std::size_t(k)];
        g.drawPicture(accidental, QPoint(KeySignatureX + StaffLayout::KeyAccidentalWidth * k,
                                         truncated(topLineY - 21 + drop * spacing + bassDrop)));
    }
}

void drawTimeSignature(TranscriptionCanvas &g, const RiffSlot &slot, int topLineY, int staffHeight)
{
    const int x = columnCountMargin(slot);
    const QFont font = timeSignatureFont(TimeSignatureFontSize);
    const QFontMetrics metrics(font);
    const QString upper = QString::number(slot.TranscriptionTimeSignatureUpper);
    const QString lower = QString::number(slot.TranscriptionTimeSignatureLower);
    // Each number fills its half of the staff, the two kept apart around the middle line.
    const int middle = topLineY + staffHeight / 2;
    g.setColor(Qt::black);
    g.setFont(font);
    g.drawText(upper, QPoint(x, middle - TimeSignatureGap - 1 - metrics.tightBoundingRect(upper).bottom()));
    g.drawText(lower, QPoint(x, middle + TimeSignatureGap + 1 - metrics.tightBoundingRect(lower).top()));
}

// The x of the last inked pixel of the clef, key and time signature at the start of a standard
// staff line, as drawStaffs draws them.
int headerRight(const PictureStore &pictures, const RiffSlot &slot, int staff)
{
    int right = 0;
    if (slot.TranscriptionClef == 1 || slot.TranscriptionClef == 2) {
        const QRect clef = inkBounds(pictures.picture(slot.TranscriptionClef == 1 ? QStringLiteral("trebleClef")
                                                                                  : QStringLiteral("bassClef")));
        if (!clef.isEmpty())
            right = ClefX + clef.right();
    }
    if (const int count = keySignatureAccidentalCount(slot); count > 0) {
        const bool sharps = TranscriptionGrid::drawableKey(slot) <= 8;
        const QRect ink = inkBounds(pictures.picture(sharps ? QStringLiteral("SharpImage") : QStringLiteral("FlatImage")));
        if (!ink.isEmpty())
            right = std::max(right, KeySignatureX + StaffLayout::KeyAccidentalWidth * (count - 1) + ink.right());
    }
    if (staff == 1 && hasTimeSignature(slot)) {
        const QFontMetrics metrics(timeSignatureFont(TimeSignatureFontSize));
        for (const int figure : {slot.TranscriptionTimeSignatureUpper, slot.TranscriptionTimeSignatureLower})
            right = std::max(right, columnCountMargin(slot) + metrics.boundingRect(QString::number(figure)).right());
    }
    return right;
}

void drawStaffs(TranscriptionCanvas &g, const PictureStore &pictures, const RiffSlot &slot, const StaffGeometry &geo,
                bool standard, const std::optional<QRect> &visible, const StaffLineRange &staffLines)
{
    const int lines = TranscriptionGrid::drawableLineCount(slot);
    const int right = g.width() - StaffLineInset;
    for (int staff = 1; staff <= geo.staffCount; ++staff) {
        if (!staffLines.contains(staff) || !staffLineMayShow(geo.rowZeroY.at(staff - 1), visible))
            continue;
        const int topLineY = geo.topLineY.at(staff - 1);
        g.beginStaffLine(staff);
        g.setColor(Qt::black);
        g.setPenSize(1, 1);
        for (int line = 0; line < lines; ++line) {
            const int y = topLineY + line * geo.lineSpacing;
            g.drawLine(QPoint(StaffLineInset, y), QPoint(right, y));
        }
        drawClef(g, pictures, slot, standard, lines, topLineY);
        if (!standard)
            continue;
        drawKeySignature(g, pictures, slot, topLineY, geo.lineSpacing);
        if (staff == 1 && hasTimeSignature(slot))
            drawTimeSignature(g, slot, topLineY, geo.staffHeight);
    }
}

// An element is drawn when its column is on the grid and its row on the slot's staff; kinds that
// stand for their whole column have no row of their own to check.
bool onGrid(const RiffSlot &slot, const TranscriptionObject &e)
{
    if (!TranscriptionGrid::isColumnOnGrid(e.Column))
        return false;
    return TranscriptionGrid::isRowOnGrid(slot, e.Row) || NoteTypeDoesNotHaveAUserDefinedRow(e.objectType);
}

// How far right the up flag of a lone note may reach before the accidentals of the next column on
// its staff line; no limit where none stands beside the flag.
int flagRoom(const PictureStore &pictures, const TranscriptionColumnIndex &columns, const StaffGeometry &geo,
             const TranscriptionObject &e, int x, int y, int staff)
{
    constexpr int NoLimit = std::numeric_limits<int>::max();
    if (e.Column > TranscriptionGrid::MaxColumn - 2)
        return NoLimit;
    const int next = e.Column + 2;
    const ElementsByColumn::Elements neighbours = columns.elementsAt(next);
    const bool anyAccidental = std::any_of(neighbours.begin(), neighbours.end(), [](const TranscriptionObjectPtr *n) {
        return (*n)->IsSharp || (*n)->IsFlat || (*n)->IsNatural;
    });
    if (!anyAccidental)
        return NoLimit;
    if (GetStaffNumberOfTranscriptionElement(next, geo.firstLineColumns, geo.laterLineColumns) != staff)
        return NoLimit;
    const QRect flag = loneNoteUpFlag(pictures, e, x, y);
    if (flag.isEmpty())
        return NoLimit;
    int limit = NoLimit;
    const int nextX = x - geo.shiftOf(e.Column) + 2 * StaffLayout::ColumnWidth + geo.shiftOf(next);
    for (const PlacedAccidental &a :
         placeChordAccidentals(pictures, columns, next, nextX, geo.rowZeroY.at(staff - 1), geo.lineSpacing)) {
        if (a.ink.top() <= flag.bottom() && a.ink.bottom() >= flag.top())
            limit = std::min(limit, a.ink.left() - 1);
    }
    return limit;
}

// The point of an element on its staff line, after the room made for accidentals.
QPoint elementPoint(const TranscriptionObject &e, const StaffGeometry &geo, int staff)
{
    return {drawnColumnX(geo, e.Column),
            getNoteYPosition(e.Row, e.Column, geo.rowZeroY, geo.lineSpacing, geo.firstLineColumns,
                             geo.laterLineColumns, staff)};
}

bool carriesStackedMarks(const TranscriptionObject &e)
{
    return e.isStaccato || e.IsAccented || e.hasFermata || e.vibratoType == 1 || e.vibratoType == 2
        || (e.PickDirection >= 1 && e.PickDirection <= 2) || (e.Bend >= 1 && e.Bend <= 6)
        || (e.SlideIn >= 1 && e.SlideIn <= 2);
}

// Draws the element itself at its point: its head (a group of this paint draws the stem), its
// head, stem and flag, or its picture.
void drawElementBody(TranscriptionCanvas &g, const PictureStore &pictures, const TranscriptionColumnIndex &columns,
                     const StaffGeometry &geo, bool standard, bool grouped, const TranscriptionObject &e, QPoint point,
                     int staff)
{
    const int spacing = geo.lineSpacing;
    const int x = point.x();
    const int y = point.y();
    // Bare heads only where a group of this paint draws the stems.
    if (grouped && e.DrawHeadOnly) {
        const bool inverted = columns.isNoteColumnInverted(e.Column);
        int headX = inverted ? e.headIconInvertedXOffset : e.headIconXOffset;
        const int shift = columns.displacedHeadShift(e.Row, e.Column);
        headX += inverted ? -shift : shift;
        const int headY = truncated(geo.rowZeroY.at(staff - 1) - double(e.Row) * spacing * 0.5 + e.headIconYOffset);
        g.drawPicture(e.HeadIcon, QPoint(x + headX, headY));
    } else if (!(standard && drawLoneNote(g, pictures, e, x, y, rowY(MiddleLineRow, geo.rowZeroY.at(staff - 1), spacing),
                                          spacing, flagRoom(pictures, columns, geo, e, x, y, staff)))) {
        g.drawPicture(e.Icon, QPoint(x + e.iconXOffset, y + e.iconYOffset));
    }
}

void drawLedgerLinesOf(TranscriptionCanvas &g, const TranscriptionObject &e, QPoint point, int lineSpacing)
{
    if (e.Row > StandardNotationBottomLineRowNumber + 9)
        DrawUpperLedgerLines(g, point.x(), point.y(), e.Row, lineSpacing);
    else if (e.Row < StandardNotationBottomLineRowNumber - 1)
        DrawLowerLedgerLines(g, point.x(), point.y(), e.Row, lineSpacing);
}

// Draws the elements with their marks; with no `marks`, the marks that stack outward from the
// notes are left out.
void drawElements(TranscriptionCanvas &g, const PictureStore &pictures, const RiffSlot &slot,
                  const TranscriptionColumnIndex &columns, const StaffGeometry &geo, bool standard, bool grouped,
                  const std::optional<QRect> &visible, const StaffLineRange &staffLines, const MarkPlaces *marks)
{
    const int spacing = geo.lineSpacing;
    const int first = geo.firstLineColumns;
    const int later = geo.laterLineColumns;
    const int lines = TranscriptionGrid::drawableLineCount(slot);
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (!element || !onGrid(slot, *element))
            continue;
        const TranscriptionObject &e = *element;
        const int staff = GetStaffNumberOfTranscriptionElement(e.Column, first, later);
        if (staff > geo.staffCount || !staffLines.contains(staff)
            || !staffLineMayShow(geo.rowZeroY.at(staff - 1), visible))
            continue;
        g.beginStaffLine(staff);
        const QPoint point = elementPoint(e, geo, staff);
        drawElementBody(g, pictures, columns, geo, standard, grouped, e, point, staff);
        const auto placed = marks ? marks->constFind(&e) : MarkPlaces::const_iterator();
        const bool found = marks && placed != marks->constEnd();
        // A tie from the staff line before starts where this one's music does.
        std::optional<int> tieLineStart;
        if (e.IsTiedToPrevious
            && GetStaffNumberOfTranscriptionElement(tieStartColumn(columns, e.Column), first, later) != staff)
            tieLineStart = headerRight(pictures, slot, staff) + TieLineStartClearance;
        drawTranscriptionOrnamentation(g, pictures, columns, e, point.x(), point.y(), geo.rowZeroY, staff, standard,
                                       lines, spacing, &geo.columnShift, found ? &*placed : nullptr, !found,
                                       tieLineStart);
        if (standard)
            drawLedgerLinesOf(g, e, point, spacing);
    }
}

QRect pictureRect(const QImage &picture, QPoint topLeft)
{
    return QRect(topLeft, picture.isNull() ? QSize(0, 0) : picture.deviceIndependentSize().toSize());
}

// Where the marks that stack outward from the notes and the triplet marks of a slot stand.
struct Placed {
    MarkPlaces marks;
    TripletPlaces triplets;
};

void drawMusic(TranscriptionCanvas &g, const PictureStore &pictures, const PreparedTranscription::Parts &parts,
               const StaffGeometry &geo, const QRect &beamArea, const std::optional<QRect> &visible,
               const StaffLineRange &staffLines, const Placed *placed);

} // namespace

struct PreparedTranscription::Parts {
    Parts(RiffSlot &s, int width, int top)
        : slot(s)
        , standard(IsTranscriptionStandardNotation(s))
        , geo(transcriptionStaffGeometry(s, width, top))
    {
        AutoBeamNotationNotes(slot, width);
        // Groups and bare heads are only what this grouping made (with beam grouping off, the
        // chords): groups kept from before the slot became tablature would leave notes without
        // stems or draw stems for notes that have moved, so such a slot is drawn from its whole
        // pictures.
        grouped = standard;
        if (!grouped && !slot.BeamedNotes.isEmpty()) {
            ungrouped = slot;
            ungrouped.BeamedNotes.clear();
            drawn = &ungrouped;
        }
        columns.emplace(*drawn);
        triplets = tripletMarks(*drawn);
    }

    RiffSlot &slot;
    bool standard = false;
    StaffGeometry geo;
    bool grouped = false;
    RiffSlot ungrouped;
    const RiffSlot *drawn = &slot;
    std::optional<TranscriptionColumnIndex> columns;
    std::vector<TripletMark> triplets;
    /// The geometry with the room made for accidentals, worked out at the first paint (it needs
    /// the pictures) and kept for the pages after it.
    mutable std::optional<StaffGeometry> roomy;
    /// Where the marks and triplet marks of the staff lines painted so far stand, and which staff
    /// lines those are.
    mutable Placed placed;
    mutable QSet<int> marksPlaced;

    /// The marks and triplet marks of the staff lines a paint draws (`staffLines` that may show in
    /// `visible`), placed once per staff line: each from what that staff line draws besides them,
    /// as printed; the triplet marks first, then the marks outward from them.
    const Placed &marksOf(const PictureStore &pictures, int width, const QRect &band, const QRect &beamArea,
                          const std::optional<QRect> &visible, const StaffLineRange &staffLines) const
    {
        const StaffGeometry &geo = geometry(pictures);
        // The staff lines not placed yet, measured in one paint that keeps each one's ink apart:
        // placing costs about what the paint itself costs.
        StaffLineRange wanted{0, -1};
        for (int staff = 1; staff <= geo.staffCount; ++staff) {
            if (!staffLines.contains(staff) || !staffLineMayShow(geo.rowZeroY.at(staff - 1), visible)
                || marksPlaced.contains(staff))
                continue;
            wanted.first = wanted.first > 0 ? wanted.first : staff;
            wanted.last = staff;
        }
        if (wanted.first <= 0)
            return placed;
        std::vector<std::vector<MarkedElement>> marked(std::size_t(wanted.last - wanted.first + 1));
        for (const TranscriptionObjectPtr &element : drawn->TranscriptionItem) {
            if (!element || !carriesStackedMarks(*element) || !onGrid(*drawn, *element))
                continue;
            const int staff =
                GetStaffNumberOfTranscriptionElement(element->Column, geo.firstLineColumns, geo.laterLineColumns);
            if (staff >= wanted.first && staff <= wanted.last && !marksPlaced.contains(staff))
                marked[std::size_t(staff - wanted.first)].push_back(markedElement(pictures, *element, geo, staff));
        }
        std::vector<bool> withTriplets(marked.size(), false);
        for (const TripletMark &m : triplets) {
            for (int i = 0; i < m.count; ++i) {
                const int staff =
                    GetStaffNumberOfTranscriptionElement(m.columns[i], geo.firstLineColumns, geo.laterLineColumns);
                if (staff >= wanted.first && staff <= wanted.last)
                    withTriplets[std::size_t(staff - wanted.first)] = true;
            }
        }
        // Music without such marks costs no measuring.
        const auto nothingToPlace = [&](std::size_t line) {
            return marked[line].empty() && !withTriplets[line];
        };
        bool none = true;
        for (std::size_t line = 0; line < marked.size(); ++line)
            none = none && (nothingToPlace(line) || marksPlaced.contains(wanted.first + int(line)));
        if (none) {
            for (int staff = wanted.first; staff <= wanted.last; ++staff)
                marksPlaced.insert(staff);
            return placed;
        }
        InkBoundsCanvas ink(width, true);
        drawMusic(ink, pictures, *this, geo, beamArea, band, wanted, nullptr);
        for (int staff = wanted.first; staff <= wanted.last; ++staff) {
            if (marksPlaced.contains(staff))
                continue;
            marksPlaced.insert(staff);
            const std::size_t at = std::size_t(staff - wanted.first);
            if (nothingToPlace(at))
                continue;
            std::vector<QRect> drawnInk = ink.boxesOf(staff);
            if (withTriplets[at])
                placeTripletMarks(placed.triplets, triplets, *columns, geo, width, staff, drawnInk);
            std::vector<MarkedElement> &line = marked[at];
            if (line.empty())
                continue;
            std::stable_sort(line.begin(), line.end(),
                             [](const MarkedElement &a, const MarkedElement &b) { return a.point.x() < b.point.x(); });
            placed.marks.insert(stackMarks(pictures, line, std::move(drawnInk)));
        }
        return placed;
    }

    MarkedElement markedElement(const PictureStore &pictures, const TranscriptionObject &e, const StaffGeometry &geo,
                                int staff) const
    {
        MarkedElement m;
        m.element = &e;
        m.point = elementPoint(e, geo, staff);
        m.stemsDown = columns->isNoteColumnInverted(e.Column);
        const int rowZero = geo.rowZeroY.at(staff - 1);
        m.usual = usualMarkPlaces(pictures, e, m.point.x(), m.point.y(), rowZero, standard,
                                  TranscriptionGrid::drawableLineCount(*drawn), geo.lineSpacing, m.stemsDown);
        m.outerHeadY = m.point.y();
        QList<int> rows = columns->notesInColumn(e.Column);
        if (!rows.isEmpty() && TranscriptionGrid::isRowOnGrid(*drawn, e.Row)) {
            const auto [low, high] = std::minmax_element(rows.begin(), rows.end());
            m.outerHeadY = getNoteYPosition(m.stemsDown ? *high : *low, e.Column, geo.rowZeroY, geo.lineSpacing,
                                            geo.firstLineColumns, geo.laterLineColumns, staff);
        }
        if (e.SlideIn == 1 || e.SlideIn == 2) {
            for (const PlacedAccidental &a :
                 placeChordAccidentals(pictures, *columns, e.Column, m.point.x(), rowZero, geo.lineSpacing))
                m.accidentals.push_back(a.ink);
        }
        return m;
    }

    const StaffGeometry &geometry(const PictureStore &pictures) const
    {
        if (roomy)
            return *roomy;
        roomy = geo;
        if (standard) {
            RoomInput input;
            input.lineStartX = &geo.lineStartX;
            input.rowZeroY = &geo.rowZeroY;
            input.lineSpacing = geo.lineSpacing;
            input.firstLineColumns = geo.firstLineColumns;
            input.laterLineColumns = geo.laterLineColumns;
            for (int staff = 1; staff <= geo.staffCount; ++staff)
                input.headerRight << headerRight(pictures, *drawn, staff);
            const GroupStemInk stemInk =
                grouped ? beamedStemInk(pictures, *drawn, geo.lineStartX, geo.rowZeroY, geo.lineSpacing,
                                        geo.firstLineColumns, geo.laterLineColumns)
                        : GroupStemInk();
            input.groupTips = &stemInk.tips;
            // A group standing in one column draws the column's stem and flag.
            QHash<const TranscriptionObject *, std::shared_ptr<TranscriptionBeamGroup>> oneColumnGroups;
            for (const std::shared_ptr<TranscriptionBeamGroup> &group : grouped ? drawn->BeamedNotes
                                                                                : QList<std::shared_ptr<TranscriptionBeamGroup>>()) {
                if (group && !group->Element.isEmpty() && group->Element.first() && isBeamGroupSingleColumn(*group))
                    oneColumnGroups.insert(group->Element.first().get(), group);
            }
            RiffSlot oneGroup;
            // Each element measured as this paint draws it, before any room is made.
            input.drawElement = [this, &pictures, &oneColumnGroups, &oneGroup](
                                    TranscriptionCanvas &g, const TranscriptionObject &e, QPoint point, int staff) {
                drawElementBody(g, pictures, *columns, geo, standard, grouped, e, point, staff);
                drawLedgerLinesOf(g, e, point, geo.lineSpacing);
                const auto group = oneColumnGroups.constFind(&e);
                if (group == oneColumnGroups.constEnd())
                    return;
                oneGroup.BeamedNotes = {*group};
                DrawBeamedNotes(g, pictures, oneGroup, geo.lineStartX, geo.rowZeroY, geo.lineSpacing,
                                geo.firstLineColumns, geo.laterLineColumns);
            };
            roomy->columnShift = accidentalRoom(pictures, *drawn, *columns, input);
        }
        return *roomy;
    }
};

namespace {

// The staff lines, elements, beams and triplet marks of the staff lines picked; without `placed`,
// the marks that stack outward from the notes and the triplet marks are left out.
void drawMusic(TranscriptionCanvas &g, const PictureStore &pictures, const PreparedTranscription::Parts &parts,
               const StaffGeometry &geo, const QRect &beamArea, const std::optional<QRect> &visible,
               const StaffLineRange &staffLines, const Placed *placed)
{
    const RiffSlot *drawn = parts.drawn;
    const TranscriptionColumnIndex &columns = *parts.columns;
    g.setColor(Qt::black);
    drawStaffs(g, pictures, parts.slot, geo, parts.standard, visible, staffLines);
    drawElements(g, pictures, *drawn, columns, geo, parts.standard, parts.grouped, visible, staffLines,
                 placed ? &placed->marks : nullptr);
    g.setColor(Qt::black);
    DrawBeamedNotes(g, pictures, *drawn, geo.lineStartX, geo.rowZeroY, geo.lineSpacing, geo.firstLineColumns,
                    geo.laterLineColumns, beamArea, visible, geo.columnShift, staffLines);
    if (placed)
        DrawTranscriptionTriplets(g, parts.triplets, columns, geo, placed->triplets, staffLines);
}

} // namespace

PreparedTranscription::PreparedTranscription(RiffSlot &slot, int width, int top)
    : mParts(std::make_unique<Parts>(slot, width, top))
{
}

PreparedTranscription::~PreparedTranscription() = default;

const StaffGeometry &PreparedTranscription::geometry(const PictureStore &pictures) const
{
    return mParts->geometry(pictures);
}

TranscriptionPaintResult PaintTranscription(TranscriptionCanvas &g, const PictureStore &pictures, RiffSlot &slot,
                                            const TranscriptionPaintOptions &options)
{
    const PreparedTranscription prepared(slot, g.width(), options.top);
    return PaintTranscription(g, pictures, prepared, options);
}

TranscriptionPaintResult PaintTranscription(TranscriptionCanvas &g, const PictureStore &pictures,
                                            const PreparedTranscription &prepared,
                                            const TranscriptionPaintOptions &options)
{
    const PreparedTranscription::Parts &parts = prepared.parts();
    RiffSlot &slot = parts.slot;
    const int top = options.top;
    const bool onScreen = !options.printing;
    const StaffGeometry &geo = parts.geometry(pictures);
    const int height = geo.slotHeight;
    slot.Height = height;

    // Nothing of the slot is drawn outside its band, whatever its notes reach for; and of the band
    // only the staff lines that can show are drawn, so that a long transcription costs what the
    // window or page shows of it.
    const QRect band(0, top, g.width(), height);
    const std::optional<QRect> exposed = g.visibleArea();
    const std::optional<QRect> visible = exposed ? exposed->intersected(band) : band;
    g.pushClip(band);
    if (onScreen)
        drawFrame(g, top, height, options.slotListBackground);
    g.setColor(Qt::black);
    // Beams stay off the frame where their stems can be shortened for it.
    const int inset = StaffLayout::FrameMargin + FrameOutlineWidth;
    QRect beamArea = onScreen ? band.adjusted(inset, inset, -inset, -inset) : band;
    if (options.wholeStems)
        beamArea = QRect();
    const Placed &placed = parts.marksOf(pictures, g.width(), band, beamArea, visible, options.staffLines);
    drawMusic(g, pictures, parts, geo, beamArea, visible, options.staffLines, &placed);

    if (slot.IsDraggingIcon && options.drawDropTarget)
        options.drawDropTarget(g, geo);
    g.popClip();

    TranscriptionPaintResult result;
    result.removeButton = pictureRect(options.removeButtonPicture, QPoint(6, top + 2));
    if (onScreen)
        g.drawPicture(options.removeButtonPicture, result.removeButton.topLeft());

    if (onScreen && slot.IsBeingEdited) {
        slot.Height = height + EditingStrip::Height;
        result.strip = DrawTranscriptionEditingControls(g, pictures, slot, top, options.stripButtons,
                                                        options.slotListBackground);
    }

    if (slot.IsDraggingIcon) {
        const QPoint point = options.dragPicturePoint ? options.dragPicturePoint() : QPoint(slot.dragIconX, slot.dragIconY);
        g.drawPicture(slot.dragIcon, point + QPoint(slot.dragIconXOffset, slot.dragIconYOffset));
    }

    const int editHeight = options.editButtonPicture.deviceIndependentSize().toSize().height();
    result.editButton = pictureRect(options.editButtonPicture, QPoint(0, top + height - editHeight));
    if (onScreen)
        g.drawPicture(options.editButtonPicture, result.editButton.topLeft());

    result.height = slot.Height;
    return result;
}

} // namespace lumicord
