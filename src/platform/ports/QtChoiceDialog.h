#pragma once

#include "platform/ports/ChoiceDialogPort.h"

namespace lumicord {

/// Choice dialogs shown as the program's own modal alert over the active window.
class QtChoiceDialog final : public ChoiceDialogPort {
public:
    std::optional<int> choose(const ChoiceDialogRequest &request) override;
};

} // namespace lumicord
