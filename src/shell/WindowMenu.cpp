/*
 * Keeps a list of windows in step with checkable menu actions, and minimises or zooms windows. Add
 * ties a window to its action: triggering the action brings the window forward, while a hide made
 * by the program or the window's destruction drops the entry. Titles and check marks change only
 * when update is called. Zoom state is kept under the window's address and goes when its entry is
 * removed.
 */
#include "shell/WindowMenu.h"

#include "platform/ports/ScreenPort.h"

#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace lumicord {

namespace {

// A window shows the frame buttons it asks for; without asking it gets them all.
bool hasFrameButton(const QWidget *window, Qt::WindowType hint)
{
    const Qt::WindowFlags flags = window->windowFlags();
    // Without customised hints, a window of fixed size (minimum equal to maximum) still counts as
    // having a minimise button, but no maximise button.
    if (!(flags & Qt::CustomizeWindowHint))
        return window->minimumSize() != window->maximumSize() || hint == Qt::WindowMinimizeButtonHint;
    return flags & hint;
}

} // namespace

void bringWindowToFront(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

WindowMenu::WindowMenu(QMenu &menu, const ScreenPort &screens, QObject *parent)
    : QObject(parent)
    , mMenu(menu)
    , mScreens(screens)
{
}

void WindowMenu::Add(QWidget *window)
{
    auto *action = new QAction(window->windowTitle(), &mMenu);
    action->setObjectName(QStringLiteral("WindowMenuItem"));
    action->setCheckable(true);
    mMenu.addAction(action);
    // The guarded pointer turns null when the window is destroyed, and bringWindowToFront does
    // nothing for null.
    QPointer<QWidget> target(window);
    connect(action, &QAction::triggered, this, [target] {
        bringWindowToFront(target);
    });
    // A window that closes or goes takes its entry along at once.
    connect(window, &QObject::destroyed, this, [this, action] { removeEntry(action); });
    window->installEventFilter(this);
    mEntries.append({target, window, action});
}

void WindowMenu::removeEntry(QAction *action)
{
    // A closed window's later destruction asks for the same action again; the pointer is only
    // compared, and without a match nothing is removed.
    for (int i = 0; i < mEntries.size(); ++i) {
        if (mEntries.at(i).action == action) {
            remove(i);
            return;
        }
    }
}

bool WindowMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Closing hides a window; the desktop hiding it (minimising) is no close.
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        for (const Entry &entry : std::as_const(mEntries)) {
            if (entry.window == watched) {
                // Removal changes the list this loop runs over, so the loop must end right after
                // it.
                removeEntry(entry.action);
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowMenu::remove(int index)
{
    const Entry entry = mEntries.takeAt(index);
    if (entry.window)
        entry.window->removeEventFilter(this);
    // The guarded pointer may be null by now, so the plain address finds the state. Left behind,
    // it would make a later window at that address start as zoomed.
    mZoom.remove(entry.key);
    mMenu.removeAction(entry.action);
    entry.action->deleteLater();
}

void WindowMenu::update(const QWidget *front)
{
    // Running backwards, a removal shifts only entries already visited, so none is skipped.
    for (int i = int(mEntries.size()) - 1; i >= 0; --i) {
        const Entry &entry = mEntries.at(i);
        if (!entry.window) {
            remove(i);
            continue;
        }
        entry.action->setText(entry.window->windowTitle());
        entry.action->setEnabled(true);
        entry.action->setChecked(entry.window == front);
    }
}

QList<QWidget *> WindowMenu::windows() const
{
    QList<QWidget *> result;
    for (const Entry &entry : mEntries) {
        if (entry.window)
            result.append(entry.window);
    }
    return result;
}

QList<QAction *> WindowMenu::entries() const
{
    QList<QAction *> result;
    for (const Entry &entry : mEntries)
        result.append(entry.action);
    return result;
}

QWidget *WindowMenu::frontWindow(QWidget *fallback) const
{
    QWidget *active = QApplication::activeWindow();
    for (const Entry &entry : mEntries) {
        if (entry.window && entry.window == active)
            return active;
    }
    return fallback;
}

bool WindowMenu::canMinimize(const QWidget *window)
{
    return window && hasFrameButton(window, Qt::WindowMinimizeButtonHint);
}

bool WindowMenu::canZoom(const QWidget *window)
{
    return window && hasFrameButton(window, Qt::WindowMaximizeButtonHint);
}

void WindowMenu::Minimize(QWidget *window)
{
    if (canMinimize(window))
        window->showMinimized();
}

void WindowMenu::Zoom(QWidget *window)
{
    if (!canZoom(window))
        return;
    const QList<ScreenArea> screens = mScreens.screens();
    if (screens.isEmpty())
        return;
    QList<QRect> full;
    for (const ScreenArea &screen : screens)
        full.append(screen.full);
    const QRect bounds = window->geometry();
    const int n = FindBestScreen(bounds, full);
    // With the content's top at 130 and the frame's at 100, the title bar is 30 high.
    const int titleBar = bounds.top() - window->frameGeometry().top();
    // The first zoom of a window creates an unzoomed state here, which zoomWindow fills and flips
    // in place.
    window->setGeometry(zoomWindow(bounds, screens.at(n).available, titleBar, mZoom[window]));
}

} // namespace lumicord
