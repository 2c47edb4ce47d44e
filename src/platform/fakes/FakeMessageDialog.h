#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/MessageDialogPort.h"

#include <QList>

namespace lumicord {

/// Message dialogs answered from a queue. A dialog with only its action button (a plain
/// message box) needs no answer: it is logged and "OK" is pressed.
class FakeMessageDialog final : public MessageDialogPort, public JournalingFake {
public:
    /// Queues the button the user presses in the next dialog that has more than one.
    void press(MessageButton button) { mAnswers.push(button); }

    MessageButton showModal(const MessageDialogRequest &request) override;

    /// Returns every dialog shown, oldest first.
    const QList<MessageDialogRequest> &requests() const { return mRequests; }
    /// Returns how many queued answers are still unused.
    qsizetype pendingAnswers() const { return mAnswers.size(); }

private:
    AnswerQueue<MessageButton> mAnswers;
    QList<MessageDialogRequest> mRequests;
};

} // namespace lumicord
