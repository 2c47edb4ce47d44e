/*
 * Turns mouse events into signals and state pictures for the two slot buttons. SlotCanvasButton
 * handles press and release itself: mClaimed carries the handler's answer from one to the other,
 * and LastClickTime lets the next press be recognised as a double click. SlotCanvasToggleButton
 * builds on ClickableCanvas and derives its picture from mEnabled, Value and Pressed.
 */
#include "slots/SlotCanvasButton.h"

#include "platform/ports/ClockPort.h"
#include "shell/ButtonClicks.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumicord {

SlotCanvasButton::SlotCanvasButton(const ClockPort &clock, QWidget *parent)
    : Canvas(parent)
    , mClock(clock)
{
}

void SlotCanvasButton::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    theDisplayPicture = enabled ? PicNormal : PicDisabled;
}

void SlotCanvasButton::Event_Open()
{
    theDisplayPicture = PicNormal;
    setBackdrop(QImage());
    emit Open();
}

void SlotCanvasButton::repaintParent()
{
    // Event_Paint draws nothing, so a new picture appears only when the parent paints again.
    if (parentWidget())
        parentWidget()->update();
}

void SlotCanvasButton::mousePressEvent(QMouseEvent *event)
{
    mClaimed = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (ButtonClicks::isDoubleClick(mClock.microseconds(), LastClickTime)) {
        emit DoubleClicked(at.x(), at.y());
        // Claimed without asking mMouseDown, so the release is still handled; Pressed and the
        // picture stay as they were.
        mClaimed = true;
        return;
    }
    Pressed = true;
    theDisplayPicture = mEnabled ? PicPressed : PicDisabled;
    update();
    repaintParent();
    // Without a handler that claims it, no release follows and the button raises no Action.
    mClaimed = mMouseDown && mMouseDown(at.x(), at.y());
}

void SlotCanvasButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !mClaimed)
        return;
    mClaimed = false;
    const QPoint at = event->position().toPoint();
    // Set only for a claimed release, even one outside the button.
    LastClickTime = mClock.microseconds();
    Pressed = false;
    theDisplayPicture = mEnabled ? PicNormal : PicDisabled;
    update();
    repaintParent();
    // The button is already back in its released state when the signals go out. A release outside
    // raises MouseUp alone.
    if (ButtonClicks::isInside(at.x(), at.y(), width(), height()))
        emit Action();
    emit MouseUp(at.x(), at.y());
}

void SlotCanvasButton::Event_Paint(QPainter &)
{
    // The slot list draws theDisplayPicture under the button; drawing here as well could show a
    // picture the slot list no longer shows, over another slot.
}

SlotCanvasToggleButton::SlotCanvasToggleButton(const ClockPort &clock, QWidget *parent)
    : ClickableCanvas(clock, parent)
{
}

void SlotCanvasToggleButton::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    showState();
}

void SlotCanvasToggleButton::setValue(bool value)
{
    Value = value;
    showState();
}

void SlotCanvasToggleButton::showState()
{
    theDisplayPicture = shownPicture();
    update();
}

void SlotCanvasToggleButton::mousePressEvent(QMouseEvent *event)
{
    ClickableCanvas::mousePressEvent(event);
    // Runs after the base class so that the picture follows Pressed as the press left it.
    showState();
}

QImage SlotCanvasToggleButton::shownPicture() const
{
    // Disabled outranks both other flags; an enabled button with Value true and Pressed false
    // shows PicToggled.
    if (!mEnabled)
        return PicDisabled;
    if (Value)
        return Pressed ? PicToggledPressed : PicToggled;
    return Pressed ? PicNormalPressed : PicNormal;
}

void SlotCanvasToggleButton::Event_Open()
{
    theDisplayPicture = PicNormal;
}

void SlotCanvasToggleButton::Released(bool inside)
{
    if (inside) {
        // Value and picture change before Action, so its handlers see the new state.
        Value = !Value;
        theDisplayPicture = shownPicture();
        emit Action();
    }
    // An Action handler may have called setValue or SetEnabled, so the picture is worked out
    // again.
    showState();
}

void SlotCanvasToggleButton::Event_Paint(QPainter &g)
{
    // Worked out afresh, so a direct write to the public Value shows at the next paint.
    const QImage picture = shownPicture();
    if (!picture.isNull())
        g.drawImage(QPoint(0, 0), picture);
}

} // namespace lumicord
