/*
 * Builds the menu bar from one constant table and ties its items to handlers by object name. The
 * constructor makes a menu for each row and an action for each entry, and leaves the items other
 * than separators disabled. bind() finds an action through item(), stores the handler under the
 * same name and enables the action, so an item answers nothing before it is bound. A click, a
 * shortcut and choose() then end alike in the action's triggered signal, which runs the stored
 * handler.
 */
#include "shell/MenuBar1.h"

#include <QAction>
#include <QMenu>

namespace lumicord {

namespace {

// One entry of a menu: a separator when `text` is "-". Shortcuts are written as Qt reads them,
// with Ctrl where the design says Cmd and Alt where it says Option.
struct ItemSpec {
    // Becomes the action's object name, the key for item() and bind(). Some names end in an
    // ellipsis character, as "FilePageSetup…" does, so they are decoded as UTF-8 and callers have
    // to pass that character too.
    const char *name;
    const char *text;
    const char *shortcut;
    bool checkable;
};

struct MenuSpec {
    const char *name;
    const char *text;
    QList<ItemSpec> items;
};

const QList<MenuSpec> &menuSpecs()
{
    // Rows and entries appear on screen in this order. Names have to differ across the whole
    // table, separators included, since item() returns the first match it meets.
    static const QList<MenuSpec> menus{
        {"FileMenu", "&File",
         {{"FilePageSetup\u2026", "Page Setup\u2026", "Ctrl+Shift+P", false},
          {"FilePrint", "Print\u2026", "Ctrl+P", false},
          {"UntitledSeparator1", "-", "", false},
          {"FileQuit", "&Quit", "Ctrl+Q", false}}},
        {"EditMenu", "&Edit",
         {{"EditUndo", "&Undo", "Ctrl+Z", false},
          {"EditRedo", "Redo", "", false},
          {"UntitledMenu1", "-", "", false},
          {"EditCut", "Cu&t", "Ctrl+X", false},
          {"EditCopy", "&Copy", "Ctrl+C", false},
          {"EditPaste", "&Paste", "Ctrl+V", false},
          {"EditClear", "&Delete", "", false},
          {"UntitledMenu0", "-", "", false},
          {"EditSelectAll", "Select &All", "Ctrl+A", false},
          {"UntitledSeparator", "-", "", false},
          {"EditPreferences\u2026", "Preferences\u2026", "Ctrl+,", false}}},
        {"RiffMenu", "Riff",
         {{"FileNewRiff", "New\u2026", "Ctrl+N", false},
          {"RiffDelete", "Delete", "Ctrl+Del", false},
          {"UntitledSeparator7", "-", "", false},
          {"RiffAddNote", "Add Note", "Ctrl+E", false},
          {"RiffRecordAudio", "Record Audio", "Ctrl+A", false},
          {"RiffRecordVideo", "Record Video", "Ctrl+M", false},
          {"RiffAddTranscription", "Add Transcription", "Ctrl+T", false},
          {"RiffAddLinkedFile", "Add Linked File\u2026", "Ctrl+L", false},
          {"UntitledSeparator8", "-", "", false},
          {"RiffAudioSettingsMenu", "Audio Settings\u2026", "", false},
          {"RiffVideoSettingsMenu", "Video Settings\u2026", "", false},
          {"UntitledSeparator3", "-", "", false},
          {"FileImport", "Import to New\u2026", "", false},
          {"FileImporttoCurrentRiff", "Import to Current\u2026", "", false},
          {"FileSaveTabasASCII", "Save Tablature as Text\u2026", "", false},
          {"FileExport", "Export\u2026", "", false},
          {"UntitledSeparator12", "-", "", false},
          {"RiffChangeDate", "Change Date\u2026", "Ctrl+D", false},
          {"UntitledSeparator0", "-", "", false},
          {"RiffAddtoTargetSong", "Add to Target Song", "Ctrl+U", false},
          {"UntitledSeparator9", "-", "", false},
          {"RiffSearch", "Search\u2026", "Ctrl+F", false}}},
        {"SongMenu", "Song",
         {{"FileNewSong", "New\u2026", "Ctrl+Shift+N", false},
          {"SongDeleteSong", "Delete", "Ctrl+Shift+Del", false},
          {"UntitledSeparator10", "-", "", false},
          {"SongMovetoComplete", "Move to Completed", "", false},
          {"SongMovetoInProgress", "Move to In-Progress", "", false},
          {"UntitledSeparator11", "-", "", false},
          {"SongAddLinkedFile", "Add Linked File\u2026", "Ctrl+Shift+L", false}}},
        {"ProgressionMenu", "Progression", {{"ProgressionCategory", "Category", "", false}}},
        {"TranscriptionMenu", "Transcription",
         {{"TranscriptionPaletteMenu1", "Palette 1", "Ctrl+Alt+1", true},
          {"TranscriptionPaletteMenu2", "Palette 2", "Ctrl+Alt+2", true},
          {"TranscriptionPaletteMenu3", "Palette 3", "Ctrl+Alt+3", true},
          {"TranscriptionPaletteMenu4", "Palette 4", "Ctrl+Alt+4", true},
          {"UntitledSeparator6", "-", "", false},
          {"TranscriptionPalettePreviousMenu", "Previous", "Ctrl+[", false},
          {"TranscriptionPaletteNextMenu", "Next", "Ctrl+]", false}}},
        {"ViewMenu", "View",
         {{"ViewListView", "List View", "Ctrl+1", true},
          {"ViewNormalView", "Normal View", "Ctrl+2", true},
          {"ViewCollageView", "Collage View", "Ctrl+3", true}}},
        {"WindowMenu", "Window",
         {{"WindowMinimize", "Minimize", "Ctrl+M", false},
          {"WindowZoom", "Zoom", "", false},
          {"UntitledSeparator2", "-", "", false}}},
        {"HelpMenu", "Help",
         {{"HelpAboutLumicord", "About Lumicord", "", false},
          {"HelpUsersGuide", "User's Guide", "", false},
          {"CheckForUpdate", "Check for Update\u2026", "", false},
          {"HelpJoineList\u2026", "Join eList\u2026", "", false},
          {"HelpWebsite", "Quorvane Widgetry on the Web", "", false}}},
    };
    return menus;
}

// Ctrl+A and Ctrl+M each belong to two items. The items show them, but only while their menu is
// open do they answer them; otherwise the window's dispatcher decides which of the two runs.
bool isSharedShortcut(const QString &shortcut)
{
    // A further key given to two items has to be added here: with two enabled window-wide
    // shortcuts on one key, Qt reports an ambiguous activation and triggers neither.
    return shortcut == QLatin1String("Ctrl+A") || shortcut == QLatin1String("Ctrl+M");
}

} // namespace

MenuBar1::MenuBar1(QWidget *parent)
    : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    // Quit, Preferences and About stay in their menus: there is no application menu here.
    setNativeMenuBar(false);
    for (const MenuSpec &table : menuSpecs()) {
        QMenu *menu = addNamedMenu(table.name, QString::fromUtf8(table.text));
        for (const ItemSpec &entry : table.items) {
            auto *action = new QAction(menu);
            action->setObjectName(QString::fromUtf8(entry.name));
            // Otherwise Qt may guess a role from a text such as Quit or Preferences, and on macOS
            // move the item to the application menu.
            action->setMenuRole(QAction::NoRole);
            const QString text = QString::fromUtf8(entry.text);
            if (text == QLatin1String("-")) {
                action->setSeparator(true);
            } else {
                action->setText(text);
                action->setCheckable(entry.checkable);
                // An item can be chosen once something answers it.
                action->setEnabled(false);
                const QString shortcut = QString::fromLatin1(entry.shortcut);
                if (!shortcut.isEmpty()) {
                    // PortableText reads the table's key names, such as Ctrl+Del, the same way
                    // whatever the user's language.
                    action->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
                    action->setShortcutContext(isSharedShortcut(shortcut) ? Qt::WidgetShortcut
                                                                          : Qt::WindowShortcut);
                }
            }
            menu->addAction(action);
        }
    }
}

