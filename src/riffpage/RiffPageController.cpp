#include "riffpage/RiffPageController.h"

#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "libraryops/LibraryOpsController.h"

#include "media/MiniPickerViewCanvas.h"
#include "media/MediaController.h"
#include "media/MoviePlayer.h"
#include "platform/ports/Ports.h"
#include "riffpage/HeaderChoices.h"
#include "riffpage/RiffHeaderGeometry.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPrinting.h"
#include "riffpage/SlotGeometry.h"
#include "riffpage/SlotListPainter.h"
#include "riffpage/StandardProgressions.h"
#include "services/ChoiceLists.h"
#include "services/ServicesController.h"
#include "shell/Canvas.h"
#include "shell/CanvasInvisibleButton.h"
#include "shell/LibraryStorageController.h"
#include "shell/MenuBar1.h"
#include "shell/PictureStore.h"
#include "shell/SlotControls.h"
#include "shell/TextField.h"
#include "search/SearchController.h"
#include "shell/Window1.h"
#include "slots/ExpandingFTC.h"
#include "slots/SlotCanvasButton.h"
#include "transcription/model/TranscriptionFile.h"
#include "transcription/render/InkExtent.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/render/EditingStripDrawing.h"
#include "transcription/edit/TranscriptionEditController.h"
#include "slots/SlotsController.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QPrinter>
#include <QPainter>

#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>

#include <limits>
#include <utility>

namespace lumicord {

RiffPageController::RiffPageController(Window1 &window)
    : mWindow(window)
{
}

bool RiffPageController::RiffHeader_MouseDown(int x, int y)
{
    return headerClick(x, y, mWindow.controls().RiffHeader->IsContextualClick());
}

bool RiffPageController::headerClick(int x, int y, bool contextual)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    Canvas *header = mWindow.controls().RiffHeader;
    const int width = header->width();
    const int titleWidth = riff ? QFontMetrics(headerTitleFont()).horizontalAdvance(riff->Name) : 0;
    const auto hit = RiffHeaderGeometry::hitTest(width, RiffHeaderGeometry::headerTextLeft(width), bool(riff),
                                                 titleWidth, x, y);
    using Hit = RiffHeaderGeometry::Hit;
    switch (hit.kind) {
    case Hit::None:
        return false;
    case Hit::Date:
        ChangeRiffDate();
        return true;
    case Hit::Title:
        mWindow.libraryOps().startRiffDrag(x, y);
        return true;
    case Hit::Characteristic:
        if (contextual)
            mWindow.services().HandleCharacteristicMenuContextualClick(hit.row, hit.column);
        else
            HandleHeaderPopupClick(hit.row, hit.column);
        return true;
    case Hit::Progression:
        if (contextual)
            mWindow.services().HandleProgressionMenuContextualClick(hit.row, hit.column);
        else
            HandleProgressionPopupClick(hit.row, hit.column);
        return true;
    }
    return false;
}

void RiffPageController::HandleHeaderPopupClick(int row, int column)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    QString SongRiff::*field = characteristicField(row, column);
    if (!riff || !field)
        return;
    PopupMenuRequest request{
        headerChoiceItems(GetCharacteristicStringForRowAndColumn(row, column), (*riff).*field, Qt::CaseInsensitive),
        mWindow.ports().pointer->globalPosition()};
    const std::optional<int> chosen = mWindow.ports().popupMenu->popUp(request);
    if (!chosen || *chosen < 0 || *chosen >= request.items.size())
        return;
    const QString value = request.items.at(*chosen).text;
    mWindow.libraryStorage().SaveSongRiffHeaderChange(*riff, [&](SongRiff &r) { r.*field = value; });
    mWindow.controls().RiffHeader->update();
}

void RiffPageController::HandleProgressionPopupClick(int row, int column)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    QString SongRiff::*field = progressionField(row);
    if (!riff || !field || column < 1 || column > 12)
        return;
    const QString choices = GetProgressionStringForRowAndColumn(row, column);
    fillUnspecifiedHeaderValues(*riff, false, true);
    const QStringList cells = ((*riff).*field).split(QLatin1Char(','));
    const QString value = column <= cells.size() ? cells.at(column - 1) : QString();
    PopupMenuRequest request{headerChoiceItems(choices, value, Qt::CaseSensitive),
                             mWindow.ports().pointer->globalPosition()};
    const std::optional<int> chosen = mWindow.ports().popupMenu->popUp(request);
    if (!chosen || *chosen < 0 || *chosen >= request.items.size())
        return;
    const QString chord = request.items.at(*chosen).text;
    mWindow.libraryStorage().SaveSongRiffHeaderChange(*riff, [&](SongRiff &r) {
        applyProgressionChoice(r, row, column, chord);
    });
    mWindow.controls().RiffHeader->update();
}

void RiffPageController::RiffHeader_Paint(QPainter &g)
{
    const Window1State &state = mWindow.state();
    SongRiff *riff = state.SelectedSongRiff.get();
    if (!riff && !state.UnopenedRiffReason.isEmpty()) {
        paintUnopenedRiffHeader(g, mWindow.pictures(), g.device()->width(), g.device()->height(),
                                state.UnopenedRiffName, state.UnopenedRiffReason);
        return;
    }
    paintRiffHeader(g, riff, mWindow.pictures(), g.device()->width(), g.device()->height(),
                    state.NewRiffRefusal.isEmpty());
}

