#pragma once

#include <QDialog>

class QPushButton;

namespace lumicord {

class CalBlock;

/// The small dialog in which a date is picked on the calendar: the riff's Change Date dialog and
/// the search window's date picker. OK accepts, Cancel and every other way out reject.
class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget *parent = nullptr);

    CalBlock *CalBlock1 = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};

} // namespace lumicord
