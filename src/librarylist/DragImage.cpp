/*
 * Paints DragPicture unscaled at the widget's top-left corner; while it is null, nothing is drawn.
 */
#include "librarylist/DragImage.h"

#include <QPainter>

namespace lumicord {

void DragImage::paintEvent(QPaintEvent *)
{
    if (DragPicture.isNull())
        return;
    QPainter g(this);
    g.drawImage(QPoint(0, 0), DragPicture);
}

DragImageTimer::DragImageTimer(QObject *parent)
    : QTimer(parent)
{
}

} // namespace lumicord
