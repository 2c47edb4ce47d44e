#pragma once

#include <QString>

namespace lumicord {

class ChoiceDialogPort;
class SoundPort;

namespace GlobalFunctions {

/// Beeps, then asks with a modal error dialog whether to take one action: `message`, the
/// smaller `explanation`, and the buttons `choiceCaption` (Escape) and "Cancel" (Return).
/// Returns true when the user chose `choiceCaption`.
bool showChoice(SoundPort &sound, ChoiceDialogPort &dialogs, const QString &message, const QString &explanation,
                const QString &choiceCaption);

} // namespace GlobalFunctions
} // namespace lumicord
