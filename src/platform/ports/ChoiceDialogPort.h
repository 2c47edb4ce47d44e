#pragma once

#include "platform/ports/MessageDialogPort.h"

#include <QStringList>

#include <optional>

namespace lumicord {

/// A question answered by pressing one of several buttons, one per choice.
struct ChoiceDialogRequest {
    MessageIcon icon = MessageIcon::Note;
    QString title{};
    QString prompt{}; ///< the main text, shown bold
    QString explanation{}; ///< smaller text below the prompt; nothing when empty
    QStringList choices{}; ///< button captions, in the order they are shown
    std::optional<int> defaultChoice{}; ///< the choice Return takes
    std::optional<int> escapeChoice{}; ///< the choice Escape and the close box take
};

/// Modal dialogs that ask the user to pick one of a few choices.
class ChoiceDialogPort {
public:
    virtual ~ChoiceDialogPort() = default;

    /// Shows the request modally and returns the index of the choice taken; none when the
    /// dialog was dismissed without one, which happens only when there is no escape choice.
    virtual std::optional<int> choose(const ChoiceDialogRequest &request) = 0;
};

} // namespace lumicord
