#pragma once

#include "library/HeldReferences.h"
#include "library/SongRiff.h"
#include "librarylist/LibraryRowModel.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace lumicord {

struct LibraryFolders;
class PathMapping;
class PathRepointer;
class SongRiffDatabase;
struct SongRiff;

/// The library list's work that needs no widget, under the main window's method names: building
/// the rows from disk, writing a field into every row of an item, keeping every row's item
/// reference pointed at its item while items are renamed, and finding rows.
///
/// Item references are compared as paths cached per row: a rename is followed through the rename
/// journal, never by resolving every row on disk again.
class LibraryList {
public:
    /// What a build found besides the rows.
    struct PopulateResult {
        int RiffCount = 0; ///< highest leading number in "3-RIFFS - ALL"
        int SongCount = 0; ///< highest leading number among the song folders
        /// The keywords of the last riff whose info file was read, which the riff header's keyword
        /// field shows after a build unless a search is rebuilding the list; none when none was read.
        std::optional<QString> lastKeywordsRead;
        /// Paths of the items whose names are not valid UTF-8 and so cannot be shown (each bad
        /// byte as U+FFFD): in the folders the build lists and in the riff folders.
        QStringList unreadableNames;
        /// Paths of the top folders that are symbolic links: never read through, so not shown.
        QStringList linkedTopFolders;
        /// True when "4-RIFFS - UNUSED" is not shown because "3-RIFFS - ALL", which holds the
        /// riffs it names, is such a link: it would show as empty.
        bool unusedRiffsNotShown = false;
    };

    /// A reading of the library made without touching the list, the database or anything else
    /// shared, so that it can be made on any thread and put in place later.
    struct Reading {
        QList<RowNodePtr> topNodes;      ///< one per top folder, the deeper rows below each
        QList<SongRiffPtr> riffs;        ///< the riffs of "3-RIFFS - ALL", in list order
        QHash<QString, QString> icons;   ///< linked files' absolute paths and icon names
        PopulateResult result;
    };

    /// Mends a song folder or a riff folder (`riffFolder`) that a reading is about to take, from
    /// the names its listing gave (what a write cut short left there); true when it changed the
    /// folder, which the reading then lists again. Called from any of the reading's threads.
    using FolderRepair = std::function<bool(const QString &folder, bool riffFolder, const QStringList &names)>;

    /// Reads the library whose root is `root`: every folder listed and every info file and alias
    /// read once. An empty or missing root reads as nothing. With more than one reader, the riff
    /// folders, the songs and the rows are read and made by that many threads at once (the
    /// reading is the same as one thread's). With `repair`, each song folder and each riff folder
    /// of "3-RIFFS - ALL" is handed to it with its listing before it is read, so that a start-up
    /// lists those folders once for both.
    static Reading readLibrary(const QString &root, int readers = 1, const FolderRepair &repair = {});

    /// Puts `reading` in place of the rows, the riff database and the icon dictionary.
    PopulateResult install(Reading reading);

    /// A list over the library the window binds in `folders` (read at each call), filling
    /// `database`, and following the renames `repointer` hears of.
    LibraryList(const LibraryFolders &folders, SongRiffDatabase &database, PathRepointer &repointer);
    ~LibraryList();
    LibraryList(const LibraryList &) = delete;
    LibraryList &operator=(const LibraryList &) = delete;

    /// The library folders the list is built from.
    const LibraryFolders &folders() const { return mFolders; }

    /// Keeps nodes taken out of the row tree until the next build, which frees them with the rest
    /// of the tree: whoever cuts many nodes while the user waits need not wait for their freeing.
    void keepUntilNextBuild(QList<ListRowPtr> nodes) { mCutNodes.append(std::move(nodes)); }

    /// Changes the children of `nodes` with `change` and shows the change: each node's row shown
    /// expanded (or, with `expand`, shown at all) is collapsed before and expanded after, since a
    /// row collapses by the count of its children shown. Only those rows are touched.
    void changeChildren(const QList<const ListRow2 *> &nodes, const std::function<void()> &change, bool expand = false);

    /// Takes `child` out of the children of `parent` and shows that: when `parent`'s row is shown
    /// expanded, the child's own row and its shown subtree go as one removal, and the other rows
    /// stay as they are, expanded or not, with the view's place. As with changeChildren(), a
    /// selection anywhere in `parent`'s shown subtree is cleared.
    void removeChild(ListRow2 &parent, const ListRow2 *child);

    /// The rows shown.
    LibraryRowModel &LibraryListbox() { return mModel; }
    const LibraryRowModel &LibraryListbox() const { return mModel; }

