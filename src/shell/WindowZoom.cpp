/*
 * Picks a screen for a window and computes the bounds a zoom switches between. The caller must
 * keep the state between calls, since the second call restores what the first one stored.
 */
#include "shell/WindowZoom.h"

#include <algorithm>

namespace lumicord {

int FindBestScreen(const QRect &window, const QList<QRect> &screens)
{
    if (screens.size() == 1)
        return 0;
    int best = 0;
    int answer = 0;
    for (int i = int(screens.size()) - 1; i >= 0; --i) {
        const QRect &screen = screens.at(i);
        if (!(screen.top() <= window.top() && window.top() < screen.top() + screen.height()))
            continue;
        // A window from 1800 to 2200 overlaps a screen ending at 1920 by 120 and its right
        // neighbour by 280; zero or less means no overlap.
        const int overlap = std::min(screen.left() + screen.width(), window.left() + window.width())
                          - std::max(screen.left(), window.left());
        if (overlap > best) {
            best = overlap;
            answer = i;
        }
    }
    return answer;
}

QRect zoomWindow(const QRect &window, const QRect &available, int titleBar, WindowZoomState &state)
{
    QRect bounds;
    if (state.IsZoomed) {
        bounds = QRect(state.OldLeft, state.OldTop, state.OldWidth, state.OldHeight);
    } else {
        state.OldLeft = window.left();
        state.OldTop = window.top();
        state.OldWidth = window.width();
        state.OldHeight = window.height();
        bounds = QRect(available.left(), available.top() + titleBar, available.width(), available.height() - titleBar);
    }
    state.IsZoomed = !state.IsZoomed;
    return bounds;
}

} // namespace lumicord
