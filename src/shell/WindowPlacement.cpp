/*
 * Works out positions from plain numbers without touching a widget: the main window's fit to a
 * screen, and a field's left edge.
 */
#include "shell/WindowPlacement.h"

namespace lumicord {

WindowFit fitWindowToScreen(const QRect &window, const QRect &available, int marginTop, QSize minimumSize)
{
    const int freeHeight = available.height() - marginTop;
    // Edges are left plus width, since QRect::right() lies one pixel short of that.
    const bool off = window.left() < available.left()
        || window.left() + window.width() > available.left() + available.width()
        || window.top() < available.top() + marginTop
        || window.top() + window.height() > available.top() + available.height();
    if (!off)
        return {window, false, false};

    const QRect fitted(available.left(), available.top() + marginTop, available.width(), freeHeight);
    const bool small = available.width() < minimumSize.width() || freeHeight < minimumSize.height();
    return {fitted, true, small};
}

int progressionEntryFieldLeft(int headerLeft, int headerWidth, int column)
{
    // The same rule places the field when it is first shown over a cell; cells are 68 apart.
    const int x = int(headerLeft + (headerWidth - 818) / 2.0 - 57 - 30);
    // A header at 0 and 818 wide gives x = -87, so column 1 lands at 4 and column 3 at 140.
    return x + 91 + 68 * (column - 1);
}

} // namespace lumicord
