/*
 * Reports screen geometry and window frame sizes, asking Qt afresh on each call.
 */
#include "platform/ports/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace lumicord {

QList<ScreenArea> QtScreens::screens() const
{
    QList<ScreenArea> areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    // The primary screen goes first whatever Qt's order, and the loop skips it to avoid a
    // duplicate. Without any screen the list is empty.
    if (primary)
        areas.append({primary->geometry(), primary->availableGeometry()});
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append({screen->geometry(), screen->availableGeometry()});
    }
    return areas;
}

int QtScreens::frameMarginTop(const QWindow *window) const
{
    return window ? window->frameMargins().top() : 0;
}

} // namespace lumicord
