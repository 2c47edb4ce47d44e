#pragma once

#include <QList>
#include <QRect>

class QWindow;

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

    /// Returns how far the frame the window manager draws around `window` reaches above its
    /// content area (its title bar); 0 while that is not known (before the window manager has
    /// framed the shown window) or when there is no frame.
    virtual int frameMarginTop(const QWindow *window) const = 0;
};

} // namespace lumicord
