#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/ProgressPort.h"

#include <QStringList>

#include <optional>

namespace lumicord {

/// Background work run to its end on a thread of its own, as the real dialog runs it; the user's
/// Cancel can be scripted to come once a number of bytes is done.
class FakeProgress final : public ProgressPort, public JournalingFake {
public:
    void runInBackground(const QString &text, BackgroundProgress &progress, bool cancellable,
                         const std::function<void()> &work) override;

    /// Presses Cancel in the next dialog once `bytes` are done (0: at once).
    void cancelAfter(qint64 bytes) { mCancelAfter = bytes; }
    /// Returns the texts of every dialog, oldest first.
    const QStringList &texts() const { return mTexts; }

private:
    std::optional<qint64> mCancelAfter;
    QStringList mTexts;
};

} // namespace lumicord
