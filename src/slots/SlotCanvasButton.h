#pragma once

#include "shell/Canvas.h"
#include "shell/ClickableCanvas.h"

#include <functional>

namespace lumicord {

class ClockPort;

/// A per-slot push button drawn from pictures. It draws nothing itself: it keeps the picture of
/// its state in theDisplayPicture, and the slot list draws that at the button's place when it
/// paints the slot. Its own Enabled flag only changes its look: a disabled button still takes the
/// mouse. A press claims the release only when the MouseDown handler answers true; a press within
/// 0.3 s of the last release raises DoubleClicked instead, and its release raises Action again.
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
    /// Enables or disables the button's look: theDisplayPicture becomes the normal or the disabled
    /// picture. The caller repaints the slot list.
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
/// 0.3 s of the last release raises DoubleClicked instead. Its own Enabled flag only changes its
/// look. theDisplayPicture follows every change of state made through the button; the button also
/// draws its picture itself, as no painter of the slot list draws the record buttons yet.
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

    /// Returns whether the button looks enabled.
    bool Enabled() const { return mEnabled; }
    /// Enables or disables the button's look.
    void SetEnabled(bool enabled);
    /// Sets the button's state without a click (no Action) and shows its picture.
    void setValue(bool value);
    /// Returns the picture the button shows in its present state.
    QImage shownPicture() const;
    /// Shows the normal picture.
    void Event_Open();

signals:
    void Action();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void Released(bool inside) override;
    void Event_Paint(QPainter &g) override;

private:
    void showState();

    bool mEnabled = true;
};

} // namespace lumicord
