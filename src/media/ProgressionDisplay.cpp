/*
 * Turns two parallel comma-joined lists, chords and modifiers, into one readable line. Placeholder
 * words are stripped first, so an unfilled cell becomes an empty string but keeps its place. The
 * cells are then paired by index and joined, and the separators left around empty cells are
 * collapsed. The riff variant only adds the preference lookup.
 */
#include "media/ProgressionDisplay.h"

#include "library/NamedStrings.h"
#include "library/Preferences.h"
#include "library/SongRiff.h"

#include <QStringList>

namespace lumicord {

namespace {

QString withoutPlaceholders(QString text)
{
    text.remove(QStringLiteral("Unspecified"));
    text.remove(QStringLiteral("None"));
    return text;
}

} // namespace

QString displayProgression(const QString &chords, const QString &modifiers, const QString &convention)
{
    QStringList chordCells = withoutPlaceholders(chords).split(QLatin1Char(','));
    const QStringList modifierCells = withoutPlaceholders(modifiers).split(QLatin1Char(','));
    // An empty text still splits into one empty cell, so two empty inputs pass this check and end
    // as an empty line.
    if (chordCells.size() != modifierCells.size())
        return QString();
    const bool together = convention == QLatin1String("ChordLetter");
    for (int i = 0; i < chordCells.size(); ++i) {
        const QString &modifier = modifierCells.at(i);
        if (modifier.isEmpty())
            continue;
        chordCells[i] = together ? chordCells.at(i) + modifier : chordCells.at(i) + QLatin1Char(' ') + modifier;
    }
    QString line = chordCells.join(QStringLiteral(" | "));
    const QString emptyBetween = QStringLiteral("|  |");
    // One replace pass does not rescan its own result: "A |  |  | B" becomes "A |  | B" and needs
    // a second pass to reach "A | B".
    while (line.contains(emptyBetween))
        line.replace(emptyBetween, QStringLiteral("|"));
    const QString trailing = QStringLiteral(" | ");
    while (line.endsWith(trailing))
        line.chop(trailing.size());
    // Empty cells at the start would leave the line opening with a bare separator.
    while (line.startsWith(trailing))
        line.remove(0, trailing.size());
    return line;
}

QString CreateDisplayProgressionString(const SongRiff &riff)
{
    QString convention;
    Preferences::Prefs().Get(QStringLiteral("ProgressionConvention"), convention);
    return displayProgression(riff.ProgressionString, riff.ProgressionModifierString, convention);
}

} // namespace lumicord
