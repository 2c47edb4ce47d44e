#pragma once

#include "platform/ports/PopupMenuPort.h"

namespace lumicord {

/// Pop-up menus of the window system.
class QtPopupMenu final : public PopupMenuPort {
public:
    std::optional<int> popUp(const PopupMenuRequest &request) override;
};

} // namespace lumicord
