#pragma once

#include "platform/ports/MessageDialogPort.h"

namespace lumicord {

/// Message dialogs shown as the program's own modal alert over the active window.
class QtMessageDialog final : public MessageDialogPort {
public:
    MessageButton showModal(const MessageDialogRequest &request) override;
};

} // namespace lumicord
