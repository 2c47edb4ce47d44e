#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace lumicord {

class LibraryRowModel;
class ListRow2;
using ListRowPtr = std::shared_ptr<ListRow2>;

/// A node of the library list's row tree.
///
/// A node keeps its children at all times; the list shows rows only for the expanded part of the
/// tree. Expanding a node's row inserts its children's rows below it, collapsing removes them;
/// nothing else here touches the list's rows. Nodes are made with std::make_shared.
class ListRow2 : public std::enable_shared_from_this<ListRow2> {
public:
    virtual ~ListRow2() = default;

    /// Adds this node's row at the list's insertion point; a bare node adds nothing.
    virtual void InsertRowData(LibraryRowModel &list);

    /// Inserts the children's rows below this node's row, expanding again every folder child that
    /// was expanded (every one when the Option key is down), and marks this node expanded.
    virtual void DoExpand(LibraryRowModel &list);

    /// Removes the rows shown below this node's row, which is `row`, as one range, and marks it
    /// collapsed; with the Option key down the whole subtree forgets its expansion.
    virtual void DoCollapse(LibraryRowModel &list, int row);

    /// The number of list rows this node takes with its shown descendants: 1 while collapsed,
    /// else 1 plus its children's counts.
    virtual int CountChildren() const;

    /// Appends `child` as the last child and makes this node its parent.
    virtual void AppendChild(const ListRowPtr &child);

    /// Marks this node and every folder below it collapsed; touches no row.
    virtual void DoCollapseAll();

    /// Sets the state in which a folder node's row comes when its parent's expansion shows it
    /// again; touches no row. Only for a node whose row is not shown.
    void setExpandedWhileHidden(bool expanded) { mExpanded = mIsFolder && expanded; }

    /// Removes every child that is `child` itself (a folder child is emptied first); the removed
    /// node keeps its parent link. Touches no row.
    virtual void DeleteChildRow(const ListRow2 *child);

    /// Takes the child that is `child` itself out of the children, keeping its own children, and
    /// returns it; null when it is not a child. Touches no row.
    ListRowPtr TakeChild(const ListRow2 *child);

    /// Removes every child, last first, folders emptied first; touches no row.
    virtual void DeleteAllChildren();

    /// The node's field values in row-string order; a bare node has none.
    virtual QStringList GetRowData() const;

    /// Fills the node from a row string; a bare node ignores it.
    virtual void SetFromString(const QString &rowString);

    /// Inserts `child` at `index` (appends when past the end) and makes this node its parent;
    /// a negative index does nothing.
    virtual void InsertChild(const ListRowPtr &child, int index);

    /// The children in display order.
    const QList<ListRowPtr> &children() const { return mChild; }
    /// The node whose children hold this one; null for a top-level node or after its parent went.
    ListRowPtr parentRow() const { return mParent.lock(); }
    /// True for a folder row: it has a disclosure triangle and can be expanded.
    bool isFolder() const { return mIsFolder; }
    /// True while the node is expanded, or is to be expanded again when its row is next shown.
    bool isExpanded() const { return mExpanded; }
    /// True when the Option key was down at this node's last expansion.
    bool globalExpand() const { return mGlobalExpand; }

protected:
    QList<ListRowPtr> mChild;
    std::weak_ptr<ListRow2> mParent;
    bool mIsFolder = false;
    bool mExpanded = false;
    bool mGlobalExpand = false;
};

} // namespace lumicord
