#pragma once

#include "library/AliasFile.h"
#include "library/AliasFiles.h"
#include "library/AliasResolver.h"
#include "platform/FileItems.h"
#include "platform/TemporaryNames.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <optional>
#include <vector>

namespace lumicord {

struct LibraryFolders;
class LibraryWriter;
class PathMapping;
class PathRepointer;
struct AliasWrite;

/// The library's changes on disk that rename, renumber, move and delete items.
///
/// Every rename goes through the rename journal, so that list rows, riff records, the open riff
/// and the alias files pointing at a renamed item follow it; the alias files are rewritten here,
/// once per operation, each recording its target's current device and inode. Renames never replace
/// an entry, and a rename that is refused undoes the renames the operation made before it, so the
/// library is left as it was. Only numbered names ("<digits>-<name part>") are renumbered, reordered
/// or moved; numbers are computed in 64 bits. Names are compared exactly first (see ExactNames.h).
/// Each operation returns the first failure in words a user can read; the journal only hears of
/// renames that happened (and of their undoing), so memory and disk agree whatever failed.
///
/// With a library writer, an operation returns once its renames are made and the rows re-pointed:
/// the aliases to rewrite go to the writer as one batch, written in the background (meanwhile each
/// alias still resolves by device and inode), and the next operation waits for it first. Without
/// one, the batch is written before the operation returns.
class LibraryDisk {
public:
    /// Works on the folders the window binds (read at each call) and notes renames in `repointer`;
    /// alias rewrites go to `writer` when given.
    LibraryDisk(const LibraryFolders &folders, PathRepointer &repointer, LibraryWriter *writer = nullptr);
    ~LibraryDisk();
    LibraryDisk(const LibraryDisk &) = delete;
    LibraryDisk &operator=(const LibraryDisk &) = delete;

    /// Renames the folder's numbered entries 1, 2, 3 ... in the order of their numbers; other
    /// entries stay. Does nothing for a missing folder. A refused rename stops the renumbering and
    /// undoes it.
    FileResult RenumberFilesInFolder(const QString &folder);

    /// Gives the numbered entry `item` the number `position` in its folder, shifting the entries in
    /// between by one (through "temp-" names). A folder whose numbers are not 1, 2, 3 ... (gaps left
    /// by a change outside the program) is renumbered so first, the item included, so that the
    /// position is the place among the items the list shows. Does nothing more when the item is
    /// missing, already has that number, or the position is below 1 or above the folder's highest
    /// number; an item whose name is not numbered is refused with a message. When a rename is
    /// refused, every rename made is undone.
    FileResult ReorderFileInFolder(const QString &item, int position);

    /// Moves the numbered entry `item` into `destination` with the number `position` (through a
    /// "Temp-" name; a destination whose numbers are not 1, 2, 3 ... is renumbered so first) and
    /// renumbers the folder it left. Does nothing when either is missing or the
    /// position is below 1 or above the destination's highest number plus 1; an unnumbered item, or
    /// a number beyond 64 bits, is refused with a message. A refused rename undoes the whole move.
    FileResult MoveFileToAnotherFolder(const QString &item, const QString &destination, int position);

    /// Removes the first entry of `folder` whose name, once an alias is followed, is `name` (letter
    /// case ignored only when no entry matches exactly): an alias file as itself (never its target),
    /// anything else with its own entries (one level; nothing is deleted when one of those has a name
    /// that is not valid UTF-8), then renumbers the folder, also when nothing matched.
    FileResult DeleteFolderFromDisk(const QString &folder, const QString &name);

    /// Renames the riff folder named like `item` in "3-RIFFS - ALL" and every alias of it in
    /// "4-RIFFS - UNUSED" and in every song to "<its own number>-<newName>". Refuses a name that
    /// cannot be one path component or holds a TAB, line break or ";". A refused rename undoes the
    /// others. With `knownAliases` (the entries of songs the caller knows to lead to the riff or
    /// into it, as the list's rows show them), only those and the aliases in "4-RIFFS - UNUSED" are
    /// read and checked on disk instead of every alias of the library; an entry that no longer
    /// leads there is left alone.
    FileResult UpdateSongRiffFileName(const QString &item, const QString &newName,
                                      const std::optional<QStringList> &knownAliases = std::nullopt);

    /// Renames or moves one entry (same file system), never replacing, and notes it in the journal.
    FileResult renameItem(const QString &from, const QString &to);

