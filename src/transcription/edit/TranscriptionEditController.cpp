/*
 * Turns mouse, timer, button and menu events into edits of the open riff's transcription slots. A
 * drag begins with a press on an element or a palette cell, follows the pointer through the timer
 * and mouse moves, and ends in a drop that changes the slot, repaints the list and queues its
 * file. The window's state holds the number of the slot being edited, while a weak pointer here
 * holds the slot the drag began on; a drag counts as running only while both name the same slot.
 * Palette numbers run from 1 to 4 in the window's state and from 0 to 3 in a slot.
 */
#include "transcription/edit/TranscriptionEditController.h"

#include "library/Preferences.h"
#include "library/SongRiff.h"
#include "media/MediaController.h"
#include "platform/ports/Ports.h"
#include "riffpage/RiffPageController.h"
#include "shell/Canvas.h"
#include "shell/CanvasInvisibleButton.h"
#include "shell/MenuBar1.h"
#include "shell/PictureStore.h"
#include "shell/SlotControls.h"
#include "shell/Window1.h"
#include "transcription/edit/DropTarget.h"
#include "transcription/layout/BeamGroups.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/render/ToolPaletteTable.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include <QAction>
#include <QTimer>
#include "slots/SlotsController.h"
#include "transcription/model/AsciiTablature.h"
#include "transcription/model/NewTranscriptionSlot.h"

namespace lumicord {

namespace {

// The type is compared without regard to case, so "transcription" passes as well.
bool isTranscription(const RiffSlot &slot)
{
    return slot.Type.compare(QLatin1String("Transcription"), Qt::CaseInsensitive) == 0;
}

// A slot index with no button gives a default state instead of a null access, so a paint can ask
// before the controls exist.
SettingButtonState stateOf(const CanvasInvisibleButton *button)
{
    if (!button)
        return {};
    return {button->isEnabled(), button->Pressed};
}

} // namespace

TranscriptionEditController::TranscriptionEditController(Window1 &window)
    : mWindow(window)
{
}

// Looks the slot up afresh in the selected riff; no riff or an index outside its list gives null.
// The riff keeps ownership, so the pointer holds good only while the slot stays in that riff: keep
// the index, not the pointer, for later use.
RiffSlot *TranscriptionEditController::slotAt(int index) const
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff || index < 0 || index >= riff->Slot.size())
        return nullptr;
    return riff->Slot.at(index).get();
}

// Read from the port at the moment of the call, so it can be newer than the coordinates an event
// carried.
QPoint TranscriptionEditController::mouseInSlotList() const
{
    return mWindow.controls().SlotList->mapFromGlobal(mWindow.ports().pointer->globalPosition());
}

int TranscriptionEditController::slotListWidth() const
{
    return mWindow.controls().SlotList->width();
}

void TranscriptionEditController::refreshSlotList()
{
    // An edit may add a staff: the page's bands and controls are placed again, then painted.
    mWindow.riffPage().requestLayout();
    mWindow.controls().SlotList->update();
}

// The queue copies the slot's values during this call. A change made afterwards reaches the file
// only through another save.
void TranscriptionEditController::saveSlot(RiffSlot &slot)
{
    if (const SongRiffPtr riff = mWindow.state().SelectedSongRiff)
        mSaver.save(*riff, slot, mWindow.riffSlots().openRiffFolderIdentity());
}

// ---- Dragging ----------------------------------------------------------------------------------

RiffSlot *TranscriptionEditController::draggedSlot() const
{
    // Locking the weak pointer fails once the slot is destroyed, and the comparison fails once
    // another riff or slot is being edited. The raw pointer returned stays valid after the lock
    // ends because the riff's list holds the slot too.
    const std::shared_ptr<RiffSlot> dragged = mDragSlot.lock();
    RiffSlot *edited = slotAt(mWindow.state().SlotNumberBeingEdited);
    if (!dragged || dragged.get() != edited || !dragged->IsDraggingIcon)
        return nullptr;
    return edited;
}

void TranscriptionEditController::startDrag(RiffSlot &slot)
{
    // Callers got the slot from slotAt, so a riff is selected here. The list is searched for the
    // shared pointer that owns the slot, since a weak pointer cannot be made from the bare
    // reference.
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    for (const RiffSlotPtr &s : riff->Slot)
        if (s.get() == &slot)
            mDragSlot = s;
    mWindow.controls().DragTimer->start();
}

