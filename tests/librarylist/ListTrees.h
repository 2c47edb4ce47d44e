#pragma once

#include "library/LibraryFolders.h"
#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"

#include <QStringList>

#include <functional>

namespace lumicord::test {

/// Every node's row string, depth first from the top rows, indented by depth.
inline QStringList treeOf(LibraryRowModel &rows)
{
    QStringList all;
    std::function<void(const ListRowPtr &, int)> walk = [&](const ListRowPtr &node, int depth) {
        all << QString(depth, QLatin1Char(' ')) + node->GetRowData().join(QLatin1Char(';'));
        for (const ListRowPtr &child : node->children())
            walk(child, depth + 1);
    };
    for (int r = 0; r < rows.ListCount(); ++r) {
        if (!rows.CellTag(r)->parentRow())
            walk(rows.CellTag(r), 0);
    }
    return all;
}

/// The same library's list, built afresh from disk, as treeOf gives it.
inline QStringList rebuiltTree(const LibraryFolders &folders)
{
    SongRiffDatabase database;
    PathRepointer journal;
    LibraryList list(folders, database, journal);
    list.PopulateLibraryListbox();
    return treeOf(list.LibraryListbox());
}

} // namespace lumicord::test
