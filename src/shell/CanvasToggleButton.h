#pragma once

#include "shell/ClickableCanvas.h"

#include <functional>

namespace lumicord {

/// A two-state button drawn from pictures. A click asks the Action handler, which still sees the
/// old Value and answers whether the button flips; without a handler it never flips.
class CanvasToggleButton : public ClickableCanvas {
    Q_OBJECT
public:
    /// Answers a click: true lets Value flip.
    using ActionHandler = std::function<bool()>;

    CanvasToggleButton(const ClockPort &clock, QWidget *parent = nullptr);

    QImage PicNormal;
    QImage PicNormalPressed;
    QImage PicDisabled;
    bool Value = false; ///< toggled; setting it does not repaint the button
    QImage PicToggled;
    QImage PicToggledPressed;

    /// Sets what answers a click.
    void setActionHandler(ActionHandler handler) { mAction = std::move(handler); }

    /// Returns the picture the button shows in its present state.
    QImage shownPicture() const;

protected:
    void Released(bool inside) override;
    void Event_Paint(QPainter &g) override;

private:
    ActionHandler mAction;
};

} // namespace lumicord
