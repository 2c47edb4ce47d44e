/*
 * Shows a dialog through exec() and drops its result code.
 */
#include "platform/ports/QtModalWindows.h"

#include <QDialog>

namespace lumicord {

void QtModalWindows::showModal(QDialog &dialog)
{
    dialog.exec();
}

} // namespace lumicord