void RiffPageController::KeywordField_TextChange()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    riff->Keywords = mWindow.controls().KeywordField->text();
    // Typed text stays in the field and the record when it cannot be saved: leaving the riff or
    // quitting saves it again.
    riff->HeaderUnsaved = true;
    mWindow.libraryStorage().SaveSongRiffInfoFile(*riff);
}

namespace {

QList<int> slotHeights(const SongRiff &riff)
{
    QList<int> heights;
    heights.reserve(riff.Slot.size());
    for (const RiffSlotPtr &slot : riff.Slot)
        heights.append(slot ? slot->Height : 0);
    return heights;
}

} // namespace

int RiffPageController::scrollOffset() const
{
    const auto &riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return 0;
    const Window1Controls &c = mWindow.controls();
    // While the collage has the scroll bar, the page keeps the place it had.
    const int value = mBarIsCollages ? mPageScrollValue : c.ScrollBar1->value();
    return SlotGeometry::scrollOffset(riff->GetTotalHeightOfAllSlots(), c.SlotList->height(), value);
}

int RiffPageController::FirstPixelOfSlot(const RiffSlot &slot) const
{
    const auto &riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return 0;
    const int index = GetNumberOfSlot(slot);
    return SlotGeometry::slotTop(slotHeights(*riff), index < 0 ? int(riff->Slot.size()) : index, scrollOffset());
}

int RiffPageController::GetSlotNumberForMouseY(int y) const
{
    const auto &riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return -1;
    return SlotGeometry::slotAtY(slotHeights(*riff), y, scrollOffset());
}

int RiffPageController::GetNumberOfSlot(const RiffSlot &slot) const
{
    const auto &riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return -1;
    for (int i = 0; i < riff->Slot.size(); ++i)
        if (riff->Slot[i].get() == &slot)
            return i;
    return -1;
}

void RiffPageController::ScrollToBottomOfRiff()
{
    // The bar's range follows the page only in the layout pass: bring it up to date first, so
    // that its end is the page's end.
    LayoutSlotControls();
    QScrollBar *bar = mWindow.controls().ScrollBar1;
    if (mBarIsCollages) {
        mPageScrollValue = std::numeric_limits<int>::max();
        LayoutSlotControls();
        return;
    }
    // The bands that come into view may take more room (notes read, transcriptions' ink): the
    // end is sought again until it stays put.
    for (int tries = 0; tries < 4 && bar->value() != bar->maximum(); ++tries) {
        bar->setValue(bar->maximum());
        LayoutSlotControls();
    }
}

void RiffPageController::ScrollBar1_ValueChanged()
{
    const Window1Controls &c = mWindow.controls();
    if (!mBarIsCollages) {
        LayoutSlotControls();
        c.SlotList->update();
    }
    if (c.MiniPickerView)
        c.MiniPickerView->update();
}

void RiffPageController::resetPageScroll()
{
    if (mBarIsCollages)
        mPageScrollValue = 0;
    else
        mWindow.controls().ScrollBar1->setValue(0);
}

void RiffPageController::giveScrollBarTo(bool collage)
{
    if (collage == mBarIsCollages)
        return;
    QScrollBar *bar = mWindow.controls().ScrollBar1;
    {
        // The values belong to different views: neither view hears the other's value.
        const QSignalBlocker quiet(bar);
        if (collage) {
            mPageScrollValue = bar->value();
            // The collage counts its place as a percentage of its overflow.
            bar->setRange(0, 100);
            bar->setSingleStep(1);
            bar->setPageStep(20);
            bar->setValue(mCollageScrollValue);
        } else {
            mCollageScrollValue = bar->value();
            // The page's own place again; the layout pass fits the range to the page.
            bar->setRange(0, std::max(bar->maximum(), mPageScrollValue));
            bar->setValue(mPageScrollValue);
        }
        mBarIsCollages = collage;
    }
}

namespace {

// Turns the wheel over the page, its notes and its buttons into the page's scroll bar's lines.
class WheelToScrollBar : public QObject {
public:
    WheelToScrollBar(QScrollBar *bar, QObject *parent)
        : QObject(parent)
        , mBar(bar)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || !mBar || !mBar->isEnabled())
            return QObject::eventFilter(watched, event);
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Only the vertical turn scrolls the page (a sideways tilt does nothing here).
        if (wheel->angleDelta().y() == 0 && wheel->pixelDelta().y() == 0)
            return QObject::eventFilter(watched, event);
        QWheelEvent forwarded(QPointF(0, 0), wheel->globalPosition(), QPoint(0, wheel->pixelDelta().y()),
                              QPoint(0, wheel->angleDelta().y()), wheel->buttons(), wheel->modifiers(),
                              wheel->phase(), wheel->inverted());
        QCoreApplication::sendEvent(mBar, &forwarded);
        return true;
    }

