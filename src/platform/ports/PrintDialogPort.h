#pragma once

class QPagedPaintDevice;

namespace lumicord {

/// The print dialog: which printer, which pages.
class PrintDialogPort {
public:
    virtual ~PrintDialogPort() = default;
    /// Shows the dialog for `printer`; returns true when the user asked to print, and `printer`
    /// is then set up for the job. A cancelled dialog prints nothing.
    virtual bool showPrintDialog(QPagedPaintDevice &printer) = 0;
};

} // namespace lumicord
