#pragma once

#include "platform/ports/ScreenPort.h"

namespace lumicord {

/// The screens the window system reports.
class QtScreens final : public ScreenPort {
public:
    QList<ScreenArea> screens() const override;
    int frameMarginTop(const QWindow *window) const override;
};

} // namespace lumicord
