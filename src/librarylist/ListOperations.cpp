/*
 * Judges whether a dragged row may be dropped somewhere, carries the drop out, refills the list
 * with its open folders kept, and renames songs and riffs. Rows are turned into nodes, nodes into
 * paths through LibraryList, and the paths go to LibraryDisk or FileItems. The disk is changed
 * first; the row tree follows only once that has succeeded. DragReorderRows does not apply the
 * rules of ValidateDragRowReorder itself, so a caller has to ask that first. Failures come back as
 * a FileResult with a text for the user.
 */
#include "librarylist/ListOperations.h"

#include "library/LibraryDisk.h"
#include "library/LibraryFolders.h"
#include "library/NumberedNames.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryRowModel.h"

#include "library/AliasFiles.h"
#include "library/AliasResolver.h"

#include <QDir>
#include <QSet>

#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace lumicord {

namespace {

// The entry in `folders` other than `item` whose name part is `name`, letter case ignored.
std::optional<QString> otherEntryNamed(const QStringList &folders, const QString &item, const QString &name)
{
    // Folders are searched in the order given and the first match is returned. Leading numbers do
    // not count, so "3-Intro" matches "intro". Leaving out `item` itself lets an item be renamed
    // to its own name in other letter case.
    for (const QString &folder : folders) {
        // QDir takes an empty path as the current working directory, which would compare entries
        // that have nothing to do with the library.
        if (folder.isEmpty())
            continue;
        for (const QString &entry : FileItems::visibleEntryNames(folder)) {
            const QString path = QDir(folder).filePath(entry);
            if (GlobalFunctions::RemoveLeadingNumberAndDash(entry).compare(name, Qt::CaseInsensitive) == 0
                && !FileItems::samePath(path, item))
                return path;
        }
    }
    return std::nullopt;
}

// A row's node together with its parent, either of which may be null. The static tests answer
// false for a null node, so the drop rules can ask about a parent without checking first that
// there is one.
struct NodeView {
    RowNodePtr node;
    RowNodePtr parent;

    bool exists() const { return node != nullptr; }
    bool hasParent() const { return parent != nullptr; }
    static bool kindIs(const RowNodePtr &n, QLatin1StringView kind) { return n && n->isKind(kind); }
    static bool named(const RowNodePtr &n, QLatin1StringView name)
    {
        return n && n->name().compare(name, Qt::CaseInsensitive) == 0;
    }
    // Kind and name must both match: a song that happens to carry one of these names is not a song
    // folder.
    static bool isSongFolder(const RowNodePtr &n)
    {
        return kindIs(n, RowKind::Folder)
               && (named(n, QLatin1StringView("SONGS - COMPLETED")) || named(n, QLatin1StringView("SONGS - IN PROGRESS")));
    }
};

NodeView viewOf(const LibraryRowModel &rows, int row)
{
    NodeView view;
    view.node = rows.CellTag(row);
    // A row outside the list has no node, and then the parent stays null too. The cast is
    // unchecked, so it relies on parents in this tree being FakeFolderItemRow2 nodes.
    if (view.node)
        view.parent = std::static_pointer_cast<FakeFolderItemRow2>(view.node->parentRow());
    return view;
}

} // namespace

