#include "shell/CanvasInvisibleButton.h"

namespace lumicord {

CanvasInvisibleButton::CanvasInvisibleButton(const ClockPort &clock, QWidget *parent)
    : ClickableCanvas(clock, parent)
{
}

void CanvasInvisibleButton::Released(bool inside)
{
    if (inside)
        emit Action();
}

void CanvasInvisibleButton::paintEvent(QPaintEvent *)
{
    // The owner draws the area under the button.
}

} // namespace lumicord