// Works without a running drag as well: the timer is stopped, the empty weak pointer is skipped
// and only the wait for the writes remains. That wait blocks the caller until the queue is idle.
void TranscriptionEditController::CancelTranscriptionDrag()
{
    mWindow.controls().DragTimer->stop();
    if (const std::shared_ptr<RiffSlot> dragged = mDragSlot.lock())
        endTranscriptionDrag(*dragged);
    mDragSlot.reset();
    FinishTranscriptionWrites();
}

void TranscriptionEditController::FinishTranscriptionWrites()
{
    mSaver.waitUntilWritten();
}

void TranscriptionEditController::followMouse()
{
    RiffSlot *slot = draggedSlot();
    if (!slot) {
        // The riff or the slot went while the drag ran.
        CancelTranscriptionDrag();
        return;
    }
    // The picture's position is kept in slot list coordinates, not relative to the slot; painting
    // subtracts the top of the slot's band.
    const QPoint mouse = mouseInSlotList();
    slot->dragIconX = mouse.x();
    slot->dragIconY = mouse.y();
    refreshSlotList();
}

void TranscriptionEditController::DragTimer_Action()
{
    followMouse();
}

void TranscriptionEditController::DragMouseMoved()
{
    if (mWindow.controls().DragTimer->isActive())
        followMouse();
}

// Accepts the press only on a transcription slot in edit mode and only when an element is hit;
// false leaves the press to others. SlotNumberBeingEdited is set before the pick-up because
// draggedSlot compares the drag's slot with it, and it stays set when nothing was hit.
bool TranscriptionEditController::SlotList_MouseDown(int x, int y)
{
    RiffPageController &page = mWindow.riffPage();
    const int index = page.GetSlotNumberForMouseY(y);
    RiffSlot *slot = slotAt(index);
    if (!slot || !isTranscription(*slot) || !slot->IsBeingEdited)
        return false;
    mWindow.state().SlotNumberBeingEdited = index;
    // The pick-up works from the top of the slot's band, while dragIconX and dragIconY below keep
    // the list's own coordinates.
    const QPoint inSlot(x, y - page.FirstPixelOfSlot(*slot));
    // The press takes what the paint shows there: columns where the paint places them.
    const PreparedTranscription shown(*slot, slotListWidth(), 0);
    if (!pickUpTranscriptionElement(*slot, inSlot, slotListWidth(), shown.geometry(mWindow.pictures())))
        return false;
    slot->dragIconX = x;
    slot->dragIconY = y;
    startDrag(*slot);
    // The slot is written as the pick-up left it, before the outcome of the drop is known.
    saveSlot(*slot);
    return true;
}

// The event's coordinates are unused: the insertion reads the pointer port itself. The drop comes
// first, then the holes are closed, then beams are computed on the final columns; beaming earlier
// would work on columns that may still move.
void TranscriptionEditController::SlotList_MouseUp(int, int)
{
    const int index = mWindow.state().SlotNumberBeingEdited;
    RiffSlot *slot = slotAt(index);
    if (!slot || !isTranscription(*slot))
        return;
    // Without a valid drag there is nothing to insert, so what is left of one is cleared and the
    // slot's content is not touched.
    if (!draggedSlot()) {
        CancelTranscriptionDrag();
        return;
    }
    InsertTranscriptionDropObject(index, slot->dragObjectType);
    RemoveHolesInTranscription(*slot);
    AutoBeamNotationNotes(*slot, slotListWidth());
    // The column the element left is closed after the insertion wrote the file: written again so
    // that the file has the grid as it is shown.
    saveSlot(*slot);
}

// The timer and the weak pointer are cleared before anything else, so the drag is over even when
// the index names no slot. From here on draggedSlot gives null.
void TranscriptionEditController::InsertTranscriptionDropObject(int index, const QString &objectType)
{
    mWindow.controls().DragTimer->stop();
    mDragSlot.reset();
    RiffSlot *slot = slotAt(index);
    if (!slot)
        return;
    QPoint at = mouseInSlotList();
    // From list to slot coordinates: with the band starting at 300, a mouse at y 340 lands at 40
    // in the slot.
    at.ry() -= mWindow.riffPage().FirstPixelOfSlot(*slot);
    const DropOutcome outcome = dropTranscriptionObject(*slot, objectType, at, slotListWidth());
    // Repainted for every outcome, so a refused drop also takes the dragged picture off the
    // screen. The file is written only for the two outcomes below.
    refreshSlotList();
    if (outcome == DropOutcome::Inserted || outcome == DropOutcome::OrnamentPlaced)
        saveSlot(*slot);
}