// Refusals come first, then the rule for songs, then the one for riffs and linked files inside a
// song; whatever is left is allowed. The order matters: the final return accepts a loose riff
// dropped on a song only because the earlier tests have let it through.
bool ValidateDragRowReorder(const LibraryRowModel &rows, int sourceRow, int afterRow)
{
    if (sourceRow < 0 || afterRow < 0)
        return false;
    const NodeView s = viewOf(rows, sourceRow);
    const NodeView t = viewOf(rows, afterRow);
    if (!s.exists() || !t.exists())
        return false;
    const QLatin1StringView allRiffs("RIFFS - ALL");
    const QLatin1StringView unusedRiffs("RIFFS - UNUSED");
    const bool sRiff = s.node->isKind(RowKind::SongRiff);
    // The tests below judge the dragged row by its parent, so a row without one cannot be dragged.
    if (!s.hasParent())
        return false;
    // Refuses a riff dropped beside a row of the other riff folder, in either direction. The two
    // tests after this one cover a drop on the other folder's own row, and they apply to rows of
    // other kinds as well.
    if (t.hasParent() && sRiff
        && ((NodeView::named(s.parent, unusedRiffs) && NodeView::named(t.parent, allRiffs))
            || (NodeView::named(s.parent, allRiffs) && NodeView::named(t.parent, unusedRiffs))))
        return false;
    if (NodeView::named(s.parent, unusedRiffs) && NodeView::kindIs(t.node, RowKind::Folder)
        && NodeView::named(t.node, allRiffs))
        return false;
    if (NodeView::named(s.parent, allRiffs) && NodeView::kindIs(t.node, RowKind::Folder)
        && NodeView::named(t.node, unusedRiffs))
        return false;
    if (sRiff && NodeView::isSongFolder(t.node))
        return false;
    if (s.node->isKind(RowKind::Folder))
        return false;
    // A song may land on a song folder or beside a row directly in one, so it can change between
    // the two song folders. A row inside an opened song has that song as its parent and is
    // refused.
    if (s.node->isKind(RowKind::Song))
        return NodeView::isSongFolder(t.node) || NodeView::isSongFolder(t.parent);
    // What lies in a song can only go to a song: beside a row in the same or another song, or onto
    // a song's own row.
    if ((sRiff || s.node->isKind(RowKind::LinkedFile)) && NodeView::kindIs(s.parent, RowKind::Song)) {
        if (!t.hasParent())
            return false;
        if (NodeView::kindIs(t.parent, RowKind::Song))
            return true;
        return t.node->isKind(RowKind::Song);
    }
    return true;
}

namespace {

int highestNumberIn(const QString &folder)
{
    // Starting at 0 makes an empty folder, or one without numbered entries, give 0, so that the
    // next number is 1.
    int highest = 0;
    for (const QString &entry : FileItems::visibleEntryNames(folder))
        highest = std::max(highest, leadingNumberOfName(entry));
    return highest;
}

// The entry `node` stands for inside `folder`: the riff folder, song folder, alias or link file.
std::optional<QString> entryIn(const LibraryList &list, const FakeFolderItemRow2 &node, const QString &folder)
{
    // The node's own path counts only when it lies directly in `folder`. Otherwise the item the
    // node stands for is resolved and its entry is looked up in that folder.
    const QString named = list.itemPathOf(node);
    if (!named.isEmpty() && FileItems::samePath(QFileInfo(named).path(), folder))
        return named;
    const std::optional<QString> item = list.resolvedItemOf(node);
    if (!item)
        return std::nullopt;
    AliasResolver resolver = AliasResolver(list.folders().ApplicationDocumentsFolder);
    return GetTrueItemOfPossibleAlias(*item, folder, resolver);
}

// Makes an alias of the riff in the song's folder, numbers it last, moves it to `place` and then
// takes the riff out of the unused ones. `place` counts from 1; 0, or a place past the last entry,
// leaves the alias at the end. `made` receives the path of the new entry.
FileResult addRiffToSong(LibraryList &list, LibraryDisk &disk, const FakeFolderItemRow2 &riffNode,
                         const FakeFolderItemRow2 &songNode, int place, QString &made)
{
    const std::optional<QString> riff = list.resolvedItemOf(riffNode);
    const std::optional<QString> song = list.resolvedItemOf(songNode);
    if (!riff || !song || !QFileInfo(*riff).isDir() || !QFileInfo(*song).isDir())
        return FileResult::failure(QStringLiteral("The riff or the song could not be found, so nothing was added."));
    const LibraryFolders &folders = list.folders();
    // Read before the alias exists, so the alias cannot affect it. The highest number counts, not
    // how many entries there are: entries 1, 2 and 5 give 6.
    const int next = highestNumberIn(*song) + 1;
    const AliasMade madeAlias = disk.createAlias(*riff, *song);
    const std::optional<QString> &alias = madeAlias.alias;
    if (!alias)
        return FileResult::failure(madeAlias.error);
    // The riff's own number is replaced by its number in the song: "7-Intro" added where the
    // highest number is 3 becomes "4-Intro".
    const QString name = QStringLiteral("%1-%2").arg(next).arg(
        GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(*riff).fileName()));
    made = QDir(*song).filePath(name);
    // When the alias cannot get its numbered name it is deleted again, so the song is not left
    // with an entry outside the numbering.
    if (const FileResult renamed = disk.renameItem(*alias, made); !renamed) {
        FileItems::deleteItemAndEntries(*alias);
        return renamed;
    }
    // With `next` 4, place 2 moves the entry up, while 0, 4 or more needs no move because it
    // already stands last.
    if (place >= 1 && place < next) {
        if (const FileResult moved = disk.ReorderFileInFolder(made, place); !moved)
            return moved;
        // Reordering has given the entry a new number, so its path is built again; `name` still
        // starts with the old number, which is taken off first.
        made = QDir(*song).filePath(QStringLiteral("%1-%2").arg(place).arg(GlobalFunctions::RemoveLeadingNumberAndDash(name)));
    }
    // A riff in a song is no longer unused.
    AliasResolver resolver(folders.ApplicationDocumentsFolder);
    if (const auto unused = GetAliasFileInFolder(*riff, folders.UnusedRiffsFolder, resolver)) {
        if (const FileResult gone = FileItems::deleteItemAndEntries(*unused); !gone)
            return gone;
        // Closes the gap the deleted entry left in the numbers. The song already holds the riff
        // here, so a failure from this step or from the deletion does not mean that nothing was
        // added.
        return disk.RenumberFilesInFolder(folders.UnusedRiffsFolder);
    }
    return FileResult::success();
}