private:
    QPointer<QScrollBar> mBar;
};

} // namespace

void RiffPageController::bindControls()
{
    Canvas *page = mWindow.controls().SlotList;
    // The note fields and slot buttons pass a wheel they do not use on to the page.
    page->installEventFilter(new WheelToScrollBar(mWindow.controls().ScrollBar1, page));
}

namespace {

bool isType(const RiffSlot &slot, const char *type)
{
    return slot.Type.compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

// A button the layout hid (the arrows of a slot being recorded, say) is not drawn either.
void drawButton(QPainter &g, const SlotCanvasButton *button)
{
    if (button && !button->isHidden() && !button->theDisplayPicture.isNull())
        g.drawImage(button->pos(), button->theDisplayPicture);
}

// An audio player's strip folds away unless it lies wholly inside the canvas.
bool audioCollapsed(const QRect &player, int canvasHeight)
{
    return player.top() < 0 || canvasHeight < player.top() + player.height();
}

// A video player is cut to the canvas, and folds away when less than its controller would show.
QRect clippedVideoPlayer(QRect player, int canvasHeight, bool *collapsed)
{
    if (canvasHeight < player.top() + player.height())
        player.setHeight(canvasHeight - player.top());
    if (player.top() < 0) {
        player.setHeight(player.top() + player.height());
        player.moveTop(0);
    }
    *collapsed = player.height() < SlotGeometry::MovieControllerHeight;
    if (*collapsed)
        player.setHeight(0);
    return player;
}

void setGeometryIfChanged(QWidget *widget, const QRect &rect)
{
    if (widget && widget->geometry() != rect)
        widget->setGeometry(rect);
}

// The height a transcription band takes on screen, as its painter computes it: its staffs for the
// canvas width, and the editing strip in edit mode.
int transcriptionBandHeight(const RiffSlot &slot, int width)
{
    return transcriptionSlotHeight(slot, GetNumberOfStaffsToDraw(slot, width))
           + (slot.IsBeingEdited ? SlotGeometry::TranscriptionEditExtra : 0);
}

} // namespace

void RiffPageController::placeEditingStrip(int index, int stripTop, bool shown)
{
    SlotControls &sc = mWindow.slotControls();
    const EditingStripLayout strip = editingStripLayout(stripTop);
    const auto place = [shown](QWidget *control, const QRect &rect) {
        if (!control)
            return;
        if (shown)
            setGeometryIfChanged(control, rect);
        control->setVisible(shown);
    };
    place(sc.TranscriptionNumberOfLinesButton(index), strip.numberOfLines);
    place(sc.TranscriptionClefButton(index), strip.clef);
    place(sc.TranscriptionKeyButton(index), strip.key);
    place(sc.TranscriptionTimeSigNumeratorButton(index), strip.numerator);
    place(sc.TranscriptionTimeSigDenominatorButton(index), strip.denominator);
    place(sc.TranscriptionBarControlButton(index), strip.bar);
    place(sc.TranscriptionBeamControlButton(index), strip.beam);
    place(sc.TranscriptionBeatControlButton(index), strip.beat);
    place(sc.TranscriptionPaletteBankUpButton(index), strip.bankUp);
    for (std::size_t k = 0; k < strip.paletteCells.size(); ++k)
        place(sc.TranscriptionPaletteButton[k](index), strip.paletteCells[k]);
    place(sc.TranscriptionPaletteBankDownButton(index), strip.bankDown);
}

void RiffPageController::requestLayout()
{
    if (mLayoutPending)
        return;
    mLayoutPending = true;
    QTimer::singleShot(0, &mWindow, [this] {
        // A pass that ran since the request (opening a riff runs one at its end) placed
        // everything already.
        if (mLayoutPending)
            LayoutSlotControls();
    });
}

void RiffPageController::ShowUnopenedRiff(const QString &name, const QString &reason, UnopenedRow row)
{
    // Nothing of the riff is open, so nothing of it can be saved over what it holds.
    closeOpenRiff(row == UnopenedRow::LetGo);
    Window1State &state = mWindow.state();
    state.UnopenedRiffName = name;
    state.UnopenedRiffReason = reason;
    mWindow.controls().RiffHeader->update();
    mWindow.controls().SlotList->update();
}

void RiffPageController::CloseOpenRiff()
{
    closeOpenRiff(true);
}

void RiffPageController::closeOpenRiff(bool letRowGo)
{
    Window1State &state = mWindow.state();
    mWindow.riffSlots().DeleteRiffControls();
    state.SelectedSongRiff.reset();
    state.ProgressionMenuState = false;
    // A riff or linked-file row left selected would name what the page no longer shows, and a
    // click on it would change nothing: the next click on any such row opens it. A song row stays
    // chosen as the target song.
    LibraryRowModel &rows = mWindow.libraryList().list().LibraryListbox();
    if (const RowNodePtr row = rows.CellTag(rows.ListIndex());
        letRowGo && row && !row->isKind(RowKind::Song) && !row->isKind(RowKind::Folder))
        rows.setListIndex(-1);
    // Now, not on a later turn: a window minimised or covered in between would otherwise come back
    // with the closed riff's bands still in its picture.
    LayoutSlotControls();
    mWindow.controls().RiffHeader->update();
    mWindow.ActivateProperToolbarButtons();
}

bool RiffPageController::settleBandsInView()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    const int V = mWindow.controls().SlotList->height();
    const int W = mWindow.controls().SlotList->width();
    const int offset = scrollOffset();
    bool changed = false;
    int contentTop = 0;
    for (int i = 0; i < riff->Slot.size() && contentTop - offset < V; ++i) {
        RiffSlot &slot = *riff->Slot[i];
        if (contentTop + slot.Height >= offset) {
            if (isType(slot, "Note")) {
                changed = mWindow.riffSlots().ensureNoteLoaded(i) || changed;
            } else if (isType(slot, "Transcription")) {
                fitInkRoom(slot, W);
                const int height = transcriptionBandHeight(slot, W);
                changed = changed || height != slot.Height;
                slot.Height = height;
            }
        }
        contentTop += riff->Slot[i]->Height;
    }
    return changed;
}

