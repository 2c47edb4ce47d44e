/*
 * Converts between tempo text, whole slider values and tap intervals, with no state of its own.
 * The field's text is read through leadingDecimal(), and the range is applied afterwards by
 * whichever function needs it.
 */
#include "metronome/TempoEntry.h"

#include "metronome/MetronomeSettings.h"

#include <cmath>

namespace lumicord {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

double leadingDecimal(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString tempoText(double tempo)
{
    // Rounding to tenths comes before the whole-number test, so 119.97 becomes 1200 tenths and is
    // written "120", not "120.0".
    const qint64 tenths = std::llround(tempo * 10.0);
    if (tenths % 10 == 0)
        return QString::number(tenths / 10);
    return QString::number(double(tenths) / 10.0, 'f', 1);
}

int sliderTempo(double tempo)
{
    return int(std::floor(tempo + 0.5));
}

EditedTempo editedTempo(const QString &text)
{
    EditedTempo edited{text, 0};
    if (leadingDecimal(edited.text) > kMaximumTempo)
        edited.text = QString::number(kMaximumTempo);
    if (leadingDecimal(edited.text) < kMinimumTempo)
        edited.text = QString::number(kMinimumTempo);
    edited.slider = sliderTempo(leadingDecimal(edited.text));
    return edited;
}

std::optional<QString> steppedTempo(const QString &text, int tenths)
{
    // In whole tenths, so that ten steps of 0.1 make exactly 1.
    const qint64 stepped = std::llround(leadingDecimal(text) * 10.0) + tenths;
    // Each limit is tested only for a step towards it, so 260 can still step down to "259.9".
    if ((tenths > 0 && stepped > qint64(kMaximumTempo) * 10) || (tenths < 0 && stepped < qint64(kMinimumTempo) * 10))
        return std::nullopt;
    return tempoText(double(stepped) / 10.0);
}

std::optional<double> tapTempo(qint64 nowMicroseconds, qint64 lastTapMicroseconds)
{
    const qint64 interval = nowMicroseconds - lastTapMicroseconds;
    // Equal readings would divide by zero, and a negative interval has no tempo.
    if (interval <= 0)
        return std::nullopt;
    // Intervals from 230,770 to 1,500,000 microseconds fall within 40 to 260.
    const double tempo = 60'000'000.0 / double(interval);
    if (tempo < kMinimumTempo || tempo > kMaximumTempo)
        return std::nullopt;
    return tempo;
}

} // namespace lumicord
