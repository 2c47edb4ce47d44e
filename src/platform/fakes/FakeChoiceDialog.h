#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/ChoiceDialogPort.h"

#include <QList>

namespace lumicord {

/// Choice dialogs answered from a queue.
class FakeChoiceDialog final : public ChoiceDialogPort, public JournalingFake {
public:
    /// Queues the choice the user takes in the next dialog.
    void pick(int index) { mAnswers.push(Answer{index}); }
    /// Queues Escape for the next dialog: its escape choice, or none when it has none.
    void pressEscape() { mAnswers.push(Answer{}); }

    std::optional<int> choose(const ChoiceDialogRequest &request) override;

    /// Returns every dialog shown, oldest first.
    const QList<ChoiceDialogRequest> &requests() const { return mRequests; }
    /// Returns how many queued answers are still unused.
    qsizetype pendingAnswers() const { return mAnswers.size(); }

private:
    struct Answer {
        std::optional<int> index; ///< none: Escape
    };
    AnswerQueue<Answer> mAnswers;
    QList<ChoiceDialogRequest> mRequests;
};

} // namespace lumicord