std::function<void(TranscriptionCanvas &, const StaffGeometry &)> TranscriptionEditController::dropTargetPainter(
    int index, int top)
{
    // The slot and the mouse are looked up when the painter calls, not when the function is made,
    // so a slot removed in between is skipped. The function holds this controller's address and
    // must not outlive it.
    return [this, index, top](TranscriptionCanvas &g, const StaffGeometry &geometry) {
        const RiffSlot *slot = slotAt(index);
        if (!slot)
            return;
        const QPoint mouse = mouseInSlotList();
        DrawHighlightedDropTarget(g, *slot, QPoint(mouse.x(), mouse.y() - top), geometry, g.width());
    };
}

std::function<QPoint()> TranscriptionEditController::dragPicturePoint(int index, int top)
{
    return [this, index, top] {
        const RiffSlot *slot = slotAt(index);
        if (!slot)
            return QPoint();
        // The namespace is spelled out because the member of the same name hides the free
        // function. The point is worked out relative to the slot and then moved back: with top 200
        // and dragIconY 260, the free function gets 60 and its answer is raised by 200.
        const QPoint inSlot = lumicord::dragPicturePoint(*slot, QPoint(slot->dragIconX, slot->dragIconY - top),
                                                         slotListWidth());
        return inSlot + QPoint(0, top);
    };
}

// ---- Palette cells -----------------------------------------------------------------------------

bool TranscriptionEditController::paletteCellDown(int cell, int index)
{
    // Answers true on every path, also for a missing slot or an empty cell; in those cases no drag
    // starts and paletteCellUp then finds none to finish.
    mWindow.state().SlotNumberBeingEdited = index;
    RiffSlot *slot = slotAt(index);
    if (!slot)
        return true;
    // The same cell gives different tools depending on the notation and on the bank the slot
    // displays.
    const std::optional<ToolPaletteEntry> entry = toolPaletteEntry(
        IsTranscriptionStandardNotation(*slot), slot->DisplayedTranscriptionToolPaletteNumber, cell);
    if (!entry)
        return true;
    // The drag's data is complete, position included, before startDrag starts the timer, so the
    // first tick and the first paint find a usable picture.
    slot->dragObjectType = entry->objectType;
    slot->dragIcon = mWindow.pictures().picture(entry->dragPicture);
    slot->IsDraggingIcon = true;
    slot->dragIconXOffset = entry->dragOffset.x();
    slot->dragIconYOffset = entry->dragOffset.y();
    slot->dragStaffCount = 0;
    const QPoint mouse = mouseInSlotList();
    slot->dragIconX = mouse.x();
    slot->dragIconY = mouse.y();
    startDrag(*slot);
    return true;
}

// The drag is checked against the slot being edited, and the object goes to the slot whose cell
// got the release. A palette drag takes no element out of the transcription, so the closing of
// holes that SlotList_MouseUp does is not repeated here.
void TranscriptionEditController::paletteCellUp(int index)
{
    RiffSlot *slot = slotAt(mWindow.state().SlotNumberBeingEdited);
    if (!slot || !draggedSlot()) {
        CancelTranscriptionDrag();
        return;
    }
    InsertTranscriptionDropObject(index, slot->dragObjectType);
}

// ---- Palette banks and the Transcription menu --------------------------------------------------

bool TranscriptionEditController::isATranscriptionSlotBeingEdited() const
{
    // One slot in edit mode is enough; the search stops at the first.
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return false;
    for (const RiffSlotPtr &slot : riff->Slot)
        if (isTranscription(*slot) && slot->IsBeingEdited)
            return true;
    return false;
}

