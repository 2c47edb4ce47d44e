/*
 * Counts and journals each dialog, then confirms by running the scripted set-up, or cancels
 * without one.
 */
#include "platform/fakes/FakePrintDialog.h"

namespace lumicord {

bool FakePrintDialog::showPrintDialog(QPagedPaintDevice &printer)
{
    ++mShown;
    note(QStringLiteral("print"));
    if (!mSetUp)
        return false;
    mSetUp(printer);
    return true;
}

} // namespace lumicord