void RiffPageController::fitInkRoom(RiffSlot &slot, int width)
{
    // While an element is dragged the room stays as it is, so the staffs stay put under the mouse.
    if (slot.IsDraggingIcon)
        return;
    const QByteArray content = transcriptionContentDigest(slot);
    MeasuredInkRoom &measured = mInkRooms[&slot];
    if (measured.width != width || measured.content != content)
        measured = {content, width, transcriptionInkRoom(mWindow.pictures(), slot, width)};
    applyTranscriptionRoom(slot, measured.room);
}

void RiffPageController::fitScrollBar(int total)
{
    QScrollBar *bar = mWindow.controls().ScrollBar1;
    const int V = mWindow.controls().SlotList->height();
    const int range = SlotGeometry::scrollRange(total, V);
    // The bar counts rows of the page: its arrows move a line, its trough a screen.
    const QSignalBlocker quiet(bar);
    if (range == 0)
        bar->setValue(0);
    bar->setRange(0, range);
    bar->setSingleStep(SlotGeometry::LineStep);
    bar->setPageStep(std::max(1, V));
    bar->setEnabled(range > 0);
}

void RiffPageController::keepEditingStripsInView()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    QScrollBar *bar = mWindow.controls().ScrollBar1;
    const int V = mWindow.controls().SlotList->height();
    QHash<const RiffSlot *, int> edited;
    int contentTop = 0;
    for (const RiffSlotPtr &slot : riff->Slot) {
        if (slot->IsBeingEdited && isType(*slot, "Transcription")) {
            edited.insert(slot.get(), slot->Height);
            // A transcription that took its editing strip (below the edit button just clicked)
            // brings the strip into view; so does one that grew while edited (a new staff) as
            // long as its strip was in view: where the user works elsewhere on it, the page stays.
            const auto before = mEditedHeights.constFind(slot.get());
            const bool took = before == mEditedHeights.constEnd();
            const bool followed = !took && *before < slot->Height && contentTop + *before - scrollOffset() <= V;
            const int bottom = contentTop + slot->Height;
            if ((took || followed) && bottom - scrollOffset() > V) {
                const QSignalBlocker quiet(bar);
                bar->setValue(std::min(bar->maximum(), bottom - V));
            }
        }
        contentTop += slot->Height;
    }
    mEditedHeights = edited;
}

void RiffPageController::LayoutSlotControls()
{
    // Reading a note may tell the user of a problem, and the message's event loop may ask for
    // another pass: that one runs when this one ends.
    if (mLayingOut) {
        mLayoutAgain = true;
        return;
    }
    mLayingOut = true;
    mLayoutPending = false;
    do {
        mLayoutAgain = false;
        layoutOnce();
    } while (mLayoutAgain);
    mLayingOut = false;
}

