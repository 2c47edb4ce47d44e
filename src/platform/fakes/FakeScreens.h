#pragma once

#include "platform/ports/ScreenPort.h"

namespace lumicord {

/// Screens the test sets up; one 1920 by 1080 screen with a 25-pixel panel at the top unless told.
class FakeScreens final : public ScreenPort {
public:
    QList<ScreenArea> screens() const override { return mScreens; }

    /// Replaces the screens, the main screen first.
    void setScreens(const QList<ScreenArea> &screens) { mScreens = screens; }

private:
    QList<ScreenArea> mScreens{{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)}};
};

} // namespace lumicord