void TranscriptionEditController::SetupTranscriptionPaletteMenus()
{
    Window1State &state = mWindow.state();
    // Both conditions are needed: with no slot in edit mode, or with palette number 0, the flags
    // go off and the check mark falls back to the first item.
    const bool active = isATranscriptionSlotBeingEdited() && state.ActiveTranscriptionPalletNumber > 0;
    const int checked = active ? state.ActiveTranscriptionPalletNumber : 1;
    // Every item is set, not just the chosen one, so the old check mark goes away. An item missing
    // from the menu is skipped.
    for (int k = 1; k <= 4; ++k)
        if (QAction *item = mWindow.menuBar1().item(QStringLiteral("TranscriptionPaletteMenu%1").arg(k)))
            item->setChecked(k == checked);
    state.PaletteMenusState = active;
    state.TranscriptionPalettePreviousMenuState = active;
    state.TranscriptionPaletteNextMenuState = active;
    mWindow.requestMenuUpdate();
}

void TranscriptionEditController::SetTranscriptionPalette(int palette)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    // The slots count banks from 0 and the menu counts from 1: palette 3 is stored as 2 in each
    // slot and as 3 in the window's state.
    for (const RiffSlotPtr &slot : riff->Slot)
        if (isTranscription(*slot) && slot->IsBeingEdited)
            slot->DisplayedTranscriptionToolPaletteNumber = palette - 1;
    mWindow.state().ActiveTranscriptionPalletNumber = palette;
    SetupTranscriptionPaletteMenus();
    refreshSlotList();
}

bool TranscriptionEditController::TranscriptionPaletteMenu1_Action()
{
    SetTranscriptionPalette(1);
    return true;
}

bool TranscriptionEditController::TranscriptionPaletteMenu2_Action()
{
    SetTranscriptionPalette(2);
    return true;
}

bool TranscriptionEditController::TranscriptionPaletteMenu3_Action()
{
    SetTranscriptionPalette(3);
    return true;
}

bool TranscriptionEditController::TranscriptionPaletteMenu4_Action()
{
    SetTranscriptionPalette(4);
    return true;
}

// Wraps round at both ends: from 4 a step of 1 gives 5, which becomes 1, and from 1 a step of -1
// gives 0, which becomes 4. The value is a reference into the window's state, so it changes at
// once.
bool TranscriptionEditController::stepActivePalette(int step)
{
    int &active = mWindow.state().ActiveTranscriptionPalletNumber;
    active += step;
    if (active > 4)
        active = 1;
    if (active < 1)
        active = 4;
    SetTranscriptionPalette(active);
    // SetTranscriptionPalette returns early when no riff is selected, before its own menu update;
    // these two calls run in that case too.
    SetupTranscriptionPaletteMenus();
    refreshSlotList();
    return true;
}

bool TranscriptionEditController::TranscriptionPalettePreviousMenu_Action()
{
    return stepActivePalette(-1);
}

bool TranscriptionEditController::TranscriptionPaletteNextMenu_Action()
{
    return stepActivePalette(1);
}

// Unlike stepActivePalette, this stops at the ends and changes one slot only. At bank 3 a step of
// 1 stays at 3, and the menu number becomes 4.
void TranscriptionEditController::stepBank(int index, int step)
{
    RiffSlot *slot = slotAt(index);
    if (!slot)
        return;
    const int bank = std::clamp(slot->DisplayedTranscriptionToolPaletteNumber + step, 0, 3);
    slot->DisplayedTranscriptionToolPaletteNumber = bank;
    refreshSlotList();
    mWindow.state().ActiveTranscriptionPalletNumber = bank + 1;
    SetupTranscriptionPaletteMenus();
}

// ---- Setting controls --------------------------------------------------------------------------

void TranscriptionEditController::SetTranscriptionControlsEnabledState(int index)
{
    const RiffSlot *slot = slotAt(index);
    if (!slot)
        return;
    const bool standard = IsTranscriptionStandardNotation(*slot);
    SlotControls &sc = mWindow.slotControls();
    // The button is looked up by slot index and may be absent, in which case nothing is enabled.
    const auto enable = [index](const ControlArray<CanvasInvisibleButton> &array, bool enabled) {
        if (CanvasInvisibleButton *button = array(index))
            button->setEnabled(enabled);
    };
    // The number of lines can be chosen only outside standard notation; key, time signature, bar,
    // beam and beat only within it. The clef stays open in both, so the user can always change it.
    enable(sc.TranscriptionNumberOfLinesButton, !standard);
    enable(sc.TranscriptionClefButton, true);
    enable(sc.TranscriptionKeyButton, standard);
    enable(sc.TranscriptionTimeSigNumeratorButton, standard);
    enable(sc.TranscriptionTimeSigDenominatorButton, standard);
    enable(sc.TranscriptionBarControlButton, standard);
    enable(sc.TranscriptionBeamControlButton, standard);
    enable(sc.TranscriptionBeatControlButton, standard);
}

