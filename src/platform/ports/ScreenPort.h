#pragma once

#include <QList>
#include <QRect>

namespace lumicord {

/// One screen in global coordinates: all of it, and the part windows may use (without panels
/// and docks).
struct ScreenArea {
    QRect full{};
    QRect available{};
};

/// The screens attached to the computer.
class ScreenPort {
public:
    virtual ~ScreenPort() = default;

    /// Returns every screen, the main screen first; empty only when no screen is attached.
    virtual QList<ScreenArea> screens() const = 0;
};

} // namespace lumicord
