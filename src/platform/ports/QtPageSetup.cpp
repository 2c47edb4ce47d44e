/*
 * Passes the layout through a temporary QPrinter, which the dialog edits, and copies it back only
 * on acceptance.
 */
#include "platform/ports/QtPageSetup.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace lumicord {

bool QtPageSetup::showPageSetup(QPageLayout &layout)
{
    QPrinter printer;
    printer.setPageLayout(layout);
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    layout = printer.pageLayout();
    return true;
}

} // namespace lumicord
