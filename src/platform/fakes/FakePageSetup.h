#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/PageSetupPort.h"

#include <QList>

#include <optional>

namespace lumicord {

/// A page-setup dialog that answers as the test says: by default the user cancels it.
class FakePageSetup final : public PageSetupPort, public JournalingFake {
public:
    bool showPageSetup(QPageLayout &layout) override;

    /// Makes the next dialogs confirm `layout`, or be cancelled with none.
    void setAnswer(std::optional<QPageLayout> layout) { mAnswer = std::move(layout); }
    /// Returns the layout each dialog was shown with, oldest first.
    const QList<QPageLayout> &requests() const { return mRequests; }

private:
    std::optional<QPageLayout> mAnswer;
    QList<QPageLayout> mRequests;
};

} // namespace lumicord
