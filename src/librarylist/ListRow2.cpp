#include "librarylist/ListRow2.h"

#include "librarylist/LibraryRowModel.h"

namespace lumicord {

void ListRow2::InsertRowData(LibraryRowModel &list)
{
    Q_UNUSED(list);
}

void ListRow2::DoExpand(LibraryRowModel &list)
{
    mGlobalExpand = list.optionKeyDown();
    // The list is told to expand each row as it is added, so the nested expansion lays its rows
    // out before the next child's row comes. The list tells its views of the whole subtree at once.
    const QList<ListRowPtr> children = mChild;
    for (const ListRowPtr &child : children) {
        child->InsertRowData(list);
        if (child->mIsFolder && (child->mExpanded || mGlobalExpand))
            list.setExpanded(list.LastIndex(), true);
    }
    mExpanded = true;
}

void ListRow2::DoCollapse(LibraryRowModel &list, int row)
{
    int shown = 0;
    for (const ListRowPtr &child : std::as_const(mChild))
        shown += child->CountChildren();
    if (list.optionKeyDown())
        DoCollapseAll();
    // The shown subtree is one run of rows right below this one: it goes as one range.
    list.RemoveRows(row + 1, shown);
    mExpanded = false;
}

int ListRow2::CountChildren() const
{
    if (!mExpanded)
        return 1;
    int count = 1;
    for (const ListRowPtr &child : mChild)
        count += child->CountChildren();
    return count;
}

void ListRow2::AppendChild(const ListRowPtr &child)
{
    if (!child)
        return;
    mChild.append(child);
    child->mParent = weak_from_this();
}

void ListRow2::DoCollapseAll()
{
    for (const ListRowPtr &child : std::as_const(mChild)) {
        if (child->mIsFolder)
            child->DoCollapseAll();
    }
    mExpanded = false;
}

void ListRow2::DeleteChildRow(const ListRow2 *child)
{
    for (qsizetype i = mChild.size() - 1; i >= 0; --i) {
        if (mChild.at(i).get() != child)
            continue;
        const ListRowPtr removed = mChild.at(i);
        if (removed->mIsFolder)
            removed->DeleteAllChildren();
        mChild.removeAt(i);
    }
}

ListRowPtr ListRow2::TakeChild(const ListRow2 *child)
{
    for (qsizetype i = 0; i < mChild.size(); ++i) {
        if (mChild.at(i).get() == child)
            return mChild.takeAt(i);
    }
    return nullptr;
}

void ListRow2::DeleteAllChildren()
{
    for (qsizetype i = mChild.size() - 1; i >= 0; --i) {
        const ListRowPtr child = mChild.at(i);
        if (child->mIsFolder)
            child->DeleteAllChildren();
        mChild.removeAt(i);
    }
}

QStringList ListRow2::GetRowData() const
{
    return {};
}

void ListRow2::SetFromString(const QString &rowString)
{
    Q_UNUSED(rowString);
}

void ListRow2::InsertChild(const ListRowPtr &child, int index)
{
    if (index < 0 || !child)
        return;
    if (index >= mChild.size())
        mChild.append(child);
    else
        mChild.insert(index, child);
    child->mParent = weak_from_this();
}

} // namespace lumicord
