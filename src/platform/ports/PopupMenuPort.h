#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

namespace lumicord {

/// One line of a pop-up menu: a choice, or a separator line.
struct PopupMenuItem {
    QString text{}; ///< shown as it is; "&" is not a mnemonic marker here
    bool checked = false; ///< shows a check mark
    bool enabled = true;
    bool separator = false;
    QImage picture{}; ///< shown beside the text (or alone, for an item without text); null for none

    /// Returns a separator line.
    static PopupMenuItem separatorLine() { return {QString(), false, false, true}; }
};

/// A pop-up menu and where it appears.
struct PopupMenuRequest {
    QList<PopupMenuItem> items{};
    QPoint globalPosition{}; ///< screen position of the menu's top left corner
};

/// Modal pop-up menus.
class PopupMenuPort {
public:
    virtual ~PopupMenuPort() = default;

    /// Shows the menu, waits for the user and returns the index in `items` of the item chosen;
    /// none when the menu was dismissed.
    virtual std::optional<int> popUp(const PopupMenuRequest &request) = 0;
};

} // namespace lumicord
