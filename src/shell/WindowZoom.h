#pragma once

#include <QList>
#include <QRect>

namespace lumicord {

/// A window's zoom state: whether the Zoom command has zoomed it, and its bounds from before.
struct WindowZoomState {
    bool IsZoomed = false;
    int OldWidth = 0;
    int OldHeight = 0;
    int OldLeft = 0;
    int OldTop = 0;
};

/// Returns the index of the screen the window lies on most: among the screens whose rows hold the
/// window's top edge, the one it overlaps widest (ties to the later screen); 0 when there is one
/// screen or none fits.
int FindBestScreen(const QRect &window, const QList<QRect> &screens);

/// Returns the bounds the Zoom command gives the window and updates its zoom state: a zoomed
/// window goes back to its bounds from before; any other keeps its bounds in the state and fills
/// `available` with its title bar, `titleBar` pixels high, included.
QRect zoomWindow(const QRect &window, const QRect &available, int titleBar, WindowZoomState &state);

} // namespace lumicord
