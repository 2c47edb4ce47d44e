#include "transcription/render/OrnamentDrawing.h"

#include "shell/PictureStore.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/render/MarkPlacement.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <array>

namespace lumicord {

namespace {

constexpr int B = StandardNotationBottomLineRowNumber;
constexpr int DotSize = 4;
// Between a mark moved out of the way and what it made way for.
constexpr int MarkClearance = 3;
// A note's picture reaching further right than this past its point has a flag.
constexpr int DotAfterStem = 9;
// The stems the beam drawing adds are about this many spaces long.
constexpr int StemSpaces = 4;

void draw(TranscriptionCanvas &g, const PictureStore &pictures, const char *name, int x, int y)
{
    g.drawPicture(pictures.picture(QString::fromLatin1(name)), QPoint(x, y));
}

void dot(TranscriptionCanvas &g, int x, int y)
{
    g.fillOval(QRect(x, y, DotSize, DotSize));
}

enum class StemSide { None, Up, Down };

// Which side of the element its stem is drawn on: a beamed note's column decides; a note drawn from
// its own picture has it down from the middle line up.
StemSide stemSide(const TranscriptionColumnIndex &columns, const TranscriptionObject &e)
{
    const ElementKinds kinds = elementKinds(e.objectType);
    if (!(kinds & (ElementKind::Beamable | ElementKind::LargeNote))
        || e.objectType.contains(QLatin1String("Whole"), Qt::CaseInsensitive))
        return StemSide::None;
    const bool down = e.DrawHeadOnly ? columns.isNoteColumnInverted(e.Column) : stemsDownForFirstRow(e.Row);
    return down ? StemSide::Down : StemSide::Up;
}

// The ink of the element as it is drawn: its whole picture, or its head with a stem of the usual
// length for a note whose stem the beam drawing adds.
QRect noteInk(const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x, int y, int lineSpacing)
{
    if (!e.DrawHeadOnly)
        return inkBounds(e.Icon).translated(x + e.iconXOffset, y + e.iconYOffset);
    const bool down = columns.isNoteColumnInverted(e.Column);
    QRect head = inkBounds(e.HeadIcon).translated(x + (down ? e.headIconInvertedXOffset : e.headIconXOffset),
                                                  y + e.headIconYOffset);
    const StemSide side = stemSide(columns, e);
    if (side == StemSide::Up)
        head |= QRect(x + 6, y - StemSpaces * lineSpacing, 2, StemSpaces * lineSpacing);
    else if (side == StemSide::Down)
        head |= QRect(x - 7, y, 2, StemSpaces * lineSpacing);
    return head;
}

// Where the dot of a dotted element goes: rests carry it beside their glyph, notes right of the head.
QPoint dotPosition(const TranscriptionObject &e, int x, int y, int lineSpacing)
{
    const QString &type = e.objectType;
    if (!type.contains(QLatin1String("Rest"), Qt::CaseInsensitive)) {
        // A note on a line has its dot in the space above, where the line does not cut it.
        if (e.Row % 2 == 0)
            return {x + 12, y - lineSpacing / 2 - DotSize / 2};
        return {x + 12, y - 4};
    }
    auto is = [&type](const char *name) { return type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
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

} // namespace

void drawTranscriptionOrnamentation(TranscriptionCanvas &g, const PictureStore &pictures,
                                    const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x,
                                    int y, const QList<int> &rowZeroY, int staffNumber, bool standardNotation,
                                    int lineCount, int lineSpacing)
{
    const int rowZero = staffNumber >= 1 && staffNumber <= rowZeroY.size() ? rowZeroY.at(staffNumber - 1) : 0;
    if (e.IsDotted) {
        QPoint at = dotPosition(e, x, y, lineSpacing);
        // Raised into the space above, the dot of an up-stemmed note would meet the end of its flag:
        // it then stands right of the flag.
        if (!e.DrawHeadOnly && stemSide(columns, e) == StemSide::Up) {
            const QRect note = noteInk(columns, e, x, y, lineSpacing);
            if (note.right() > x + DotAfterStem && note.intersects(QRect(at, QSize(DotSize, DotSize))))
                at.setX(std::max(at.x(), note.right() + 2));
        }
        dot(g, at.x(), at.y());
    }
    if (e.IsTiedToPrevious) {
        const bool overBarLine = columns.columnContainsObjectType(e.Column - 2, QStringLiteral("Bar Line"), false);
        if (e.Row > B + 3)
            overBarLine ? draw(g, pictures, "TieUpperLongImage", x - 58, y - 15)
                        : draw(g, pictures, "TieUpperShortImage", x - 26, y - 15);
        else
            overBarLine ? draw(g, pictures, "TieLowerLongImage", x - 62, y + 7)
                        : draw(g, pictures, "TieLowerShortImage", x - 28, y + 7);
    }
    if (e.IsSharp || e.IsFlat || e.IsNatural) {
        // Placed with the chord's other accidentals, so that none is drawn onto another.
        // The chord's rows are placed from the staff table, moved to where this element's point is.
        const int pointRowZero = rowZero + (y - rowY(e.Row, rowZero, lineSpacing));
        const std::vector<PlacedAccidental> placed =
            placeChordAccidentals(pictures, columns, e.Column, x, pointRowZero, lineSpacing);
        for (const char *name : {"SharpImage", "FlatImage", "NaturalImage"}) {
            for (const PlacedAccidental &a : placed) {
                if (a.element == &e && a.picture == QLatin1String(name))
                    g.drawPicture(pictures.picture(a.picture), a.topLeft);
            }
        }
    }

    const bool inverted = columns.isNoteColumnInverted(e.Column);
    if (e.IsAccented)
        draw(g, pictures, "AccentImage", x - 3, inverted ? y - 15 : y + 10);

    static const std::array<const char *, 6> bends{"BendUpQuarterImage",   "BendUpHalfImage",   "BendUpFullImage",
                                                   "BendDownQuarterImage", "BendDownHalfImage", "BendDownFullImage"};
    if (e.Bend >= 1 && e.Bend <= 3)
        draw(g, pictures, bends[std::size_t(e.Bend - 1)], x + 3, y - 24);
    else if (e.Bend >= 4 && e.Bend <= 6)
        draw(g, pictures, bends[std::size_t(e.Bend - 1)], x + 3, y + 4);

    if (e.SlideIn == 1)
        draw(g, pictures, "SlideFromBelowImage", x - 20, y + 4);
    else if (e.SlideIn == 2)
        draw(g, pictures, "SlideFromAboveImage", x - 20, y - 10);

    // The marks that follow the staff rather than the note; only a note outside a standard staff
    // pulls them along.
    const int lines = std::clamp(lineCount, TranscriptionGrid::MinStaffLines, TranscriptionGrid::MaxStaffLines);
    const int topLine = rowZero - (lines - 1) * lineSpacing;
    const bool aboveStaff = standardNotation && e.Row > B + 8;
    if (e.PickDirection == 1 || e.PickDirection == 2) {
        int pickY = standardNotation ? rowZero - 16 : rowZero + 20;
        if (standardNotation && e.Row < B)
            pickY = y + 10;
        draw(g, pictures, e.PickDirection == 1 ? "DownPickImage" : "UpPickImage", x - 2, pickY);
    }
    QRect fermataInk;
    if (e.hasFermata) {
        const int fermataY = aboveStaff ? y - 23 : topLine - 24 - (standardNotation ? 2 * lineSpacing : 0);
        const QImage fermata = pictures.picture(QStringLiteral("FermataImage"));
        QPoint at(x - 7, fermataY);
        const QRect ink = inkBounds(fermata);
        fermataInk = ink.translated(at);
        // Inside a standard staff the fermata's place can lie on the note: it then goes outside the
        // staff, on the side away from the stem, clear of the note.
        const QRect note = noteInk(columns, e, x, y, lineSpacing);
        if (standardNotation && fermataInk.intersects(note)) {
            const int staffTop = rowY(B + 8, rowZero, lineSpacing);
            const int staffBottom = rowY(B, rowZero, lineSpacing);
            if (stemSide(columns, e) == StemSide::Up) {
                const QImage below = pictures.picture(QStringLiteral("FermataBelowImage"));
                const QRect belowInk = inkBounds(below);
                at.setY(std::max(staffBottom, note.bottom()) + MarkClearance - belowInk.top());
                fermataInk = belowInk.translated(at);
                g.drawPicture(below, at);
            } else {
                at.setY(std::min(staffTop, note.top()) - MarkClearance - ink.bottom());
                fermataInk = ink.translated(at);
                g.drawPicture(fermata, at);
            }
        } else {
            g.drawPicture(fermata, at);
        }
    }
    if (e.vibratoType == 1 || e.vibratoType == 2) {
        const int vibratoY = aboveStaff ? y - 23 : topLine - 20 - (standardNotation ? 5 * lineSpacing : 0);
        const QImage sign = pictures.picture(QLatin1String(e.vibratoType == 1 ? "VibratoImage" : "TrillImage"));
        QPoint at(x - 7, vibratoY);
        // Moved above a fermata it would touch.
        const QRect ink = inkBounds(sign);
        if (!fermataInk.isNull() && ink.translated(at).adjusted(0, 0, 0, 1).intersects(fermataInk))
            at.setY(fermataInk.top() - MarkClearance - ink.bottom());
        g.drawPicture(sign, at);
    }
    if (e.isStaccato)
        dot(g, x - 2, inverted ? y - 12 : y + 9);
}

} // namespace lumicord
