#pragma once

#include "platform/ports/PointerPort.h"

namespace lumicord {

/// A mouse pointer the test places.
class FakePointer final : public PointerPort {
public:
    QPoint globalPosition() const override { return mPosition; }
    bool isButtonDown() const override { return mButtonDown; }

    /// Moves the pointer.
    void setGlobalPosition(QPoint position) { mPosition = position; }
    /// Presses or releases the button.
    void setButtonDown(bool down) { mButtonDown = down; }

private:
    QPoint mPosition;
    bool mButtonDown = false;
};

} // namespace lumicord
