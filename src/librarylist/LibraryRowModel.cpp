/*
 * Keeps a tree as a flat table: each row carries its depth, and a folder's children are the rows
 * that follow it, added when it expands. Rows added while an expand handler runs are gathered in
 * mPending and announced to the views together. Until then there are two countings: methods such
 * as Cell and setCell count the pending rows, while rowCount, data and flags answer the views from
 * mRows alone. Before a change is signalled by row number, announcePending brings the two
 * together.
 */
#include "librarylist/LibraryRowModel.h"

#include <algorithm>
#include <iterator>

namespace lumicord {

LibraryRowModel::LibraryRowModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    setExpandHandler(nullptr);
    setCollapseHandler(nullptr);
}

int LibraryRowModel::rowCount(const QModelIndex &parent) const
{
    // Views are answered from the rows they know of: rows not yet announced stay out of their sight.
    return parent.isValid() ? 0 : int(mRows.size());
}

int LibraryRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RowField::Count;
}

QVariant LibraryRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(mRows.size()))
        return {};
    const Row &row = mRows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A row whose fields were released has no cells; value() then gives empty text.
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

// Finds a row by the number that counts the pending rows too. With 3 rows pending at 2, row 1 is
// mRows[1], row 3 is mPending[1] and row 6 is mRows[3]. The caller must know that the row exists:
// nothing is checked here.
LibraryRowModel::Row &LibraryRowModel::rowAt(int row)
{
    if (row < mPendingAt)
        return mRows[std::size_t(row)];
    if (isPending(row))
        return mPending[std::size_t(row - mPendingAt)];
    return mRows[std::size_t(row) - mPending.size()];
}

const LibraryRowModel::Row &LibraryRowModel::rowAt(int row) const
{
    return const_cast<LibraryRowModel *>(this)->rowAt(row);
}

void LibraryRowModel::announcePending()
{
    if (mPending.empty())
        return;
    const int first = mPendingAt;
    const int last = mPendingAt + int(mPending.size()) - 1;
    ++mChangingRows;
    beginInsertRows(QModelIndex(), first, last);
    mRows.insert(mRows.begin() + first, std::make_move_iterator(mPending.begin()),
                 std::make_move_iterator(mPending.end()));
    // Emptied before endInsertRows, whose listeners may ask for rows: they must not find the moved
    // rows a second time.
    mPending.clear();
    mPendingAt = 0;
    endInsertRows();
    --mChangingRows;
}

void LibraryRowModel::setListIndex(int row)
{
    // A row that does not exist selects nothing. The new index is stored before the handler runs,
    // so the handler reads the new selection; setting the same row again does not call it.
    const int selected = isRow(row) ? row : -1;
    if (selected == mListIndex)
        return;
    mListIndex = selected;
    if (mChangeHandler) {
        // The handler may look at the view: it must know every row first.
        announcePending();
        mChangeHandler();
    }
}

void LibraryRowModel::AddRow(const QString &text)
{
    QStringList cells(RowField::Count);
    cells[0] = text;
    addRow(std::move(cells), false);
}

void LibraryRowModel::AddFolder(const QString &text)
{
    QStringList cells(RowField::Count);
    cells[0] = text;
    addRow(std::move(cells), true);
}

void LibraryRowModel::AddRowShowing(const QStringList &cells, bool isFolder)
{
    addRow(cells, isFolder);
}

void LibraryRowModel::addRow(QStringList cells, bool isFolder)
{
    int position = ListCount();
    int depth = 0;
    if (!mInsertionPoints.isEmpty()) {
        position = mInsertionPoints.last().row;
        depth = mInsertionPoints.last().depth;
    }
    Row row;
    row.cells = std::move(cells);
    // setCell indexes this list directly, so it gets exactly one entry per field: short lists are
    // padded with empty strings, long ones cut.
    if (row.cells.size() != RowField::Count)
        row.cells.resize(RowField::Count);
    row.depth = depth;
    row.isFolder = isFolder;
    // During an expansion the row joins the rows the views have not been told of yet, when it
    // borders on them; they are announced together when the expansion ends.
    const bool batched = mExpanding > 0
        && (mPending.empty() || (position >= mPendingAt && position <= mPendingAt + int(mPending.size())));
    // With 3 rows pending from 4, positions 4 to 7 join the batch, 7 being the place right after
    // it.
    if (batched) {
        if (mPending.empty())
            mPendingAt = position;
        mPending.insert(mPending.begin() + (position - mPendingAt), std::move(row));
    } else {
        announcePending();
        ++mChangingRows;
        beginInsertRows(QModelIndex(), position, position);
        mRows.insert(mRows.begin() + position, std::move(row));
    }
    // Every pending insertion point at or below the new row moves down with it, so that an outer
    // expansion goes on below the rows a nested one added.
    for (InsertionPoint &point : mInsertionPoints) {
        // The innermost point lies at the new row's own position and moves too, so children keep
        // the order they are added in: those of row 2 land at 3, 4 and 5.
        if (point.row >= position)
            ++point.row;
    }
    if (mListIndex >= position)
        ++mListIndex;
    mLastIndex = position;
    // Ended only now because the views react inside endInsertRows and must find the points, the
    // selection and the last index already shifted.
    if (!batched) {
        endInsertRows();
        --mChangingRows;
    }
}

