#pragma once

#include <QString>
#include <QVarLengthArray>

#include <span>

namespace lumicord {

/// One note value the bar engine writes: the name that starts its type ("Quarter", "8th Triplet"),
/// whether it carries a dot, and its note time (dot included).
struct NotePart {
    const char *value;
    bool dotted;
    int time;
};

/// The split table's row for a fitting time (the time left before a bar or beat boundary): one to
/// three parts adding up to it, the cut element first. Empty when the table has no row: only 8, 16,
/// 32 and the multiples of 6 from 6 to 186 have one.
std::span<const NotePart> splitTableRow(qint64 fittingTime);

/// A span of time written as a chain of values, and what could not be written.
struct FilledTime {
    QVarLengthArray<NotePart, 14> parts; ///< longest first, each value at most once
    int unwritten = 0;                   ///< left over after the smallest value; 0 when written in full
};

/// The chain that writes a time behind a cut: the fill table's fourteen steps taken in order, a plain
/// step when at least its time is left, a triplet step only when exactly its time is left. So 40 is a
/// dotted 8th with 4 unwritten, 56 a quarter and a 16th triplet; nothing is written below 6.
FilledTime fillTimeSpan(int time);

/// The ending that names the note family of a type: "X Note" when it contains "X Note", else
/// "Slash Note" when it contains "Slash", else "Note" (letter case ignored).
QString noteFamilyEnding(const QString &objectType);

/// The type of a part: its value, a blank and the ending ("Note", "X Note", "Slash Note", "Rest").
QString partTypeName(const NotePart &part, const QString &ending);

/// The text of a type after its first blank ("Quarter Triplet Note" gives "Triplet Note"); the whole
/// type when it holds no blank.
QString typeSuffix(const QString &objectType);

} // namespace lumicord
