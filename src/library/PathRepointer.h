#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>
#include <utility>

namespace lumicord {

/// The renames of one library operation, composed: where each path that existed before the
/// operation lies after it. Paths are absolute and compared exactly; a path inside a renamed folder
/// moves with it. A path that differs from a renamed one only in letter case follows it only when
/// no renamed path matches it exactly and nothing on disk is spelt like it, so that of "2-Foo" and
/// "2-foo" only the one renamed moves.
class PathMapping {
public:
    /// True when nothing was renamed.
    bool isEmpty() const { return mRenames.isEmpty(); }

    /// The path that `path`, as it was before the operation, has now; none when neither it nor a
    /// folder above it was renamed.
    std::optional<QString> map(const QString &path) const;

    /// map() of a path known to be clean (as QDir::cleanPath gives it back), as the paths the
    /// program makes itself are: it is not looked at for cleaning again.
    std::optional<QString> mapClean(const QString &clean) const;

    /// `path` moved as map() says, or unchanged.
    QString mapped(const QString &path) const { return map(path).value_or(path); }

    /// Where the item now at `path` was before the operation, when it (or a folder above it) was
    /// renamed in it; none for a path nothing was renamed to.
    std::optional<QString> originalOf(const QString &path) const;

    /// Every rename in the order it was made, temporary names included.
    const QList<QPair<QString, QString>> &renames() const { return mRenames; }

    /// Adds a rename made after those already held.
    void add(const QString &oldPath, const QString &newPath);

    /// Makes room for `renames` more renames.
    void reserve(qsizetype renames);

private:
    struct Moved {
        QString original;
        QString current;
    };
    using MovedMap = QHash<QString, Moved>;

    void setCurrent(const QString &original, const QString &current);
    void insertMoved(const QString &at, const Moved &moved);
    void eraseMoved(MovedMap::iterator it);
    /// The paths items were moved to that lie inside the folder `clean`, at any depth.
    QStringList movedInside(const QString &clean) const;
    /// Counts `folder` as holding moved items in it and in each folder above it, or no longer.
    void countMovedBelow(const QString &folder, int change);
    /// The item now at `clean` or at the nearest folder above it, with the length of its path.
    std::optional<std::pair<MovedMap::const_iterator, qsizetype>> movedAbove(const QString &clean) const;
    bool isOriginalLength(qsizetype length) const
    {
        return length < qsizetype(mOriginalLength.size()) && mOriginalLength[length];
    }
    /// mapClean() once the path itself, at its full length, is known to be no original.
    std::optional<QString> mapCleanBelow(const QString &clean) const;
    /// Hash of the case-folded original -> the originals with it.
    using FoldedIndex = QMultiHash<size_t, QString>;
    /// The letter-case index of the originals `length` long, made on the first look-up that needs it
    /// (mOriginalOfFolded.mutex held).
    const FoldedIndex &originalOfFolded(qsizetype length) const;
    static void addFolded(FoldedIndex &index, const QString &original);

    QList<QPair<QString, QString>> mRenames;
    QHash<QString, QString> mCurrentOf; // original path -> current path
    MovedMap mMovedAt;                  // current path -> the item now there
    // Folder -> the keys of mMovedAt directly inside it, and folder -> how many of those folders
    // are it or lie inside it: a renamed folder holds items renamed before it only when the latter
    // has it, and then the former says which.
    QHash<QString, QSet<QString>> mMovedIn;
    QHash<QString, int> mMovedBelow;
    std::vector<int> mMovedBelowLengths; // how many keys of mMovedBelow have each length
    // The lengths the keys of mCurrentOf have (true at each), and the shortest: only a path, or a
    // folder above it, that long can be one. mCurrentOf never loses a key.
    std::vector<bool> mOriginalLength;
    qsizetype mShortestOriginal = 0;
    // The folders the keys of mCurrentOf lie in, as hashes of their case-folded paths (the hash
    // foldedHash() gives), and the last such folder added. Only a path (or a folder above it)
    // whose folder folds to one of these can be an original in any spelling, so a look-up folds
    // the path once and looks only there.
    QSet<size_t> mOriginalFolders;
    QString mLastOriginalFolder;
    QMap<int, int> mMovedLengths;       // lengths of the keys of mMovedAt, with their counts
    // Length -> the original paths of that length by the hash of their folded form. Folding keeps
    // the length, so a path is only ever looked up among the originals as long as it. Only a path
    // that no renamed path matches exactly needs an index, so the one of a length is made when such
    // a path first needs it, and kept up to date from then on. A mapping is built by one thread;
    // once built, look-ups may run on several at once, and the mutex keeps the indexes they make.
    struct FoldedIndexes {
        QHash<qsizetype, FoldedIndex> byLength;
        mutable std::mutex mutex;

