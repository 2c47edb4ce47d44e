/*
 * Draws name cells indented by depth, with a triangle on folder rows, and turns a press on that
 * triangle into expanding or collapsing the row. Painting and hit testing both go through
 * triangleRect, so the clickable area follows the drawn one.
 */
#include "shell/LibraryRowDelegate.h"

#include "librarylist/LibraryRowModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumicord {

namespace {

constexpr int IndentPerLevel = 16;
constexpr int TriangleWidth = 16;

} // namespace

QRect LibraryRowDelegate::triangleRect(const QRect &cell, int depth)
{
    // In a cell starting at x = 0, depth 2 gives a left edge of 2 + 2 * 16 = 34 and covers x = 34
    // to 49, over the cell's full height.
    return QRect(cell.left() + 2 + depth * IndentPerLevel, cell.top(), TriangleWidth, cell.height());
}

void LibraryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int depth = index.data(LibraryRowModel::DepthRole).toInt();
    const QRect triangle = triangleRect(option.rect, depth);
    QStyleOptionViewItem text(option);
    // QRect::right() is the last pixel inside, so a triangle ending at 49 puts the text at 51, one
    // free pixel between.
    text.rect.setLeft(triangle.right() + 2);
    // The selection covers the whole cell, the indentation too.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    QStyledItemDelegate::paint(painter, text, index);

    if (!index.data(LibraryRowModel::IsFolderRole).toBool())
        return;
    const bool expanded = index.data(LibraryRowModel::ExpandedRole).toBool();
    const QPointF c = QRectF(triangle).center();
    QPainterPath path;
    if (expanded) {
        path.moveTo(c.x() - 4, c.y() - 2);
        path.lineTo(c.x() + 4, c.y() - 2);
        path.lineTo(c.x(), c.y() + 3);
    } else {
        path.moveTo(c.x() - 2, c.y() - 4);
        path.lineTo(c.x() + 3, c.y());
        path.lineTo(c.x() - 2, c.y() + 4);
    }
    path.closeSubpath();
    // The view's painter is borrowed, so the hint, pen and brush changed for the triangle are put
    // back.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(option.state & QStyle::State_Selected ? option.palette.highlightedText()
                                                             : QBrush(QColor(0x60, 0x60, 0x60)));
    painter->drawPath(path);
    painter->restore();
}

bool LibraryRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    // Null for a model of another class; the press then goes to the base class.
    auto *rows = qobject_cast<LibraryRowModel *>(model);
    if (rows && index.column() == 0 && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int row = index.row();
        if (rows->isFolderRow(row)
            && triangleRect(option.rect, rows->depth(row)).contains(mouse->position().toPoint())) {
            rows->setExpanded(row, !rows->Expanded(row));
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace lumicord
