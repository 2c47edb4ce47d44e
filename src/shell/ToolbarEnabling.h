#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace lumicord {

struct Window1State;

/// The view the window shows, as the toolbar reads it from the view buttons: the normal view when
/// its button is down, else the list view when its button is down, else the collage view.
enum class ShownView { Normal, List, Collage };

/// What the toolbar's enabling depends on, read from the window and the library list.
struct ToolbarInput {
    bool naming = false;            ///< a new riff or song waits for its name
    ShownView view = ShownView::Normal;
    bool rowSelected = false;       ///< a row of the library list is selected
    QString rowKind;                ///< "Folder", "Song", "SongRiff" or "LinkedFile"
    bool collageRiffSelected = false; ///< a riff of the collage is selected
    bool riffOpen = false;          ///< a riff is open on the riff page
    /// The open riff has a folder to keep new slots in (a song's linked file shown alone has none).
    bool riffHasFolder = false;
    bool activeSong = false;        ///< there is a target song
    /// The target song already holds an item named like the selected riff (the row's name, or
    /// in the collage the riff's name).
    bool selectionInActiveSong = false;
    bool activeSongInProgress = false; ///< the target song is among the songs in progress
    bool activeSongComplete = false;   ///< the target song is among the completed songs
};

/// A menu-state flag the toolbar routine writes, with its value.
struct ToolbarFlag {
    const char *name;
    bool Window1State::*flag;
    bool value;
};

/// What the toolbar routine decides: each of the 15 buttons enabled or not, the menu-state flags
/// it writes, and whether the setters of the tablature and palette flags are to run (while a name
/// is typed they are not, and their four flags are among `flags`, false).
struct ToolbarEnabling {
    QHash<QString, bool> buttons;
    QList<ToolbarFlag> flags;
    bool runSetters = true;

    /// Returns the value given to the flag `name`; false for a flag not written.
    bool flag(const QString &name) const;
};

/// Returns the toolbar's buttons and flags for the selection and the view. The two song-status
/// flags are decided afresh at every call, so they never keep a value from an earlier selection.
ToolbarEnabling activateProperToolbarButtons(const ToolbarInput &input);

/// Writes the flags of `enabling` into the window's state.
void applyToolbarFlags(const ToolbarEnabling &enabling, Window1State &state);

/// Returns the names of the 15 toolbar buttons, in the order the routine sets them.
const QList<QString> &toolbarButtonNames();

} // namespace lumicord
