#include "platform/ports/QtPopupMenu.h"

#include "platform/ports/MessageBoxDialog.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace lumicord {

std::optional<int> QtPopupMenu::popUp(const PopupMenuRequest &request)
{
    QMenu menu;
    QList<QAction *> actions;
    for (const PopupMenuItem &item : request.items) {
        if (item.separator) {
            actions.append(menu.addSeparator());
            continue;
        }
        QAction *action = item.picture.isNull()
            ? menu.addAction(withoutMnemonics(item.text))
            : menu.addAction(QIcon(QPixmap::fromImage(item.picture)), withoutMnemonics(item.text));
        // Only a checked item is checkable, so unchecked ones show no empty box.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        actions.append(action);
    }
    QAction *chosen = menu.exec(request.globalPosition);
    const qsizetype index = chosen ? actions.indexOf(chosen) : -1;
    if (index < 0)
        return std::nullopt;
    return int(index);
}

} // namespace lumicord
