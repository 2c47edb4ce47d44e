/*
 * Creates, wires and removes the controls that each slot of a riff has, kept in parallel control
 * arrays where one index stands for one slot. The maker functions build a control, add it to its
 * array and connect its events to the slots, media or transcription controller, looking up the
 * control's index at the moment an event arrives. createPrototypes comes first because it sets the
 * parent the makers use; the prototypes are closed at startup, and slots are then added and
 * removed as whole sets. Adding or closing a member in one per-slot array alone would break the
 * match between arrays, which slotCount reports as -1. The preview player belongs to the collage
 * and stands outside these sets.
 */
#include "shell/SlotControls.h"

#include "media/MediaController.h"
#include "media/MoviePlayer.h"
#include "platform/ports/Ports.h"
#include "shell/Canvas.h"
#include "shell/CanvasInvisibleButton.h"
#include "shell/PictureStore.h"
#include "shell/Window1.h"
#include "slots/ExpandingFTC.h"
#include "slots/SlotCanvasButton.h"
#include "slots/SlotsController.h"
#include "transcription/edit/TranscriptionEditController.h"

namespace lumicord {

namespace {

// The slot list's designed place: members are placed inside it.
constexpr QPoint SlotListOrigin(283, 182);

// Converts a place in window coordinates to one inside the slot list, so the design's numbers can
// be used as they are. The text field at 302, 198 lands at 19, 16.
QRect designed(int left, int top, int width, int height)
{
    return QRect(QPoint(left, top) - SlotListOrigin, QSize(width, height));
}

// One per-slot push button array: its place, pictures, help tag and handlers.
struct SlotButtonDesign {
    QRect place;
    // The three picture names are looked up in the PictureStore and must match the names
    // registered there exactly.
    const char *normal;
    const char *pressed;
    const char *disabled;
    bool backdrop;        ///< starts with its normal picture as backdrop, dropped when it opens
    // Whether the button is visible as soon as it is made; only the two move buttons are.
    bool shown;
    const char *helpTag;
};

// One hit area of the editing strip.
struct HitAreaDesign {
    QRect place;
    const char *helpTag;
};

} // namespace

SlotControls::SlotControls(Window1 &window)
    : mWindow(window)
{
    // Array positions count from 0 but the names from 1, so position 0 is
    // TranscriptionPaletteButton1. The observer sees these names, and they agree with the handler
    // names in makePaletteCell.
    for (int k = 0; k < 12; ++k)
        TranscriptionPaletteButton[k].setName(QStringLiteral("TranscriptionPaletteButton%1").arg(k + 1));
}

// Turns the control that sent an event into its slot index, or -1 when it is no longer in the
// array. Callers must check for -1 before they call a handler. The observer, if there is one,
// hears of the event before the handler runs, as the array's name and the event joined by an
// underscore, for example SlotTextField_Open; events from controls that have left their array are
// not reported.
template <typename Control>
int SlotControls::indexFor(const ControlArray<Control> &array, const QObject *member, const char *event) const
{
    const int index = array.indexOf(member);
    if (index >= 0 && mObserver)
        mObserver(array.name() + QLatin1Char('_') + QLatin1String(event), index);
    return index;
}

// Makes the text field of the next slot. The order matters: the field joins its array and gets its
// connections before Open is emitted at the end, because the Open handler is found through the
// field's index.
void SlotControls::makeSlotTextField()
{
    auto *field = new ExpandingFTC(mSlotList);
    field->setDefaultTabStop(0.5);
    field->setGeometry(designed(302, 198, 80, 38));
    field->setMinimumHeight(38);
    field->hide();
    SlotTextField.add(field);
    SlotsController &slotsController = mWindow.riffSlots();
    // The field is also the context object of the connection, so Qt drops the connection when the
    // field is destroyed and the captured pointer is not used after that. The other connections
    // here follow the same pattern.
    QObject::connect(field, &ExpandingFTC::TextChanged, field, [this, field, &slotsController] {
        const int i = indexFor(SlotTextField, field, "TextChanged");
        if (i >= 0)
            slotsController.SlotTextField_TextChanged(i);
    });
    QObject::connect(field, &ExpandingFTC::Open, field, [this, field, &slotsController] {
        const int i = indexFor(SlotTextField, field, "Open");
        if (i >= 0)
            slotsController.SlotTextField_Open(i);
    });
    // This is a handler rather than a signal because the field needs an answer. A field that has
    // left its array gets no paragraph style.
    field->setDefaultParagraphStyleHandler([this, field, &slotsController]() -> std::optional<QTextBlockFormat> {
        const int i = indexFor(SlotTextField, field, "DefaultParagraphStyle");
        return i >= 0 ? slotsController.SlotTextField_DefaultParagraphStyle(i) : std::nullopt;
    });
    emit field->Open();
}

// Makes the audio player of the next slot, hidden at first. Its events go to the media controller
// instead of the slots controller, and Open again comes last, once the player has an index.
void SlotControls::makeSlotAudioPlayer()
{
    auto *player = new MoviePlayer(mSlotList);
    player->setGeometry(designed(302, 246, 252, 20));
    player->hide();
    SlotAudioPlayer.add(player);
    MediaController &media = mWindow.media();
    QObject::connect(player, &MoviePlayer::Open, player, [this, player, &media] {
        const int i = indexFor(SlotAudioPlayer, player, "Open");
        if (i >= 0)
            media.SlotAudioPlayer_Open(i);
    });
    QObject::connect(player, &MoviePlayer::Play, player, [this, player, &media] {
        const int i = indexFor(SlotAudioPlayer, player, "Play");
        if (i >= 0)
            media.SlotAudioPlayer_Play(i);
    });
    emit player->Open();
}

// Makes a record button for either kind of capture. The flag chooses the pictures, the place and
// the handler, while the array supplies the index, so the two arguments must agree: true goes with
// RecordVideoButton and false with RecordAudioButton.
void SlotControls::makeRecordButton(ControlArray<SlotCanvasToggleButton> &array, bool video)
{
    const PictureStore &pictures = mWindow.pictures();
    auto *button = new SlotCanvasToggleButton(*mWindow.ports().clock, mSlotList);
    const auto picture = [&pictures](const char *name) { return pictures.picture(QLatin1String(name)); };
    button->PicNormal = picture(video ? "RecordVideoButtonImage" : "RecordingAudioButtonImage");
    button->PicNormalPressed = picture(video ? "RecordVideoButtonPressedImage" : "RecordingAudioButtonPressedImage");
    button->PicDisabled = picture(video ? "RecordVideoButtonDisabledImage" : "RecordingAudioButtonDisabledImage");
    // Both kinds share the stop pictures, since a toggled button offers the same thing in either
    // case.
    button->PicToggled = picture("StopRecordingButtonImage");
    button->PicToggledPressed = picture("StopRecordingButtonPressedImage");
    // Both buttons start 33 pixels into the slot list. The video button covers 106 to 143 from the
    // top and the audio button begins at 160, so they do not overlap.
    button->setGeometry(video ? designed(316, 288, 37, 37) : designed(316, 342, 37, 37));
    button->hide();
    array.add(button);
    MediaController &media = mWindow.media();
    // The array is captured by reference, so it has to outlive the button; the callers pass
    // members of this object.
    QObject::connect(button, &SlotCanvasToggleButton::Action, button, [this, &array, button, &media, video] {
        const int i = indexFor(array, button, "Action");
        if (i < 0)
            return;
        if (video)
            media.RecordVideoButton_Action(i);
        else
            media.RecordAudioButton_Action(i);
    });
    // Called last, when the button is in its array and its Action is connected.
    button->Event_Open();
}

// Makes one of the six kinds of push button, chosen by the array's name. The name is used twice,
// first for the look and place in the table and then for the handlers in the chain below, so a new
// kind of button needs an entry in both.
void SlotControls::makeSlotButton(ControlArray<SlotCanvasButton> &array)
{
    // Built once, on the first call, and shared by later ones. It holds only places and names; the
    // pictures are fetched from the store for each button.
    static const QHash<QString, SlotButtonDesign> designs{
        {QStringLiteral("SlotEditButton"),
         {designed(313, 393, 31, 14), "EditButtonImage", "EditButtonPressedImage", "EditButtonImage", false, false,
          ""}},
        {QStringLiteral("SlotRemoveButton"),
         {designed(313, 419, 14, 14), "CloseBoxIconImage", "CloseBoxIconPressedImage", "CloseBoxIconImage", false,
          false, ""}},
        {QStringLiteral("SlotOpenLinkedFileButton"),
         {designed(412, 309, 72, 27), "OpenLinkedFileButtonImage", "OpenLinkedFileButtonImagePressed",
          "OpenLinkedFileButtonImageDisabled", true, false, ""}},
        {QStringLiteral("SlotShowLinkedFileButton"),
         {designed(502, 310, 72, 27), "ShowLinkedFileButtonImage", "ShowLinkedFileButtonImagePressed",
          "ShowLinkedFileButtonImageDisabled", true, false, ""}},
        {QStringLiteral("SlotMoveUpButton"),
         {designed(959, 217, 15, 8), "MoveUpButtonImage", "MoveUpButtonPressedImage", "MoveUpButtonInactiveImage",
          true, true, "Move Up"}},
        {QStringLiteral("SlotMoveDownButton"),
         {designed(959, 244, 15, 8), "MoveDownButtonImage", "MoveDownButtonPressedImage",
          "MoveDownButtonInactiveImage", true, true, "Move Down"}},
    };
    // The hash is const, so this lookup adds nothing. It yields a copy, which the reference keeps
    // alive to the end of the function. An unknown name would give an empty design, so each array
    // passed in needs a row.
    const SlotButtonDesign &design = designs[array.name()];
    const PictureStore &pictures = mWindow.pictures();
    auto *button = new SlotCanvasButton(*mWindow.ports().clock, mSlotList);
    if (design.backdrop)
        button->setBackdrop(pictures.picture(QLatin1String(design.normal)));
    button->PicNormal = pictures.picture(QLatin1String(design.normal));
    button->PicPressed = pictures.picture(QLatin1String(design.pressed));
    button->PicDisabled = pictures.picture(QLatin1String(design.disabled));
    button->setGeometry(design.place);
    button->setToolTip(QString::fromUtf8(design.helpTag));
    // The edit, remove and linked file buttons start hidden.
    button->setVisible(design.shown);
    array.add(button);

    SlotsController &s = mWindow.riffSlots();
    const QString &name = array.name();
    // The handlers each array wires; a member that has left its array answers nothing.
    std::function<void(int)> action, open;
    std::function<bool(int, int, int)> mouseDown;
    std::function<void(int, int, int)> mouseUp;
    // An event that a branch leaves out keeps an empty function and is not connected below. The
    // remove button, for instance, has no Open handler, and the move buttons have no MouseUp
    // handler.
    if (name == QLatin1String("SlotEditButton")) {
        action = [&s](int i) { s.SlotEditButton_Action(i); };
        mouseDown = [&s](int i, int x, int y) { return s.SlotEditButton_MouseDown(i, x, y); };
        mouseUp = [&s](int i, int x, int y) { s.SlotEditButton_MouseUp(i, x, y); };
        open = [&s](int i) { s.SlotEditButton_Open(i); };
    } else if (name == QLatin1String("SlotRemoveButton")) {
        action = [&s](int i) { s.SlotRemoveButton_Action(i); };
        mouseDown = [&s](int i, int x, int y) { return s.SlotRemoveButton_MouseDown(i, x, y); };
        mouseUp = [&s](int i, int x, int y) { s.SlotRemoveButton_MouseUp(i, x, y); };
    } else if (name == QLatin1String("SlotOpenLinkedFileButton")) {
        mouseDown = [&s](int i, int x, int y) { return s.SlotOpenLinkedFileButton_MouseDown(i, x, y); };
        action = [&s](int i) { s.SlotOpenLinkedFileButton_Action(i); };
    } else if (name == QLatin1String("SlotShowLinkedFileButton")) {
        mouseDown = [&s](int i, int x, int y) { return s.SlotShowLinkedFileButton_MouseDown(i, x, y); };
        action = [&s](int i) { s.SlotShowLinkedFileButton_Action(i); };
        open = [&s](int i) { s.SlotShowLinkedFileButton_Open(i); };
    } else if (name == QLatin1String("SlotMoveUpButton")) {
        action = [&s](int i) { s.SlotMoveUpButton_Action(i); };
        mouseDown = [&s](int i, int x, int y) { return s.SlotMoveUpButton_MouseDown(i, x, y); };
    } else if (name == QLatin1String("SlotMoveDownButton")) {
        action = [&s](int i) { s.SlotMoveDownButton_Action(i); };
        mouseDown = [&s](int i, int x, int y) { return s.SlotMoveDownButton_MouseDown(i, x, y); };
    }
    if (action) {
        // The function object is captured by value because the local one ends with this call. It
        // refers to the slots controller by reference, so the controller must stay alive while the
        // buttons can send events.
        QObject::connect(button, &SlotCanvasButton::Action, button, [this, &array, button, action] {
            const int i = indexFor(array, button, "Action");
            if (i >= 0)
                action(i);
        });
    }
    if (mouseDown) {
        // A mouse press is a question to the handler, so it is set as an answer function and not
        // connected as a signal. A button outside its array answers false without calling the
        // handler, which never sees an index of -1.
        button->setMouseDownAnswer([this, &array, button, mouseDown](int x, int y) {
            const int i = indexFor(array, button, "MouseDown");
            return i >= 0 && mouseDown(i, x, y);
        });
    }
    if (mouseUp) {
        QObject::connect(button, &SlotCanvasButton::MouseUp, button, [this, &array, button, mouseUp](int x, int y) {
            const int i = indexFor(array, button, "MouseUp");
            if (i >= 0)
                mouseUp(i, x, y);
        });
    }
    // Connected before Event_Open below, so that the first opening can already reach the edit and
    // show buttons' Open handlers.
    if (open) {
        QObject::connect(button, &SlotCanvasButton::Open, button, [this, &array, button, open] {
            const int i = indexFor(array, button, "Open");
            if (i >= 0)
                open(i);
        });
    }
    button->Event_Open();
}

// Makes one of the ten invisible areas over the editing strip, again chosen by the array's name.
// These areas have no pictures: each has a place, a help tag and three handlers of the
// transcription edit controller.
void SlotControls::makeHitArea(ControlArray<CanvasInvisibleButton> &array)
{
    using E = TranscriptionEditController;
    // The handlers are member function pointers, so one set of connections below serves the ten
    // kinds of area. The table decides which method is called; the controller is supplied at the
    // call.
    struct Wiring {
        HitAreaDesign design;
        void (E::*action)(int);
        bool (E::*mouseDown)(int, int, int);
        void (E::*mouseUp)(int, int, int);
    };
    static const QHash<QString, Wiring> wirings{
        {QStringLiteral("TranscriptionNumberOfLinesButton"),
         {{designed(336, 450, 22, 22), "Set the number of lines on the staff"},
          &E::TranscriptionNumberOfLinesButton_Action, &E::TranscriptionNumberOfLinesButton_MouseDown,
          &E::TranscriptionNumberOfLinesButton_MouseUp}},
        {QStringLiteral("TranscriptionClefButton"),
         {{designed(396, 450, 20, 22), "Set the clef"}, &E::TranscriptionClefButton_Action,
          &E::TranscriptionClefButton_MouseDown, &E::TranscriptionClefButton_MouseUp}},
        {QStringLiteral("TranscriptionKeyButton"),
         {{designed(455, 450, 20, 22), "Set the key"}, &E::TranscriptionKeyButton_Action,
          &E::TranscriptionKeyButton_MouseDown, &E::TranscriptionKeyButton_MouseUp}},
        {QStringLiteral("TranscriptionTimeSigNumeratorButton"),
         {{designed(482, 450, 20, 22), "Set the beats per measure"}, &E::TranscriptionTimeSigNumeratorButton_Action,
          &E::TranscriptionTimeSigNumeratorButton_MouseDown, &E::TranscriptionTimeSigNumeratorButton_MouseUp}},
        {QStringLiteral("TranscriptionTimeSigDenominatorButton"),
         {{designed(515, 450, 20, 22), "Set the beat unit"}, &E::TranscriptionTimeSigDenominatorButton_Action,
          &E::TranscriptionTimeSigDenominatorButton_MouseDown, &E::TranscriptionTimeSigDenominatorButton_MouseUp}},
        {QStringLiteral("TranscriptionPaletteBankUpButton"),
         {{designed(739, 450, 20, 22), "Show previous bank of tools"}, &E::TranscriptionPaletteBankUpButton_Action,
          &E::TranscriptionPaletteBankUpButton_MouseDown, &E::TranscriptionPaletteBankUpButton_MouseUp}},
        {QStringLiteral("TranscriptionPaletteBankDownButton"),
         {{designed(1204, 450, 20, 22), "Show next bank of tools"}, &E::TranscriptionPaletteBankDownButton_Action,
          &E::TranscriptionPaletteBankDownButton_MouseDown, &E::TranscriptionPaletteBankDownButton_MouseUp}},
        {QStringLiteral("TranscriptionBarControlButton"),
         {{designed(573, 450, 20, 22), "Auto Bar Line Setting"}, &E::TranscriptionBarControlButton_Action,
          &E::TranscriptionBarControlButton_MouseDown, &E::TranscriptionBarControlButton_MouseUp}},
        {QStringLiteral("TranscriptionBeamControlButton"),
         {{designed(632, 450, 20, 22), "Set note beaming style"}, &E::TranscriptionBeamControlButton_Action,
          &E::TranscriptionBeamControlButton_MouseDown, &E::TranscriptionBeamControlButton_MouseUp}},
        {QStringLiteral("TranscriptionBeatControlButton"),
         {{designed(691, 450, 20, 22), "Set the beat splitting behavior"}, &E::TranscriptionBeatControlButton_Action,
          &E::TranscriptionBeatControlButton_MouseDown, &E::TranscriptionBeatControlButton_MouseUp}},
    };
    // A copy, which the three connections below capture in turn. An unknown name would give a
    // wiring without handlers, so each array passed in must have a row in the table.
    const Wiring wiring = wirings.value(array.name());
    auto *area = new CanvasInvisibleButton(*mWindow.ports().clock, mSlotList);
    area->setGeometry(wiring.design.place);
    area->setToolTip(QString::fromUtf8(wiring.design.helpTag));
    area->hide();
    array.add(area);
    E &edit = mWindow.transcriptionEdit();
    QObject::connect(area, &CanvasInvisibleButton::Action, area, [this, &array, area, &edit, wiring] {
        const int i = indexFor(array, area, "Action");
        if (i >= 0)
            (edit.*wiring.action)(i);
    });
    // Here MouseDown arrives as a signal, which takes no answer, so the bool the handler returns
    // is not used. The slot buttons differ in this: their handler's answer goes back to the
    // button.
    QObject::connect(area, &CanvasInvisibleButton::MouseDown, area, [this, &array, area, &edit, wiring](int x, int y) {
        const int i = indexFor(array, area, "MouseDown");
        if (i >= 0)
            (edit.*wiring.mouseDown)(i, x, y);
    });
    QObject::connect(area, &CanvasInvisibleButton::MouseUp, area, [this, &array, area, &edit, wiring](int x, int y) {
        const int i = indexFor(array, area, "MouseUp");
        if (i >= 0)
            (edit.*wiring.mouseUp)(i, x, y);
    });
}

// Makes one cell of the tool palette for the next slot. The cell number runs from 1 to 12, while
// the handler table and the array of arrays count from 0, hence the subtraction. Each cell
// position has its own control array, indexed by slot like the others.
void SlotControls::makePaletteCell(int cell)
{
    using E = TranscriptionEditController;
    using Down = bool (E::*)(int, int, int);
    using Up = void (E::*)(int, int, int);
    // The order of the rows is what ties a cell to its handlers: row 0 serves cell 1 and row 11
    // serves cell 12.
    static const std::array<std::pair<Down, Up>, 12> handlers{{
        {&E::TranscriptionPaletteButton1_MouseDown, &E::TranscriptionPaletteButton1_MouseUp},
        {&E::TranscriptionPaletteButton2_MouseDown, &E::TranscriptionPaletteButton2_MouseUp},
        {&E::TranscriptionPaletteButton3_MouseDown, &E::TranscriptionPaletteButton3_MouseUp},
        {&E::TranscriptionPaletteButton4_MouseDown, &E::TranscriptionPaletteButton4_MouseUp},
        {&E::TranscriptionPaletteButton5_MouseDown, &E::TranscriptionPaletteButton5_MouseUp},
        {&E::TranscriptionPaletteButton6_MouseDown, &E::TranscriptionPaletteButton6_MouseUp},
        {&E::TranscriptionPaletteButton7_MouseDown, &E::TranscriptionPaletteButton7_MouseUp},
        {&E::TranscriptionPaletteButton8_MouseDown, &E::TranscriptionPaletteButton8_MouseUp},
        {&E::TranscriptionPaletteButton9_MouseDown, &E::TranscriptionPaletteButton9_MouseUp},
        {&E::TranscriptionPaletteButton10_MouseDown, &E::TranscriptionPaletteButton10_MouseUp},
        {&E::TranscriptionPaletteButton11_MouseDown, &E::TranscriptionPaletteButton11_MouseUp},
        {&E::TranscriptionPaletteButton12_MouseDown, &E::TranscriptionPaletteButton12_MouseUp},
    }};
    ControlArray<Canvas> &array = TranscriptionPaletteButton[cell - 1];
    // The cells only take the mouse: the slot list draws the tools under them.
    auto *canvas = new Canvas(mSlotList);
    // Cells are 36 wide and 37 apart, a pixel of space between them. Cell 1 starts at 760, just
    // after the bank up area that ends at 759; cell 12 starts at 1167 and ends at 1203, just
    // before the bank down area at 1204. A change of width or spacing has to keep the row between
    // those two.
    canvas->setGeometry(designed(760 + 37 * (cell - 1), 450, 36, 22));
    canvas->hide();
    array.add(canvas);
    E &edit = mWindow.transcriptionEdit();
    const auto [down, up] = handlers[cell - 1];
    // The press is answered like a slot button's: false for a cell that has left its array,
    // otherwise what the controller's method returns.
    canvas->setMouseDownHandler([this, &array, canvas, &edit, down](int x, int y) {
        const int i = indexFor(array, canvas, "MouseDown");
        return i >= 0 && (edit.*down)(i, x, y);
    });
    canvas->setMouseUpHandler([this, &array, canvas, &edit, up](int x, int y) {
        const int i = indexFor(array, canvas, "MouseUp");
        if (i >= 0)
            (edit.*up)(i, x, y);
    });
    // A drag from the cell follows the mouse as it moves, not only at the drag timer's ticks.
    canvas->setMouseDragHandler([&edit](int, int) { edit.DragMouseMoved(); });
}

// Makes the collage's player, which is a child of the collage, so its place is given directly and
// does not go through designed. It is not hidden here and gets no Open event.
void SlotControls::makePreviewPlayer(QWidget *collage)
{
    auto *player = new MoviePlayer(collage);
    // Inside the collage at 19, 12 from its top-left corner; the collage's paint places it.
    player->setGeometry(19, 12, 120, 16);
    PreviewPlayer.add(player);
    MediaController &media = mWindow.media();
    QObject::connect(player, &MoviePlayer::Play, player, [this, player, &media] {
        const int i = indexFor(PreviewPlayer, player, "Play");
        if (i >= 0)
            media.PreviewPlayer_Play(i);
    });
    QObject::connect(player, &MoviePlayer::Stop, player, [this, player, &media] {
        const int i = indexFor(PreviewPlayer, player, "Stop");
        if (i >= 0)
            media.PreviewPlayer_Stop(i);
    });
    QObject::connect(player, &MoviePlayer::MouseEnter, player, [this, player, &media] {
        const int i = indexFor(PreviewPlayer, player, "MouseEnter");
        if (i >= 0)
            media.PreviewPlayer_MouseEnter(i);
    });
}

// Makes the first member of each per-slot array and must be called before
// CreateControlsForNewSlot, since this is where the slot list becomes known to the makers. The
// prototypes go through the same makers as later controls, so their Open events reach the
// controllers during this call, and those have to exist by then.
void SlotControls::createPrototypes(QWidget *slotList)
{
    // Set before the first maker runs: each control made below becomes a child of this widget.
    mSlotList = slotList;
    makeSlotTextField();
    makeSlotAudioPlayer();
    makeRecordButton(RecordVideoButton, true);
    makeRecordButton(RecordAudioButton, false);
    makeSlotButton(SlotEditButton);
    makeSlotButton(SlotRemoveButton);
    makeHitArea(TranscriptionNumberOfLinesButton);
    makeHitArea(TranscriptionClefButton);
    makeHitArea(TranscriptionKeyButton);
    makeHitArea(TranscriptionTimeSigNumeratorButton);
    makeHitArea(TranscriptionTimeSigDenominatorButton);
    makeHitArea(TranscriptionPaletteBankUpButton);
    // The palette cells are made between the bank up and bank down areas, in the order they have
    // on the strip.
    for (int cell = 1; cell <= 12; ++cell)
        makePaletteCell(cell);
    makeHitArea(TranscriptionPaletteBankDownButton);
    makeHitArea(TranscriptionBarControlButton);
    makeHitArea(TranscriptionBeamControlButton);
    makeHitArea(TranscriptionBeatControlButton);
    makeSlotButton(SlotOpenLinkedFileButton);
    makeSlotButton(SlotShowLinkedFileButton);
    makeSlotButton(SlotMoveUpButton);
    makeSlotButton(SlotMoveDownButton);
}

// Separate from createPrototypes because this player has a different parent, the collage, and does
// not depend on the slot list.
void SlotControls::createPreviewPlayerPrototype(QWidget *collage)
{
    makePreviewPlayer(collage);
}

// Closes member 0 of each array, which at this point is the prototype. It belongs after both
// prototype functions and before the first slot is created; called later, it would take away the
// controls of the first slot. The preview player is included here, though it is not part of a
// slot.
void SlotControls::CloseControlArraysOnStartup()
{
    SlotTextField.close(0);
    SlotAudioPlayer.close(0);
    SlotEditButton.close(0);
    SlotRemoveButton.close(0);
    TranscriptionNumberOfLinesButton.close(0);
    TranscriptionClefButton.close(0);
    TranscriptionKeyButton.close(0);
    TranscriptionTimeSigNumeratorButton.close(0);
    TranscriptionTimeSigDenominatorButton.close(0);
    TranscriptionBarControlButton.close(0);
    TranscriptionBeamControlButton.close(0);
    TranscriptionBeatControlButton.close(0);
    TranscriptionPaletteBankUpButton.close(0);
    TranscriptionPaletteBankDownButton.close(0);
    // The loop takes each array by reference, so the member is closed in the real array.
    for (ControlArray<Canvas> &cell : TranscriptionPaletteButton)
        cell.close(0);
    SlotOpenLinkedFileButton.close(0);
    SlotShowLinkedFileButton.close(0);
    SlotMoveUpButton.close(0);
    SlotMoveDownButton.close(0);
    RecordAudioButton.close(0);
    RecordVideoButton.close(0);
    PreviewPlayer.close(0);
}

// Adds one member to each per-slot array, so that the new controls share the next index. With
// three slots present, the new ones get index 3. The list of makers has to cover the same arrays
// as RemoveSlotControls and slotCount; an array left out here would make the counts differ and
// shift its later members against their slots.
void SlotControls::CreateControlsForNewSlot()
{
    // The text field opens while the other arrays still lack their new member, so during its Open
    // handler the counts differ and slotCount gives -1. Handlers that run on Open should not count
    // on the rest of the slot's controls.
    makeSlotTextField();
    makeSlotButton(SlotRemoveButton);
    makeSlotAudioPlayer();
    makeHitArea(TranscriptionNumberOfLinesButton);
    makeHitArea(TranscriptionClefButton);
    makeHitArea(TranscriptionKeyButton);
    makeHitArea(TranscriptionBarControlButton);
    makeHitArea(TranscriptionBeamControlButton);
    makeHitArea(TranscriptionBeatControlButton);
    makeHitArea(TranscriptionTimeSigNumeratorButton);
    makeHitArea(TranscriptionTimeSigDenominatorButton);
    makeHitArea(TranscriptionPaletteBankUpButton);
    makeHitArea(TranscriptionPaletteBankDownButton);
    for (int cell = 1; cell <= 12; ++cell)
        makePaletteCell(cell);
    makeSlotButton(SlotOpenLinkedFileButton);
    makeSlotButton(SlotShowLinkedFileButton);
    makeSlotButton(SlotMoveUpButton);
    makeSlotButton(SlotMoveDownButton);
    makeRecordButton(RecordAudioButton, false);
    makeRecordButton(RecordVideoButton, true);
    makeSlotButton(SlotEditButton);
    // The new slot is the last one. The audio array gives its index, and it holds for the video
    // array too because both have just grown by one.
    const int slot = RecordAudioButton.count() - 1;
    // The new buttons start by showing their normal picture. This follows the makers, after
    // Event_Open has run for both.
    RecordAudioButton(slot)->theDisplayPicture = RecordAudioButton(slot)->PicNormal;
    RecordVideoButton(slot)->theDisplayPicture = RecordVideoButton(slot)->PicNormal;
}

// Closes the controls of one slot in each per-slot array. The index must mean the same slot
// throughout, so the calls belong together and none may be left out. The preview player stays, as
// it is not tied to a slot.
void SlotControls::RemoveSlotControls(int index)
{
    SlotTextField.close(index);
    // The player lets go of its movie before it goes.
    if (MoviePlayer *player = SlotAudioPlayer(index))
        player->clearMovie();
    SlotAudioPlayer.close(index);
    SlotEditButton.close(index);
    SlotRemoveButton.close(index);
    TranscriptionNumberOfLinesButton.close(index);
    TranscriptionClefButton.close(index);
    TranscriptionKeyButton.close(index);
    TranscriptionTimeSigNumeratorButton.close(index);
    TranscriptionTimeSigDenominatorButton.close(index);
    TranscriptionBarControlButton.close(index);
    TranscriptionBeamControlButton.close(index);
    TranscriptionBeatControlButton.close(index);
    TranscriptionPaletteBankUpButton.close(index);
    TranscriptionPaletteBankDownButton.close(index);
    // Each of the twelve cell positions is an array of its own, so the slot loses one cell from
    // each.
    for (ControlArray<Canvas> &cell : TranscriptionPaletteButton)
        cell.close(index);
    SlotOpenLinkedFileButton.close(index);
    SlotShowLinkedFileButton.close(index);
    SlotMoveUpButton.close(index);
    SlotMoveDownButton.close(index);
    RecordAudioButton.close(index);
    RecordVideoButton.close(index);
}

// Returns how many slots have controls, or -1 when the arrays disagree, which makes it a check as
// well as a count. The result is 0 when they are all empty. During CreateControlsForNewSlot and
// RemoveSlotControls the arrays change one after another, so the answer is meaningful only once
// those have finished.
int SlotControls::slotCount() const
{
    // Twenty arrays are listed here, and the twelve palette arrays are checked further down. A new
    // per-slot array should be added to this list; the preview player is left out on purpose
    // because its count does not follow the slots.
    const QList<int> counts{SlotTextField.count(),
                            SlotAudioPlayer.count(),
                            RecordVideoButton.count(),
                            RecordAudioButton.count(),
                            SlotEditButton.count(),
                            SlotRemoveButton.count(),
                            TranscriptionNumberOfLinesButton.count(),
                            TranscriptionClefButton.count(),
                            TranscriptionKeyButton.count(),
                            TranscriptionTimeSigNumeratorButton.count(),
                            TranscriptionTimeSigDenominatorButton.count(),
                            TranscriptionPaletteBankUpButton.count(),
                            TranscriptionPaletteBankDownButton.count(),
                            TranscriptionBarControlButton.count(),
                            TranscriptionBeamControlButton.count(),
                            TranscriptionBeatControlButton.count(),
                            SlotOpenLinkedFileButton.count(),
                            SlotShowLinkedFileButton.count(),
                            SlotMoveUpButton.count(),
                            SlotMoveDownButton.count()};
    // The first count serves as the reference for the others. With counts of 3, 3 and 2 the third
    // one ends the search with -1.
    int count = counts.first();
    for (const int c : counts) {
        if (c != count)
            return -1;
    }
    // The palette arrays are held to the same reference, so a slot that lacks even one cell is
    // noticed.
    for (const ControlArray<Canvas> &cell : TranscriptionPaletteButton) {
        if (cell.count() != count)
            return -1;
    }
    return count;
}

} // namespace lumicord
