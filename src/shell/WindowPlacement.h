#pragma once

#include <QRect>
#include <QSize>

namespace lumicord {

/// Where the main window goes when it is fitted to the main screen.
struct WindowFit {
    QRect bounds;                  ///< the window's content area afterwards
    bool moved = false;            ///< the window did not lie within the screen and was moved
    bool warnSmallScreen = false;  ///< the screen is too small for the window's minimum size
};

/// Returns where the window with content area `window` goes on a screen whose free area is
/// `available`, `marginTop` being the height of the title bar above the content area. A window
/// that lies within the free area (its title bar included) stays; any other fills the free area
/// below its title bar, and the screen is too small when that area is below `minimumSize`.
WindowFit fitWindowToScreen(const QRect &window, const QRect &available, int marginTop, QSize minimumSize);

/// Returns the left edge that keeps the riff header's progression entry field over column
/// `column` (1 to 12) of the progression strip, for a riff header at `headerLeft` and
/// `headerWidth` wide.
int progressionEntryFieldLeft(int headerLeft, int headerWidth, int column);

} // namespace lumicord
