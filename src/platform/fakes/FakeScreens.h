#pragma once

#include "platform/ports/ScreenPort.h"

#include <QWindow>

namespace lumicord {

/// Screens the test sets up; one 1920 by 1080 screen with a 25-pixel panel at the top unless told.
/// Windows have no frame unless told; a frame is known, as on a desktop, only once the window
/// is exposed.
class FakeScreens final : public ScreenPort {
public:
    QList<ScreenArea> screens() const override { return mScreens; }
    int frameMarginTop(const QWindow *window) const override
    {
        return window && window->isExposed() ? mFrameMarginTop : 0;
    }

    /// Replaces the screens, the main screen first.
    void setScreens(const QList<ScreenArea> &screens) { mScreens = screens; }
    /// Sets the height of the title bar above an exposed window's content area.
    void setFrameMarginTop(int pixels) { mFrameMarginTop = pixels; }

private:
    QList<ScreenArea> mScreens{{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)}};
    int mFrameMarginTop = 0;
};

} // namespace lumicord
