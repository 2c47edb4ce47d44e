/*
 * Counts and journals a dialog before taking its step, so one without a step still shows in both.
 */
#include "platform/fakes/FakeModalWindows.h"

namespace lumicord {

void FakeModalWindows::showModal(QDialog &dialog)
{
    ++mShown;
    note(QStringLiteral("modal window"));
    const Step step = mSteps.take(QStringLiteral("FakeModalWindows"), QStringLiteral("to show a modal window"));
    step(dialog);
}

} // namespace lumicord