int indexIn(const ListRowPtr &parent, const ListRow2 *child)
{
    // Compares by identity, not by name or path. The result counts from 0; -1 means `child` is not
    // among the children.
    const QList<ListRowPtr> &children = parent->children();
    for (int i = 0; i < children.size(); ++i) {
        if (children.at(i).get() == child)
            return i;
    }
    return -1;
}

// The entries the rows show leading to `item` or into it through an alias or link: every row
// whose own entry is not the item it stands for, walked through the whole row tree.
QStringList entriesLeadingTo(const LibraryList &list, const QString &item)
{
    // The slash limits the match to what lies inside the item: for "/x/1-Song" it takes
    // "/x/1-Song/2-Riff" but not "/x/1-Songs".
    const QString inside = item + QLatin1Char('/');
    QStringList entries;
    std::function<void(const ListRow2 &)> visit = [&](const ListRow2 &parent) {
        for (const ListRowPtr &child : parent.children()) {
            const auto &node = static_cast<const FakeFolderItemRow2 &>(*child);
            const QString entry = list.itemPathOf(node);
            const std::optional<QString> target = list.resolvedItemOf(node);
            if (target && *target != entry && (*target == item || target->startsWith(inside)))
                entries << entry;
            visit(node);
        }
    };
    // Only the top-level nodes come from the shown rows; below them the node tree is walked, so
    // entries in collapsed folders are found as well.
    const LibraryRowModel &rows = list.LibraryListbox();
    for (int row = 0; row < rows.ListCount(); ++row) {
        if (rows.depth(row) == 0) {
            if (const RowNodePtr top = rows.CellTag(row))
                visit(*top);
        }
    }
    return entries;
}

} // namespace