void RiffPageController::layoutOnce()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    const Window1Controls &c = mWindow.controls();
    SlotControls &sc = mWindow.slotControls();
    c.KeywordField->setVisible(riff && !riff->SongRiffFolder.isEmpty());
    if (riff.get() != mPanelsRiff) {
        mPanelsRiff = riff.get();
        mLinkedPanels.clear();
        mEditedHeights.clear();
        mInkRooms.clear();
    }
    if (!riff) {
        // An empty page: nothing to scroll (the bar is fitted while the page shows it; coming
        // back runs this pass), and whatever was drawn of a closed riff goes.
        if (!mBarIsCollages && c.SlotList->isVisible())
            fitScrollBar(0);
        c.SlotList->update();
        return;
    }

    const int V = c.SlotList->height();
    const int W = c.SlotList->width();
    // Bands whose height the painters decide get it here first, so that nothing is placed for a
    // height the next paint would change.
    for (const RiffSlotPtr &slot : riff->Slot) {
        if (isType(*slot, "LinkedFile"))
            slot->Height = SlotGeometry::LinkedFileHeight;
        else if (isType(*slot, "Transcription")) {
            // With the room for its ink measured when it was last in view: the room is measured
            // again only as the band comes into view (below), like a note read.
            slot->Height = transcriptionBandHeight(*slot, W);
        }
    }
    // Notes are read as they come into view, and a note read takes its own height; so does a
    // transcription given the room its ink needs: the page is settled before anything is placed,
    // so every control is placed for the bands paint draws.
    for (;;) {
        if (!mBarIsCollages)
            fitScrollBar(riff->GetTotalHeightOfAllSlots());
        if (!settleBandsInView())
            break;
    }
    if (!mBarIsCollages)
        keepEditingStripsInView();
    const int offset = scrollOffset();
    const int recording = mWindow.state().SlotNumberBeingRecordedTo;

    int contentTop = 0;
    for (int i = 0; i < riff->Slot.size(); ++i) {
        RiffSlot &slot = *riff->Slot[i];
        const int h = slot.Height;
        // A band scrolled away above still has its buttons placed with it, out of view: left
        // where they were, they would take clicks meant for the bands now there.
        const bool above = contentTop + h < offset;
        const int top = contentTop - offset;
        const auto placeRemove = [&] {
            if (auto *remove = sc.SlotRemoveButton(i)) {
                remove->move(6, top + 2);
                remove->show();
            }
        };
        const auto placeMovesFor = [&](int height, bool visible) {
            auto *up = sc.SlotMoveUpButton(i);
            auto *down = sc.SlotMoveDownButton(i);
            if (!up || !down)
                return;
            up->move(W - 18, top + 4);
            down->move(W - 18, top + height - 14);
            up->setVisible(visible);
            down->setVisible(visible);
        };
        const auto placeMoves = [&](bool visible) { placeMovesFor(h, visible); };
        const auto placeRetake = [&](const QString &tag) {
            auto *retake = sc.SlotEditButton(i);
            if (!retake)
                return;
            retake->move(0, top + h - retake->height());
            if (slot.IsBeingEdited) {
                retake->hide();
                return;
            }
            retake->PicNormal = mWindow.pictures().picture(QStringLiteral("RetakeButtonImage"));
            retake->PicPressed = mWindow.pictures().picture(QStringLiteral("RetakeButtonPressedImage"));
            // A button disabled for a take elsewhere, or held down, keeps the look of its state.
            if (!retake->Pressed)
                retake->theDisplayPicture = retake->Enabled() ? retake->PicNormal : retake->PicDisabled;
            retake->setToolTip(tag);
            retake->show();
        };

        // Only takes have a player on the page.
        if (!isType(slot, "Audio") && !isType(slot, "Video")) {
            if (auto *p = sc.SlotAudioPlayer(i))
                p->hide();
        }
        if (isType(slot, "Audio")) {
            const QRect player = SlotListPainter::audioPlayerRect(top, h, W);
            if (auto *p = sc.SlotAudioPlayer(i)) {
                setGeometryIfChanged(p, audioCollapsed(player, V) ? QRect(player.topLeft(), QSize(player.width(), 0))
                                                                  : player);
                if (!slot.IsBeingEdited)
                    p->show();
            }
            placeRetake(QStringLiteral("Redo the audio recording"));
            placeRemove();
            placeMoves(recording != i);
        } else if (isType(slot, "Video")) {
            bool collapsed = false;
            const QRect whole = SlotListPainter::videoPlayerRect(top, W, slot.IsBeingEdited);
            const QRect player = clippedVideoPlayer(whole, V, &collapsed);
            if (auto *p = sc.SlotAudioPlayer(i)) {
                setGeometryIfChanged(p, player);
                // Cut to the part in view, the picture keeps its size: the rest is clipped.
                p->setContentRect(whole.translated(-player.topLeft()));
                // A file that does not open as a movie leaves the player empty: the page shows
                // the notice in its place.
                if (!slot.IsBeingEdited)
                    p->setVisible(p->hasMovie());
            }
            placeRetake(QStringLiteral("Redo the video recording"));
            placeRemove();
            placeMoves(recording != i);
        } else if (isType(slot, "Note")) {
            if (auto *field = sc.SlotTextField(i)) {
                const QRect rect = SlotListPainter::noteFieldRect(top, h, W);
                setGeometryIfChanged(field, rect);
                field->setVisible(!(rect.top() + rect.height() <= 0 || rect.top() >= V));
            }
            placeRemove();
            placeMoves(true);
        } else if (isType(slot, "Transcription")) {
            // The staff's band without the editing strip: the edit button and the down arrow sit at
            // its bottom, the strip's controls below it.
            const int staff = h - (slot.IsBeingEdited ? SlotGeometry::TranscriptionEditExtra : 0);
            placeRemove();
            if (auto *edit = sc.SlotEditButton(i)) {
                edit->move(0, top + staff - edit->height());
                edit->show();
            }
            placeMovesFor(staff, true);
            placeEditingStrip(i, top + staff, slot.IsBeingEdited);
        } else if (isType(slot, "LinkedFile")) {
            const bool inFolder = !riff->SongRiffFolder.isEmpty();
            if (auto *remove = sc.SlotRemoveButton(i)) {
                remove->move(6, top + 2);
                remove->setVisible(inFolder);
            }
            if (auto *edit = sc.SlotEditButton(i))
                edit->hide();
            if (auto *open = sc.SlotOpenLinkedFileButton(i)) {
                open->move(40, top + 120);
                open->show();
            }
            if (auto *show = sc.SlotShowLinkedFileButton(i)) {
                show->move(130, top + 120);
                show->show();
            }
            placeMoves(inFolder);
        }
        if (above) {
            if (auto *player = sc.SlotAudioPlayer(i))
                player->hide();
            if (auto *field = sc.SlotTextField(i))
                field->hide();
        }
        contentTop += slot.Height;
    }
    c.SlotList->update();
}

