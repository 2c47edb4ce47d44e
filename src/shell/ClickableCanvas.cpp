/*
 * Turns left-button events into Pressed, the signals and the Released hook; the time of a release
 * decides how the next press is read.
 */
#include "shell/ClickableCanvas.h"

#include "platform/ports/ClockPort.h"
#include "shell/ButtonClicks.h"

#include <QMouseEvent>

namespace lumicord {

ClickableCanvas::ClickableCanvas(const ClockPort &clock, QWidget *parent)
    : Canvas(parent)
    , mClock(clock)
{
}

void ClickableCanvas::mousePressEvent(QMouseEvent *event)
{
    // The other buttons open menus of their own; only the main button clicks.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (ButtonClicks::isDoubleClick(mClock.microseconds(), LastClickTime)) {
        emit DoubleClicked(at.x(), at.y());
        // Pressed stays false, yet the release that follows still reaches Released and can count
        // as a second click.
        return;
    }
    Pressed = true;
    update();
    emit MouseDown(at.x(), at.y());
}

void ClickableCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    LastClickTime = mClock.microseconds();
    Pressed = false;
    // No repaint is requested here, so a subclass with a pressed look must call update() in
    // Released.
    Released(ButtonClicks::isInside(at.x(), at.y(), width(), height()));
    emit MouseUp(at.x(), at.y());
}

} // namespace lumicord
