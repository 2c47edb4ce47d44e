/*
 * Draws the signs that belong to one note on top of its already known point (x, y): first the dot,
 * tie and accidentals, then the marks such as accent, bend and fermata. Where each sign goes is
 * worked out by the placement helpers; the code here picks the picture and paints it. The second
 * group can be left out, or painted at places the caller worked out beforehand.
 */
#include "transcription/render/OrnamentDrawing.h"

#include "shell/PictureStore.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/render/MarkPlacement.h"
#include "transcription/render/NoteDots.h"
#include "transcription/render/Ties.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <array>

namespace lumicord {

namespace {

constexpr int B = StandardNotationBottomLineRowNumber;
constexpr int DotSize = NoteDotSize;

void dot(TranscriptionCanvas &g, int x, int y)
{
    g.fillOval(QRect(x, y, DotSize, DotSize));
}

} // namespace

void drawTranscriptionOrnamentation(TranscriptionCanvas &g, const PictureStore &pictures,
                                    const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x,
                                    int y, const QList<int> &rowZeroY, int staffNumber, bool standardNotation,
                                    int lineCount, int lineSpacing, const QHash<int, int> *columnShift, const PlacedMarks *placed,
                                    bool leaveStackedOut, std::optional<int> tieLineStart)
{
    // Staff numbers start at 1, so staff 1 reads entry 0; a number outside the table falls back to
    // 0 instead of reading past its end.
    const int rowZero = staffNumber >= 1 && staffNumber <= rowZeroY.size() ? rowZeroY.at(staffNumber - 1) : 0;
    if (e.IsDotted) {
        const QPoint at = noteDotTopLeft(columns, e, x, y, lineSpacing);
        dot(g, at.x(), at.y());
    }
    if (e.IsTiedToPrevious)
        drawTie(g, pictures, columns, e, x, y, standardNotation, lineSpacing, columnShift, tieLineStart);
    if (e.IsSharp || e.IsFlat || e.IsNatural) {
        // Placed with the chord's other accidentals, so that none is drawn onto another.
        // The chord's rows are placed from the staff table, moved to where this element's point is.
        const int pointRowZero = rowZero + (y - rowY(e.Row, rowZero, lineSpacing));
        // The whole chord is placed on each call, but only this element's share is drawn. Within
        // this block the name hides the parameter `placed`, which is read again further down.
        const std::vector<PlacedAccidental> placed =
            placeChordAccidentals(pictures, columns, e.Column, x, pointRowZero, lineSpacing);
        for (const char *name : {"SharpImage", "FlatImage", "NaturalImage"}) {
            for (const PlacedAccidental &a : placed) {
                // Compared by address, so `e` must be the very object the column index holds; a
                // copy would match nothing and lose its accidentals.
                if (a.element == &e && a.picture == QLatin1String(name))
                    g.drawPicture(pictures.picture(a.picture), a.topLeft);
            }
        }
    }

    // Dot, tie and accidentals are already drawn by now, so this flag holds back only the marks
    // below.
    if (leaveStackedOut)
        return;
    const PlacedMarks places = placed ? *placed
                                      : usualMarkPlaces(pictures, e, x, y, rowZero, standardNotation, lineCount,
                                                        lineSpacing, columns.isNoteColumnInverted(e.Column));
    // A mark needs both a place and a picture name; if either is missing, nothing is drawn.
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
