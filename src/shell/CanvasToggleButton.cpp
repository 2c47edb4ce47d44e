/*
 * Picks one of five pictures from the enabled state, Value and Pressed, and repaints after each
 * release.
 */
#include "shell/CanvasToggleButton.h"

#include <QPainter>

namespace lumicord {

CanvasToggleButton::CanvasToggleButton(const ClockPort &clock, QWidget *parent)
    : ClickableCanvas(clock, parent)
{
}

QImage CanvasToggleButton::shownPicture() const
{
    if (!isEnabled())
        return PicDisabled;
    if (Value)
        return Pressed ? PicToggledPressed : PicToggled;
    return Pressed ? PicNormalPressed : PicNormal;
}

void CanvasToggleButton::Released(bool inside)
{
    if (inside && mAction && mAction())
        Value = !Value;
    // Needed even when nothing flips: the base class cleared Pressed without repainting, so the
    // pressed picture would stay.
    update();
}

void CanvasToggleButton::Event_Paint(QPainter &g)
{
    // Drawn over the backdrop its creator set, which stays.
    const QImage picture = shownPicture();
    if (!picture.isNull())
        g.drawImage(QPoint(0, 0), picture);
}

} // namespace lumicord
