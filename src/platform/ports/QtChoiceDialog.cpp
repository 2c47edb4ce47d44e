#include "platform/ports/QtChoiceDialog.h"

#include "platform/ports/MessageBoxDialog.h"

namespace lumicord {

std::optional<int> QtChoiceDialog::choose(const ChoiceDialogRequest &request)
{
    MessageBoxDialog dialog(request.icon, request.title, request.prompt, request.explanation,
                            MessageBoxDialog::currentParent());
    // One role for every button keeps them in the order the caller gave.
    for (const QString &choice : request.choices)
        dialog.addButton(choice, QDialogButtonBox::ActionRole);
    dialog.setDefaultButton(request.defaultChoice.value_or(-1));
    dialog.setEscapeButton(request.escapeChoice);
    return dialog.run();
}

} // namespace lumicord
