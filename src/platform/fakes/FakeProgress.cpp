/*
 * Runs the work on a second thread while the calling thread polls its progress and sets the cancel
 * flag at the scripted byte count.
 */
#include "platform/fakes/FakeProgress.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace lumicord {

void FakeProgress::runInBackground(const QString &text, BackgroundProgress &progress, bool cancellable,
                                   const std::function<void()> &work)
{
    mTexts << text;
    note(QStringLiteral("progress: ") + text);
    // The exchange uses up the scripted cancel; a dialog that cannot be cancelled leaves it for a
    // later one.
    const std::optional<qint64> cancelAt = cancellable ? std::exchange(mCancelAfter, std::nullopt) : std::nullopt;
    if (cancelAt && *cancelAt == 0)
        progress.cancelled = true;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work();
        finished = true;
    });
    while (!finished) {
        if (cancelAt && progress.done.load() >= *cancelAt)
            progress.cancelled = true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    worker.join();
}

} // namespace lumicord
