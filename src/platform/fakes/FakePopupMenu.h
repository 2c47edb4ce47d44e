#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/PopupMenuPort.h"

namespace lumicord {

/// Pop-up menus answered from a queue.
class FakePopupMenu final : public PopupMenuPort, public JournalingFake {
public:
    /// Queues the item (its index in the request's items) the user chooses in the next menu.
    void pick(int index) { mAnswers.push(index); }
    /// Queues a dismissal of the next menu.
    void dismiss() { mAnswers.push(std::nullopt); }

    std::optional<int> popUp(const PopupMenuRequest &request) override;

    /// Returns every menu shown, oldest first.
    const QList<PopupMenuRequest> &requests() const { return mRequests; }
    /// Returns how many queued answers are still unused.
    qsizetype pendingAnswers() const { return mAnswers.size(); }

private:
    AnswerQueue<std::optional<int>> mAnswers;
    QList<PopupMenuRequest> mRequests;
};

/// Returns the texts of a menu's items, separators as "-", for comparing in tests.
QStringList popupMenuTexts(const PopupMenuRequest &request);

} // namespace lumicord