void LibraryRowModel::RemoveRow(int row)
{
    RemoveRows(row, 1);
}

// A count beyond the end is cut to the rows there are. Removing rows 4 to 6 moves a selection,
// last index or insertion point at 9 to 6; an insertion point at 5, inside the gap, goes to 4.
void LibraryRowModel::RemoveRows(int first, int count)
{
    if (!isRow(first) || count <= 0)
        return;
    count = std::min(count, ListCount() - first);
    const int last = first + count - 1;
    // The range may touch pending rows, which lie outside mRows; after this each row is in mRows
    // at its own number.
    announcePending();
    ++mChangingRows;
    beginRemoveRows(QModelIndex(), first, last);
    mRows.erase(mRows.begin() + first, mRows.begin() + last + 1);
    // As if removed one by one: a point moves up by the removed rows above it.
    for (InsertionPoint &point : mInsertionPoints)
        point.row -= std::clamp(point.row - first, 0, count);
    if (mLastIndex > last)
        mLastIndex -= count;
    else if (mLastIndex >= first)
        mLastIndex = -1;
    // A removed selection keeps its old index until the removal is over: setListIndex(-1) then
    // sees a difference and calls the change handler, with the list consistent again.
    const bool selectionGone = mListIndex >= first && mListIndex <= last;
    if (mListIndex > last)
        mListIndex -= count;
    endRemoveRows();
    --mChangingRows;
    if (selectionGone)
        setListIndex(-1);
}

void LibraryRowModel::DeleteAllRows()
{
    ++mChangingRows;
    beginResetModel();
    mRows.clear();
    mPending.clear();
    mPendingAt = 0;
    // If an expand handler clears the list while it runs, the rows it adds next go to the end at
    // depth 0.
    mInsertionPoints.clear();
    mLastIndex = -1;
    const bool hadSelection = mListIndex >= 0;
    endResetModel();
    --mChangingRows;
    if (hadSelection)
        setListIndex(-1);
}

Qt::ItemFlags LibraryRowModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.row() < int(mRows.size())
        && mRows[std::size_t(index.row())].editableColumn == index.column())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool LibraryRowModel::CellEditable(int row, int column) const
{
    return isRow(row) && column >= 0 && rowAt(row).editableColumn == column;
}

void LibraryRowModel::setCellEditable(int row, int column, bool editable)
{
    if (!isRow(row))
        return;
    Row &r = rowAt(row);
    // A row has at most one editable column: a second one replaces the first, and switching off a
    // column that is not the editable one changes nothing.
    if (editable)
        r.editableColumn = column;
    else if (r.editableColumn == column)
        r.editableColumn = -1;
}

QString LibraryRowModel::Cell(int row, int column) const
{
    return isRow(row) ? rowAt(row).cells.value(column) : QString();
}

void LibraryRowModel::setCell(int row, int column, const QString &text)
{
    if (!isRow(row) || column < 0 || column >= RowField::Count)
        return;
    rowAt(row).cells[column] = text;
    // A cell is drawn from other cells as well (the flag of field 4 beside the name, the name and
    // the date by the kind): the whole row is drawn again.
    rowChanged(row, 0, RowField::Count - 1, {Qt::DisplayRole, Qt::EditRole});
}

RowNodePtr LibraryRowModel::CellTag(int row) const
{
    return isRow(row) ? rowAt(row).tag : nullptr;
}

void LibraryRowModel::setCellTag(int row, const RowNodePtr &node)
{
    if (isRow(row))
        rowAt(row).tag = node;
}