DropResult DragReorderRows(LibraryList &list, LibraryDisk &disk, int sourceRow, int afterRow)
{
    DropResult result;
    LibraryRowModel &rows = list.LibraryListbox();
    if (sourceRow < 0 || afterRow < 0 || afterRow == sourceRow)
        return result;
    const NodeView s = viewOf(rows, sourceRow);
    const NodeView t = viewOf(rows, afterRow);
    if (!s.exists() || !t.exists())
        return result;

    // A loose riff dropped on a song or into one is added to it.
    const bool looseRiff = s.node->isKind(RowKind::SongRiff) && NodeView::kindIs(s.parent, RowKind::Folder);
    if (looseRiff && t.node->isKind(RowKind::Song)) {
        result.addedToSong = true;
        // A drop on an opened song lands right under its row, hence first; on a closed song there
        // is no visible place, and 0 puts the riff at the end.
        const int place = rows.Expanded(afterRow) ? 1 : 0;
        result.disk = addRiffToSong(list, disk, *s.node, *t.node, place, result.movedItem);
        return result;
    }
    if (looseRiff && NodeView::kindIs(t.parent, RowKind::Song)) {
        result.addedToSong = true;
        // One is added because places count from 1, and one more to land after the drop row:
        // dropped on the third entry (index 2), the riff gets place 4.
        const int place = indexIn(t.parent, t.node.get()) + 2;
        result.disk = addRiffToSong(list, disk, *s.node, *t.parent, place, result.movedItem);
        return result;
    }

    // Any other drop moves the entry: into the drop row when it is a top folder, or a song that
    // takes a riff or linked file; otherwise right after it, in its parent.
    const bool songItem = s.node->isKind(RowKind::SongRiff) || s.node->isKind(RowKind::LinkedFile);
    RowNodePtr newParent;
    int index = 0;
    if (!t.hasParent() || (t.node->isKind(RowKind::Song) && NodeView::kindIs(t.parent, RowKind::Folder) && songItem)) {
        newParent = t.node;
        int count = int(t.node->children().size());
        // `index` counts positions without the dragged row. If it is already one of five children,
        // the end is index 4, which becomes number 5 on disk.
        if (t.node->children().contains(s.node))
            --count;
        index = rows.Expanded(afterRow) ? 0 : count;
    } else {
        newParent = t.parent;
        QList<ListRowPtr> siblings = newParent->children();
        // Changes only the local copy of the list. With A, B, C, D and A dropped on C, C stands at
        // 1 once A is out, so `index` is 2 and the order becomes B, C, A, D.
        siblings.removeOne(s.node);
        const int found = int(siblings.indexOf(t.node));
        index = found < 0 ? 0 : found + 1;
    }
    const std::optional<QString> oldFolder = s.parent ? list.resolvedItemOf(*s.parent) : std::nullopt;
    const std::optional<QString> newFolder = list.resolvedItemOf(*newParent);
    const std::optional<QString> entry = oldFolder ? entryIn(list, *s.node, *oldFolder) : std::nullopt;
    // Everything the move needs is checked here, before the disk is touched.
    if (!entry || !FileItems::exists(*entry) || !newFolder || !QFileInfo(*newFolder).isDir()) {
        result.disk = FileResult::failure(QStringLiteral("The item could not be found on disk, so it was not moved."));
        return result;
    }
    const QString name = GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(*entry).fileName());
    // The same folder only needs renumbering; another folder needs a real move. Numbers on disk
    // start at 1 and `index` at 0, hence the + 1 in both calls.
    if (FileItems::samePath(QFileInfo(*entry).path(), *newFolder)) {
        result.disk = disk.ReorderFileInFolder(*entry, index + 1);
    } else {
        result.disk = disk.MoveFileToAnotherFolder(*entry, *newFolder, index + 1);
    }
    // The name the entry should have now: "5-Intro" at index 2 is expected as "3-Intro". If no
    // such entry exists, the path from before the drop is reported instead.
    const QString placed = QDir(*newFolder).filePath(QStringLiteral("%1-%2").arg(index + 1).arg(name));
    result.movedItem = FileItems::exists(placed) ? placed : *entry;
    // The row follows its entry only when the entry is where the drop put it (the journal has
    // pointed the rows at their new names): then only the rows of the two parents change.
    if (result.disk && result.movedItem == placed && list.itemPathOf(*s.node) == placed) {
        const RowNodePtr oldParent = s.parent;
        list.changeChildren({oldParent.get(), newParent.get()}, [&] {
            // Taken out before it is put in, because `index` counts without this row; that matters
            // when both parents are the same. `s.node` keeps the node alive while it has no
            // parent.
            oldParent->TakeChild(s.node.get());
            newParent->InsertChild(s.node, index);
        });
        result.movedRow = s.node;
    }
    return result;
}

