/*
 * Records and journals each dialog, then answers plain boxes itself and the others from the queue
 * that press() fills.
 */
#include "platform/fakes/FakeMessageDialog.h"

namespace lumicord {

namespace {

QString buttonName(MessageButton button)
{
    switch (button) {
    case MessageButton::Action:
        return QStringLiteral("Action");
    case MessageButton::Cancel:
        return QStringLiteral("Cancel");
    case MessageButton::Alternate:
        return QStringLiteral("Alternate");
    }
    return QString();
}

} // namespace

MessageButton FakeMessageDialog::showModal(const MessageDialogRequest &request)
{
    mRequests.append(request);
    note(QStringLiteral("message: ") + request.message);
    // Returning here leaves the queue untouched, so an answer queued before a plain box still goes
    // to the next dialog that offers a choice.
    if (!request.cancelVisible && !request.alternateVisible)
        return MessageButton::Action;

    const MessageButton button =
        mAnswers.take(QStringLiteral("FakeMessageDialog"), QStringLiteral("\"%1\"").arg(request.message));
    // Action counts as shown in each dialog. A queued Cancel with only alternateVisible set ends
    // in the exception below, after the answer has already left the queue.
    const bool shown = button == MessageButton::Action || (button == MessageButton::Cancel && request.cancelVisible)
        || (button == MessageButton::Alternate && request.alternateVisible);
    if (!shown)
        failUnscripted(QStringLiteral("FakeMessageDialog was told to press %1 in \"%2\", which does not show it")
                           .arg(buttonName(button), request.message));
    return button;
}

} // namespace lumicord
