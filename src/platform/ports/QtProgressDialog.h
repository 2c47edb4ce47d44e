#pragma once

#include "platform/ports/ProgressPort.h"

namespace lumicord {

/// Background work with a QProgressDialog over the active window, shown once the work has taken
/// half a second; the event loop runs meanwhile, so the window keeps repainting.
class QtProgressDialog final : public ProgressPort {
public:
    void runInBackground(const QString &text, BackgroundProgress &progress, bool cancellable,
                         const std::function<void()> &work) override;
};

} // namespace lumicord
