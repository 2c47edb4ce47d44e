#pragma once

#include "shell/Canvas.h"

namespace lumicord {

class ClockPort;

/// The mouse model the picture buttons share. A press shows the pressed look and raises
/// MouseDown, unless it comes less than 0.3 s after the last release: then it raises
/// DoubleClicked and presses nothing. Every release stamps LastClickTime, clears Pressed and,
/// strictly inside the button, counts as a click; MouseUp follows wherever it happened.
class ClickableCanvas : public Canvas {
    Q_OBJECT
public:
    qint64 LastClickTime = 0; ///< clock reading at the latest release; 0 at first
    bool Pressed = false;     ///< the mouse went down on the button and is not yet released

signals:
    void DoubleClicked(int x, int y);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);

protected:
    ClickableCanvas(const ClockPort &clock, QWidget *parent);

    /// Handles a release after Pressed was cleared, before MouseUp; `inside` tells whether it
    /// counts as a click.
    virtual void Released(bool inside) = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const ClockPort &mClock;
};

} // namespace lumicord
