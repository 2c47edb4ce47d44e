#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace lumicord::MiscHelpers {

/// A one-character text holding the carriage return (character 13).
inline QString CR() { return QString(QChar(13)); }

/// The number at the start of `text` (blanks before it, a sign, decimals and an exponent allowed);
/// 0 when the text does not begin with a number.
double Val(const QString &text);

/// `value` truncated toward zero and kept within the 32-bit integer range; 0 for NaN.
int toInt32(double value);

/// The lines of `text`; CR, LF and CR LF each end a line. A text ending in a line end gives
/// a last, empty line.
QStringList splitLines(const QString &text);

/// `text` with every CR, LF and CR LF replaced by the line end of this system (LF).
QString toPlatformLineEndings(const QString &text);

/// The date as an SQL date: four-digit year, month and day, two digits each, joined by "-".
QString sqlDate(const QDate &date);

} // namespace lumicord::MiscHelpers
