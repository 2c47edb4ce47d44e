#pragma once

#include "library/RiffSlot.h"
#include "transcription/model/TranscriptionObject.h"

#include <QString>
#include <QStringList>

#include <span>

namespace lumicord::bench {

/// Makes `slot` a standard-notation slot in D major, 4/4, grouped by half-bar, and fills it with
/// `elements` elements or a few more: one bar after another from the cycle `bars`, each closed by
/// its bar line. A bar is "<kind> <row> [marks]; …" with marks "t" tied, "d" dotted, "a" accented,
/// "s" sharp; a leading "+" puts the element in the column of the one before.
inline void fillMusicSlot(RiffSlot &slot, std::span<const char *const> bars, int elements)
{
    slot.Type = QStringLiteral("Transcription");
    slot.TranscriptionLineCount = 5;
    slot.TranscriptionClef = 1;
    slot.TranscriptionKey = 3;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    slot.TranscriptionBeamSetting = 2;
    int column = 0;
    for (std::size_t bar = 0; slot.TranscriptionItem.size() < elements; ++bar) {
        const QStringList items = QString::fromLatin1(bars[bar % bars.size()]).split(QLatin1String("; "));
        for (const QString &item : items) {
            QStringList words = item.split(QLatin1Char(' '));
            const bool sameColumn = words.first() == QLatin1String("+");
            if (sameColumn)
                words.removeFirst();
            else if (!slot.TranscriptionItem.isEmpty())
                column += 2;
            auto e = std::make_shared<TranscriptionObject>();
            const QString marks = words.last().at(0).isLetter() ? words.takeLast() : QString();
            e->Row = words.takeLast().toInt();
            e->objectType = words.join(QLatin1Char(' '));
            e->Column = column;
            e->IsTiedToPrevious = marks.contains(QLatin1Char('t'));
            e->IsDotted = marks.contains(QLatin1Char('d'));
            e->IsAccented = marks.contains(QLatin1Char('a'));
            e->IsSharp = marks.contains(QLatin1Char('s'));
            slot.TranscriptionItem << e;
        }
        auto barLine = std::make_shared<TranscriptionObject>();
        barLine->objectType = QStringLiteral("Bar Line");
        barLine->Row = 18;
        barLine->Column = (column += 2);
        slot.TranscriptionItem << barLine;
    }
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        e->setIconFromType(slot);
}

} // namespace lumicord::bench
