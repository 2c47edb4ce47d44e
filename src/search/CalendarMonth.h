#pragma once

#include <QDate>

#include <array>

namespace lumicord {

/// The month grid of the calendar control: seven columns, Sunday first, by six week rows, the
/// week holding the 1st in row 0. No widgets: the control paints and hit-tests with it.
struct CalendarMonth {
    /// Day number in each cell, indexed [column][row]; 0 for a cell outside the month.
    std::array<std::array<int, 6>, 7> days{};
    int firstWeekday = 1; ///< weekday of the 1st, 1 Sunday to 7 Saturday
    int dayCount = 0;

    /// The grid of the month and year of `date`.
    static CalendarMonth of(const QDate &date);

    /// The column (0-6) under x in the day area, as the control's cells are laid out.
    static int columnAt(int x);
    /// The week row under y in the day area (y 21-39 row 0 ... y 120-139 row 5); -1 outside.
    static int rowAt(int y);
    /// The text baseline and left of day `day`'s number, in control coordinates.
    QPoint dayPosition(int day) const;
};

/// `date` a month earlier or later (months -1 or +1), keeping its day where the new month has
/// it and otherwise taking the new month's last day.
QDate stepMonth(const QDate &date, int months);

} // namespace lumicord
