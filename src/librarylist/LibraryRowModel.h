#pragma once

#include "librarylist/FakeFolderItemRow2.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace lumicord {

/// The rows the library list shows, flat and in tree order, 22 columns each: the list control
/// of the library as the rest of the program uses it. No widget: the view shows this model.
///
/// Column k of a row holds field k of its node's row string; the node itself is the tag of the
/// row's first cell. Rows are added and removed only when told to. Setting a collapsed folder row
/// expanded raises the expand handler at once (by default the node's DoExpand), and rows added
/// while it runs go directly below the rows already added for that expansion, one level deeper;
/// collapsing raises the collapse handler (by default the node's DoCollapse).
///
/// The rows an expansion adds, nested expansions included, reach the views as one insertion when
/// the outermost expansion ends (sooner only when something else changes the rows meanwhile);
/// every function here sees them at once. Views thus lay out an opened subtree once, not row by row.
class LibraryRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Extra data of a row beside its cells.
    enum Role {
        PictureRole = Qt::UserRole + 1, ///< QString: name of the row's bundle picture, empty for none
        FileIconRole,                   ///< QString: desktop icon name of a linked file, empty for none
        DepthRole,                      ///< int: 0 for a top-level row, one more per level
        IsFolderRole,                   ///< bool: the row has a disclosure triangle
        ExpandedRole,                   ///< bool: the row is expanded
    };

    explicit LibraryRowModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// The heading of a column; empty until one is set.
    QString Heading(int column) const { return mHeadings.value(column); }
    /// Sets the heading of a column, shown while the list shows its heading row.
    void setHeading(int column, const QString &text);

    /// The number of rows shown.
    int ListCount() const { return int(mRows.size() + mPending.size()); }
    /// The selected row; -1 for none.
    int ListIndex() const { return mListIndex; }
    /// Selects `row` (-1 or a row outside the list clears the selection); a change runs the
    /// change handler at once.
    void setListIndex(int row);
    /// True while rows are being added, removed or reset: a view's selection seen then still counts
    /// the rows as they were, while ListIndex already follows the change.
    bool ChangingRows() const { return mChangingRows > 0; }

    /// Adds a plain row showing `text` at the insertion point.
    void AddRow(const QString &text);
    /// Adds a folder row showing `text` at the insertion point.
    void AddFolder(const QString &text);
    /// Adds a row at the insertion point whose cell k shows `cells` k (missing ones empty); a
    /// folder row when `isFolder`.
    void AddRowShowing(const QStringList &cells, bool isFolder);
    /// The row added last; -1 before any.
    int LastIndex() const { return mLastIndex; }
    /// Removes one row; rows below it move up. Raises no expand or collapse handler.
    void RemoveRow(int row);
    /// Removes `count` rows from `first` on (clipped to the list) as one change; rows below them
    /// move up. Raises no expand or collapse handler; the change handler runs once when the
    /// selected row was among them.
    void RemoveRows(int first, int count);
    /// Removes every row.
    void DeleteAllRows();

    /// The text of a cell; empty outside the list.
    QString Cell(int row, int column) const;
    /// The text of a cell of the list, as the row holds it (`row` a row of the list, `column` one of
    /// the 22 fields): for a pass over thousands of rows, which need not count uses of each text.
    const QString &cellText(int row, int column) const { return rowAt(row).cells.at(column); }
    /// True when the row shows `fields` as they are: the very list, shared, not a copy of it.
    bool rowShows(int row, const QStringList &fields) const { return rowAt(row).cells.constData() == fields.constData(); }
    /// Sets the text of a cell.
    void setCell(int row, int column, const QString &text);
    /// The node kept as the tag of the row's first cell; null outside the list.
    RowNodePtr CellTag(int row) const;
    /// The tag of the row the views know as `row`: while an expansion's rows are not yet announced,
    /// the views count rows without them. Null outside the rows they know.
    RowNodePtr ShownCellTag(int row) const
    {
        return row >= 0 && row < int(mRows.size()) ? mRows[std::size_t(row)].tag : nullptr;
    }
    /// Keeps `node` as the tag of the row's first cell.
    void setCellTag(int row, const RowNodePtr &node);

    /// True when the cell can be edited in place (its cell type is editable).
    bool CellEditable(int row, int column) const;
    /// Makes a cell editable in place or back to the default cell type.
    void setCellEditable(int row, int column, bool editable);

    /// The name of the row's bundle picture; empty for none.
    QString RowPicture(int row) const;
    /// Gives the row a bundle picture ("FolderImage", "SongIconImage", "CloudIconImage").
    void setRowPicture(int row, const QString &pictureName);
    /// Gives the row a linked file's desktop icon by name; empty for none.
    void setRowFileIcon(int row, const QString &iconName);

    /// True when the row is a folder row and expanded.
    bool Expanded(int row) const;
    /// Expands or collapses a folder row, raising the expand or collapse handler when the state
    /// changes; nothing for a plain row or a row outside the list.
    void setExpanded(int row, bool expanded);
    /// True for a folder row.
    bool isFolderRow(int row) const;
    /// The row's level: 0 at the top.
    int depth(int row) const;

    /// Replaces the handler run when a row is expanded (argument: the row).
    void setExpandHandler(std::function<void(int)> handler);
    /// Replaces the handler run when a row is collapsed (argument: the row).
    void setCollapseHandler(std::function<void(int)> handler);
    /// Sets the handler run on every change of the selection.
    void setChangeHandler(std::function<void()> handler) { mChangeHandler = std::move(handler); }

    /// Sets how to ask whether the Option (Alt) key is down; without it the key is never down.
    void setOptionKeyQuery(std::function<bool()> query) { mOptionKeyQuery = std::move(query); }
    /// True when the Option (Alt) key is down now.
    bool optionKeyDown() const { return mOptionKeyQuery && mOptionKeyQuery(); }

    /// Sets how to find a linked-file row's desktop icon name.
    void setLinkedFileIconLookup(std::function<QString(const FakeFolderItemRow2 &)> lookup)
    {
        mLinkedFileIconLookup = std::move(lookup);
    }
    /// The desktop icon name for a linked-file row's node; empty for none.
    QString linkedFileIconFor(const FakeFolderItemRow2 &node) const
    {
        return mLinkedFileIconLookup ? mLinkedFileIconLookup(node) : QString();
    }

    /// Sets cell 2 of many rows at once (one change signal): pairs of row and text.
    void setReferenceCells(const QList<QPair<int, QString>> &cells);
    /// Has each of many rows show its node's fields anew (one change signal for cell 2): pairs of
    /// row and fields, shared rather than copied; only cell 2 may differ from what the row showed.
    void showRowFields(const QList<QPair<int, QStringList>> &rows);
    /// Lets go of the fields each of `rows` shows, for a pass that changes the lists of their nodes
    /// (which the rows share): a list that only its node holds then changes in place instead of
    /// being copied whole for one field. The rows must be given their nodes' fields again with
    /// showRowFields() before anything else reads them; no signal.
    void releaseRowFields(const std::vector<int> &rows);

