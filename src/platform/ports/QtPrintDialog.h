#pragma once

#include "platform/ports/PrintDialogPort.h"

namespace lumicord {

/// The desktop's print dialog, modal; it sets up a QPrinter.
class QtPrintDialog final : public PrintDialogPort {
public:
    bool showPrintDialog(QPagedPaintDevice &printer) override;
};

} // namespace lumicord