void RiffPageController::SlotList_Paint(QPainter &g)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    const QSize canvas(g.device()->width(), g.device()->height());
    if (!riff) {
        SlotListPainter::paintEmpty(g, canvas);
        return;
    }
    SlotControls &sc = mWindow.slotControls();
    const int W = canvas.width();
    const int offset = scrollOffset();
    const int V = mWindow.controls().SlotList->height();
    int contentTop = 0;
    for (int i = 0; i < riff->Slot.size(); ++i) {
        RiffSlot &slot = *riff->Slot[i];
        if (contentTop + slot.Height >= offset) {
            const int top = contentTop - offset;
            const int h = slot.Height;
            const auto moves = [&] {
                drawButton(g, sc.SlotMoveUpButton(i));
                drawButton(g, sc.SlotMoveDownButton(i));
            };
            if (isType(slot, "Audio")) {
                SlotListPainter::paintAudioSlot(g, top, h, W, audioCollapsed(SlotListPainter::audioPlayerRect(top, h, W), V));
                if (!slot.IsBeingEdited)
                    drawButton(g, sc.SlotEditButton(i));
                drawButton(g, sc.SlotRemoveButton(i));
                moves();
            } else if (isType(slot, "Video")) {
                SlotListPainter::paintVideoSlot(g, top, h, W, slot.IsBeingEdited);
                bool collapsed = false;
                clippedVideoPlayer(SlotListPainter::videoPlayerRect(top, W, slot.IsBeingEdited), V, &collapsed);
                if (collapsed)
                    g.fillRect(QRect(0, top + 5, W, SlotListPainter::VideoDisplayHeight + SlotGeometry::MovieControllerHeight),
                               SlotListPainter::Background);
                // A file that did not open as a movie: the notice stands where its player would.
                const MoviePlayer *player = sc.SlotAudioPlayer(i);
                if (!slot.IsBeingEdited && player && !player->hasMovie()) {
                    g.save();
                    mWindow.media().DrawInvalidVideoMessage(g, top, 0, 5);
                    g.restore();
                }
                if (!slot.IsBeingEdited)
                    drawButton(g, sc.SlotEditButton(i));
                drawButton(g, sc.SlotRemoveButton(i));
                moves();
            } else if (isType(slot, "Note")) {
                SlotListPainter::paintNoteSlot(g, top, h, W);
                drawButton(g, sc.SlotRemoveButton(i));
                moves();
            } else if (isType(slot, "Transcription")) {
                PainterCanvas canvasPainter(g, W);
                TranscriptionPaintOptions options;
                options.top = top;
                options.slotListBackground = mWindow.state().SlotListBackgroundColor;
                if (auto *remove = sc.SlotRemoveButton(i))
                    options.removeButtonPicture = remove->theDisplayPicture;
                if (auto *edit = sc.SlotEditButton(i))
                    options.editButtonPicture = edit->theDisplayPicture;
                TranscriptionEditController &editing = mWindow.transcriptionEdit();
                options.stripButtons = editing.editingStripButtons(i);
                options.drawDropTarget = editing.dropTargetPainter(i, top);
                options.dragPicturePoint = editing.dragPicturePoint(i, top);
                PaintTranscription(canvasPainter, mWindow.pictures(), slot, options);
                moves();
            } else if (isType(slot, "LinkedFile")) {
                PaintLinkedFileSlot(i, top, g);
            }
            SlotListPainter::paintSeparators(g, top, slot.Height, W, i == 0);
        }
        contentTop += slot.Height;
    }
    SlotListPainter::paintBelowSlots(g, contentTop - offset, canvas, !riff->Slot.isEmpty());
}

const RiffPageController::LinkedPanel &RiffPageController::linkedPanel(const QString &path)
{
    auto found = mLinkedPanels.find(path);
    if (found != mLinkedPanels.end())
        return *found;
    LinkedPanel panel;
    panel.details = linkedFileDetails(path);
    panel.picture = linkedFilePreview(path);
    if (panel.picture.isNull() && panel.details.exists)
        panel.picture = QFileIconProvider().icon(QFileInfo(path)).pixmap(128, 128).toImage();
    if (panel.details.isFolder) {
        panel.sizing = true;
        // A folder may be large: its size is counted away from the event loop and shown when ready.
        std::weak_ptr<int> alive = mAlive;
        QThreadPool::globalInstance()->start([this, alive, path] {
            const QString size = FileSizeString(folderContentSize(path));
            QMetaObject::invokeMethod(QCoreApplication::instance(), [this, alive, path, size] {
                if (alive.expired())
                    return;
                auto panel = mLinkedPanels.find(path);
                if (panel == mLinkedPanels.end())
                    return;
                panel->details.size = size;
                panel->sizing = false;
                mWindow.controls().SlotList->update();
            }, Qt::QueuedConnection);
        });
    }
    return *mLinkedPanels.insert(path, panel);
}

