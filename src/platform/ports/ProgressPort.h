#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace lumicord {

/// How work running in the background reports its progress and learns of a cancel; shared
/// between the work's thread and the dialog's, so every member is atomic.
struct BackgroundProgress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0}; ///< 0: the amount is not known
    std::atomic<bool> cancelled{false};
};

/// Long work (copying media, finishing the library's writes before quitting) run in the
/// background while the window stays responsive.
class ProgressPort {
public:
    virtual ~ProgressPort() = default;

    /// Runs `work` on a thread of its own and returns once it has ended. Meanwhile, when it takes
    /// longer than a moment, a window-modal dialog shows `text` and `progress`; with `cancellable`
    /// its Cancel button sets `progress.cancelled`, which `work` watches.
    virtual void runInBackground(const QString &text, BackgroundProgress &progress, bool cancellable,
                                 const std::function<void()> &work) = 0;
};

} // namespace lumicord
