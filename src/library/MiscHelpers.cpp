/*
 * Converts text to numbers and lines, and dates to text, keeping no state between calls. Val finds
 * the end of a number by hand and passes just that stretch to Qt's conversion; toInt32 can then
 * clamp the result to an integer. splitLines first has toPlatformLineEndings reduce the line ends
 * to LF.
 */
#include "library/MiscHelpers.h"

#include <cmath>
#include <limits>

namespace lumicord::MiscHelpers {

namespace {

// False past the end too, so callers need no bounds test of their own.
bool isDigit(const QString &text, qsizetype i)
{
    return i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
}

// Index just past the run of digits starting at `i`.
qsizetype skipDigits(const QString &text, qsizetype i)
{
    while (isDigit(text, i))
        ++i;
    return i;
}

} // namespace

double Val(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype intStart = i;
    i = skipDigits(text, i);
    bool haveDigits = i > intStart;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        const qsizetype fracStart = i + 1;
        const qsizetype fracEnd = skipDigits(text, fracStart);
        // A point counts when a digit stands on either side of it: ".5" passes, a lone "." gives
        // 0.
        if (haveDigits || fracEnd > fracStart) {
            haveDigits = true;
            i = fracEnd;
        }
    }
    if (!haveDigits)
        return 0.0;
    // An exponent counts only when digits follow it: "2e" is 2.
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        if (isDigit(text, j))
            i = skipDigits(text, j);
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    // A number too large for a double, such as "1e999", gives 0 here, not infinity.
    return ok ? value : 0.0;
}

int toInt32(double value)
{
    // NaN compares false with both limits below, and casting it or an out-of-range double to int
    // is undefined, so these cases leave before the cast.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(value));
}

QStringList splitLines(const QString &text)
{
    return toPlatformLineEndings(text).split(QLatin1Char('\n'));
}

QString toPlatformLineEndings(const QString &text)
{
    QString result = text;
    // CR LF goes first: were single CRs replaced before it, one CR LF would become two line ends.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString sqlDate(const QDate &date)
{
    // Written out by hand for the years of four digits: the list writes one date per row, and
    // the general formatting below costs more than the rest of a row.
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (date.isValid() && year >= 0 && year <= 9999) {
        const char16_t text[10] = {char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                                   char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10), u'-',
                                   char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'-',
                                   char16_t(u'0' + day / 10), char16_t(u'0' + day % 10)};
        // The length is passed because the array has no terminating null.
        return QString(reinterpret_cast<const QChar *>(text), 10);
    }
    // An invalid date comes here too and gives "0000-00-00".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace lumicord::MiscHelpers
