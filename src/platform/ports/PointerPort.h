#pragma once

#include <QPoint>

namespace lumicord {

/// Where the mouse pointer is and whether a button is held.
class PointerPort {
public:
    virtual ~PointerPort() = default;

    /// Returns the pointer's position in global screen coordinates.
    virtual QPoint globalPosition() const = 0;
    /// Returns true while a mouse button is held down.
    virtual bool isButtonDown() const = 0;
};

} // namespace lumicord
