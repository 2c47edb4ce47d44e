/*
 * Maps a month onto a grid of seven columns and six rows, and converts between days, cells and
 * pixels.
 */
#include "search/CalendarMonth.h"

#include <QPoint>

namespace lumicord {

CalendarMonth CalendarMonth::of(const QDate &date)
{
    CalendarMonth month;
    const QDate first(date.year(), date.month(), 1);
    month.firstWeekday = first.dayOfWeek() % 7 + 1; // Qt: Monday 1 .. Sunday 7
    month.dayCount = first.daysInMonth();
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            // For a month starting on Wednesday firstWeekday is 4, so column 3 of row 0 gives 3 +
            // 2 - 4 = 1.
            const int day = 7 * row + column + 2 - month.firstWeekday;
            month.days[column][row] = day > 0 && day <= month.dayCount ? day : 0;
        }
    }
    return month;
}

int CalendarMonth::columnAt(int x)
{
    if (x >= 0 && x <= 35)
        return 0;
    if (x >= 36 && x <= 135)
        return (x - 36) / 20 + 1;
    if (x >= 136 && x <= 170)
        return 6;
    return 0;
}

int CalendarMonth::rowAt(int y)
{
    const int row = (y - 20) / 20;
    // Division truncates towards zero, so y = 5 would also give row 0; the y > 20 test excludes
    // the title bar.
    return y > 20 && row >= 0 && row < 6 ? row : -1;
}

QPoint CalendarMonth::dayPosition(int day) const
{
    // With firstWeekday 4, day 4 gives remainder 0, meaning Saturday, column 7.
    int k = (firstWeekday + day - 1) % 7;
    if (k == 0)
        k = 7;
    return {20 * k - 1, 32 + 20 * ((firstWeekday + day - 2) / 7)};
}

QDate stepMonth(const QDate &date, int months)
{
    // QDate::addMonths keeps the day, or takes the new month's last day when it has fewer.
    return date.addMonths(months);
}

} // namespace lumicord
