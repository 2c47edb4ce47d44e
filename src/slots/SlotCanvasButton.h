#pragma once

#include "shell/Canvas.h"
#include "shell/ClickableCanvas.h"

#include <functional>

namespace lumicord {

class ClockPort;

/// A per-slot push button drawn from pictures. Its own Enabled flag only changes its look: a
/// disabled button still takes the mouse. A press claims the release only when the MouseDown
/// handler answers true; a press within 0.3 s of the last release raises DoubleClicked instead.
class SlotCanvasButton : public Canvas {
    Q_OBJECT
public:
    /// Answers a press at (x, y); true to receive the release.
    using MouseDownAnswer = std::function<bool(int x, int y)>;

    SlotCanvasButton(const ClockPort &clock, QWidget *parent = nullptr);

    qint64 LastClickTime = 0;
    QImage PicNormal;
    QImage PicPressed;
    QImage PicDisabled;
    bool Pressed = false;
    QImage theDisplayPicture;

    /// Returns whether the button looks enabled.
    bool Enabled() const { return mEnabled; }
    /// Enables or disables the button's look, showing its normal or disabled picture.
    void SetEnabled(bool enabled);
    /// Sets what answers a press.
    void setMouseDownAnswer(MouseDownAnswer answer) { mMouseDown = std::move(answer); }
    /// Shows the normal picture, drops the backdrop its creator set and raises Open.
    void Event_Open();

signals:
    void Action();
    void MouseUp(int x, int y);
    void DoubleClicked(int x, int y);
    void Open();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void Event_Paint(QPainter &g) override;

private:
    void repaintParent();

    const ClockPort &mClock;
    MouseDownAnswer mMouseDown;
    bool mEnabled = true;
    bool mClaimed = false;
};

/// A per-slot two-state button drawn from pictures (the record buttons), with the mouse model of
/// the toolbar's buttons: a click inside flips Value first and then raises Action; a press within
/// 0.3 s of the last release raises DoubleClicked instead. Its own Enabled flag only changes its look.
class SlotCanvasToggleButton : public ClickableCanvas {
    Q_OBJECT
public:
    SlotCanvasToggleButton(const ClockPort &clock, QWidget *parent = nullptr);

    QImage PicNormal;
    QImage PicNormalPressed;
    QImage PicDisabled;
    bool Value = false;
    QImage PicToggled;
    QImage PicToggledPressed;
    QImage theDisplayPicture;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    /// Returns the picture the button shows in its present state.
    QImage shownPicture() const;
    /// Shows the normal picture.
    void Event_Open();

signals:
    void Action();

protected:
    void Released(bool inside) override;
    void Event_Paint(QPainter &g) override;

private:
    bool mEnabled = true;
};

} // namespace lumicord
