#include "transcription/render/OrnamentDrawing.h"

#include "shell/PictureStore.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/TranscriptionCanvas.h"

#include <array>

namespace lumicord {

namespace {

constexpr int B = StandardNotationBottomLineRowNumber;
constexpr int DotSize = 4;

void draw(TranscriptionCanvas &g, const PictureStore &pictures, const char *name, int x, int y)
{
    g.drawPicture(pictures.picture(QString::fromLatin1(name)), QPoint(x, y));
}

void dot(TranscriptionCanvas &g, int x, int y)
{
    g.fillOval(QRect(x, y, DotSize, DotSize));
}

// Where the dot of a dotted element goes: rests carry it beside their glyph, notes right of the head.
QPoint dotPosition(const TranscriptionObject &e, int x, int y)
{
    const QString &type = e.objectType;
    if (!type.contains(QLatin1String("Rest"), Qt::CaseInsensitive))
        return {x + 12, y - 4};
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
    if (e.IsDotted) {
        const QPoint at = dotPosition(e, x, y);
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
    if (e.IsSharp)
        draw(g, pictures, "SharpImage", x - 25, y - 20);
    if (e.IsFlat)
        draw(g, pictures, "FlatImage", x - 20, y - 20);
    if (e.IsNatural)
        draw(g, pictures, "NaturalImage", x - 15, y - 15);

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
    const int rowZero = staffNumber >= 1 && staffNumber <= rowZeroY.size() ? rowZeroY.at(staffNumber - 1) : 0;
    const int lines = std::clamp(lineCount, TranscriptionGrid::MinStaffLines, TranscriptionGrid::MaxStaffLines);
    const int topLine = rowZero - (lines - 1) * lineSpacing;
    const bool aboveStaff = standardNotation && e.Row > B + 8;
    if (e.PickDirection == 1 || e.PickDirection == 2) {
        int pickY = standardNotation ? rowZero - 16 : rowZero + 20;
        if (standardNotation && e.Row < B)
            pickY = y + 10;
        draw(g, pictures, e.PickDirection == 1 ? "DownPickImage" : "UpPickImage", x - 2, pickY);
    }
    if (e.hasFermata) {
        const int fermataY = aboveStaff ? y - 23 : topLine - 24 - (standardNotation ? 2 * lineSpacing : 0);
        draw(g, pictures, "FermataImage", x - 7, fermataY);
    }
    if (e.vibratoType == 1 || e.vibratoType == 2) {
        const int vibratoY = aboveStaff ? y - 23 : topLine - 20 - (standardNotation ? 5 * lineSpacing : 0);
        draw(g, pictures, e.vibratoType == 1 ? "VibratoImage" : "TrillImage", x - 7, vibratoY);
    }
    if (e.isStaccato)
        dot(g, x - 2, inverted ? y - 12 : y + 9);
}

} // namespace lumicord
