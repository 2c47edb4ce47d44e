#pragma once

#include "shell/ClickableCanvas.h"

namespace lumicord {

/// A push button that draws a second picture, its icon, over its face: the flag button, whose
/// icon shows the flag colour it applies.
class IconDisplayButton : public ClickableCanvas {
    Q_OBJECT
public:
    IconDisplayButton(const ClockPort &clock, QWidget *parent = nullptr);

    QImage PicNormal;
    QImage PicPressed;
    QImage PicDisabled;
    QImage Icon;        ///< drawn over the face, paler while disabled
    int IconNumber = 0; ///< what the icon stands for, kept for the owner
    int IconDx = 0;     ///< shift of the icon from the centre, to the right
    int IconDy = 0;     ///< shift of the icon from the centre, downwards

    /// Returns the button's face and icon as it paints them now.
    QImage face() const;

    /// Returns where the icon's top left corner lies on the face.
    QPoint iconPosition() const;

signals:
    void Action();

protected:
    void Released(bool inside) override;
    void Event_Paint(QPainter &g) override;
};

/// Returns `icon` washed with white as a disabled button shows it, its outline kept.
QImage paleIcon(const QImage &icon);

} // namespace lumicord
