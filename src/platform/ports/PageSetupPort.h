#pragma once

#include <QPageLayout>

namespace lumicord {

/// The page-setup dialog: paper, orientation and margins for printing.
class PageSetupPort {
public:
    virtual ~PageSetupPort() = default;

    /// Shows the dialog over `layout`; returns true when the user confirmed it, and `layout` then
    /// holds the choice. A cancelled dialog leaves `layout` as it was.
    virtual bool showPageSetup(QPageLayout &layout) = 0;
};

} // namespace lumicord
