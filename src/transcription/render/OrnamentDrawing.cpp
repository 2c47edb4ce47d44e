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
// Between a mark moved out of the way and what it made way for.
constexpr int MarkClearance = 3;

void draw(TranscriptionCanvas &g, const PictureStore &pictures, const char *name, int x, int y)
{
    g.drawPicture(pictures.picture(QString::fromLatin1(name)), QPoint(x, y));
}

void dot(TranscriptionCanvas &g, int x, int y)
{
    g.fillOval(QRect(x, y, DotSize, DotSize));
}

} // namespace

void drawTranscriptionOrnamentation(TranscriptionCanvas &g, const PictureStore &pictures,
                                    const TranscriptionColumnIndex &columns, const TranscriptionObject &e, int x,
                                    int y, const QList<int> &rowZeroY, int staffNumber, bool standardNotation,
                                    int lineCount, int lineSpacing,
                                    const QHash<const TranscriptionObject *, int> *groupTips,
                                    const QHash<int, int> *columnShift)
{
    const int rowZero = staffNumber >= 1 && staffNumber <= rowZeroY.size() ? rowZeroY.at(staffNumber - 1) : 0;
    if (e.IsDotted) {
        const QPoint at = noteDotTopLeft(columns, e, x, y, lineSpacing);
        dot(g, at.x(), at.y());
    }
    if (e.IsTiedToPrevious)
        drawTie(g, pictures, columns, e, x, y, standardNotation, lineSpacing, columnShift);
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
        const QRect ink = inkBounds(fermata);
        QPoint at(x - 7, fermataY);
        if (standardNotation && !ink.isEmpty()) {
            // A staff holds one voice, so its fermatas stand above it, outside the staff and clear
            // of everything drawn for the column: heads, stems and flags, and beams.
            QRect column;
            for (const TranscriptionObjectPtr *member : columns.elementsAt(e.Column)) {
                const TranscriptionObject &m = **member;
                const int my = y + rowY(m.Row, 0, lineSpacing) - rowY(e.Row, 0, lineSpacing);
                const std::optional<int> tip =
                    groupTips && groupTips->contains(&m) ? std::optional<int>(groupTips->value(&m)) : std::nullopt;
                column |= noteInk(columns, m, x, my, lineSpacing, tip);
            }
            const int staffTop = rowY(B + 8, rowZero, lineSpacing);
            const int clear = (column.isEmpty() ? staffTop : std::min(staffTop, column.top())) - MarkClearance;
            at.setY(std::min(at.y(), clear - 1 - ink.bottom()));
        }
        fermataInk = ink.translated(at);
        g.drawPicture(fermata, at);
    }
    if (e.vibratoType == 1 || e.vibratoType == 2) {
        const int vibratoY = aboveStaff ? y - 23 : topLine - 20 - (standardNotation ? 5 * lineSpacing : 0);
        const QImage sign = pictures.picture(QLatin1String(e.vibratoType == 1 ? "VibratoImage" : "TrillImage"));
        QPoint at(x - 7, vibratoY);
        // Above the fermata, which stands nearer the note: moved up where it would touch it or lie
        // under it.
        const QRect ink = inkBounds(sign);
        const QRect placed = ink.translated(at);
        if (!fermataInk.isNull() && placed.left() <= fermataInk.right() && placed.right() >= fermataInk.left()
            && placed.bottom() + 1 >= fermataInk.top())
            at.setY(std::min(at.y(), fermataInk.top() - MarkClearance - ink.bottom()));
        g.drawPicture(sign, at);
    }
    if (e.isStaccato)
        dot(g, x - 2, inverted ? y - 12 : y + 9);
}

} // namespace lumicord
