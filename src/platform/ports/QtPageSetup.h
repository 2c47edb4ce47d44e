#pragma once

#include "platform/ports/PageSetupPort.h"

namespace lumicord {

/// The desktop's page-setup dialog, modal.
class QtPageSetup final : public PageSetupPort {
public:
    bool showPageSetup(QPageLayout &layout) override;
};

} // namespace lumicord
