/*
 * Works out which toolbar buttons and menu commands are available from a snapshot of the window's
 * situation, without touching the window. The result holds button states by name and a list of
 * flags, each paired with the state member it belongs to. Applying it is a separate step that
 * copies the listed flags into the window state and leaves the buttons to the caller. While an
 * item is being named, a shorter path turns everything it lists off.
 */
#include "shell/ToolbarEnabling.h"

#include "shell/Window1State.h"

namespace lumicord {

namespace {

using S = Window1State;

bool isKind(const QString &kind, const char *name)
{
    return kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

// The naming path disables exactly these names, so a button decided in
// activateProperToolbarButtons must be listed here too, or it would be absent from that result.
const QList<QString> &toolbarButtonNames()
{
    static const QList<QString> names{
        QStringLiteral("PlusButton"),       QStringLiteral("MinusButton"),
        QStringLiteral("ActionButton"),     QStringLiteral("SearchButton"),
        QStringLiteral("FlagButton"),       QStringLiteral("FlagPickerButton"),
        QStringLiteral("AddNoteButton"),    QStringLiteral("AddAudioButton"),
        QStringLiteral("AddVideoButton"),   QStringLiteral("AddTranscriptionButton"),
        QStringLiteral("AddExternalFileLinkButton"), QStringLiteral("ViewListButton"),
        QStringLiteral("ViewNormalButton"), QStringLiteral("ViewMiniPickerButton"),
        QStringLiteral("MetronomeButton"),
    };
    return names;
}

// An unlisted name gives false, just like a listed flag that is off.
bool ToolbarEnabling::flag(const QString &name) const
{
    for (const ToolbarFlag &f : flags) {
        if (name == QLatin1String(f.name))
            return f.value;
    }
    return false;
}

ToolbarEnabling activateProperToolbarButtons(const ToolbarInput &in)
{
    ToolbarEnabling out;
    const auto button = [&out](const char *name, bool on) { out.buttons.insert(QLatin1String(name), on); };
    const auto flag = [&out](const char *name, bool S::*member, bool value) {
        out.flags.append({name, member, value});
    };

    if (in.naming) {
        // While a new item waits for its name, nothing else can be done.
        for (const QString &name : toolbarButtonNames())
            out.buttons.insert(name, false);
        // Running the ordinary path on a default input yields its full flag list, since that path
        // appends the same flags whatever the input; only the values are replaced by false. The
        // default input must leave naming false, or this call would recurse without end.
        for (const ToolbarFlag &f : activateProperToolbarButtons(ToolbarInput{}).flags)
            out.flags.append({f.name, f.flag, false});
        // The ordinary path does not list these four flags, so applying its result later leaves
        // them at whatever the state then holds.
        out.flags.append({"ASCIITabExportMenuState", &S::ASCIITabExportMenuState, false});
        out.flags.append({"PaletteMenusState", &S::PaletteMenusState, false});
        out.flags.append({"TranscriptionPaletteNextMenuState", &S::TranscriptionPaletteNextMenuState, false});
        out.flags.append({"TranscriptionPalettePreviousMenuState", &S::TranscriptionPalettePreviousMenuState, false});
        out.runSetters = false;
        return out;
    }

    const bool normal = in.view == ShownView::Normal;
    const bool collage = in.view == ShownView::Collage;

    // The buttons and flags that follow the selection.
    bool minus = false, action = false, flagButton = false, deleteRiff = false, deleteSong = false;
    // In the collage only its own selection counts: a song row still selected in the list enables
    // nothing here, and both delete commands stay false.
    if (collage) {
        if (in.collageRiffSelected) {
            minus = true;
            flagButton = true;
            action = in.activeSong && !in.selectionInActiveSong;
        }
    } else if (in.rowSelected) {
        if (isKind(in.rowKind, "Song")) {
            // A song's action needs no active song, unlike that of a riff, which needs one that
            // does not already contain the selection.
            minus = action = deleteSong = true;
        } else if (isKind(in.rowKind, "SongRiff")) {
            minus = flagButton = deleteRiff = true;
            action = in.activeSong && !in.selectionInActiveSong;
        } else if (isKind(in.rowKind, "LinkedFile")) {
            // A linked file can be removed with the minus button, but neither delete command
            // applies to it.
            minus = true;
        }
    }

    button("PlusButton", true);
    flag("NewRiffMenuState", &S::NewRiffMenuState, true);
    flag("NewSongMenuState", &S::NewSongMenuState, true);
    button("MinusButton", minus);
    flag("DeleteRiffMenuState", &S::DeleteRiffMenuState, deleteRiff);
    flag("DeleteSongMenuState", &S::DeleteSongMenuState, deleteSong);
    button("ActionButton", action);
    button("SearchButton", true);
    flag("SearchMenuState", &S::SearchMenuState, true);
    button("FlagButton", flagButton);
    button("FlagPickerButton", true);

    // A slot is added into the open riff's folder: without one, what it held would be lost.
    const bool add = normal && in.riffOpen && in.riffHasFolder;
    button("AddNoteButton", add);
    flag("AddNoteMenuState", &S::AddNoteMenuState, add);
    button("AddAudioButton", add);
    flag("RecordAudioMenuState", &S::RecordAudioMenuState, add);
    button("AddVideoButton", add);
    flag("RecordVideoMenuState", &S::RecordVideoMenuState, add);
    button("AddTranscriptionButton", add);
    flag("AddTranscriptionMenuState", &S::AddTranscriptionMenuState, add);
    button("AddExternalFileLinkButton", add);
    flag("AddLinkedFileMenuState", &S::AddLinkedFileMenuState, add);

    button("ViewListButton", true);
    flag("ViewListMenuState", &S::ViewListMenuState, true);
    button("ViewNormalButton", true);
    flag("ViewNormalMenuState", &S::ViewNormalMenuState, true);
    button("ViewMiniPickerButton", true);
    flag("ViewCollageMenuState", &S::ViewCollageMenuState, true);
    button("MetronomeButton", true);

    // A linked file shown alone is no riff: it has no date, header or folder to act on. A chosen
    // riff row whose riff could not be opened keeps the command: it says why it cannot add.
    const bool riff = in.riffOpen && in.riffHasFolder;
    const bool riffRowChosen = !collage && in.rowSelected && isKind(in.rowKind, "SongRiff");
    // With an active song, a selected SongRiff row in the list is enough even when riffOpen is
    // false; in the collage the same input gives false, because the row is ignored there.
    flag("AddToSongMenuState", &S::AddToSongMenuState, (riff || riffRowChosen) && in.activeSong);
    // Both song-status flags start from false here: kept from an earlier call they would offer
    // moving a song that is not the one selected now.
    bool toComplete = false, toInProgress = false;
    if (in.activeSong) {
        if (in.activeSongInProgress) {
            toComplete = true;
            toInProgress = false;
        }
        // Tested second, so it wins if both status inputs are true: the result is then toComplete
        // false and toInProgress true. With neither set, both commands stay off.
        if (in.activeSongComplete) {
            toComplete = false;
            toInProgress = true;
        }
    }
    flag("SongCompleteMenuState", &S::SongCompleteMenuState, toComplete);
    flag("SongInProgressMenuState", &S::SongInProgressMenuState, toInProgress);
    flag("AddLinkedFileToSongMenuState", &S::AddLinkedFileToSongMenuState, in.activeSong);
    // Unlike add, riff does not depend on the view, so the date, export and progression commands
    // stay available outside the normal view while a riff with a folder is open.
    flag("ChangeRiffDateMenuState", &S::ChangeRiffDateMenuState, riff);
    // Importing to a new riff needs no open riff, only the normal view; importing to the current
    // one has the same conditions as adding a slot.
    flag("ImportToNewMenuState", &S::ImportToNewMenuState, normal);
    flag("ImportToCurrentMenuState", &S::ImportToCurrentMenuState, add);
    flag("ExportMenuState", &S::ExportMenuState, riff);
    flag("ProgressionMenuState", &S::ProgressionMenuState, riff);
    return out;
}

void applyToolbarFlags(const ToolbarEnabling &enabling, Window1State &state)
{
    // Each entry carries a pointer to its member, so a new flag needs no change here. Members that
    // are not listed keep their values.
    for (const ToolbarFlag &f : enabling.flags)
        state.*f.flag = f.value;
}

} // namespace lumicord