    /// Makes an alias file of `item` in `destinationFolder`, named "<item name> alias"; none when it
    /// cannot be made (see CreateAliasFile in AliasFiles.h).
    std::optional<QString> CreateAliasFile(const QString &item, const QString &destinationFolder) const;
    /// CreateAliasFile, telling why when no alias could be made.
    AliasMade createAlias(const QString &item, const QString &destinationFolder) const;

    /// The journal this disk notes its renames in: several operations made inside one operation of
    /// it reach rows, records and aliases as one.
    PathRepointer &journal() const { return mRepointer; }

    /// Returns once the alias batches handed to the writer are written, so that a write to the
    /// library made by the caller queues behind them.
    void waitForWriter();

    /// A resolver for the bound library root that keeps its folder maps, for one operation: make a
    /// new one after the library changed.
    AliasResolver resolver() const;

private:
    struct Rename {
        QString from;
        QString to;
    };
    // An alias that may lead into a folder an operation renames in, with its target before.
    struct AliasTarget {
        QString alias;
        AliasRecord record;
        QString target;
    };

    // `listing`: the folder's entries as listed during this operation (in any order), when they were.
    FileResult renumber(const QString &folder, const std::optional<QStringList> &listing = std::nullopt);
    FileResult reorder(const QString &item, qint64 position);
    // Renumbers `folder` 1, 2, 3 ... when its numbered entries are not numbered so already (gaps,
    // or a number twice); `item`, an entry of it given as the folder's path and its name, is set
    // to the entry's new path.
    FileResult closeGaps(const QString &folder, QString *item);
    // renameItem, made within the folder `in` holds open when given.
    FileResult renameItem(const QString &from, const QString &to, const FileItems::RenamingFolder *in);
    FileResult undoTo(qsizetype mark, FileResult failure);
    // Runs one operation that renames entries of `renamedIn`: one journal operation, the aliases
    // that may lead there noted first, the alias failure joined at the end.
    FileResult run(const QStringList &renamedIn, const std::function<FileResult()> &body);
    FileResult finish(FileResult result);
    // The aliases among `entries` (every entry of every alias holder when none) that lead into
    // `folders`.
    QList<AliasTarget> aliasesLeadingInto(const QStringList &folders,
                                          const std::optional<QStringList> &entries = std::nullopt) const;
    // Notes the folders of the operation that aliases may lead into; aliasTargets() resolves those
    // aliases when first asked (at the latest before the first rename).
    void noteAliasTargets(const QStringList &folders);
    const std::optional<QList<AliasTarget>> &aliasTargets();
    void rewriteAliases(const PathMapping &mapping);
    void rewriteAlias(const QString &alias, const AliasRecord &record, const QString &target,
                      QList<AliasWrite> &batch) const;
    void writeBatch(QList<AliasWrite> batch);
    // Gives the writer work that finds and writes a batch: at the end of the running operation,
    // or now outside one.
    void handOver(std::function<QList<AliasWrite>()> job);
    void handOverHeldJobs();
    bool mayBeAliasTarget(const QString &path) const;
    // "4-RIFFS - UNUSED" and every song folder: the folders that hold riff aliases.
    QStringList aliasHolders() const;

    const LibraryFolders &mFolders;
    PathRepointer &mRepointer;
    LibraryWriter *mWriter = nullptr;
    int mSubscription = 0;
    int mDoneSubscription = 0;
    bool mDelivering = false; // the journal is telling its subscribers of an operation
    FileResult mAliasFailure;
    int mRunning = 0;
    QList<Rename> mDone; // the renames of the running operation, for undoing
    QStringList mWatched; // folders of the running operation that aliases may lead into
    std::optional<QList<AliasTarget>> mAliasTargets; // taken before the running operation's first rename
    std::optional<QStringList> mKnownAliases; // the only aliases the running operation looks at, when given
    std::vector<std::function<QList<AliasWrite>()>> mHeldJobs; // for the writer once the operation ends
};

/// Why `name` cannot be the name part of a library item; none when it can. A name part becomes
/// one path component and a field of the info file and the row string.
std::optional<QString> itemNameProblem(const QString &name);

/// The longest name of a riff or a song, in UTF-8 bytes: with its number (up to four digits and a
/// dash) and a temporary mark of five bytes it is still a name a folder can hold (255 bytes).
inline constexpr qsizetype MaximumItemNameBytes = TemporaryNames::MaximumNameBytes - 5 - 5;

} // namespace lumicord
