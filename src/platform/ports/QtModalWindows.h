#pragma once

#include "platform/ports/ModalWindowPort.h"

namespace lumicord {

/// Runs the dialog's own modal event loop.
class QtModalWindows final : public ModalWindowPort {
public:
    void showModal(QDialog &dialog) override;
};

} // namespace lumicord
