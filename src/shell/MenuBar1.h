#pragma once

#include <QHash>
#include <QMenuBar>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace lumicord {

/// The program's menu bar: nine menus, File, Edit, Riff, Song, Progression, Transcription, View,
/// Window and Help. Every menu and item carries its name as its object name; handlers are bound to
/// items by that name. A separator is an item of its own name too.
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    /// Answers a menu command; true when it was handled.
    using Handler = std::function<bool()>;

    explicit MenuBar1(QWidget *parent = nullptr);

    /// Returns the item (or separator) with this name; null for none.
    QAction *item(const QString &name) const;
    /// Returns the menu with this name; null for none.
    QMenu *menu(const QString &name) const;

    /// Makes `handler` answer the item `name`. Returns false when there is no such item or it is
    /// bound already: an item has one handler.
    bool bind(const QString &name, Handler handler);
    /// Returns true when the item `name` has a handler.
    bool isBound(const QString &name) const;
    /// Chooses the item as the user does; returns false when it has no handler or is disabled.
    bool choose(const QString &name);

signals:
    /// A menu is about to be shown: its items are to be brought up to date.
    void menuUpdateNeeded();

private:
    QHash<QString, Handler> mHandlers;
    /// Items found by name before, checked at each use: the menus' items are looked up many
    /// times whenever the menus are brought up to date.
    mutable QHash<QString, QPointer<QAction>> mFound;

    QMenu *addNamedMenu(const char *name, const QString &text);
};

} // namespace lumicord
