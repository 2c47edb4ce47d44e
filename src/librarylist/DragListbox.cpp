/*
 * Turns a held press on a table row into a drag of the selected row. The press starts DragTimer,
 * whose ticks poll the button, grab the mouse and scroll, while mouse moves work out the drop row
 * and repaint around it. The first tick that finds the button up ends the drag and asks the
 * validate handler, then calls the drag handler if it agrees. Painting reads isDragging and
 * RowNumberDraggingOver, so both change before a repaint is requested.
 */
#include "librarylist/DragListbox.h"

#include "librarylist/LibraryListGeometry.h"
#include "platform/ports/PointerPort.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace lumicord {

DragListbox::DragListbox(const PointerPort &pointer, QWidget *parent)
    : QTableView(parent)
    , mPointer(pointer)
{
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // The scroll bar then counts rows, not pixels, which the drop-row calculation and the
    // auto-scrolling rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

int DragListbox::ListIndex() const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void DragListbox::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (index.isValid()) {
        if (!DragTimer) {
            DragTimer = std::make_unique<QTimer>();
            DragTimer->setInterval(500);
            connect(DragTimer.get(), &QTimer::timeout, this, &DragListbox::tick);
        }
        // Starting again restarts the period: the next tick comes a whole period after this press.
        DragTimer->start();
        const QRect cell = visualRect(index);
        // Even a press the handler swallows has started the timer and can become a drag, but the
        // view does not then select the row itself.
        if (mCellClick && mCellClick(index.row(), index.column(), at.x() - cell.left(), at.y() - cell.top()))
            return;
    }
    QTableView::mousePressEvent(event);
}

void DragListbox::mouseMoveEvent(QMouseEvent *event)
{
    // While the button is held after a press on a row, the view must not move the selection: the
    // selected row is the one dragged.
    if (event->buttons() != Qt::NoButton && DragTimer && DragTimer->isActive()) {
        if (isDragging) {
            const int old = RowNumberDraggingOver;
            CalculateRowNumberOfDragReorder();
            if (old != RowNumberDraggingOver) {
                redrawAround(old);
                redrawAround(RowNumberDraggingOver);
            }
        }
        return;
    }
    QTableView::mouseMoveEvent(event);
}

bool DragListbox::pointerInside() const
{
    return viewport()->rect().contains(viewport()->mapFromGlobal(mPointer.globalPosition()));
}

void DragListbox::CalculateRowNumberOfDragReorder()
{
    if (!isDragging || !model())
        return;
    const int y = viewport()->mapFromGlobal(mPointer.globalPosition()).y();
    const int row = ListGeometry::dropRowAt(y, verticalHeader()->defaultSectionSize(), verticalScrollBar()->value(),
                                            model()->rowCount());
    if (row != RowNumberDraggingOver)
        RowNumberDraggingOver = row;
}

bool DragListbox::ValidateDrag() const
{
    return mValidate && mValidate(ListIndex(), RowNumberDraggingOver);
}

void DragListbox::tick()
{
    if (mPointer.isButtonDown()) {
        DragTimer->setInterval(100);
        if (!isDragging) {
            isDragging = true;
            viewport()->grabMouse();
        }
        IsMouseInside = pointerInside();
        if (!IsMouseInside) {
            const QRect onScreen(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
            const int rows = ListGeometry::autoScrollRows(mPointer.globalPosition(), onScreen);
            if (rows != 0)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
        }
        return;
    }
    // Copied because the member goes back to -1 before the repaint that removes its mark. After a
    // short click isDragging was never set, so no handler is called and only the reset happens.
    const int dropRow = RowNumberDraggingOver;
    if (isDragging) {
        // Grab and flag are given up before the handlers run, so code they call finds no drag
        // under way.
        viewport()->releaseMouse();
        isDragging = false;
        IsDragValid = mValidate && mValidate(ListIndex(), dropRow);
        if (IsDragValid && mDragRows)
            mDragRows(ListIndex(), dropRow);
    }
    isDragging = false;
    RowNumberDraggingOver = -1;
    redrawAround(dropRow);
    DragTimer->stop();
}

void DragListbox::redrawRow(int row)
{
    if (row < 0 || !model()) {
        viewport()->update();
        return;
    }
    const QRect rect = visualRect(model()->index(row, 0));
    // The mark overhangs its cell by a few pixels, so the band is widened above and below.
    viewport()->update(QRect(0, rect.top() - 4, viewport()->width(), rect.height() + 8));
}

void DragListbox::redrawAround(int row)
{
    // A mark after row 4 lies on the border of rows 4 and 5, so both are repainted.
    redrawRow(row);
    if (model() && row < model()->rowCount())
        redrawRow(row + 1);
}

void DragListbox::paintInsertionMark(QPainter &g, int row, int column, QSize cell)
{
    if (!isDragging) {
        IsDragValid = false;
        return;
    }
    const int d = RowNumberDraggingOver;
    if (!ValidateDrag())
        return;
    IsDragValid = true;
    QPen pen(Qt::black);
    pen.setWidth(3);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    // With d = 4, row 5 draws the circle and the line at its top edge, and row 4 draws the circle
    // again from 3 pixels above its own bottom, so the part in each row is painted.
    if (row == d + 1) {
        if (column == 0) {
            g.drawEllipse(QRect(10, -3, 10, 10));
            g.drawLine(20, 0, cell.width(), 0);
        } else {
            g.drawLine(0, 0, cell.width(), 0);
        }
    } else if (row == d && column == 0) {
        g.drawEllipse(QRect(10, ListGeometry::RowHeight - 3, 10, 10));
    }
    g.setPen(QPen(Qt::black, 1));
}

} // namespace lumicord