FileResult libraryAtHand(const LibraryFolders &folders)
{
    // The root comes first, so when the whole library is gone the message names the root and not
    // one of the folders in it.
    for (const QString &folder : {folders.ApplicationDocumentsFolder, folders.CompletedSongsFolder,
                                  folders.InProgressSongsFolder, folders.AllRiffsFolder, folders.UnusedRiffsFolder}) {
        // The root may be reached through a link (the user chose it); a top folder that is one
        // would lead the operation's writes outside the library, wherever it leads.
        if (folder != folders.ApplicationDocumentsFolder && FileItems::isSymLink(folder)) {
            return FileResult::failure(QStringLiteral("Nothing was changed. ")
                                       + linkedTopFolderReason(folder, QFileInfo(folder).symLinkTarget()));
        }
        // isDir() follows links, so a root reached through a link passes as long as the link leads
        // to a folder.
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            return FileResult::failure(
                QStringLiteral("The library folder \"%1\" can no longer be found: it was moved, renamed or its disk "
                               "was taken away. Nothing was changed. Put the folder back and try again.")
                    .arg(QDir::toNativeSeparators(folder.isEmpty() ? folders.ApplicationDocumentsFolder : folder)));
        }
    }
    return FileResult::success();
}

// Refills the list, opens again the folders that were open, and `open` too if given, and returns
// the row whose path is `select`. It returns -1 when there is no such row, and also when the
// library is not at hand, in which case the list stays as it is. The row is only returned, not
// selected.
int RebuildKeepingView(LibraryList &list, const QString &select, const QString &open)
{
    if (!libraryAtHand(list.folders()))
        return -1;
    LibraryRowModel &rows = list.LibraryListbox();
    QSet<QString> expanded;
    if (!open.isEmpty())
        expanded.insert(open);
    // Open rows are remembered by path, because row numbers no longer fit once the list is
    // refilled. This has to happen before the refill.
    for (int r = 0; r < rows.ListCount(); ++r) {
        if (rows.Expanded(r))
            if (const RowNodePtr node = rows.CellTag(r))
                expanded.insert(list.itemPathOf(*node));
    }
    list.PopulateLibraryListbox();
    // Before a row opens, the folders below it that were open are marked so while still hidden:
    // its expansion then shows the whole subtree in one go, and the pass finds them open.
    std::function<void(const ListRow2 &)> markOpenBelow = [&](const ListRow2 &node) {
        for (const ListRowPtr &child : node.children()) {
            // A folder that was not open ends the walk on its branch, so nothing below it is
            // marked.
            if (child->isFolder()
                && expanded.contains(list.itemPathOf(*std::static_pointer_cast<FakeFolderItemRow2>(child)))) {
                child->setExpandedWhileHidden(true);
                markOpenBelow(*child);
            }
        }
    };
    int selected = -1;
    // ListCount() is read anew on each pass because opening a row adds rows below it, which the
    // loop then reaches as well.
    for (int r = 0; r < rows.ListCount(); ++r) {
        const RowNodePtr node = rows.CellTag(r);
        if (!node)
            continue;
        const QString path = list.itemPathOf(*node);
        if (rows.isFolderRow(r) && expanded.contains(path) && !rows.Expanded(r)) {
            markOpenBelow(*node);
            rows.setExpanded(r, true);
        }
        // The first row with the path wins. Its number stays right, since later expansions add
        // rows only below the row at hand.
        if (selected < 0 && !select.isEmpty() && path == select)
            selected = r;
    }
    return selected;
}

