/*
 * Computes positions and column sizes for the window's three views from plain numbers, without
 * touching a widget, so callers must apply the results themselves.
 */
#include "shell/ViewGeometry.h"

#include <QtMath>

#include <algorithm>

namespace lumicord {

ViewButtonLefts viewButtonLefts(int addTranscriptionRight, int windowWidth, int listWidth, int normalWidth)
{
    const double a = addTranscriptionRight;
    const double b = (windowWidth - 115) - a;
    ViewButtonLefts lefts;
    // With 490, 1242 and 39, b is 637 and the group starts at 490 + 318.5 - 58.5 = 750.
    lefts.list = qRound(a + b / 2 - 1.5 * listWidth);
    lefts.normal = lefts.list + listWidth;
    lefts.collage = lefts.normal + normalWidth;
    return lefts;
}

const QList<QString> &listViewHeadings()
{
    static const QList<QString> headings{
        QStringLiteral("Name"),       QStringLiteral("Date"),       QStringLiteral("Folder"),
        QStringLiteral("Kind"),       QStringLiteral("Flag"),       QStringLiteral("Genre"),
        QStringLiteral("Key"),        QStringLiteral("Scale"),      QStringLiteral("Mode"),
        QStringLiteral("Scale Dir"),  QStringLiteral("Tempo"),      QStringLiteral("Complexity"),
        QStringLiteral("Smoothness"), QStringLiteral("Technique"),  QStringLiteral("Tuning"),
        QStringLiteral("Capo"),       QStringLiteral("Length"),     QStringLiteral("Dynamics"),
        QStringLiteral("Note Types"), QStringLiteral("Mood"),       QStringLiteral("Tonal Char"),
        QStringLiteral("Keywords"),
    };
    return headings;
}

const QList<int> &listViewColumnWidths()
{
    // Matched to the headings by position; the zeros hide Folder, Kind and Flag.
    static const QList<int> widths{204, 79, 0, 0, 0, 80, 80, 80, 80, 80, 80,
                                   80,  80, 80, 80, 80, 80, 80, 80, 80, 80, 160};
    return widths;
}

QPair<int, int> normalViewColumnWidths(int listWidth)
{
    const int name = int(listWidth * 0.72);
    // The date takes the remainder, so rounding loses no pixel: 283 splits into 203 and 80.
    return {name, listWidth - name};
}

int collageColumns(int width)
{
    // Division rounds down: 959 gives 5 tiles, and 159 would give 0 but for the minimum.
    return std::max(1, width / 160);
}

QRect collageRect(const QRect &listRect, int windowWidth, int scrollBarWidth)
{
    // For 1242 and 16 the width is 1227, ending exactly where Window1 places its scroll bar.
    return QRect(0, listRect.top(), windowWidth - scrollBarWidth + 1, listRect.height());
}

} // namespace lumicord
