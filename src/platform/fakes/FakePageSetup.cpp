/*
 * Records the layout as it came in, before a scripted answer overwrites it; cancelling leaves it
 * untouched.
 */
#include "platform/fakes/FakePageSetup.h"

namespace lumicord {

bool FakePageSetup::showPageSetup(QPageLayout &layout)
{
    mRequests.append(layout);
    note(QStringLiteral("page setup"));
    if (!mAnswer)
        return false;
    layout = *mAnswer;
    return true;
}

} // namespace lumicord
