#pragma once

#include "platform/ports/PointerPort.h"

namespace lumicord {

/// The mouse pointer as the window system reports it.
class QtPointer final : public PointerPort {
public:
    QPoint globalPosition() const override;
    bool isButtonDown() const override;
};

} // namespace lumicord
