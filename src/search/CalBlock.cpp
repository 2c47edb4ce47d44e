/*
 * Draws a one-month calendar and turns mouse presses into month steps or a chosen day. Painting
 * and hit testing both work from mDate and mChosen and take their day layout from CalendarMonth,
 * so a press finds the day that was drawn there. Changes to either member are followed by
 * update(), which schedules the repaint. DateMade is emitted for presses in the day grid, not for
 * month steps or the setters.
 */
#include "search/CalBlock.h"

#include <QFontMetricsF>
#include <QLocale>

#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumicord {

namespace {
const QColor BottomBack(0xFFFFFF);
const QColor TitleColor(0xFFFFFF);
const QColor NumberColor(0, 0, 0);
const QColor TopBar(0xE81313);
const QColor WeekendColor(0xECF0F1);
const QColor BreakLines(0x999999);
const QColor BorderLines(0, 0, 0);
const QColor Arrows(0x464646);
} // namespace

CalBlock::CalBlock(QWidget *parent)
    : QWidget(parent)
    , mDate(QDate::currentDate())
{
    // The painting and the hit tests use literal coordinates for exactly this size.
    setFixedSize(170, 140);
    setFocusPolicy(Qt::NoFocus);
}

void CalBlock::setIddate(const QDate &date)
{
    mDate = date;
    mChosen = false;
    update();
}

std::optional<QDate> CalBlock::selectedDate() const
{
    return mChosen ? std::optional<QDate>(mDate) : std::nullopt;
}

void CalBlock::setSelectedDate(const QDate &date)
{
    mDate = date;
    mChosen = true;
    update();
}

// A month step keeps mChosen, so a chosen 31 January becomes the last day of February, and a
// further step gives that same day in March, not the 31st.
void CalBlock::MouseDown(int x, int y)
{
    if (y >= 0 && y <= 20) {
        if (x < 15)
            mDate = stepMonth(mDate, -1);
        else if (x > 155)
            mDate = stepMonth(mDate, 1);
        else
            return;
        update();
        return;
    }
    const int row = CalendarMonth::rowAt(y);
    if (row < 0)
        return; // below the grid: no cell there
    const int day = CalendarMonth::of(mDate).days[CalendarMonth::columnAt(x)][row];
    if (day != 0)
        mDate = QDate(mDate.year(), mDate.month(), day);
    // An empty cell also counts as a choice, of the date already held. The signal goes out last,
    // so its receivers read the new state.
    mChosen = true;
    update();
    emit DateMade();
}

QList<CalBlock::TitleText> CalBlock::titleTexts(QFont font, const QDate &date)
{
    font.setPointSize(10);
    font.setBold(true);
    const QString year = QString::number(date.year());
    // The year's digits stand right of the month, as designed, but never over the right arrow:
    // a wide face or a long year moves them left, and the month gives way.
    constexpr int MonthLeft = 20, DesignedYearLeft = 125, Gap = 4;
    const QFontMetricsF metrics(font);
    const int yearWidth = int(std::ceil(metrics.horizontalAdvance(year)));
    // The year may be 30 pixels wide before it moves: at 40 it starts at 155 - 40 = 115, and the
    // month's space shrinks from 101 to 91 pixels.
    const int yearLeft = std::max(MonthLeft + Gap, std::min(DesignedYearLeft, RightArrowLeft - Gap - yearWidth));
    const QRect yearRect(yearLeft, 0, RightArrowLeft - Gap - yearLeft, 20);
    const QRect monthRect(MonthLeft, 0, yearLeft - Gap - MonthLeft, 20);
    // The C locale gives English month names whatever the user's language.
    const QString month = QLocale::c().standaloneMonthName(date.month());
    return {{metrics.elidedText(month, Qt::ElideRight, monthRect.width()), monthRect, font},
            {metrics.elidedText(year, Qt::ElideRight, yearRect.width()), yearRect, font}};
}

void CalBlock::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    MouseDown(at.x(), at.y());
}

void CalBlock::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(0, 0, 170, 140, BottomBack);
    g.fillRect(0, 0, 35, 140, WeekendColor);
    g.fillRect(135, 0, 35, 140, WeekendColor);
    g.setPen(BreakLines);
    for (int y : {39, 59, 79, 99, 119})
        g.drawLine(0, y, 170, y);
    // Painted after the weekend columns, which run the full height and would otherwise cover the
    // bar.
    g.fillRect(0, 0, 170, 20, TopBar);
    g.setPen(BorderLines);
    g.drawRect(0, 0, 169, 20);
    g.drawRect(0, 0, 169, 139);

    g.setRenderHint(QPainter::Antialiasing);
    for (const auto &corners : {std::array<QPointF, 3>{QPointF(5, 10), QPointF(12, 4), QPointF(12, 16)},
                                std::array<QPointF, 3>{QPointF(165, 10), QPointF(159, 4), QPointF(159, 16)}}) {
        QPainterPath arrow;
        arrow.addPolygon(QPolygonF({corners[0], corners[1], corners[2]}));
        arrow.closeSubpath();
        g.fillPath(arrow, Arrows);
    }
    g.setRenderHint(QPainter::Antialiasing, false);

    g.setPen(TitleColor);
    for (const TitleText &title : titleTexts(g.font(), mDate)) {
        g.setFont(title.font);
        g.drawText(title.rect, Qt::AlignLeft | Qt::AlignVCenter, title.text);
    }
    QFont font = g.font();
    font.setPointSize(10);
    // The title loop leaves its bold font on the painter, so the weight is reset for the day
    // numbers.
    font.setBold(false);
    g.setFont(font);

    const CalendarMonth month = CalendarMonth::of(mDate);
    // Days start at 1, so 0 highlights none.
    const int highlighted = mChosen ? mDate.day() : 0;
    for (int day = 1; day <= month.dayCount; ++day) {
        const QPoint at = month.dayPosition(day);
        if (day == highlighted)
            g.fillRect(at.x() - 4, at.y() - 12, 20, 19, palette().color(QPalette::Highlight));
        g.setPen(NumberColor);
        g.drawText(at, day < 10 ? QStringLiteral(" %1").arg(day) : QString::number(day));
    }
}

} // namespace lumicord
