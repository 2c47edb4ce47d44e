#include "platform/ports/QtPopupMenu.h"

#include "platform/ports/MessageBoxDialog.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>

namespace lumicord {

namespace {

// A menu longer than the screen's free height scrolls, rather than spreading over the whole
// screen (panels included) in columns.
class ScrollingMenuStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *answer) const override
    {
        return hint == SH_Menu_Scrollable ? 1 : QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

} // namespace

std::optional<int> QtPopupMenu::popUp(const PopupMenuRequest &request)
{
    ScrollingMenuStyle style;
    QMenu menu;
    menu.setStyle(&style);
    const QScreen *screen = QGuiApplication::screenAt(request.globalPosition);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        menu.setMaximumHeight(screen->availableGeometry().height());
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
