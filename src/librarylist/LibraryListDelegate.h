#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace lumicord {

class LibraryListController;

/// Draws the library list's cells through the main window's paint handlers, in each cell's own
/// coordinates: the background handler first, then the disclosure triangle and the row picture,
/// then the text handler (or the cell's text plainly when the handler leaves it), then the
/// insertion mark of a row drag. A click on a folder row's triangle expands or collapses it.
class LibraryListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    LibraryListDelegate(LibraryListController &controller, QObject *parent = nullptr);

    /// The area of a name cell (in the cell's coordinates) that holds its disclosure triangle.
    static QRect triangleRect(int cellHeight, int depth);
    /// Where the list puts the text of a name cell, after the indentation, triangle and picture.
    static int textLeft(int column, int depth);

    /// Sets what draws over a cell after it is painted (the drag's insertion mark); arguments: the
    /// cell's painter, row, column and size.
    void setOverlay(std::function<void(QPainter &, int, int, QSize)> overlay) { mOverlay = std::move(overlay); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    LibraryListController &mController;
    std::function<void(QPainter &, int, int, QSize)> mOverlay;
};

} // namespace lumicord
