/*
 * Turns a comma-separated choice list into menu items and writes a picked choice back into the
 * riff. A progression band is one string of comma-separated cells, so a pick splits it, replaces
 * one cell and joins it again. filterChoiceText keeps commas out of a choice, since one would add
 * a cell or a menu item.
 */
#include "riffpage/HeaderChoices.h"

#include "library/SongRiff.h"
#include "riffpage/RiffHeaderPainter.h"

#include <QStringList>

namespace lumicord {

QList<PopupMenuItem> headerChoiceItems(const QString &choices, const QString &value, Qt::CaseSensitivity cs)
{
    QList<PopupMenuItem> items;
    for (const QString &choice : choices.split(QLatin1Char(','))) {
        PopupMenuItem item;
        item.text = choice;
        item.checked = choice.compare(value, cs) == 0;
        items.append(item);
    }
    return items;
}

namespace {

void setCell(SongRiff &riff, int band, int column, const QString &text)
{
    // Callers pass a band from 1 to 3: outside that range progressionField returns a null member
    // pointer, which must not be applied.
    QString &string = riff.*progressionField(band);
    QStringList cells = string.split(QLatin1Char(','));
    if (column < 1 || column > cells.size())
        return; // a short hand-edited string: cells that are not there stay absent
    cells[column - 1] = text;
    string = cells.join(QLatin1Char(','));
}

} // namespace

void applyProgressionChoice(SongRiff &riff, int row, int column, const QString &text)
{
    if (row < 1 || row > 3)
        return;
    setCell(riff, row, column, text);
    if (row != 1)
        return;
    const bool unspecified = text.compare(QLatin1String("Unspecified"), Qt::CaseInsensitive) == 0;
    setCell(riff, 2, column, unspecified ? QStringLiteral("Unspecified") : QStringLiteral("None"));
    if (text.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0)
        return;
    // "None" picked at column 5 writes "None" into cells 5 to 12 of the three bands, while cells 1
    // to 4 keep their values.
    for (int band = 1; band <= 3; ++band)
        for (int k = column; k <= 12; ++k)
            setCell(riff, band, k, QStringLiteral("None"));
}

QString filterChoiceText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(',') && c != QLatin1Char('"') && c != QLatin1Char(';') && c != QLatin1Char('\t')
            && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            kept.append(c);
    return kept;
}

} // namespace lumicord