QString LibraryRowModel::RowPicture(int row) const
{
    return isRow(row) ? rowAt(row).picture : QString();
}

void LibraryRowModel::setRowPicture(int row, const QString &pictureName)
{
    if (!isRow(row))
        return;
    rowAt(row).picture = pictureName;
    rowChanged(row, 0, 0, {PictureRole});
}

void LibraryRowModel::setRowFileIcon(int row, const QString &iconName)
{
    if (!isRow(row))
        return;
    rowAt(row).fileIcon = iconName;
    rowChanged(row, 0, 0, {FileIconRole});
}

bool LibraryRowModel::Expanded(int row) const
{
    return isRow(row) && rowAt(row).isFolder && rowAt(row).expanded;
}

void LibraryRowModel::setExpanded(int row, bool expanded)
{
    if (!isRow(row) || !rowAt(row).isFolder || rowAt(row).expanded == expanded)
        return;
    rowAt(row).expanded = expanded;
    rowChanged(row, 0, 0, {ExpandedRole});
    if (!expanded) {
        mCollapseHandler(row);
        return;
    }
    // The insertion point lasts exactly as long as the handler, even when it throws. A handler
    // that removed every row took the insertion points with them, so only what is left of this
    // expansion's own is dropped. The outermost expansion tells the views of its rows as it ends.
    struct ExpansionScope {
        LibraryRowModel &model;
        qsizetype own;
        ~ExpansionScope()
        {
            if (model.mInsertionPoints.size() > own)
                model.mInsertionPoints.resize(own);
            if (--model.mExpanding == 0)
                model.announcePending();
        }
    };
    ++mExpanding;
    const ExpansionScope scope{*this, mInsertionPoints.size()};
    // Children start right below the folder, one level deeper. Expanding row 2 at depth 0 sets {3,
    // 1}; a folder added at 3 moves that point to 4, and expanding it pushes {4, 2}. Two rows
    // added at 4 and 5 move both points to 6, so the next child of row 2 goes in at 6 with depth
    // 1.
    mInsertionPoints.append({row + 1, rowAt(row).depth + 1});
    mExpandHandler(row);
}

bool LibraryRowModel::isFolderRow(int row) const
{
    return isRow(row) && rowAt(row).isFolder;
}

int LibraryRowModel::depth(int row) const
{
    return isRow(row) ? rowAt(row).depth : 0;
}

void LibraryRowModel::setExpandHandler(std::function<void(int)> handler)
{
    if (!handler) {
        // DoExpand is given no row: what it adds goes in at the insertion point setExpanded has
        // just set.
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
    announcePending();
    int first = -1;
    int last = -1;
    for (const auto &[row, text] : cells) {
        if (!isRow(row))
            continue;
        rowAt(row).cells[RowField::FolderItemString] = text;
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    // One signal covers the whole span: changes in rows 7, 2 and 5 are told as 2 to 7, the rows
    // between included. Without a valid row there is no signal.
    if (first >= 0) {
        emit dataChanged(index(first, RowField::FolderItemString), index(last, RowField::FolderItemString),
                         {Qt::DisplayRole, Qt::EditRole});
    }
}

void LibraryRowModel::showRowFields(const QList<QPair<int, QStringList>> &rows)
{
    announcePending();
    int first = -1;
    int last = -1;
    for (const auto &[row, fields] : rows) {
        // Only a complete set of fields replaces a row's cells; with another length the row keeps
        // what it had.
        if (!isRow(row) || fields.size() != RowField::Count)
            continue;
        rowAt(row).cells = fields;
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    if (first >= 0) {
        emit dataChanged(index(first, RowField::FolderItemString), index(last, RowField::FolderItemString),
                         {Qt::DisplayRole, Qt::EditRole});
    }
}

// Drops the texts only: depth, tag, picture and expanded state stay, and the views are not told.
// Until showRowFields fills the row again, Cell and data give empty text for it.
void LibraryRowModel::releaseRowFields(const std::vector<int> &rows)
{
    for (const int row : rows) {
        if (isRow(row))
            rowAt(row).cells = QStringList();
    }
}

void LibraryRowModel::rowChanged(int row, int firstColumn, int lastColumn, const QList<int> &roles)
{
    // A row the views have not been told of yet reaches them whole when it is announced.
    if (isPending(row))
        return;
    // Pending rows above this one shift its number: with 3 pending at 2, row 6 is still row 3 to
    // the views until the batch is announced.
    announcePending();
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
