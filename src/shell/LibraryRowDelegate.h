#pragma once

#include <QStyledItemDelegate>

namespace lumicord {

/// Draws the library list's rows plainly until the list draws its own: each name indented by its
/// level, folder rows with a disclosure triangle that expands and collapses them when clicked.
class LibraryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// Returns the area of a row's name cell that holds its disclosure triangle.
    static QRect triangleRect(const QRect &cell, int depth);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

} // namespace lumicord
