#pragma once

#include "shell/ControlArray.h"

#include <array>
#include <functional>

namespace lumicord {

class Canvas;
class CanvasInvisibleButton;
class ExpandingFTC;
class MoviePlayer;
class SlotCanvasButton;
class SlotCanvasToggleButton;
class Window1;

/// The per-slot control arrays of the main window and the making of their members. Every member
/// of an array, its prototype (index 0) included, is made alike: the array's designed size and
/// settings, its pictures and its event wiring to the window's handlers, which receive the
/// member's index at the time of the event.
class SlotControls {
public:
    /// Calls `observer` with the handler's name and the index before an event reaches a handler.
    using EventObserver = std::function<void(const QString &handler, int index)>;

    explicit SlotControls(Window1 &window);

    ControlArray<ExpandingFTC> SlotTextField{QStringLiteral("SlotTextField")};
    ControlArray<MoviePlayer> SlotAudioPlayer{QStringLiteral("SlotAudioPlayer")};
    ControlArray<SlotCanvasToggleButton> RecordVideoButton{QStringLiteral("RecordVideoButton")};
    ControlArray<SlotCanvasToggleButton> RecordAudioButton{QStringLiteral("RecordAudioButton")};
    ControlArray<SlotCanvasButton> SlotEditButton{QStringLiteral("SlotEditButton")};
    ControlArray<SlotCanvasButton> SlotRemoveButton{QStringLiteral("SlotRemoveButton")};
    ControlArray<CanvasInvisibleButton> TranscriptionNumberOfLinesButton{
        QStringLiteral("TranscriptionNumberOfLinesButton")};
    ControlArray<CanvasInvisibleButton> TranscriptionClefButton{QStringLiteral("TranscriptionClefButton")};
    ControlArray<CanvasInvisibleButton> TranscriptionKeyButton{QStringLiteral("TranscriptionKeyButton")};
    ControlArray<CanvasInvisibleButton> TranscriptionTimeSigNumeratorButton{
        QStringLiteral("TranscriptionTimeSigNumeratorButton")};
    ControlArray<CanvasInvisibleButton> TranscriptionTimeSigDenominatorButton{
        QStringLiteral("TranscriptionTimeSigDenominatorButton")};
    ControlArray<CanvasInvisibleButton> TranscriptionPaletteBankUpButton{
        QStringLiteral("TranscriptionPaletteBankUpButton")};
    /// TranscriptionPaletteButton1 to TranscriptionPaletteButton12, cell k at [k - 1].
    std::array<ControlArray<Canvas>, 12> TranscriptionPaletteButton;
    ControlArray<CanvasInvisibleButton> TranscriptionPaletteBankDownButton{
        QStringLiteral("TranscriptionPaletteBankDownButton")};
    ControlArray<CanvasInvisibleButton> TranscriptionBarControlButton{QStringLiteral("TranscriptionBarControlButton")};
    ControlArray<CanvasInvisibleButton> TranscriptionBeamControlButton{
        QStringLiteral("TranscriptionBeamControlButton")};
    ControlArray<CanvasInvisibleButton> TranscriptionBeatControlButton{
        QStringLiteral("TranscriptionBeatControlButton")};
    ControlArray<SlotCanvasButton> SlotOpenLinkedFileButton{QStringLiteral("SlotOpenLinkedFileButton")};
    ControlArray<SlotCanvasButton> SlotShowLinkedFileButton{QStringLiteral("SlotShowLinkedFileButton")};
    ControlArray<SlotCanvasButton> SlotMoveUpButton{QStringLiteral("SlotMoveUpButton")};
    ControlArray<SlotCanvasButton> SlotMoveDownButton{QStringLiteral("SlotMoveDownButton")};
    /// The collage's preview players, one per tile.
    ControlArray<MoviePlayer> PreviewPlayer{QStringLiteral("PreviewPlayer")};

    /// Makes the prototype (member 0) of each of the 32 per-slot arrays inside `slotList`, in
    /// the order the window's layout makes them.
    void createPrototypes(QWidget *slotList);
    /// Makes the prototype of the preview players inside the collage view.
    void createPreviewPlayerPrototype(QWidget *collage);
    /// Closes member 0 of each per-slot array and of the preview players, so that every array is
    /// empty until a riff opens.
    void CloseControlArraysOnStartup();
    /// Makes one new member of each of the 32 per-slot arrays, for a slot just appended.
    void CreateControlsForNewSlot();
    /// Closes the members of slot `index`; the members of later slots move down one place.
    void RemoveSlotControls(int index);
    /// Returns the number of members of each per-slot array (they all have as many); -1 when
    /// they differ.
    int slotCount() const;

    /// Sets what hears of every event before its handler.
    void setEventObserver(EventObserver observer) { mObserver = std::move(observer); }

private:
    template <typename Control>
    int indexFor(const ControlArray<Control> &array, const QObject *member, const char *event) const;

    void makeSlotTextField();
    void makeSlotAudioPlayer();
    void makeRecordButton(ControlArray<SlotCanvasToggleButton> &array, bool video);
    void makeSlotButton(ControlArray<SlotCanvasButton> &array);
    void makeHitArea(ControlArray<CanvasInvisibleButton> &array);
    void makePaletteCell(int cell);
    void makePreviewPlayer(QWidget *collage);

    Window1 &mWindow;
    QWidget *mSlotList = nullptr;
    EventObserver mObserver;
};

} // namespace lumicord
