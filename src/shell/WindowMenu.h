#pragma once

#include "shell/WindowZoom.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace lumicord {

class ScreenPort;

/// Shows `window` in front of the others and gives it the keyboard: a minimised window is restored
/// first (keeping it maximised or full screen when it was), since raising an icon leaves it an icon.
/// Every window the program brings forward comes through here.
void bringWindowToFront(QWidget *window);

/// The Window menu's list of open windows, and its Minimize and Zoom commands. A window put on
/// the list has an entry below the menu's separator, named after its title, until it closes; the
/// entry of the front window is checked, and choosing an entry brings its window to the front.
class WindowMenu : public QObject {
    Q_OBJECT
public:
    /// A list kept in `menu` (below what it holds already), zooming onto the screens `screens` tells.
    WindowMenu(QMenu &menu, const ScreenPort &screens, QObject *parent = nullptr);

    /// Gives `window` an entry at the end of the menu.
    void Add(QWidget *window);

    /// Brings the entries up to date: entries of closed windows go, every other shows its window's
    /// title and is checked exactly when its window is `front`.
    void update(const QWidget *front);

    /// Returns the windows with an entry, in the order they were added.
    QList<QWidget *> windows() const;
    /// Returns the entries, in menu order.
    QList<QAction *> entries() const;

    /// Returns the active window when it has an entry, else `fallback`.
    QWidget *frontWindow(QWidget *fallback) const;

    /// True when the window has a minimise (collapse) box.
    static bool canMinimize(const QWidget *window);
    /// True when the window has a zoom box.
    static bool canZoom(const QWidget *window);

    /// Minimises the window when it has a minimise box; otherwise nothing happens.
    void Minimize(QWidget *window);
    /// Fills the available area of the screen the window lies on most, or, zoomed already, puts
    /// the window back where it was; nothing for a window without a zoom box.
    void Zoom(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QPointer<QWidget> window;
        const QWidget *key;  ///< the window's address, which outlives it as the key of its zoom state
        QAction *action;
    };

    void remove(int index);
    void removeEntry(QAction *action);

    QMenu &mMenu;
    const ScreenPort &mScreens;
    QList<Entry> mEntries;
    QHash<const QWidget *, WindowZoomState> mZoom;
};

} // namespace lumicord
