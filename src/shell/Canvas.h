#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace lumicord {

/// A control that its owner draws: the background is erased, the backdrop picture is drawn, then
/// the owner's paint handler; mouse presses go to the owner's handlers.
class Canvas : public QWidget {
    Q_OBJECT
public:
    /// Draws the control's content into a painter on the control.
    using PaintHandler = std::function<void(QPainter &g)>;
    /// Answers a press at (x, y); true claims the mouse, so that the release reaches MouseUp.
    using MouseDownHandler = std::function<bool(int x, int y)>;
    /// Answers the release at (x, y) of a claimed press.
    using MouseUpHandler = std::function<void(int x, int y)>;
    /// Answers a move of the mouse while a claimed press is held.
    using MouseDragHandler = std::function<void(int x, int y)>;

    explicit Canvas(QWidget *parent = nullptr);

    /// Returns the picture drawn under the owner's drawing; a null image for none.
    QImage Backdrop() const { return mBackdrop; }
    /// Sets the picture drawn under the owner's drawing at the top left corner; null for none.
    void setBackdrop(const QImage &picture);

    void setPaintHandler(PaintHandler handler) { mPaint = std::move(handler); }
    void setMouseDownHandler(MouseDownHandler handler) { mMouseDown = std::move(handler); }
    void setMouseUpHandler(MouseUpHandler handler) { mMouseUp = std::move(handler); }
    void setMouseDragHandler(MouseDragHandler handler) { mMouseDrag = std::move(handler); }
    /// True while the press being answered asks for a contextual menu (the right button, or the
    /// left one with Ctrl held).
    bool IsContextualClick() const { return mContextualClick; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    /// Draws the control's own content over the backdrop; by default the paint handler's.
    virtual void Event_Paint(QPainter &g);

private:
    QImage mBackdrop;
    PaintHandler mPaint;
    MouseDownHandler mMouseDown;
    MouseUpHandler mMouseUp;
    MouseDragHandler mMouseDrag;
    bool mMouseClaimed = false;
    bool mContextualClick = false;
};

} // namespace lumicord
