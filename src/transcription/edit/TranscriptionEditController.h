#pragma once

// The handlers of one per-slot hit area of the editing strip: each gets the slot's index.
#define LUMICORD_HIT_AREA_HANDLERS(Area)                                                            \
    void Area##_Action(int index);                                                                  \
    bool Area##_MouseDown(int index, int x, int y);                                                 \
    void Area##_MouseUp(int index, int x, int y);

// The handlers of one palette cell of the editing strip: each gets the slot's index.
#define LUMICORD_PALETTE_CELL_HANDLERS(Cell)                                                        \
    bool Cell##_MouseDown(int index, int x, int y);                                                 \
    void Cell##_MouseUp(int index, int x, int y);

#include "transcription/edit/DropInsertion.h"
#include "transcription/edit/SettingMenus.h"
#include "transcription/edit/TranscriptionSaveQueue.h"
#include "transcription/render/EditingStripDrawing.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

namespace lumicord {

class TranscriptionCanvas;
class Window1;
struct RiffSlot;
struct StaffGeometry;

/// The main window's transcription-editing methods and the handlers of the riff page's mouse,
/// the drag timer, the editing strip and the Transcription menu. The model work is done by the
/// core (DropInsertion, DropTarget, SettingMenus); this class finds the slot, reads the mouse from
/// the pointer port, asks through the pop-up menu port, repaints the slot list and has the slot's
/// file written by the save queue.
class TranscriptionEditController {
public:
    explicit TranscriptionEditController(Window1 &window);

    /// Picks up a transcription element under the mouse; true to receive the release.
    bool SlotList_MouseDown(int x, int y);
    /// Drops the dragged element where the mouse was released.
    void SlotList_MouseUp(int x, int y);
    /// Moves a dragged element with the mouse.
    void DragTimer_Action();
    /// The mouse moved while a press on the slot list or a palette cell is held: the drag
    /// follows it at once, between the timer's ticks.
    void DragMouseMoved();

    /// Ends the drag that a palette press or a pick-up started, if one runs: the timer stops and
    /// the slot's picture is no longer drawn; then waits for the transcription files still being
    /// written. Called when the riff or its slots change under it (a riff opened, its controls
    /// deleted, a slot removed).
    void CancelTranscriptionDrag();
    /// Waits until every transcription file asked for is written: before slot files are renamed,
    /// moved or read again.
    void FinishTranscriptionWrites();

    /// Completes a drag onto slot `index`: ends it, then inserts the object of `objectType` at the
    /// mouse, or marks an element with it for an ornament; repaints and writes the file.
    void InsertTranscriptionDropObject(int index, const QString &objectType);

    /// Enables the setting buttons of slot `index` that apply to its notation.
    void SetTranscriptionControlsEnabledState(int index);
    /// Shows palette `palette` (1 to 4) in every transcription slot in edit mode.
    void SetTranscriptionPalette(int palette);
    /// True when a transcription slot of the open riff is in edit mode.
    bool isATranscriptionSlotBeingEdited() const;

    /// The states of slot `index`'s strip buttons for a paint: enabled and pressed as they are.
    EditingStripButtons editingStripButtons(int index) const;
    /// What the painter calls to draw slot `index`'s drop highlight, the slot's band beginning at
    /// `top` in the slot list.
    std::function<void(TranscriptionCanvas &g, const StaffGeometry &geometry)> dropTargetPainter(int index, int top);
    /// What the painter calls for the point slot `index`'s dragged picture is drawn from (its head
    /// or fret on the row a release would give it), the slot's band beginning at `top`.
    std::function<QPoint()> dragPicturePoint(int index, int top);

    /// The writer of the transcription files (tests and benchmarks wait on it).
    TranscriptionSaveQueue &saveQueue() { return mSaver; }

    /// Adds a transcription slot to the open riff.
    void CreateTranscriptionSlot();
    /// Saves the open riff's tablature as text.
    void ExportRiffTabToASCII();
    /// Sets the palette items' flags and check marks for the slot being edited.
    void SetupTranscriptionPaletteMenus();
    /// Shows palette bank 1; returns true.
    bool TranscriptionPaletteMenu1_Action();
    /// Shows palette bank 2; returns true.
    bool TranscriptionPaletteMenu2_Action();
    /// Shows palette bank 3; returns true.
    bool TranscriptionPaletteMenu3_Action();
    /// Shows palette bank 4; returns true.
    bool TranscriptionPaletteMenu4_Action();
    /// Shows the previous palette bank; returns true.
    bool TranscriptionPalettePreviousMenu_Action();
    /// Shows the next palette bank; returns true.
    bool TranscriptionPaletteNextMenu_Action();

    // The editing strip's hit areas: Action applies the control's choice; MouseDown repaints the
    // area pressed and answers true; MouseUp repaints it.
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionNumberOfLinesButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionClefButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionKeyButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionTimeSigNumeratorButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionTimeSigDenominatorButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionPaletteBankUpButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionPaletteBankDownButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionBarControlButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionBeamControlButton)
    LUMICORD_HIT_AREA_HANDLERS(TranscriptionBeatControlButton)
    // The palette cells: MouseDown picks up the cell's tool and answers true; MouseUp drops it.
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton1)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton2)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton3)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton4)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton5)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton6)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton7)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton8)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton9)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton10)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton11)
    LUMICORD_PALETTE_CELL_HANDLERS(TranscriptionPaletteButton12)

private:
    RiffSlot *slotAt(int index) const;
    /// The mouse in the slot list's coordinates, from the pointer port.
    QPoint mouseInSlotList() const;
    int slotListWidth() const;
    void refreshSlotList();
    void saveSlot(RiffSlot &slot);
    /// The slot whose drag runs, when it is still the slot being edited of the open riff.
    RiffSlot *draggedSlot() const;
    void followMouse();
    void startDrag(RiffSlot &slot);
    /// Pops up the setting's menu for slot `index` and applies the choice.
    void chooseSetting(int index, TranscriptionSetting setting);
    bool paletteCellDown(int cell, int index);
    void paletteCellUp(int index);
    void stepBank(int index, int step);
    bool stepActivePalette(int step);

    Window1 &mWindow;
    TranscriptionSaveQueue mSaver;
    /// The slot a running drag belongs to; empty when none runs.
    std::weak_ptr<RiffSlot> mDragSlot;
};

} // namespace lumicord
