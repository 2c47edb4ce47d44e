/*
 * Gathers the main window's controls and timers as plain pointers, so that the window's key, menu
 * and view code can reach them as members. The pointers start null and the struct deletes nothing,
 * so it does not own what they point to. While the window is being made some are still null, and
 * code that can run that early has to test for it, as the menu update does with ViewNormalButton.
 */
#pragma once

class QScrollBar;
class QTableView;
class QTimer;
class QWidget;

namespace lumicord {

class Canvas;
class DragImageTimer;
class CanvasButton;
class CanvasToggleButton;
class IconDisplayButton;
class MiniPickerViewCanvas;
class TextField;

/// The main window's controls and timers, in the order the window makes them. Each also carries
/// its name as its object name, so that it can be found by name.
struct Window1Controls {
    Canvas *RiffHeader = nullptr;
    TextField *KeywordField = nullptr;
    QTableView *LibraryListbox = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    Canvas *SlotList = nullptr;
    QTimer *RefreshEditFieldsTimer = nullptr;
    Canvas *LowerToolbarBackground = nullptr;
    CanvasButton *MinusButton = nullptr;
    CanvasButton *ActionButton = nullptr;
    CanvasToggleButton *SearchButton = nullptr;
    CanvasToggleButton *ViewListButton = nullptr;
    CanvasToggleButton *ViewNormalButton = nullptr;
    CanvasToggleButton *ViewMiniPickerButton = nullptr;
    CanvasButton *AddNoteButton = nullptr;
    CanvasButton *AddAudioButton = nullptr;
    CanvasButton *AddVideoButton = nullptr;
    CanvasButton *AddTranscriptionButton = nullptr;
    IconDisplayButton *FlagButton = nullptr;
    CanvasButton *FlagPickerButton = nullptr;
    CanvasButton *PlusButton = nullptr;
    CanvasToggleButton *MetronomeButton = nullptr;
    CanvasButton *AddExternalFileLinkButton = nullptr;
    QTimer *RecordingCountdownTimer = nullptr;
    QTimer *ResizeEditFieldTimer = nullptr;
    QTimer *RefreshLibraryListboxTimer = nullptr;
    // Its SelectedItem is a position in collageList(), so it can go stale when that list changes;
    // the toolbar code checks the range before using it.
    MiniPickerViewCanvas *MiniPickerView = nullptr;
    QTimer *LoadMiniPickerMovie = nullptr;
    QTimer *ClearMiniPickerMovieTimer = nullptr;
    QTimer *RecordingAnimationThread = nullptr; ///< steps the recording picture on the event loop
    QTimer *DragTimer = nullptr;
    Canvas *RiffDragImage = nullptr;
    DragImageTimer *DragImageTimer1 = nullptr;
    QWidget *BeepPlayer = nullptr;
    TextField *CharacteristicEntryField = nullptr;
    TextField *ProgressionEntryField = nullptr;
    QTimer *metronomeInitializationTimer = nullptr;
    QTimer *metronomeHeartBeatTimer = nullptr;
    QTimer *ShutdownTimer = nullptr;
    QTimer *LoadMiniPickerMovieAndPlay = nullptr;
    // Started after RepetitionCount is set: 10 for the list view, 5 for the collage.
    QTimer *RefreshWindowWithRepeat = nullptr;
};

} // namespace lumicord
