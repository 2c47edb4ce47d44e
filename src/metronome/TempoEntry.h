#pragma once

// The rules of the metronome window's tempo field, its little arrows and its tap area: what the
// typed text means, how it is kept within the tempo range and how a tap becomes a tempo.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace lumicord {

/// The number the text begins with (blanks, an optional sign, digits, an optional fraction);
/// 0 when it begins with none.
double leadingDecimal(const QString &text);

/// A tempo as the window writes it: one decimal at most, none for a whole number ("80.1", "81").
QString tempoText(double tempo);

/// The whole tempo the slider takes for a typed one: the nearest, a half rounded up.
int sliderTempo(double tempo);

/// The tempo field after editing: its text held within the tempo range (an empty or unreadable
/// text becomes "40"), and the whole tempo the slider is to take.
struct EditedTempo {
    QString text;
    int slider = 0;
};

/// Applies the range to the text left in the tempo field: above the maximum it becomes
/// "260", below the minimum "40"; text within the range is kept as typed.
EditedTempo editedTempo(const QString &text);

/// The text the little arrows make of the field's text, a tenth up (+1) or down (-1); none when
/// a step up would pass the maximum or a step down the minimum.
std::optional<QString> steppedTempo(const QString &text, int tenths);

/// The tempo two taps give, 60,000,000 over the microseconds between them; none when it lies
/// outside the tempo range (a first tap, a pause, taps too quick).
std::optional<double> tapTempo(qint64 nowMicroseconds, qint64 lastTapMicroseconds);

} // namespace lumicord
