#pragma once

#include "shell/ClickableCanvas.h"

namespace lumicord {

/// A click area over something its owner draws: it draws nothing, and the owner draws the area
/// pressed while Pressed is true, repainting from its MouseDown and MouseUp handlers.
class CanvasInvisibleButton : public ClickableCanvas {
    Q_OBJECT
public:
    CanvasInvisibleButton(const ClockPort &clock, QWidget *parent = nullptr);

signals:
    void Action();

protected:
    void Released(bool inside) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace lumicord
