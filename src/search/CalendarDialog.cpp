/*
 * Lays out a fixed-size, window-modal dialog around a calendar and connects its buttons to accept
 * and reject; the caller presets the date and reads it back through CalBlock1.
 */
#include "search/CalendarDialog.h"

#include "search/CalBlock.h"

#include <QPushButton>

namespace lumicord {

CalendarDialog::CalendarDialog(QWidget *parent)
    : QDialog(parent)
{
    setFixedSize(300, 250);
    setWindowModality(Qt::WindowModal);
    // The dialog is the parent of its controls and deletes them with itself.
    CalBlock1 = new CalBlock(this);
    CalBlock1->move(65, 38);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(175, 210, 80, 20);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setGeometry(36, 210, 80, 20);
    setTabOrder(OKButton, CancelButton);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace lumicord
