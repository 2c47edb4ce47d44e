#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/ModalWindowPort.h"

#include <functional>

namespace lumicord {

/// Modal dialogs played by a script: each queued step acts on the next dialog shown as the user
/// would (types, presses a button, closes it), then the modal show returns.
class FakeModalWindows final : public ModalWindowPort, public JournalingFake {
public:
    using Step = std::function<void(QDialog &)>;

    /// Queues what the user does in the next dialog shown modally.
    void play(Step step) { mSteps.push(std::move(step)); }

    void showModal(QDialog &dialog) override;

    /// Returns how many dialogs were shown modally.
    int shownCount() const { return mShown; }
    /// Returns how many queued steps are still unused.
    qsizetype pendingSteps() const { return mSteps.size(); }

private:
    AnswerQueue<Step> mSteps;
    int mShown = 0;
};

} // namespace lumicord