std::optional<QString> typedNameProblem(const QString &name)
{
    // Trimming serves this test only; a name with spaces around it goes on to itemNameProblem as
    // typed.
    if (name.trimmed().isEmpty())
        return QStringLiteral("A name cannot be empty.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("The name \"%1\" cannot be used.").arg(name);
    return itemNameProblem(name);
}

FileResult renamingAllowed(const LibraryList &list, int row)
{
    const RowNodePtr node = list.LibraryListbox().CellTag(row);
    if (!node)
        return FileResult::failure(QStringLiteral("There is no item to rename."));
    return libraryAtHand(list.folders());
}

// Checks the row, the name and the library first, then renames on disk, then updates the rows.
// `diskTried` may be null; it is set to true just before the disk is changed and left alone on
// earlier returns, so the caller has to start it at false.
FileResult renameRowItem(LibraryList &list, LibraryDisk &disk, int row, const QString &newName, bool *diskTried)
{
    const RowNodePtr node = list.LibraryListbox().CellTag(row);
    if (!node)
        return FileResult::failure(QStringLiteral("There is no item to rename."));
    const bool riff = node->isKind(RowKind::SongRiff);
    if (!riff && !node->isKind(RowKind::Song))
        return FileResult::failure(QStringLiteral("Only songs and riffs can be renamed."));
    if (const auto problem = typedNameProblem(newName))
        return FileResult::failure(*problem);
    if (const FileResult allowed = renamingAllowed(list, row); !allowed)
        return FileResult::failure(QStringLiteral("\"%1\" could not be renamed. %2").arg(node->name(), allowed.error));
    const std::optional<QString> item = list.resolvedItemOf(*node);
    if (!item || !QFileInfo(*item).isDir()) {
        return FileResult::failure(
            QStringLiteral("\"%1\" could not be found in your library, so it was not renamed.").arg(node->name()));
    }
    const QString oldName = QFileInfo(*item).fileName();
    // An unchanged name is a success without any disk work. The comparison minds letter case, so
    // "intro" to "Intro" goes on and is renamed.
    if (GlobalFunctions::RemoveLeadingNumberAndDash(oldName) == newName)
        return FileResult::success();
    const LibraryFolders &folders = list.folders();
    // Songs are compared across both song folders, so a completed song cannot take the name of one
    // in progress.
    const QStringList siblings = riff ? QStringList{folders.AllRiffsFolder}
                                      : QStringList{folders.CompletedSongsFolder, folders.InProgressSongsFolder};
    if (otherEntryNamed(siblings, *item, newName)) {
        return FileResult::failure(QStringLiteral("There is already a %1 named \"%2\". Please choose another name.")
                                       .arg(riff ? QStringLiteral("riff") : QStringLiteral("song"), newName));
    }
    // The item keeps its number and folder: "3-Intro" renamed to "Verse" becomes "3-Verse".
    const QString renamed = QDir(QFileInfo(*item).path()).filePath(GetLeadingNumberOfName(oldName) + QLatin1Char('-') + newName);
    if (diskTried)
        *diskTried = true;
    // The entries leading to a riff are gathered before the call starts, while the rows still
    // resolve to its old path.
    const FileResult result =
        riff ? disk.UpdateSongRiffFileName(*item, newName, entriesLeadingTo(list, *item)) : disk.renameItem(*item, renamed);
    if (!result) {
        return FileResult::failure(QStringLiteral("\"%1\" could not be renamed to \"%2\". %3")
                                       .arg(GlobalFunctions::RemoveLeadingNumberAndDash(oldName), newName, result.error));
    }
    // The journal has pointed the rows at the new names; now they show them.
    list.UpdateLibraryListData(renamed, 0, newName);
    return FileResult::success();
}

} // namespace lumicord
