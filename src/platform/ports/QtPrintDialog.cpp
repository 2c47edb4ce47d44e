/*
 * Runs the print dialog on a QPrinter; another kind of paint device gives false without showing a
 * dialog, just like a cancel.
 */
#include "platform/ports/QtPrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace lumicord {

bool QtPrintDialog::showPrintDialog(QPagedPaintDevice &printer)
{
    auto *qprinter = dynamic_cast<QPrinter *>(&printer);
    if (!qprinter)
        return false;
    QPrintDialog dialog(qprinter);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace lumicord