    /// Sets what else holds library paths (the search result, the open riff, the active song); the
    /// riff database is always included. They are moved along with the rows after every rename.
    void setHeldReferences(std::function<HeldReferences()> held) { mHeldReferences = std::move(held); }

    /// Rebuilds the rows from disk: one collapsed row per top folder, every deeper row as a node
    /// below it; refills the riff database and the icon dictionary. Needs a bound library root
    /// (without one the list and the database are left empty).
    PopulateResult PopulateLibraryListbox();

    /// The row string of a riff: `name`, its date (today's when it has none), `reference`,
    /// "SongRiff", its flag, its 16 characteristics and keywords.
    static QString ConstructRiffInfoString(const SongRiff &riff, const QString &name, const QString &reference);

    /// The row string of a linked file: `name` without a trailing ".lnk", the date (today's when
    /// none), `reference`, "LinkedFile", "0" and 17 empty fields.
    static QString ConstructLinkedFileInfoString(const QString &name, const QString &reference,
                                                 const std::optional<QDate> &date);

    /// Records the desktop icon name of `file` under its absolute path, replacing an earlier one.
    void PutIconIntoDictionary(const QString &file);
    /// The absolute path and desktop icon name of `file` as the dictionary keeps them (by name
    /// only: the file is never opened); none for no file.
    static std::optional<std::pair<QString, QString>> iconEntryOf(const QString &file);
    /// Linked files' absolute paths and their desktop icon names, as the last build found them.
    const QHash<QString, QString> &ExternalFileIconDictionary() const { return mIcons; }

    /// Writes `value` into field `field` of every node, and into that cell of every shown row,
    /// whose item (an alias followed) is at `path` (compared exactly first, see ExactNames.h).
    void UpdateLibraryListData(const QString &path, int field, const QString &value);

    /// Points every row whose reference names `oldPath` (or lies inside it) at `item` instead.
    void UpdateFilenameInListboxDataStructure(const QString &oldPath, const QString &item);

    /// The first shown row whose name cell is `name` and whose node's kind is `kind` (letter
    /// case ignored); -1 when none.
    int GetLibraryListRowContainingNameAndType(const QString &name, const QString &kind) const;

    /// Where a new riff goes: [the song holding the selection, the "RIFFS - ALL" row], or
    /// [the "RIFFS - ALL" row, the "RIFFS - UNUSED" row] when no song holds it; a missing top row
    /// counts as row 0.
    QList<int> GetRowToInsertSongRiffInto() const;

    /// Every shown row whose name cell is `name` (letter case ignored), top first.
    QList<int> GetLibraryListRowContainingName(const QString &name) const;

    /// The first shown row whose node is `row` itself; -1 when none.
    int GetLibraryListRowContainingRow(const ListRow2 *row) const;

    /// The item reference of `path` relative to the library root.
    QString itemReference(const QString &path) const;
    /// The absolute path an item reference names (no alias followed); empty when none.
    QString referencedPath(const QString &reference) const;
    /// The item an item reference stands for, an alias followed; none when it leads nowhere.
    std::optional<QString> resolveReference(const QString &reference) const;
    /// The absolute path the node's reference names (cached per node); empty when none.
    QString itemPathOf(const FakeFolderItemRow2 &node) const;
    /// The item the node stands for, an alias followed (cached per node); none when it leads nowhere.
    std::optional<QString> resolvedItemOf(const FakeFolderItemRow2 &node) const;

    /// True for a riff or linked-file row whose item cannot be found: a riff entry that leads to
    /// no riff folder (a broken alias, a link to a device, a missing target) or a linked file that
    /// is gone. Worked out once per node and kept until its reference changes.
    bool isMissing(const FakeFolderItemRow2 &node) const;

private:
    void repoint(const PathMapping &mapping);
    void repointRows(const PathMapping &mapping);
    /// Moves the node's reference as the mapping says; the texts it held go to `released`.
    void repointNode(FakeFolderItemRow2 &node, const PathMapping &mapping, std::vector<QString> &released);
    bool standsFor(const FakeFolderItemRow2 &node, const QString &path) const;
    bool cellStandsFor(int row, const QString &path) const;

    const LibraryFolders &mFolders;
    SongRiffDatabase &mDatabase;
    PathRepointer &mRepointer;
    int mSubscription = 0;
    LibraryRowModel mModel;
    QList<ListRowPtr> mCutNodes;
    QHash<QString, QString> mIcons;
    std::function<HeldReferences()> mHeldReferences;
};

} // namespace lumicord
