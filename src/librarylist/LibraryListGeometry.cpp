#include "librarylist/LibraryListGeometry.h"

#include "librarylist/FakeFolderItemRow2.h"

#include <QFontMetrics>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace lumicord::ListGeometry {

Badge countBadge(int textWidth)
{
    if (textWidth <= 36)
        return {30, 40};
    return {66 - textWidth, textWidth + 4};
}

int nameOffset(const QString &kind)
{
    if (kind.compare(RowKind::Song, Qt::CaseInsensitive) == 0)
        return 5;
    if (kind.compare(RowKind::SongRiff, Qt::CaseInsensitive) == 0
        || kind.compare(RowKind::LinkedFile, Qt::CaseInsensitive) == 0)
        return 10;
    return 0;
}

namespace {

// The numeric value of a date part: its leading digits, so that the day of a date that carries
// its time as well ("17 12:20:00") reads 17; 0 when it starts with none.
int leadingNumber(QStringView part)
{
    part = part.trimmed();
    int value = 0;
    for (const QChar c : part) {
        if (!c.isDigit() || value > 99999)
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// The widest text a date takes in `format` with these metrics: a two-digit day and a year in
// each month.
int widestDate(const QFontMetrics &metrics, const QLocale &locale, const QString &format)
{
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(QDate(2028, month, 28), format)));
    return widest;
}

} // namespace

QDate cellDate(const QString &text)
{
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char('-'));
    if (parts.size() < 3)
        return QDate();
    return QDate(leadingNumber(parts.at(0)), leadingNumber(parts.at(1)), leadingNumber(parts.at(2)));
}

QString dateFormatFitting(QFont font, int width)
{
    font.setBold(true);
    const QLocale locale;
    QString twoDigitYear = locale.dateFormat(QLocale::ShortFormat);
    twoDigitYear.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    const QStringList forms{locale.dateFormat(QLocale::ShortFormat), twoDigitYear, QStringLiteral("yyyy-MM-dd"),
                            QStringLiteral("yy-MM-dd")};
    // The widths depend on the font and the locale only: each is measured once.
    static QHash<QString, int> widths;
    const QFontMetrics metrics(font);
    for (const QString &form : forms) {
        const QString key = font.key() + QLatin1Char('|') + locale.name() + QLatin1Char('|') + form;
        auto known = widths.constFind(key);
        if (known == widths.cend())
            known = widths.insert(key, widestDate(metrics, locale, form));
        if (*known <= width)
            return form;
    }
    return forms.last();
}

QString dateText(const QDate &date, const QFont &font, int width)
{
    return date.isValid() ? QLocale().toString(date, dateFormatFitting(font, width)) : QString();
}

int dropRowAt(int y, int rowHeight, int scrollPosition, int rowCount)
{
    const int k = rowHeight == 0 ? 0 : y / rowHeight;
    int row = k + scrollPosition;
    const int middle = int((k + 0.5) * rowHeight);
    if (y - middle < 0)
        --row;
    if (row >= rowCount)
        row = rowCount - 1;
    return row;
}

int autoScrollRows(QPoint pointer, const QRect &list)
{
    const int left = list.left();
    const int right = list.left() + list.width();
    const int top = list.top();
    const int bottom = list.top() + list.height();
    if (pointer.x() < left || pointer.x() > right)
        return 0;
    if (pointer.y() < top)
        return -((top - pointer.y()) / 10) - 1;
    return (pointer.y() - bottom) / 10 + 1;
}

} // namespace lumicord::ListGeometry