EditingStripButtons TranscriptionEditController::editingStripButtons(int index) const
{
    // Takes a snapshot by value, so the painter needs no access to the controls.
    SlotControls &sc = mWindow.slotControls();
    EditingStripButtons b;
    b.numberOfLines = stateOf(sc.TranscriptionNumberOfLinesButton(index));
    b.clef = stateOf(sc.TranscriptionClefButton(index));
    b.key = stateOf(sc.TranscriptionKeyButton(index));
    b.numerator = stateOf(sc.TranscriptionTimeSigNumeratorButton(index));
    b.denominator = stateOf(sc.TranscriptionTimeSigDenominatorButton(index));
    b.bar = stateOf(sc.TranscriptionBarControlButton(index));
    b.beam = stateOf(sc.TranscriptionBeamControlButton(index));
    b.beat = stateOf(sc.TranscriptionBeatControlButton(index));
    b.bankUp = stateOf(sc.TranscriptionPaletteBankUpButton(index));
    b.bankDown = stateOf(sc.TranscriptionPaletteBankDownButton(index));
    return b;
}

// Nothing in the slot changes until the menu has given a choice and any question about removed
// elements is answered with the action button. Closing the menu or declining leaves the settings
// and the file as they were, though the slot number being edited has already moved to this slot.
void TranscriptionEditController::chooseSetting(int index, TranscriptionSetting setting)
{
    mWindow.state().SlotNumberBeingEdited = index;
    RiffSlot *slot = slotAt(index);
    if (!slot)
        return;
    PopupMenuRequest request;
    request.items = settingMenu(setting, *slot);
    request.globalPosition = mWindow.ports().pointer->globalPosition();
    const std::optional<int> chosen = mWindow.ports().popupMenu->popUp(request);
    if (!chosen)
        return;
    // Another clef empties the transcription: the user says so first.
    if (const int removed = elementsRemovedByChoice(setting, *slot, *chosen);
        removed > 0 && mWindow.ports().messageDialog->showModal(removingElementsQuestion(removed)) != MessageButton::Action)
        return;
    // The preference is read for a clef choice only; other settings pass 0.
    int defaultStaffLines = 0;
    if (setting == TranscriptionSetting::Clef)
        Preferences::Prefs().Get(QStringLiteral("DefaultStaffLines"), defaultStaffLines);
    applySettingChoice(setting, *slot, *chosen, defaultStaffLines);
    // The enabled buttons depend on the notation, so they are worked out again after the choice
    // has been applied, not before.
    if (setting == TranscriptionSetting::NumberOfLines || setting == TranscriptionSetting::Clef)
        SetTranscriptionControlsEnabledState(index);
    refreshSlotList();
    saveSlot(*slot);
    if (setting == TranscriptionSetting::Clef)
        mWindow.SetExportACSIITabMenuState();
}

// The strip's buttons: a press shows the control pressed, the release shows it released again.
#define LUMICORD_DEFINE_SETTING_AREA(Area, Setting)                                                 \
    void TranscriptionEditController::Area##_Action(int index) { chooseSetting(index, Setting); }   \
    bool TranscriptionEditController::Area##_MouseDown(int, int, int)                               \
    {                                                                                               \
        refreshSlotList();                                                                          \
        return true;                                                                                \
    }                                                                                               \
    void TranscriptionEditController::Area##_MouseUp(int, int, int) { refreshSlotList(); }

// Each line defines the three handlers the header declares for the area. Only Action uses the
// index; press and release repaint the whole list.
LUMICORD_DEFINE_SETTING_AREA(TranscriptionNumberOfLinesButton, TranscriptionSetting::NumberOfLines)
LUMICORD_DEFINE_SETTING_AREA(TranscriptionClefButton, TranscriptionSetting::Clef)
LUMICORD_DEFINE_SETTING_AREA(TranscriptionKeyButton, TranscriptionSetting::Key)
LUMICORD_DEFINE_SETTING_AREA(TranscriptionTimeSigNumeratorButton, TranscriptionSetting::Numerator)
LUMICORD_DEFINE_SETTING_AREA(TranscriptionTimeSigDenominatorButton, TranscriptionSetting::Denominator)
LUMICORD_DEFINE_SETTING_AREA(TranscriptionBarControlButton, TranscriptionSetting::Bar)
LUMICORD_DEFINE_SETTING_AREA(TranscriptionBeamControlButton, TranscriptionSetting::Beam)
LUMICORD_DEFINE_SETTING_AREA(TranscriptionBeatControlButton, TranscriptionSetting::Beat)

