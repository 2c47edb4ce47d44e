/*
 * Builds an alert with up to three buttons and translates the index that run() returns back into a
 * MessageButton. A result matching neither the action nor the alternate button counts as Cancel.
 */
#include "platform/ports/QtMessageDialog.h"

#include "platform/ports/MessageBoxDialog.h"

namespace lumicord {

MessageButton QtMessageDialog::showModal(const MessageDialogRequest &request)
{
    MessageBoxDialog dialog(request.icon, request.title, request.message, request.explanation,
                            MessageBoxDialog::currentParent());
    const int action = dialog.addButton(request.actionCaption, QDialogButtonBox::AcceptRole);
    std::optional<int> cancel;
    std::optional<int> alternate;
    if (request.cancelVisible)
        cancel = dialog.addButton(request.cancelCaption, QDialogButtonBox::RejectRole);
    if (request.alternateVisible)
        alternate = dialog.addButton(request.alternateCaption, QDialogButtonBox::DestructiveRole);
    dialog.setDefaultButton(action);
    // The action button doubles as the escape button only when it stands alone.
    if (cancel)
        dialog.setEscapeButton(cancel);
    else if (!alternate)
        dialog.setEscapeButton(action);

    const std::optional<int> pressed = dialog.run();
    if (pressed == action)
        return MessageButton::Action;
    // Two empty optionals compare equal, so without the first test a missing alternate button
    // would match an empty result.
    if (pressed && pressed == alternate)
        return MessageButton::Alternate;
    return MessageButton::Cancel;
}

} // namespace lumicord
