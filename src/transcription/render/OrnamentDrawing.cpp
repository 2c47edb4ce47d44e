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
// A note's picture reaching further right than this past its point has a flag.
constexpr int DotAfterStem = 9;

void dot(TranscriptionCanvas &g, int x, int y)
{
    g.fillOval(QRect(x, y, DotSize, DotSize));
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
                                    int lineCount, int lineSpacing, const QHash<int, int> *columnShift, const PlacedMarks *placed,
                                    bool leaveStackedOut)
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
        const bool upper = e.Row > B + 3;
        const char *name = upper ? (overBarLine ? "TieUpperLongImage" : "TieUpperShortImage")
                                 : (overBarLine ? "TieLowerLongImage" : "TieLowerShortImage");
        const QPoint at = upper ? QPoint(x - (overBarLine ? 58 : 26), y - 15) : QPoint(x - (overBarLine ? 62 : 28), y + 7);
        // Where room was made for accidentals the tie still reaches back to the note it comes from.
        const int from = e.Column - (overBarLine ? 4 : 2);
        const int reach = columnShift ? columnShift->value(e.Column, 0) - columnShift->value(from, 0) : 0;
        const QImage tie = pictures.picture(QString::fromLatin1(name));
        if (reach > 0 && !tie.isNull()) {
            const QSize size = tie.deviceIndependentSize().toSize();
            g.drawPictureScaled(tie, QRect(at - QPoint(reach, 0), size + QSize(reach, 0)));
        } else {
            g.drawPicture(tie, at);
        }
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

    if (leaveStackedOut)
        return;
    const PlacedMarks places = placed ? *placed
                                      : usualMarkPlaces(pictures, e, x, y, rowZero, standardNotation, lineCount,
                                                        lineSpacing, columns.isNoteColumnInverted(e.Column));
    const auto drawAt = [&](const std::optional<QPoint> &at, const QString &name) {
        if (at && !name.isEmpty())
            g.drawPicture(pictures.picture(name), *at);
    };
    drawAt(places.accent, MarkPictures::accent());
    drawAt(places.bend, MarkPictures::bend(e));
    drawAt(places.slide, MarkPictures::slide(e));
    drawAt(places.pick, MarkPictures::pick(e));
    drawAt(places.fermata, MarkPictures::fermata());
    drawAt(places.ornament, MarkPictures::ornament(e));
    drawAt(places.staccato, MarkPictures::staccato());
}

} // namespace lumicord