        FoldedIndexes() = default;
        FoldedIndexes(const FoldedIndexes &other)
            : byLength(other.locked())
        {
        }
        FoldedIndexes(FoldedIndexes &&other) noexcept
            : byLength(std::move(other.byLength))
        {
        }
        FoldedIndexes &operator=(const FoldedIndexes &other)
        {
            if (this != &other)
                byLength = other.locked();
            return *this;
        }
        FoldedIndexes &operator=(FoldedIndexes &&other) noexcept
        {
            byLength = std::move(other.byLength);
            return *this;
        }
        QHash<qsizetype, FoldedIndex> locked() const
        {
            const std::lock_guard lock(mutex);
            return byLength;
        }
    };
    mutable FoldedIndexes mOriginalOfFolded;
};

/// The rename journal: the one place that hears of every rename the library makes on disk and
/// tells everything that holds paths (list rows, riff records, the open riff, the active song,
/// alias files) where their items went.
///
/// Renames made inside an operation are gathered and handed over once, composed, when the
/// outermost operation ends; a rename made outside any operation is handed over at once.
class PathRepointer {
public:
    /// Disk subscribers (alias files) hear of an operation before memory subscribers (rows, records),
    /// so that the latter may look at the disk in its final state; Done subscribers hear of it last,
    /// once everything in memory follows the renames.
    enum class Stage { Disk, Memory, Done };
    using Subscriber = std::function<void(const PathMapping &)>;

    /// An open operation; it ends when finished or destroyed.
    class Operation {
    public:
        Operation(Operation &&other) noexcept;
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;
        Operation &operator=(Operation &&) = delete;
        ~Operation();
        /// Ends the operation now; when it is the outermost one the subscribers hear of its renames.
        void finish();

    private:
        friend class PathRepointer;
        explicit Operation(PathRepointer *repointer);
        PathRepointer *mRepointer;
    };

    PathRepointer() = default;
    PathRepointer(const PathRepointer &) = delete;
    PathRepointer &operator=(const PathRepointer &) = delete;

    /// Adds a subscriber and returns its id for unsubscribe().
    int subscribe(Subscriber subscriber, Stage stage = Stage::Memory);
    /// Removes the subscriber with this id.
    void unsubscribe(int id);

    /// Opens an operation; renames are gathered until the outermost open operation ends.
    [[nodiscard]] Operation operation();
    /// True while an operation is open.
    bool inOperation() const { return mDepth > 0; }

    /// Notes that the item at `oldPath` is now at `newPath`.
    void recordRename(const QString &oldPath, const QString &newPath);

private:
    struct Entry {
        int id;
        Stage stage;
        Subscriber subscriber;
    };

    void endOperation();
    void deliver(const PathMapping &mapping);

    QList<Entry> mSubscribers;
    int mNextId = 1;
    int mDepth = 0;
    // The renames of the open operation, composed into one mapping when it ends: composed there in
    // one go, rather than between the renames themselves, the look-ups find what they need at hand.
    QList<QPair<QString, QString>> mPending;
};

/// `path` compared-form: cleaned and case-folded code point by code point, so that its length
/// stays that of the cleaned path.
QString foldedPath(const QString &path);

/// QDir::cleanPath(path); a path that is clean already comes back as it is, without being copied.
QString cleanedPath(const QString &path);

/// True when QDir::cleanPath would give `path` back as it is (told without cleaning it).
bool isCleanPath(const QString &path);

} // namespace lumicord