private:
    struct Row {
        RowNodePtr tag;
        QStringList cells;
        QString picture;
        QString fileIcon;
        int depth = 0;
        bool isFolder = false;
        bool expanded = false;
        int editableColumn = -1;
    };
    struct InsertionPoint {
        int row;
        int depth;
    };

    void addRow(QStringList cells, bool isFolder);
    bool isRow(int row) const { return row >= 0 && row < ListCount(); }
    bool isPending(int row) const { return row >= mPendingAt && row < mPendingAt + qsizetype(mPending.size()); }
    Row &rowAt(int row);
    const Row &rowAt(int row) const;
    void announcePending();
    void rowChanged(int row, int firstColumn, int lastColumn, const QList<int> &roles = {});

    // The rows the views know of, in list order; the rows added by the expansion under way that
    // they do not know of yet stand, in order, at list row mPendingAt.
    std::vector<Row> mRows;
    std::vector<Row> mPending;
    int mPendingAt = 0;
    int mExpanding = 0; ///< expansions under way, nested ones counted
    int mChangingRows = 0; ///< inside a begin/end pair of the views' row signals
    QHash<int, QString> mHeadings;
    QList<InsertionPoint> mInsertionPoints;
    int mListIndex = -1;
    int mLastIndex = -1;
    std::function<void(int)> mExpandHandler;
    std::function<void(int)> mCollapseHandler;
    std::function<void()> mChangeHandler;
    std::function<bool()> mOptionKeyQuery;
    std::function<QString(const FakeFolderItemRow2 &)> mLinkedFileIconLookup;
};

} // namespace lumicord
