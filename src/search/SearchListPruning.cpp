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

/// Folder rows' keys: their item's path and their parent's; empty when an item is unknown. Each
/// node's own part is worked out once, however many children ask for it.
class ExpansionKeys {
public:
    explicit ExpansionKeys(LibraryList &list)
        : mList(list)
    {
    }

    QString of(const ListRow2 *node)
    {
        const QString own = ownKey(node);
        if (own.isEmpty())
            return {};
        const ListRowPtr parent = node->parentRow();
        if (!parent)
            return own + QLatin1Char('\n');
        const QString parentKey = ownKey(parent.get());
        return parentKey.isEmpty() ? QString() : own + QLatin1Char('\n') + parentKey;
    }

private:
    QString ownKey(const ListRow2 *node)
    {
        if (!node)
            return {};
        auto found = mOwn.constFind(node);
        if (found == mOwn.constEnd())
            found = mOwn.insert(node, rowKey(mList, dynamic_cast<const FakeFolderItemRow2 *>(node)));
        return *found;
    }

    LibraryList &mList;
    QHash<const ListRow2 *, QString> mOwn;
};

/// `text` case-folded into `buffer`, which keeps its room from one call to the next: names and
/// paths are mostly ASCII, and folding them needs no new string each time.
const QString &foldedInto(QString &buffer, const QString &text)
{
    buffer.resize(text.size());
    QChar *out = buffer.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80) {
            buffer = text.toCaseFolded();
            return buffer;
        }
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return buffer;
}

/// Takes the children that `keep` refuses out of `parent`; they go to `cut`.
void pruneChildren(const RowNodePtr &parent, const std::function<bool(const FakeFolderItemRow2 &)> &keep,
                   QList<ListRowPtr> &cut)
{
    const QList<ListRowPtr> &children = parent->children();
    QList<ListRowPtr> kept;
    kept.reserve(children.size());
    bool folders = false;
    for (const ListRowPtr &child : children) {
        const auto *row = dynamic_cast<const FakeFolderItemRow2 *>(child.get());
        if (row && keep(*row))
            kept.append(child);
        else
            cut.append(child);
        folders = folders || child->isFolder();
    }
    if (kept.size() == children.size())
        return;
    if (folders) {
        // A folder goes with its own children, as DeleteChildRow takes it.
        const QList<ListRowPtr> before = children;
        for (qsizetype i = before.size() - 1; i >= 0; --i) {
            if (!kept.contains(before.at(i)))
                parent->DeleteChildRow(before.at(i).get());
        }
        return;
    }
    // Riff and file rows hold no children: one pass instead of a search per removed row.
    parent->DeleteAllChildren();
    for (const ListRowPtr &child : std::as_const(kept))
        parent->AppendChild(child);
}

void pruneTree(LibraryList &list, const QList<SongRiffPtr> &result, QList<ListRowPtr> &cut)
{
    LibraryRowModel &rows = list.LibraryListbox();

    QSet<QString> names;
    QSet<QString> folders;
    QString folded;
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
            return names.contains(foldedInto(folded, child.name()));
        }, cut);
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
                return item && folders.contains(foldedInto(folded, *item));
            }, cut);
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
    // The nodes cut are many: they are freed with the rest of the tree at the next build, not
    // while the user waits for the result.
    QList<ListRowPtr> cut;
    pruneTree(list, result, cut);
    list.keepUntilNextBuild(std::move(cut));
    // From the top, so that each folder's rows go in before few others.
    for (int row = 0; row < rows.ListCount(); ++row) {
        if (rows.depth(row) == 0 && open.contains(rows.CellTag(row)))
            rows.setExpanded(row, true);
    }
}

SavedExpansion saveExpansion(LibraryList &list)
{
    LibraryRowModel &rows = list.LibraryListbox();
    ExpansionKeys keys(list);
    SavedExpansion saved;
    for (int row = 0; row < rows.ListCount(); ++row) {
        if (!rows.isFolderRow(row))
            continue;
        const QString key = keys.of(rows.CellTag(row).get());
        if (!key.isEmpty() && !saved.contains(key))
            saved.insert(key, rows.Expanded(row));
    }
    return saved;
}

void restoreExpansion(LibraryList &list, const SavedExpansion &saved)
{
    LibraryRowModel &rows = list.LibraryListbox();
    ExpansionKeys keys(list);
    // Before a row opens, the folders below it that are to open are marked so while still hidden:
    // its expansion then shows the whole subtree in one go, and the pass below finds them as saved.
    std::function<void(const ListRow2 &)> markOpenBelow = [&](const ListRow2 &node) {
        for (const ListRowPtr &child : node.children()) {
            if (!child->isFolder())
                continue;
            const auto found = saved.constFind(keys.of(child.get()));
            if (found == saved.constEnd())
                continue;
            child->setExpandedWhileHidden(*found);
            if (*found)
                markOpenBelow(*child);
        }
    };
    // A row set to its saved state keeps it, so one pass does; the count is read afresh because
    // each change inserts or removes the rows below it.
    for (int row = 0; row < rows.ListCount(); ++row) {
        if (!rows.isFolderRow(row))
            continue;
        const RowNodePtr node = rows.CellTag(row);
        const auto found = saved.constFind(keys.of(node.get()));
        if (found == saved.constEnd() || rows.Expanded(row) == *found)
            continue;
        if (*found && node)
            markOpenBelow(*node);
        rows.setExpanded(row, *found);
    }
}

} // namespace lumicord
