#include "librarylist/LibraryRowModel.h"

namespace lumicord {

LibraryRowModel::LibraryRowModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    setExpandHandler(nullptr);
    setCollapseHandler(nullptr);
}

int LibraryRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mRows.size());
}

int LibraryRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RowField::Count;
}

QVariant LibraryRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isRow(index.row()))
        return {};
    const Row &row = mRows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.cells.value(index.column());
    case PictureRole:
        return row.picture;
    case FileIconRole:
        return row.fileIcon;
    case DepthRole:
        return row.depth;
    case IsFolderRole:
        return row.isFolder;
    case ExpandedRole:
        return row.expanded;
    default:
        return {};
    }
}

void LibraryRowModel::setListIndex(int row)
{
    const int selected = isRow(row) ? row : -1;
    if (selected == mListIndex)
        return;
    mListIndex = selected;
    if (mChangeHandler)
        mChangeHandler();
}

void LibraryRowModel::AddRow(const QString &text)
{
    addRow(text, false);
}

void LibraryRowModel::AddFolder(const QString &text)
{
    addRow(text, true);
}

void LibraryRowModel::addRow(const QString &text, bool isFolder)
{
    int position = int(mRows.size());
    int depth = 0;
    if (!mInsertionPoints.isEmpty()) {
        position = mInsertionPoints.last().row;
        depth = mInsertionPoints.last().depth;
    }
    Row row;
    row.cells = QStringList(RowField::Count);
    row.cells[0] = text;
    row.depth = depth;
    row.isFolder = isFolder;
    beginInsertRows(QModelIndex(), position, position);
    mRows.insert(position, row);
    // Every pending insertion point at or below the new row moves down with it, so that an outer
    // expansion goes on below the rows a nested one added.
    for (InsertionPoint &point : mInsertionPoints) {
        if (point.row >= position)
            ++point.row;
    }
    if (mListIndex >= position)
        ++mListIndex;
    mLastIndex = position;
    endInsertRows();
}

void LibraryRowModel::RemoveRow(int row)
{
    if (!isRow(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    mRows.removeAt(row);
    for (InsertionPoint &point : mInsertionPoints) {
        if (point.row > row)
            --point.row;
    }
    if (mLastIndex >= row)
        mLastIndex = mLastIndex == row ? -1 : mLastIndex - 1;
    const bool selectionGone = mListIndex == row;
    if (mListIndex > row)
        --mListIndex;
    endRemoveRows();
    if (selectionGone)
        setListIndex(-1);
}

void LibraryRowModel::DeleteAllRows()
{
    beginResetModel();
    mRows.clear();
    mInsertionPoints.clear();
    mLastIndex = -1;
    const bool hadSelection = mListIndex >= 0;
    endResetModel();
    if (hadSelection)
        setListIndex(-1);
}

Qt::ItemFlags LibraryRowModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && CellEditable(index.row(), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool LibraryRowModel::CellEditable(int row, int column) const
{
    return isRow(row) && column >= 0 && mRows.at(row).editableColumn == column;
}

void LibraryRowModel::setCellEditable(int row, int column, bool editable)
{
    if (!isRow(row))
        return;
    Row &r = mRows[row];
    if (editable)
        r.editableColumn = column;
    else if (r.editableColumn == column)
        r.editableColumn = -1;
}

QString LibraryRowModel::Cell(int row, int column) const
{
    return isRow(row) ? mRows.at(row).cells.value(column) : QString();
}

void LibraryRowModel::setCell(int row, int column, const QString &text)
{
    if (!isRow(row) || column < 0 || column >= RowField::Count)
        return;
    mRows[row].cells[column] = text;
    rowChanged(row, column, column, {Qt::DisplayRole, Qt::EditRole});
}

RowNodePtr LibraryRowModel::CellTag(int row) const
{
    return isRow(row) ? mRows.at(row).tag : nullptr;
}

void LibraryRowModel::setCellTag(int row, const RowNodePtr &node)
{
    if (isRow(row))
        mRows[row].tag = node;
}

QString LibraryRowModel::RowPicture(int row) const
{
    return isRow(row) ? mRows.at(row).picture : QString();
}

void LibraryRowModel::setRowPicture(int row, const QString &pictureName)
{
    if (!isRow(row))
        return;
    mRows[row].picture = pictureName;
    rowChanged(row, 0, 0, {PictureRole});
}

void LibraryRowModel::setRowFileIcon(int row, const QString &iconName)
{
    if (!isRow(row))
        return;
    mRows[row].fileIcon = iconName;
    rowChanged(row, 0, 0, {FileIconRole});
}

bool LibraryRowModel::Expanded(int row) const
{
    return isRow(row) && mRows.at(row).isFolder && mRows.at(row).expanded;
}

void LibraryRowModel::setExpanded(int row, bool expanded)
{
    if (!isRow(row) || !mRows.at(row).isFolder || mRows.at(row).expanded == expanded)
        return;
    mRows[row].expanded = expanded;
    rowChanged(row, 0, 0, {ExpandedRole});
    if (!expanded) {
        mCollapseHandler(row);
        return;
    }
    // The insertion point lasts exactly as long as the handler, even when it throws. A handler
    // that removed every row took the insertion points with them, so only what is left of this
    // expansion's own is dropped.
    struct InsertionScope {
        QList<InsertionPoint> &points;
        qsizetype own;
        ~InsertionScope()
        {
            if (points.size() > own)
                points.resize(own);
        }
    };
    const InsertionScope scope{mInsertionPoints, mInsertionPoints.size()};
    mInsertionPoints.append({row + 1, mRows.at(row).depth + 1});
    mExpandHandler(row);
}

bool LibraryRowModel::isFolderRow(int row) const
{
    return isRow(row) && mRows.at(row).isFolder;
}

int LibraryRowModel::depth(int row) const
{
    return isRow(row) ? mRows.at(row).depth : 0;
}

void LibraryRowModel::setExpandHandler(std::function<void(int)> handler)
{
    if (!handler) {
        handler = [this](int row) {
            if (const RowNodePtr node = CellTag(row))
                node->DoExpand(*this);
        };
    }
    mExpandHandler = std::move(handler);
}

void LibraryRowModel::setCollapseHandler(std::function<void(int)> handler)
{
    if (!handler) {
        handler = [this](int row) {
            if (const RowNodePtr node = CellTag(row))
                node->DoCollapse(*this, row);
        };
    }
    mCollapseHandler = std::move(handler);
}

void LibraryRowModel::setReferenceCells(const QList<QPair<int, QString>> &cells)
{
    int first = -1;
    int last = -1;
    for (const auto &[row, text] : cells) {
        if (!isRow(row))
            continue;
        mRows[row].cells[RowField::FolderItemString] = text;
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    if (first >= 0) {
        emit dataChanged(index(first, RowField::FolderItemString), index(last, RowField::FolderItemString),
                         {Qt::DisplayRole, Qt::EditRole});
    }
}

void LibraryRowModel::rowChanged(int row, int firstColumn, int lastColumn, const QList<int> &roles)
{
    emit dataChanged(index(row, firstColumn), index(row, lastColumn), roles);
}

QVariant LibraryRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return mHeadings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void LibraryRowModel::setHeading(int column, const QString &text)
{
    if (mHeadings.value(column) == text)
        return;
    mHeadings.insert(column, text);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

} // namespace lumicord