// The menu and its action in the bar get the same name. item() does not return that action,
// because it looks through the menus' entries and not the bar's own.
QMenu *MenuBar1::addNamedMenu(const char *name, const QString &text)
{
    QMenu *menu = addMenu(text);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    // aboutToShow comes before the menu appears, so a directly connected slot can still change the
    // items. The signal does not say which menu is opening.
    connect(menu, &QMenu::aboutToShow, this, &MenuBar1::menuUpdateNeeded);
    return menu;
}

// Tries the remembered action first and searches the menus only when that one is deleted, renamed
// or no longer in a menu of this bar. The QPointer turns null when its action is deleted.
QAction *MenuBar1::item(const QString &name) const
{
    // An item found before still answers while it keeps its name and stays in one of the bar's
    // menus (the Window menu's items come and go).
    if (QAction *known = mFound.value(name); known && known->objectName() == name) {
        for (QObject *holder : known->associatedObjects()) {
            const auto *m = qobject_cast<QMenu *>(holder);
            if (!m || m->menuAction() == known)
                continue;
            // Walks up the parents: a top menu reaches the bar in one step, a submenu in two, and
            // a menu that belongs to another widget never does.
            for (const QObject *up = m->parent(); up; up = up->parent()) {
                if (up == this)
                    return known;
            }
        }
    }
    // The search goes down into submenus as well, and the first item found is remembered for the
    // next call.
    for (QMenu *m : findChildren<QMenu *>()) {
        for (QAction *action : m->actions()) {
            if (action->objectName() == name && action != m->menuAction()) {
                mFound.insert(name, action);
                return action;
            }
        }
    }
    mFound.remove(name);
    return nullptr;
}

QMenu *MenuBar1::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

// The handler has to hold a callable, since calling an empty std::function throws.
bool MenuBar1::bind(const QString &name, Handler handler)
{
    QAction *action = item(name);
    if (!action || action->isSeparator() || mHandlers.contains(name))
        return false;
    mHandlers.insert(name, std::move(handler));
    action->setEnabled(true);
    // The handler is looked up by name at each trigger, and value() returns a copy, so the call
    // runs on that copy. Its bool result is dropped.
    connect(action, &QAction::triggered, this, [this, name] { mHandlers.value(name)(); });
    return true;
}

bool MenuBar1::isBound(const QString &name) const
{
    return mHandlers.contains(name);
}

// True means that the action was triggered, not that the handler reported success.
bool MenuBar1::choose(const QString &name)
{
    QAction *action = item(name);
    if (!action || !action->isEnabled() || !mHandlers.contains(name))
        return false;
    action->trigger();
    return true;
}

} // namespace lumicord
