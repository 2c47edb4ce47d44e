#pragma once

// Builders and printers for the grouping and layout tests. Besides the long form of BarTestHelpers
// ("8th Note 0/3 tied"), elements can be written in the short form of the grouping tables:
// "column letter row [tied] [dotted]" with Q quarter, H half, W whole, E 8th, S 16th notes and B a
// bar line ("12 Q 6 tied"). Beats are written as their elements joined by "; ", beats by " | ".

#include "library/RiffSlot.h"
#include "transcription/layout/TranscriptionBeamGroup.h"
#include "transcription/layout/TranscriptionBeat.h"

#include "BarTestHelpers.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace lumicord::test {

/// One element from "column letter row [tied] [dotted]".
inline TranscriptionObjectPtr tableElement(const QString &text)
{
    static const QHash<QString, QString> kinds{{"Q", "Quarter Note"}, {"H", "Half Note"}, {"W", "Whole Note"},
                                               {"E", "8th Note"},     {"S", "16th Note"}, {"B", "Bar Line"}};
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto e = std::make_shared<TranscriptionObject>();
    e->Column = words.takeFirst().toInt();
    e->objectType = kinds.value(words.takeFirst());
    e->Row = words.takeFirst().toInt();
    for (const QString &flag : words)
        (flag == QLatin1String("tied") ? e->IsTiedToPrevious : e->IsDotted) = true;
    return e;
}

/// Elements from the short form, joined by "; ".
inline QList<TranscriptionObjectPtr> tableElements(const QString &text)
{
    QList<TranscriptionObjectPtr> elements;
    for (const QString &item : text.split(QLatin1String("; "), Qt::SkipEmptyParts))
        elements << tableElement(item);
    return elements;
}

/// Beats from the short form: elements joined by "; ", beats by " | " (an empty beat is blank).
inline QList<TranscriptionBeat> tableBeats(const QString &text)
{
    QList<TranscriptionBeat> beats;
    for (const QString &beat : text.split(QLatin1Char('|'))) {
        beats.append(TranscriptionBeat());
        beats.last().element = tableElements(beat.trimmed());
    }
    return beats;
}

/// Elements in the long form, joined by "; ".
inline QString longForm(const QList<TranscriptionObjectPtr> &elements)
{
    QStringList items;
    for (const TranscriptionObjectPtr &e : elements)
        items << shortForm(*e);
    return items.join(QLatin1String("; "));
}

/// Beats in the long form, joined by " | ".
inline QString describeBeats(const QList<TranscriptionBeat> &beats)
{
    QStringList items;
    for (const TranscriptionBeat &beat : beats)
        items << longForm(beat.element);
    return items.join(QLatin1String(" | "));
}

/// The same beats written in the short form, in the long form.
inline QString tableBeatsInLongForm(const QString &text)
{
    return describeBeats(tableBeats(text));
}

/// The element as "column/row", naming a beam line's ends.
inline QString place(const TranscriptionObjectPtr &e)
{
    return QStringLiteral("%1/%2").arg(e->Column).arg(e->Row);
}

/// Pairs of beam-line ends as "14/11-18/5, 28/5-28/5"; the two lists must be as long.
inline QString describePairs(const QList<TranscriptionObjectPtr> &starts, const QList<TranscriptionObjectPtr> &ends)
{
    QStringList pairs;
    for (qsizetype i = 0; i < std::max(starts.size(), ends.size()); ++i) {
        pairs << (i < starts.size() ? place(starts.at(i)) : QStringLiteral("?")) + QLatin1Char('-')
                + (i < ends.size() ? place(ends.at(i)) : QStringLiteral("?"));
    }
    return pairs.join(QLatin1String(", "));
}

/// A group as "start-end down|up rise", then its members in the long form.
inline QString describeGroup(const TranscriptionBeamGroup &group)
{
    return QStringLiteral("%1-%2 %3 %4: %5")
        .arg(group.StartColumn)
        .arg(group.EndColumn)
        .arg(group.IsInverted ? QLatin1String("down") : QLatin1String("up"))
        .arg(group.SlopeRise)
        .arg(longForm(group.Element));
}

inline QStringList describeGroups(const QList<TranscriptionBeamGroupPtr> &groups)
{
    QStringList lines;
    for (const TranscriptionBeamGroupPtr &group : groups)
        lines << describeGroup(*group);
    return lines;
}

/// A standard-notation slot (treble clef, five lines, grouped by half-bar unless said) holding the
/// elements in the long form.
inline RiffSlot notationSlot(const QString &elements, int beamSetting = 2, int upper = 4, int lower = 4)
{
    RiffSlot slot = slotWith(elements, upper, lower);
    slot.TranscriptionBeamSetting = beamSetting;
    return slot;
}

} // namespace lumicord::test
