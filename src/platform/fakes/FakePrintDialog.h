#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/PrintDialogPort.h"

#include <functional>

namespace lumicord {

/// A print dialog that answers as the test says: by default the user cancels it.
class FakePrintDialog final : public PrintDialogPort, public JournalingFake {
public:
    bool showPrintDialog(QPagedPaintDevice &printer) override;
    /// Makes the next dialogs confirm after `setUp` prepared the printer (for example to write a
    /// PDF), or be cancelled with none.
    void setAnswer(std::function<void(QPagedPaintDevice &printer)> setUp) { mSetUp = std::move(setUp); }
    /// Returns how many dialogs were shown.
    int shown() const { return mShown; }

private:
    std::function<void(QPagedPaintDevice &)> mSetUp;
    int mShown = 0;
};

} // namespace lumicord