void TranscriptionEditController::TranscriptionPaletteBankUpButton_Action(int index)
{
    // Up means towards the lower bank number, and at bank 0 it stays there.
    stepBank(index, -1);
}

bool TranscriptionEditController::TranscriptionPaletteBankUpButton_MouseDown(int, int, int)
{
    refreshSlotList();
    return true;
}

void TranscriptionEditController::TranscriptionPaletteBankUpButton_MouseUp(int, int, int)
{
    refreshSlotList();
}

void TranscriptionEditController::TranscriptionPaletteBankDownButton_Action(int index)
{
    stepBank(index, 1);
}

bool TranscriptionEditController::TranscriptionPaletteBankDownButton_MouseDown(int, int, int)
{
    refreshSlotList();
    return true;
}

void TranscriptionEditController::TranscriptionPaletteBankDownButton_MouseUp(int, int, int)
{
    refreshSlotList();
}

// The number is both pasted into the handler names and passed on as the cell, so the two cannot
// drift apart. The handlers' first argument is the slot's index, not the cell.
#define LUMICORD_DEFINE_PALETTE_CELL(k)                                                       \
    bool TranscriptionEditController::TranscriptionPaletteButton##k##_MouseDown(int index, int, int) \
    {                                                                                               \
        return paletteCellDown(k, index);                                                           \
    }                                                                                               \
    void TranscriptionEditController::TranscriptionPaletteButton##k##_MouseUp(int index, int, int) \
    {                                                                                               \
        paletteCellUp(index);                                                                       \
    }

// A further cell needs a line here and a declaration in the header.
LUMICORD_DEFINE_PALETTE_CELL(1)
LUMICORD_DEFINE_PALETTE_CELL(2)
LUMICORD_DEFINE_PALETTE_CELL(3)
LUMICORD_DEFINE_PALETTE_CELL(4)
LUMICORD_DEFINE_PALETTE_CELL(5)
LUMICORD_DEFINE_PALETTE_CELL(6)
LUMICORD_DEFINE_PALETTE_CELL(7)
LUMICORD_DEFINE_PALETTE_CELL(8)
LUMICORD_DEFINE_PALETTE_CELL(9)
LUMICORD_DEFINE_PALETTE_CELL(10)
LUMICORD_DEFINE_PALETTE_CELL(11)
LUMICORD_DEFINE_PALETTE_CELL(12)

void TranscriptionEditController::CreateTranscriptionSlot()
{
    Window1State &state = mWindow.state();
    const SongRiffPtr riff = state.SelectedSongRiff;
    if (!riff)
        return;
    mWindow.media().playEffect(MediaController::AddSlotSound);
    // Appends the slot with the preferred clef and lines and writes its file.
    const NewTranscriptionSlot added = lumicord::CreateTranscriptionSlot(*riff, Preferences::Prefs());
    // The controls must exist before their enabled state is set, since a missing button is
    // silently skipped. The new slot is the last in the riff, hence size - 1.
    mWindow.slotControls().CreateControlsForNewSlot();
    SetTranscriptionControlsEnabledState(int(riff->Slot.size()) - 1);
    mWindow.riffSlots().slotsChanged();
    mWindow.riffPage().ScrollToBottomOfRiff();
    state.ActiveTranscriptionPalletNumber = 1;
    SetupTranscriptionPaletteMenus();
    // A failed write is reported last, after the page, controls and menus already show the new
    // slot.
    if (!added.write.error.isEmpty())
        mWindow.ports().messageDialog->showMessage(added.write.error);
}

void TranscriptionEditController::ExportRiffTabToASCII()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    const Ports &ports = mWindow.ports();
    // The namespace is needed here as well, since the member hides the free function that does the
    // export.
    const FileResult written = lumicord::ExportRiffTabToASCII(*riff, *ports.fileDialogs, *ports.desktop);
    if (!written)
        ports.messageDialog->showMessage(QStringLiteral("The tablature could not be saved."), written.error);
}

} // namespace lumicord