void RiffPageController::PaintLinkedFileSlot(int index, int top, QPainter &g)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff || index < 0 || index >= riff->Slot.size())
        return;
    const RiffSlot &slot = *riff->Slot[index];
    SlotControls &sc = mWindow.slotControls();
    const int W = g.device()->width();
    g.fillRect(QRect(0, top, W, SlotGeometry::LinkedFileHeight), mWindow.state().SlotListBackgroundColor);
    const bool inFolder = !riff->SongRiffFolder.isEmpty();
    if (inFolder)
        drawButton(g, sc.SlotRemoveButton(index));

    const LinkedPanel &panel = linkedPanel(slot.ExternalLinkedFile);
    const LinkedFileDetails &d = panel.details;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    g.setFont(font);
    // The labels' grey would hardly read on the panel's: they are darkened until they do.
    const QColor background = mWindow.state().SlotListBackgroundColor;
    g.setPen(SlotListPainter::readableOn(QColor(0x55, 0x55, 0x55), background));
    const int line = QFontMetrics(font).height();
    const QStringList labels{QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("Size"),
                             QStringLiteral("Created"), QStringLiteral("Modified")};
    for (int k = 1; k <= 5; ++k)
        g.drawText(QPoint(40, top + 30 + k * line), labels.at(k - 1));
    font.setBold(false);
    g.setFont(font);
    g.setPen(Qt::white);
    const QStringList values{QFontMetrics(font).elidedText(d.name, Qt::ElideMiddle, 375), d.kind,
                             panel.sizing ? QString() : d.size, d.created, d.modified};
    for (int k = 1; k <= 5; ++k)
        g.drawText(QPoint(120, top + 30 + k * line), values.at(k - 1));
    if (!panel.picture.isNull())
        g.drawImage(QPoint(500, top + 30), panel.picture);
    drawButton(g, sc.SlotOpenLinkedFileButton(index));
    drawButton(g, sc.SlotShowLinkedFileButton(index));
    if (inFolder) {
        drawButton(g, sc.SlotMoveUpButton(index));
        drawButton(g, sc.SlotMoveDownButton(index));
    }
}

void RiffPageController::RefreshEditFieldsTimer_Action()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    SlotControls &sc = mWindow.slotControls();
    for (int i = 0; i < riff->Slot.size(); ++i)
        if (auto *field = sc.SlotTextField(i))
            field->viewport()->update();
}

void RiffPageController::ResizeEditFieldTimer_Action()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    SlotControls &sc = mWindow.slotControls();
    for (int i = 0; i < riff->Slot.size(); ++i) {
        RiffSlot &slot = *riff->Slot[i];
        auto *field = sc.SlotTextField(i);
        // A note not read yet keeps the height its file suggests until it is read.
        if (!isType(slot, "Note") || !field || mWindow.riffSlots().isNotePending(i))
            continue;
        field->document()->setTextWidth(field->viewport()->width());
        slot.Height = SlotGeometry::noteBandHeight(field->document()->size().height());
    }
    LayoutSlotControls();
    // The caret of the note being typed into stays in view: after a long paste it is at the
    // paste's end, which may lie below the page's screen.
    const Window1Controls &c = mWindow.controls();
    if (mBarIsCollages)
        return;
    for (int i = 0; i < riff->Slot.size(); ++i) {
        auto *field = sc.SlotTextField(i);
        if (!field || !field->hasFocus() || !field->isVisible())
            continue;
        const QRect caret = field->cursorRect().translated(field->viewport()->mapTo(c.SlotList, QPoint()));
        int step = 0;
        if (caret.bottom() >= c.SlotList->height())
            step = caret.bottom() + 1 - c.SlotList->height();
        else if (caret.top() < 0)
            step = caret.top();
        if (step != 0)
            c.ScrollBar1->setValue(c.ScrollBar1->value() + step); // lays the page out again
        break;
    }
}

namespace {

const QChar Return(13);
const QChar Tab(9);
const QChar Escape(27);

} // namespace

void RiffPageController::closeEntry(TextField *field)
{
    // Emptied before it is hidden: the focus loss that hiding may raise then adds nothing.
    field->clear();
    field->hide();
    mWindow.controls().RiffHeader->update();
}

void RiffPageController::commitEntry(bool characteristic)
{
    const Window1Controls &c = mWindow.controls();
    TextField *field = characteristic ? c.CharacteristicEntryField : c.ProgressionEntryField;
    const QString text = filterChoiceText(field->text());
    const int row = mWindow.state().CharacteristicRowBeingEdited;
    const int column = mWindow.state().CharacteristicColumnBeingEdited;
    closeEntry(field);
    if (characteristic)
        UpdateCharacteristicPreference(text, row, column);
    else
        UpdateProgressionPreference(text, row);
}

