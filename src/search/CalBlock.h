#pragma once

#include "search/CalendarMonth.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QRect>
#include <QWidget>

#include <optional>

namespace lumicord {

/// A small month calendar, 170 by 140: a red title bar with the month, the year and two arrows,
/// and six week rows, Sunday first. The arrows step the month; a click in the day area chooses a
/// day. The chosen date is the calendar date once a day was chosen, so a month step moves it too.
class CalBlock : public QWidget {
    Q_OBJECT
public:
    explicit CalBlock(QWidget *parent = nullptr);

    /// The calendar date: its month and year are shown; its day is the day chosen or preset.
    QDate iddate() const { return mDate; }
    /// Shows the month of `date`, nothing chosen.
    void setIddate(const QDate &date);
    /// The chosen date; none until a day is chosen or a date preset.
    std::optional<QDate> selectedDate() const;
    /// Presets the calendar date and chooses it.
    void setSelectedDate(const QDate &date);

    /// Answers a press at (x, y) in control coordinates: the arrows in the title band step the
    /// month; a press in the day area chooses the day under it (the calendar date unchanged on an
    /// empty cell). Presses below the grid are ignored.
    void MouseDown(int x, int y);

    /// A text of the title bar as drawn: its words, the space it is drawn in (centred on the
    /// bar's height) and its font.
    struct TitleText {
        QString text;
        QRect rect;
        QFont font;
    };
    /// Returns the month name and the year as the title bar shows them for `date` in `font` (the
    /// calendar's font, drawn bold): the year ends before the right arrow, the month starts after
    /// the left arrow and ends before the year, shortened with an ellipsis where it must be.
    static QList<TitleText> titleTexts(QFont font, const QDate &date);
    /// Left edge of the right arrow's triangle; the title texts keep clear of it.
    static constexpr int RightArrowLeft = 159;

signals:
    /// A press in the day area chose a date.
    void DateMade();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QDate mDate;
    bool mChosen = false;
};

} // namespace lumicord
