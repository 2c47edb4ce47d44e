#pragma once

#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>

namespace lumicord {

class PointerPort;

/// The library list: a table of rows that brings its own row dragging. The view's own drag and
/// drop stays off; a press on a row arms a timer, and a press still held when the timer fires
/// (500 ms the first time, 100 ms once a drag has happened) becomes a drag of the selected row.
/// The ticks poll the pointer port for the button and the position, scroll while the pointer is
/// above or below the list, and at release ask the owner whether the drop is allowed and tell it
/// where the row went. The mouse is grabbed during a drag, so a release outside the list is seen.
class DragListbox : public QTableView {
    Q_OBJECT
public:
    DragListbox(const PointerPort &pointer, QWidget *parent = nullptr);

    std::unique_ptr<QTimer> DragTimer; ///< made by the first press on a row, then reused
    bool IsMouseInside = false;
    bool isDragging = false;
    int RowNumberDraggingOver = -1; ///< the row the dragged row would go after; -1 none
    bool IsDragValid = false;

    /// Sets who answers whether `source` may be dropped after `after`; without it nothing may.
    void setValidateHandler(std::function<bool(int source, int after)> handler) { mValidate = std::move(handler); }
    /// Sets who carries out an accepted drop.
    void setDragRowsHandler(std::function<void(int source, int after)> handler) { mDragRows = std::move(handler); }
    /// Sets who hears a press on a row (row, column, x and y in the cell); true swallows it.
    void setCellClickHandler(std::function<bool(int, int, int, int)> handler) { mCellClick = std::move(handler); }

    /// The selected row, the one a drag moves; -1 for none.
    int ListIndex() const;
    /// Works out the drop row from the pointer's place (only while dragging).
    void CalculateRowNumberOfDragReorder();
    /// Asks the owner whether the selected row may go after the drop row.
    bool ValidateDrag() const;
    /// One tick of the drag timer: starts, follows or ends the drag.
    void tick();
    /// Draws the insertion mark over a painted cell, in the cell's coordinates.
    void paintInsertionMark(QPainter &g, int row, int column, QSize cell);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void redrawRow(int row);
    void redrawAround(int row);
    bool pointerInside() const;

    const PointerPort &mPointer;
    std::function<bool(int, int)> mValidate;
    std::function<void(int, int)> mDragRows;
    std::function<bool(int, int, int, int)> mCellClick;
};

} // namespace lumicord
