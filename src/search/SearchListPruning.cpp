#include "search/SearchListPruning.h"

#include "library/NumberedNames.h"
#include "librarylist/FakeFolderItemRow2.h"
#include "librarylist/LibraryList.h"

#include <QFileInfo>
#include <QSet>

namespace lumicord {

namespace {

int topRowNamed(const LibraryRowModel &rows, QLatin1StringView text)
{
    for (int row = 0; row < rows.ListCount(); ++row) {
        if (rows.Cell(row, 0).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

QString rowKey(LibraryList &list, const FakeFolderItemRow2 *node)
{
    if (!node)
        return {};
    const std::optional<QString> item = list.resolvedItemOf(*node);
    return item ? item->toCaseFolded() : QString();
}

/// A folder row's key: its item's path and its parent's; empty when its item is unknown.
QString expansionKey(LibraryList &list, const RowNodePtr &node)
{
    const QString own = rowKey(list, node.get());
    if (own.isEmpty())
        return {};
    const ListRowPtr parent = node->parentRow();
    if (!parent)
        return own + QLatin1Char('\n');
    const QString parentKey = rowKey(list, dynamic_cast<const FakeFolderItemRow2 *>(parent.get()));
    return parentKey.isEmpty() ? QString() : own + QLatin1Char('\n') + parentKey;
}

void pruneChildren(const RowNodePtr &parent, const std::function<bool(const FakeFolderItemRow2 &)> &keep)
{
    const QList<ListRowPtr> children = parent->children();
    QList<ListRowPtr> kept;
    kept.reserve(children.size());
    bool folders = false;
    for (const ListRowPtr &child : children) {
        const auto *row = dynamic_cast<const FakeFolderItemRow2 *>(child.get());
        if (row && keep(*row))
            kept.append(child);
        folders = folders || child->isFolder();
    }
    if (kept.size() == children.size())
        return;
    if (folders) {
        // A folder goes with its own children, as DeleteChildRow takes it.
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            if (!kept.contains(children.at(i)))
                parent->DeleteChildRow(children.at(i).get());
        }
        return;
    }
    // Riff and file rows hold no children: one pass instead of a search per removed row.
    parent->DeleteAllChildren();
    for (const ListRowPtr &child : std::as_const(kept))
        parent->AppendChild(child);
}

void pruneTree(LibraryList &list, const QList<SongRiffPtr> &result)
{
    LibraryRowModel &rows = list.LibraryListbox();

    QSet<QString> names;
    QSet<QString> folders;
    for (const SongRiffPtr &riff : result) {
        if (riff->SongRiffFolder.isEmpty())
            continue;
        names.insert(GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(riff->SongRiffFolder).fileName()).toCaseFolded());
        folders.insert(riff->SongRiffFolder.toCaseFolded());
    }

    for (QLatin1StringView folder : {QLatin1StringView("RIFFS - UNUSED"), QLatin1StringView("RIFFS - ALL")}) {
        const int row = topRowNamed(rows, folder);
        if (row < 0)
            return;
        pruneChildren(rows.CellTag(row), [&](const FakeFolderItemRow2 &child) {
            return names.contains(child.name().toCaseFolded());
        });
    }

    const int completed = topRowNamed(rows, QLatin1StringView("SONGS - COMPLETED"));
    const int inProgress = topRowNamed(rows, QLatin1StringView("SONGS - IN PROGRESS"));
    if (completed < 0 || inProgress < 0)
        return;
    for (int top : {completed, inProgress}) {
        for (const ListRowPtr &song : rows.CellTag(top)->children()) {
            pruneChildren(std::static_pointer_cast<FakeFolderItemRow2>(song), [&](const FakeFolderItemRow2 &child) {
                if (child.isKind(RowKind::LinkedFile))
                    return false;
                const std::optional<QString> item = list.resolvedItemOf(child);
                return item && folders.contains(item->toCaseFolded());
            });
        }
    }
}

} // namespace

void pruneLibraryListToResult(LibraryList &list, const QList<SongRiffPtr> &result)
{
    LibraryRowModel &rows = list.LibraryListbox();

    // A row's collapse removes as many rows as its node's children fill, so the open top folders
    // close before their children go and open again after: they then show exactly what is left,
    // their open songs included.
    QList<RowNodePtr> open;
    for (int row = rows.ListCount() - 1; row >= 0; --row) {
        if (rows.depth(row) == 0 && rows.Expanded(row)) {
            open.prepend(rows.CellTag(row));
            rows.setExpanded(row, false);
        }
    }
    pruneTree(list, result);
    // From the top, so that each folder's rows go in before few others.
    for (int row = 0; row < rows.ListCount(); ++row) {
        if (rows.depth(row) == 0 && open.contains(rows.CellTag(row)))
            rows.setExpanded(row, true);
    }
}

SavedExpansion saveExpansion(LibraryList &list)
{
    LibraryRowModel &rows = list.LibraryListbox();
    SavedExpansion saved;
    for (int row = 0; row < rows.ListCount(); ++row) {
        if (!rows.isFolderRow(row))
            continue;
        const QString key = expansionKey(list, rows.CellTag(row));
        if (!key.isEmpty() && !saved.contains(key))
            saved.insert(key, rows.Expanded(row));
    }
    return saved;
}

void restoreExpansion(LibraryList &list, const SavedExpansion &saved)
{
    LibraryRowModel &rows = list.LibraryListbox();
    // A row set to its saved state keeps it, so one pass does; the count is read afresh because
    // each change inserts or removes the rows below it.
    for (int row = 0; row < rows.ListCount(); ++row) {
        if (!rows.isFolderRow(row))
            continue;
        const auto found = saved.constFind(expansionKey(list, rows.CellTag(row)));
        if (found != saved.constEnd() && rows.Expanded(row) != *found)
            rows.setExpanded(row, *found);
    }
}

} // namespace lumicord
