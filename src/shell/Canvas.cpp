/*
 * Paints the backdrop with the owner's drawing over it and routes the mouse to the owner's
 * handlers; a press handler that returns true claims the mouse, and drags and the release are
 * passed on only under that claim.
 */
#include "shell/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumicord {

Canvas::Canvas(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const QImage &picture)
{
    mBackdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (!mBackdrop.isNull())
        g.drawImage(QPoint(0, 0), mBackdrop);
    Event_Paint(g);
}

void Canvas::Event_Paint(QPainter &g)
{
    if (mPaint)
        mPaint(g);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    mContextualClick = event->button() == Qt::RightButton
                       || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
    mMouseClaimed = mMouseDown && mMouseDown(at.x(), at.y());
    // The flag lasts only for the press handler's run, so IsContextualClick() must be asked from
    // inside it.
    mContextualClick = false;
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mMouseClaimed)
        return;
    // The claim ends before the handler runs, and even when no handler is set.
    mMouseClaimed = false;
    const QPoint at = event->position().toPoint();
    if (mMouseUp)
        mMouseUp(at.x(), at.y());
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!mMouseClaimed || !mMouseDrag)
        return;
    const QPoint at = event->position().toPoint();
    mMouseDrag(at.x(), at.y());
}

} // namespace lumicord
