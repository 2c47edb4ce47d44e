/*
 * Checks the arithmetic of a month calendar of seven columns by six rows without showing any
 * window. The grid cases compare computed day numbers with known months, then feed each day's
 * drawing position back into the hit test, so drawing and clicking cannot drift apart. Two more
 * tables pin the pixel edges of that hit test and the stepping from month to month.
 */
#include "search/CalendarMonth.h"

#include "TestMain.h"

#include <QPoint>
#include <QTest>

using namespace lumicord;

class CalendarTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a _data method before the slot it is named after, then calls that slot once per
    // row. Weekdays count from 1 for Sunday to 7 for Saturday, unlike QDate::dayOfWeek, and 0
    // marks a cell without a day.
    void grid_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QList<int>>("rowZero");
        // lastRow is row 5 but is declared before rowFour, so the rows below must stream their
        // values in that order.
        QTest::addColumn<QList<int>>("lastRow");
        QTest::addColumn<QList<int>>("rowFour");
        // February 2009 starts on a Sunday and has 28 days: exactly rows 0 to 3.
        QTest::newRow("February 2009") << QDate(2009, 2, 20) << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7}
                                       << QList<int>{0, 0, 0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0, 0, 0};
        // August 2009 starts on a Saturday and has 31 days: all six rows.
        QTest::newRow("August 2009") << QDate(2009, 8, 1) << 7 << QList<int>{0, 0, 0, 0, 0, 0, 1}
                                     << QList<int>{30, 31, 0, 0, 0, 0, 0} << QList<int>{23, 24, 25, 26, 27, 28, 29};
        QTest::newRow("leap February 2012") << QDate(2012, 2, 29) << 4 << QList<int>{0, 0, 0, 1, 2, 3, 4}
                                            << QList<int>{0, 0, 0, 0, 0, 0, 0} << QList<int>{26, 27, 28, 29, 0, 0, 0};
    }
    void grid()
    {
        QFETCH(QDate, date);
        QFETCH(int, firstWeekday);
        QFETCH(QList<int>, rowZero);
        QFETCH(QList<int>, lastRow);
        QFETCH(QList<int>, rowFour);
        const CalendarMonth month = CalendarMonth::of(date);
        QCOMPARE(month.firstWeekday, firstWeekday);
        QCOMPARE(month.dayCount, date.daysInMonth());
        QList<int> zero, five, four;
        for (int c = 0; c < 7; ++c) {
            zero << month.days[c][0];
            four << month.days[c][4];
            five << month.days[c][5];
        }
        QCOMPARE(zero, rowZero);
        QCOMPARE(four, rowFour);
        QCOMPARE(five, lastRow);
        // Each day's number is drawn in the cell the hit test gives it.
        for (int day = 1; day <= month.dayCount; ++day) {
            // Only x is shifted, by 5 pixels, before the lookup; y has to lie inside the day's row
            // as it is.
            const QPoint at = month.dayPosition(day);
            QCOMPARE(month.days[CalendarMonth::columnAt(at.x() + 5)][CalendarMonth::rowAt(at.y())], day);
        }
    }

    // Column 0 reaches up to x = 35, and columns 1 to 5 share 36 to 135. Rows change at multiples
    // of 20, so y = 60 is row 2. An x left of the control counts as column 0, while a y outside
    // the grid gives -1.
    void hits_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("weekend column edge") << 35 << 21 << 0 << 0;
        QTest::newRow("second column") << 36 << 39 << 1 << 0;
        QTest::newRow("sixth column end") << 135 << 40 << 5 << 1;
        QTest::newRow("saturday") << 170 << 139 << 6 << 5;
        QTest::newRow("below the grid") << 100 << 140 << 4 << -1;
        QTest::newRow("title band") << 100 << 20 << 4 << -1;
        QTest::newRow("left of the control") << -3 << 60 << 0 << 2;
    }
    void hits()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, column);
        QFETCH(int, row);
        QCOMPARE(CalendarMonth::columnAt(x), column);
        QCOMPARE(CalendarMonth::rowAt(y), row);
    }

    void steps_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("back from January") << QDate(2009, 1, 12) << -1 << QDate(2008, 12, 12);
        QTest::newRow("on from December") << QDate(2008, 12, 5) << 1 << QDate(2009, 1, 5);
        QTest::newRow("keeps the day") << QDate(2009, 5, 12) << 1 << QDate(2009, 6, 12);
        // February 2009 has no 31st, so the day is cut to the month's last one.
        QTest::newRow("on from 31 January") << QDate(2009, 1, 31) << 1 << QDate(2009, 2, 28);
    }
    void steps()
    {
        QFETCH(QDate, date);
        QFETCH(int, months);
        QFETCH(QDate, expected);
        QCOMPARE(stepMonth(date, months), expected);
    }
};

LUMICORD_TEST_MAIN_CORE(CalendarTest)
#include "tst_calendar.moc"
