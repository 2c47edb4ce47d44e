#pragma once

#include "shell/ClickableCanvas.h"

namespace lumicord {

/// A push button drawn from pictures: normal, pressed and disabled. A click raises Action, between
/// the release's repaint and MouseUp.
class CanvasButton : public ClickableCanvas {
    Q_OBJECT
public:
    CanvasButton(const ClockPort &clock, QWidget *parent = nullptr);

    QImage PicNormal;
    QImage PicPressed;
    QImage PicDisabled;

    /// Drops the backdrop its creator set, so that the button draws only its pictures, then
    /// raises Open. Called once, when the window's controls open.
    void Event_Open();

    /// Returns the picture the button shows in its present state.
    QImage shownPicture() const;

signals:
    void Action();
    void Open();

protected:
    void Released(bool inside) override;
    void Event_Paint(QPainter &g) override;
};

} // namespace lumicord
