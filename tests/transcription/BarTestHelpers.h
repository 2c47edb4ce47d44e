#pragma once

// Builders and printers for the bar engine tests. Elements are written as in the worked examples:
// "type column/row", followed by "dotted" and "tied" where those flags are set, items joined by "; ".

#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/bars/NoteValueTables.h"
#include "transcription/model/TranscriptionObject.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>

namespace lumicord::test {

/// One element from "type column/row [dotted] [tied]".
inline TranscriptionObjectPtr parseElement(const QString &text)
{
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto e = std::make_shared<TranscriptionObject>();
    while (!words.isEmpty() && (words.last() == QLatin1String("dotted") || words.last() == QLatin1String("tied"))) {
        (words.takeLast() == QLatin1String("dotted") ? e->IsDotted : e->IsTiedToPrevious) = true;
    }
    const QStringList place = words.takeLast().split(QLatin1Char('/'));
    e->Column = place.at(0).toInt();
    e->Row = place.at(1).toInt();
    e->objectType = words.join(QLatin1Char(' '));
    return e;
}

/// A slot in the given time signature holding the elements, in the order written.
inline RiffSlot slotWith(const QString &elements, int upper = 4, int lower = 4)
{
    RiffSlot slot;
    slot.Type = QStringLiteral("Transcription");
    slot.TranscriptionLineCount = 5;
    slot.TranscriptionClef = 1;
    slot.TranscriptionTimeSignatureUpper = upper;
    slot.TranscriptionTimeSignatureLower = lower;
    for (const QString &item : elements.split(QLatin1String("; "), Qt::SkipEmptyParts))
        slot.TranscriptionItem << parseElement(item);
    return slot;
}

inline QString shortForm(const TranscriptionObject &e)
{
    QString text = QStringLiteral("%1 %2/%3").arg(e.objectType).arg(e.Column).arg(e.Row);
    if (e.IsDotted)
        text += QLatin1String(" dotted");
    if (e.IsTiedToPrevious)
        text += QLatin1String(" tied");
    return text;
}

/// The slot's elements in list order, as written for slotWith.
inline QString shortList(const RiffSlot &slot)
{
    QStringList items;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        items << shortForm(*e);
    return items.join(QLatin1String("; "));
}

/// The columns of the slot's elements of one type, in list order.
inline QList<int> columnsOfType(const RiffSlot &slot, const QString &type)
{
    QList<int> columns;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        if (e->objectType == type)
            columns << e->Column;
    }
    return columns;
}

/// Note values as "dotted Half + 32nd".
inline QString describeParts(std::span<const NotePart> parts)
{
    QStringList words;
    for (const NotePart &part : parts)
        words << (part.dotted ? QLatin1String("dotted ") : QLatin1String("")) + QLatin1String(part.value);
    return words.join(QLatin1String(" + "));
}

/// A copy of the slot with copies of its elements.
inline RiffSlot cloneSlot(const RiffSlot &slot)
{
    RiffSlot copy = slot;
    copy.TranscriptionItem.clear();
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        copy.TranscriptionItem << std::make_shared<TranscriptionObject>(*e);
    return copy;
}

/// For each row, the sum of the durations of its notes and rests: what cutting must never change.
inline QMap<int, qint64> timePerRow(const RiffSlot &slot)
{
    QMap<int, qint64> sums;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        const int time = GetNoteTimeInBar(*e);
        if (time > 0)
            sums[e->Row] += time;
    }
    return sums;
}

} // namespace lumicord::test
