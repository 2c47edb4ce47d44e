#include "platform/ports/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>

namespace lumicord {

QList<ScreenArea> QtScreens::screens() const
{
    QList<ScreenArea> areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append({primary->geometry(), primary->availableGeometry()});
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append({screen->geometry(), screen->availableGeometry()});
    }
    return areas;
}

} // namespace lumicord
