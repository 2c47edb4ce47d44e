/*
 * Draws a button from one picture per state and raises Action when a press is released inside it.
 */
#include "shell/CanvasButton.h"

#include <QPainter>

namespace lumicord {

CanvasButton::CanvasButton(const ClockPort &clock, QWidget *parent)
    : ClickableCanvas(clock, parent)
{
}

void CanvasButton::Event_Open()
{
    setBackdrop(QImage());
    emit Open();
}

QImage CanvasButton::shownPicture() const
{
    // Tested first, so a button disabled while held down shows PicDisabled whatever Pressed says.
    if (!isEnabled())
        return PicDisabled;
    return Pressed ? PicPressed : PicNormal;
}

void CanvasButton::Released(bool inside)
{
    update();
    if (inside)
        emit Action();
}

void CanvasButton::Event_Paint(QPainter &g)
{
    const QImage picture = shownPicture();
    if (!picture.isNull())
        g.drawImage(QPoint(0, 0), picture);
}

} // namespace lumicord
