#pragma once

// Small builders and printers shared by the transcription tests.

#include "library/RiffSlot.h"
#include "transcription/model/TranscriptionObject.h"

#include <QFile>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

namespace lumicord::test {

/// The whole content of a file; "<missing>" when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

/// A new element of the kind on the column and row.
inline TranscriptionObjectPtr element(const QString &kind, int column, int row)
{
    auto e = std::make_shared<TranscriptionObject>();
    e->objectType = kind;
    e->Column = column;
    e->Row = row;
    return e;
}

/// A new element with its ornament fields set, as the tablature export reads them.
inline TranscriptionObjectPtr fret(const QString &kind, int column, int row, int bend = 0, int vibrato = 0,
                                   int slideIn = 0)
{
    auto e = element(kind, column, row);
    e->Bend = bend;
    e->vibratoType = vibrato;
    e->SlideIn = slideIn;
    return e;
}

/// The fifteen stored fields of an element: "kind|column|row|bend|pick|slide|vibrato|flags", flags
/// as letters (F fermata, A accent, D dot, b flat, # sharp, n natural, S staccato, T tie).
inline QString describe(const TranscriptionObject &e)
{
    QString flags;
    const struct {
        bool set;
        char letter;
    } marks[] = {{e.hasFermata, 'F'}, {e.IsAccented, 'A'}, {e.IsDotted, 'D'},  {e.IsFlat, 'b'},
                 {e.IsSharp, '#'},    {e.IsNatural, 'n'},  {e.isStaccato, 'S'}, {e.IsTiedToPrevious, 'T'}};
    for (const auto &mark : marks) {
        if (mark.set)
            flags += QLatin1Char(mark.letter);
    }
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(e.objectType)
        .arg(e.Column)
        .arg(e.Row)
        .arg(e.Bend)
        .arg(e.PickDirection)
        .arg(e.SlideIn)
        .arg(e.vibratoType)
        .arg(flags);
}

/// The eight stored settings: "clef key lines lower upper bar beam beat".
inline QString describeSettings(const RiffSlot &slot)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(slot.TranscriptionClef)
        .arg(slot.TranscriptionKey)
        .arg(slot.TranscriptionLineCount)
        .arg(slot.TranscriptionTimeSignatureLower)
        .arg(slot.TranscriptionTimeSignatureUpper)
        .arg(slot.TranscriptionBarSetting)
        .arg(slot.TranscriptionBeamSetting)
        .arg(slot.TranscriptionBeatSplitSetting);
}

/// The elements of the slot, described, in list order.
inline QStringList describeElements(const RiffSlot &slot)
{
    QStringList lines;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        lines << describe(*e);
    return lines;
}

/// Every stored field of the slot: its settings, then its elements.
inline QStringList storedFields(const RiffSlot &slot)
{
    return QStringList{describeSettings(slot)} + describeElements(slot);
}

/// The columns of the slot's elements, in list order.
inline QList<int> columnsOf(const RiffSlot &slot)
{
    QList<int> columns;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        columns << e->Column;
    return columns;
}

} // namespace lumicord::test

Q_DECLARE_METATYPE(lumicord::RiffSlotPtr)
