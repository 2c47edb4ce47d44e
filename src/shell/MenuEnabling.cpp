/*
 * Works out which menu items are enabled or checked without touching the menus: the results are
 * values keyed by item name, for a caller to apply. menuItemStates() reads a table that pairs
 * items with flags of the window's state, then adds the items that need more than a flag.
 * editItemStates() covers the editing items, which depend on text focus alone. The last two
 * functions look for tablature in a riff and choose the item that a shared shortcut runs.
 */
#include "shell/MenuEnabling.h"

#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "shell/Window1State.h"
#include "transcription/model/TranscriptionGrid.h"

namespace lumicord {

namespace {

using S = Window1State;

// The slot of the open riff at `index`; null when there is no such slot.
const RiffSlot *slotAt(const Window1State &state, int index)
{
    // With three slots, indexes 0 to 2 pass, while -1 and 3 give null. The riff's list still owns
    // the slot, so the pointer is not for keeping.
    const SongRiff *riff = state.SelectedSongRiff.get();
    if (!riff || index < 0 || index >= riff->Slot.size())
        return nullptr;
    return riff->Slot.at(index).get();
}

} // namespace

const QList<FlagDrivenItem> &flagDrivenMenuItems()
{
    // Each name has to match the item's object name in the menu bar exactly. The four palette
    // items share one flag and so change together.
    static const QList<FlagDrivenItem> items{
        {"FileSaveTabasASCII", &S::ASCIITabExportMenuState},
        {"FileExport", &S::ExportMenuState},
        {"FileImporttoCurrentRiff", &S::ImportToCurrentMenuState},
        {"FileImport", &S::ImportToNewMenuState},
        {"FilePrint", &S::PrintMenuState},
        {"FileNewRiff", &S::NewRiffMenuState},
        {"FileNewSong", &S::NewSongMenuState},
        {"RiffDelete", &S::DeleteRiffMenuState},
        {"RiffAddNote", &S::AddNoteMenuState},
        {"RiffRecordAudio", &S::RecordAudioMenuState},
        {"RiffRecordVideo", &S::RecordVideoMenuState},
        {"RiffAddTranscription", &S::AddTranscriptionMenuState},
        {"RiffAddLinkedFile", &S::AddLinkedFileMenuState},
        {"RiffAddtoTargetSong", &S::AddToSongMenuState},
        {"RiffChangeDate", &S::ChangeRiffDateMenuState},
        {"RiffSearch", &S::SearchMenuState},
        {"SongDeleteSong", &S::DeleteSongMenuState},
        {"SongMovetoComplete", &S::SongCompleteMenuState},
        {"SongMovetoInProgress", &S::SongInProgressMenuState},
        {"SongAddLinkedFile", &S::AddLinkedFileToSongMenuState},
        {"TranscriptionPaletteMenu1", &S::PaletteMenusState},
        {"TranscriptionPaletteMenu2", &S::PaletteMenusState},
        {"TranscriptionPaletteMenu3", &S::PaletteMenusState},
        {"TranscriptionPaletteMenu4", &S::PaletteMenusState},
        {"TranscriptionPalettePreviousMenu", &S::TranscriptionPalettePreviousMenuState},
        {"TranscriptionPaletteNextMenu", &S::TranscriptionPaletteNextMenuState},
        {"ViewListView", &S::ViewListMenuState},
        {"ViewNormalView", &S::ViewNormalMenuState},
        {"ViewCollageView", &S::ViewCollageMenuState},
    };
    return items;
}

MenuItemStates menuItemStates(const Window1State &state, const ViewButtonValues &views,
                              const QStringList &progressionCategories)
{
    MenuItemStates states;
    for (const FlagDrivenItem &item : flagDrivenMenuItems())
        states.enabled.insert(QLatin1String(item.item), state.*item.flag);

    // The capture's settings can be changed only while there is a capture; the video settings
    // only for a capture into a video slot.
    const bool capturing = state.q != nullptr;
    // When the slot number fits no slot of the open riff, as with -1, this is null and the video
    // settings stay disabled even during a capture.
    const RiffSlot *recorded = slotAt(state, state.SlotNumberBeingRecordedTo);
    states.enabled.insert(QStringLiteral("RiffAudioSettingsMenu"), capturing);
    states.enabled.insert(QStringLiteral("RiffVideoSettingsMenu"),
                          capturing && recorded
                              && recorded->Type.compare(QLatin1String("Video"), Qt::CaseInsensitive) == 0);

    for (const QString &category : progressionCategories)
        states.progressionCategories.append({category, state.ProgressionMenuState});

    // The views get their enabled state from the flag table above; only these three items get a
    // checked state.
    states.checked.insert(QStringLiteral("ViewListView"), views.list);
    states.checked.insert(QStringLiteral("ViewNormalView"), views.normal);
    states.checked.insert(QStringLiteral("ViewCollageView"), views.collage);
    return states;
}

MenuItemStates editItemStates(bool textFieldFocused)
{
    MenuItemStates states;
    for (const char *item : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
        states.enabled.insert(QLatin1String(item), textFieldFocused);
    return states;
}

// A null slot is skipped before its type is read, and the notation test runs only on slots of type
// Transcription.
bool hasTablatureSlot(const SongRiff *riff)
{
    if (!riff)
        return false;
    for (const RiffSlotPtr &slot : riff->Slot) {
        if (slot && slot->Type.compare(QLatin1String("Transcription"), Qt::CaseInsensitive) == 0
            && !IsTranscriptionStandardNotation(*slot))
            return true;
    }
    return false;
}

QString sharedShortcutItem(SharedShortcut shortcut, bool textFieldFocused, bool recordAudioEnabled,
                           bool recordVideoEnabled)
{
    switch (shortcut) {
    case SharedShortcut::CtrlA:
        // Text focus wins even when audio recording is enabled. Without it, Ctrl+A records, or
        // gives an empty name, meaning no item, when recording is disabled.
        if (textFieldFocused)
            return QStringLiteral("EditSelectAll");
        return recordAudioEnabled ? QStringLiteral("RiffRecordAudio") : QString();
    case SharedShortcut::CtrlM:
        // Focus plays no part in Ctrl+M, and minimizing is the fallback, so this key always yields
        // a name.
        return recordVideoEnabled ? QStringLiteral("RiffRecordVideo") : QStringLiteral("WindowMinimize");
    }
    return QString();
}

} // namespace lumicord
