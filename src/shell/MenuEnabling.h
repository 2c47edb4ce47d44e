#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace lumicord {

struct SongRiff;
struct Window1State;

/// Which of the three view buttons is down.
struct ViewButtonValues {
    bool list = false;
    bool normal = true;
    bool collage = false;
};

/// What the main window's menu items show after a menu update: enabled and checked states by
/// item name, and the enabled state of the Progression menu's category submenus by their text.
/// Items that are not listed keep the state they have.
struct MenuItemStates {
    QHash<QString, bool> enabled;
    QHash<QString, bool> checked;
    QList<QPair<QString, bool>> progressionCategories;
};

/// A menu item whose enabled state is one of the window's menu-state flags.
struct FlagDrivenItem {
    const char *item;
    bool Window1State::*flag;
};

/// Returns the items that follow a menu-state flag, in the order a menu update sets them.
const QList<FlagDrivenItem> &flagDrivenMenuItems();

/// Returns the states a menu update gives the main window's items, from the window's state, the
/// view buttons and the Progression menu's categories: every flag-driven item from its flag, the
/// capture settings items from the capture in progress, every category from
/// ProgressionMenuState, and the check mark of the View item whose button is down. No slot is
/// read that the open riff does not have.
MenuItemStates menuItemStates(const Window1State &state, const ViewButtonValues &views,
                              const QStringList &progressionCategories);

/// Returns the states of the Edit menu's editing items: they act on the text field that has the
/// keyboard focus, so they are enabled exactly while one has it.
MenuItemStates editItemStates(bool textFieldFocused);

/// Returns true when the riff holds a transcription written as tablature; false for no riff.
bool hasTablatureSlot(const SongRiff *riff);

/// A command that has to share its shortcut with another once Cmd is Ctrl.
enum class SharedShortcut { CtrlA, CtrlM };

/// Returns the name of the item a shared shortcut runs, or an empty string for none: Ctrl+A selects
/// all in the focused text field and otherwise records audio when that can be done; Ctrl+M records
/// video when that can be done and otherwise minimises the front window.
QString sharedShortcutItem(SharedShortcut shortcut, bool textFieldFocused, bool recordAudioEnabled,
                           bool recordVideoEnabled);

} // namespace lumicord