bool RiffPageController::CharacteristicEntryField_KeyDown(const QString &key)
{
    if (key == QLatin1String(",") || key == QLatin1String("\"") || key == QLatin1String(";"))
        return true;
    if (key == Return || key == Tab)
        commitEntry(true);
    else if (key == Escape)
        closeEntry(mWindow.controls().CharacteristicEntryField);
    return false;
}

void RiffPageController::CharacteristicEntryField_LostFocus()
{
    if (mWindow.controls().CharacteristicEntryField->isVisible())
        commitEntry(true);
}

bool RiffPageController::ProgressionEntryField_KeyDown(const QString &key)
{
    if (key == QLatin1String(",") || key == QLatin1String("\"") || key == QLatin1String(";"))
        return true;
    if (key == Return || key == Tab)
        commitEntry(false);
    else if (key == Escape)
        closeEntry(mWindow.controls().ProgressionEntryField);
    return false;
}

void RiffPageController::ProgressionEntryField_LostFocus()
{
    if (mWindow.controls().ProgressionEntryField->isVisible())
        commitEntry(false);
}

void RiffPageController::EntryField_TextChange(TextField *field)
{
    const QString text = field->text();
    const QString kept = filterChoiceText(text);
    if (kept == text)
        return;
    const int cursor = std::max(0, int(field->cursorPosition() - (text.size() - kept.size())));
    field->setText(kept);
    field->setCursorPosition(cursor);
}

void RiffPageController::CreateProgressionMenus()
{
    if (!mProgressionCategories.isEmpty())
        return;
    mProgressionCategories = StandardProgressions::categories();
    MenuBar1 &bar = mWindow.menuBar1();
    QMenu *menu = bar.menu(QStringLiteral("ProgressionMenu"));
    if (!menu)
        return;
    if (QAction *placeholder = bar.item(QStringLiteral("ProgressionCategory")))
        menu->removeAction(placeholder);
    QList<QMenu *> submenus;
    for (const QString &category : std::as_const(mProgressionCategories))
        submenus.append(new QMenu(category, menu));
    for (const QString &record : StandardProgressions::records()) {
        const QStringList fields = record.split(QLatin1Char(';'));
        for (int c = 0; c < mProgressionCategories.size(); ++c) {
            if (mProgressionCategories.at(c).compare(fields.at(0), Qt::CaseInsensitive) != 0)
                continue;
            QAction *item = submenus.at(c)->addAction(fields.at(1));
            QObject::connect(item, &QAction::triggered, menu, [this, name = fields.at(1)] {
                if (const auto bands = StandardProgressions::find(name))
                    SetRiffToStandardProgression(bands->chords, bands->modifiers, bands->timeSignatures);
            });
            break;
        }
    }
    for (QMenu *submenu : std::as_const(submenus))
        menu->addMenu(submenu);
    mWindow.requestMenuUpdate();
}

void RiffPageController::SetRiffToStandardProgression(const QString &chords, const QString &modifiers,
                                                      const QString &timeSignatures)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    // A linked file shown alone has no header to keep a progression in.
    if (!riff || riff->SongRiffFolder.isEmpty())
        return;
    mWindow.libraryStorage().SaveSongRiffHeaderChange(*riff, [&](SongRiff &r) {
        r.ProgressionString = chords;
        r.ProgressionModifierString = modifiers;
        r.ProgressionTimeSignatureString = timeSignatures;
    });
    mWindow.controls().RiffHeader->update();
    if (mWindow.controls().MiniPickerView)
        mWindow.controls().MiniPickerView->update();
}

void RiffPageController::SetPrintMenuEnabledState()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    QStringList types;
    if (riff)
        for (const RiffSlotPtr &slot : riff->Slot)
            types << slot->Type;
    mWindow.state().PrintMenuState = SlotGeometry::hasPrintableSlot(types);
    mWindow.requestMenuUpdate();
}

void RiffPageController::PrintSlotList()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    // Every note is printed, also those not scrolled into view yet.
    mWindow.riffSlots().loadAllNotes();
    QPrinter printer(QPrinter::HighResolution);
    if (mWindow.state().myPageSetup)
        printer.setPageLayout(*mWindow.state().myPageSetup);
    if (!mWindow.ports().printDialog->showPrintDialog(printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        mWindow.ports().messageDialog->showMessage(QStringLiteral("The riff could not be printed."),
                                                   QStringLiteral("The printer could not be opened."));
        return;
    }
    SlotControls &sc = mWindow.slotControls();
    printRiffSlots(painter, printer, *riff, mWindow.pictures(), [&sc](int index) -> const QTextDocument * {
        const ExpandingFTC *field = sc.SlotTextField(index);
        return field ? field->document() : nullptr;
    });
    painter.end();
}

void RiffPageController::ChangeRiffDate()
{
    mWindow.search().ChangeRiffDate();
}

QStringList RiffPageController::ProgressionCategoryData()
{
    return mProgressionCategories;
}

} // namespace lumicord
