#include "shell/ChoiceDialog.h"

#include "platform/ports/ChoiceDialogPort.h"
#include "platform/ports/SoundPort.h"

namespace lumicord::GlobalFunctions {

bool showChoice(SoundPort &sound, ChoiceDialogPort &dialogs, const QString &message, const QString &explanation,
                const QString &choiceCaption)
{
    // The caller's action sits on the button Escape takes, and the default button, the one on
    // the right that Return takes, declines it.
    constexpr int choice = 0;
    constexpr int cancel = 1;
    ChoiceDialogRequest request;
    request.icon = MessageIcon::Caution;
    request.title = QStringLiteral("Error");
    request.prompt = message;
    request.explanation = explanation;
    request.choices = {choiceCaption, QStringLiteral("Cancel")};
    request.defaultChoice = cancel;
    request.escapeChoice = choice;
    sound.beep();
    return dialogs.choose(request) == choice;
}

} // namespace lumicord::GlobalFunctions
