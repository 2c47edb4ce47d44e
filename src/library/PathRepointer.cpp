#include "library/PathRepointer.h"

#include "platform/FileItems.h"
#include "platform/ParallelWork.h"

#include <QDir>
#include <QVarLengthArray>

#include <algorithm>

namespace lumicord {

namespace {

// True when `path` is `prefix` or lies inside the folder `prefix` names.
bool startsWithFolder(const QString &path, qsizetype prefixLength)
{
    return path.size() == prefixLength || (path.size() > prefixLength && path.at(prefixLength) == QLatin1Char('/'));
}

// Calls `give(i, folded)` for each code unit of the first `length` of `clean`, case-folded: every
// code unit (or surrogate pair) gives exactly one in its place.
template<typename Give>
void foldEach(const QString &clean, qsizetype length, Give give)
{
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = clean.at(i);
        const char16_t u = c.unicode();
        if (u < 0x80) {
            // Of the ASCII characters, only the capital letters have other case-folded forms.
            give(i, u >= u'A' && u <= u'Z' ? QChar(char16_t(u + (u'a' - u'A'))) : c);
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < length && clean.at(i + 1).isLowSurrogate()) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, clean.at(i + 1)));
            if (QChar::requiresSurrogates(f)) {
                give(i, QChar(QChar::highSurrogate(f)));
                give(i + 1, QChar(QChar::lowSurrogate(f)));
            } else {
                give(i, c);
                give(i + 1, clean.at(i + 1));
            }
            ++i;
            continue;
        }
        const char32_t f = QChar::toCaseFolded(char32_t(u));
        give(i, QChar::requiresSurrogates(f) ? c : QChar(char16_t(f)));
    }
}

// foldedPath() of a clean path.
QString foldedCleanPath(const QString &clean)
{
    QString folded(clean.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    foldEach(clean, clean.size(), [out](qsizetype i, QChar c) { out[i] = c; });
    return folded;
}

// A hash of the first `length` of foldedCleanPath(clean) (a length that ends a path or comes
// before a slash), made without folding it into a new string.
constexpr quint64 FoldedHashStart = 14695981039346656037ULL;

quint64 foldedHashStep(quint64 hash, QChar c)
{
    return (hash ^ c.unicode()) * 1099511628211ULL;
}

size_t foldedHash(const QString &clean, qsizetype length)
{
    quint64 hash = FoldedHashStart;
    foldEach(clean, length, [&hash](qsizetype, QChar c) { hash = foldedHashStep(hash, c); });
    return size_t(hash);
}

} // namespace

// Clean: no empty, "." or ".." part, and no slash at the end (but for the root). Anything else,
// even where cleaning would change nothing, goes the long way. Only what follows a slash (or starts
// the path) can make a path unclean, so the scan goes from slash to slash.
bool isCleanPath(const QString &path)
{
    const qsizetype size = path.size();
    if (size == 0 || path == QLatin1String("/"))
        return true;
    const char16_t *data = reinterpret_cast<const char16_t *>(path.constData());
    if (data[size - 1] == u'/')
        return false;
    // `part`: where a part starts (the start, or just after a slash).
    for (qsizetype part = data[0] == u'/' ? 1 : 0;;) {
        const char16_t c = data[part];
        if (c == u'/')
            return false; // an empty part
        if (c == u'.') {
            qsizetype end = part + 1;
            if (end < size && data[end] == u'.')
                ++end;
            if (end == size || data[end] == u'/')
                return false; // a "." or ".." part
        }
        qsizetype slash = part + 1;
        while (slash < size && data[slash] != u'/')
            ++slash;
        if (slash == size)
            return true;
        part = slash + 1; // before the end: the path does not end in a slash
    }
}

QString cleanedPath(const QString &path)
{
    return isCleanPath(path) ? path : QDir::cleanPath(path);
}

QString foldedPath(const QString &path)
{
    return foldedCleanPath(cleanedPath(path));
}

void PathMapping::addFolded(FoldedIndex &index, const QString &original)
{
    index.insert(foldedHash(original, original.size()), original); // held paths are clean
}

const PathMapping::FoldedIndex &PathMapping::originalOfFolded(qsizetype length) const
{
    // What an index holds for a folded path depends only on which originals fold to it, not on
    // the order they came in: made now, it is what adding them one by one would have made.
    QHash<qsizetype, FoldedIndex> &indexes = mOriginalOfFolded.byLength;
    auto index = indexes.find(length);
    if (index == indexes.end()) {
        index = indexes.insert(length, {});
        for (auto it = mCurrentOf.keyBegin(); it != mCurrentOf.keyEnd(); ++it) {
            if (it->size() == length)
                addFolded(*index, *it);
        }
    }
    return *index;
}

void PathMapping::setCurrent(const QString &original, const QString &current)
{
    const qsizetype before = mCurrentOf.size();
    mCurrentOf.insert(original, current);
    if (mCurrentOf.size() == before)
        return;
    const qsizetype length = original.size();
    if (qsizetype(mOriginalLength.size()) <= length)
        mOriginalLength.resize(length + 1, false);
    mOriginalLength[length] = true;
    mShortestOriginal = mCurrentOf.size() == 1 ? length : std::min(mShortestOriginal, length);
    // The renames of an operation mostly stay in one folder: its hash is made once.
    const qsizetype folderLength = std::max<qsizetype>(original.lastIndexOf(QLatin1Char('/')), 0);
    const QStringView folder = QStringView(original).left(folderLength);
    if (mCurrentOf.size() == 1 || folder != mLastOriginalFolder) {
        mLastOriginalFolder = folder.toString();
        mOriginalFolders.insert(foldedHash(original, folderLength));
    }
    QHash<qsizetype, FoldedIndex> &indexes = mOriginalOfFolded.byLength;
    if (const auto index = indexes.find(original.size()); index != indexes.end())
        addFolded(*index, original);
}

// The folder a clean path lies in ("" for a name without one).
static QString folderOfClean(const QString &clean)
{
    return clean.left(std::max<qsizetype>(clean.lastIndexOf(QLatin1Char('/')), 0));
}

void PathMapping::countMovedBelow(const QString &folder, int change)
{
    const auto count = [&](const QString &above) {
        auto it = mMovedBelow.find(above);
        if (it == mMovedBelow.end()) {
            it = mMovedBelow.insert(above, 0);
            if (qsizetype(mMovedBelowLengths.size()) <= above.size())
                mMovedBelowLengths.resize(above.size() + 1, 0);
            ++mMovedBelowLengths[above.size()];
        }
        if ((it.value() += change) == 0) {
            --mMovedBelowLengths[above.size()];
            mMovedBelow.erase(it);
        }
    };
    count(folder);
    for (qsizetype i = folder.lastIndexOf(QLatin1Char('/')); i > 0; i = folder.lastIndexOf(QLatin1Char('/'), i - 1))
        count(folder.left(i));
}

void PathMapping::insertMoved(const QString &at, const Moved &moved)
{
    const qsizetype before = mMovedAt.size();
    mMovedAt.insert(at, moved);
    if (mMovedAt.size() == before)
        return;
    ++mMovedLengths[int(at.size())];
    const QString folder = folderOfClean(at);
    QSet<QString> &inFolder = mMovedIn[folder];
    inFolder.insert(at);
    if (inFolder.size() == 1)
        countMovedBelow(folder, 1);
}

void PathMapping::eraseMoved(MovedMap::iterator it)
{
    const auto count = mMovedLengths.find(int(it.key().size()));
    if (--count.value() == 0)
        mMovedLengths.erase(count);
    const auto folder = mMovedIn.find(folderOfClean(it.key()));
    folder->remove(it.key());
    if (folder->isEmpty()) {
        countMovedBelow(folder.key(), -1);
        mMovedIn.erase(folder);
    }
    mMovedAt.erase(it);
}

QStringList PathMapping::movedInside(const QString &clean) const
{
    QStringList inside;
    // Most renamed items hold nothing renamed before: a length no such folder has says so at once.
    if (clean.size() >= qsizetype(mMovedBelowLengths.size()) || mMovedBelowLengths[clean.size()] == 0
        || !mMovedBelow.contains(clean))
        return inside;
    for (auto it = mMovedIn.cbegin(); it != mMovedIn.cend(); ++it) {
        if (it.key().startsWith(clean) && startsWithFolder(it.key(), clean.size())) {
            for (const QString &at : it.value())
                inside.append(at);
        }
    }
    return inside;
}

std::optional<std::pair<PathMapping::MovedMap::const_iterator, qsizetype>>
PathMapping::movedAbove(const QString &clean) const
{
    // The path itself, then each folder above it, nearest first; only lengths that some path
    // moved to has are worth a look.
    for (auto it = mMovedLengths.constEnd(); it != mMovedLengths.constBegin();) {
        --it;
        const qsizetype length = it.key();
        if (length == 0 || length > clean.size() || !startsWithFolder(clean, length))
            continue;
        const auto found = mMovedAt.constFind(clean.left(length));
        if (found != mMovedAt.constEnd())
            return std::make_pair(found, length);
    }
    return std::nullopt;
}

void PathMapping::reserve(qsizetype renames)
{
    mRenames.reserve(mRenames.size() + renames);
    mCurrentOf.reserve(mCurrentOf.size() + renames);
    mMovedAt.reserve(mMovedAt.size() + renames);
}

void PathMapping::add(const QString &oldPath, const QString &newPath)
{
    const QString oldClean = cleanedPath(oldPath);
    const QString newClean = cleanedPath(newPath);
    mRenames.append({oldClean, newClean});

    // Where the renamed item was before the operation: it may have been renamed already, or lie in
    // a folder that was.
    QString original = oldClean;
    if (const auto above = movedAbove(oldClean)) {
        const auto [it, length] = *above;
        original = it->original + oldClean.mid(length);
        if (length == oldClean.size())
            eraseMoved(mMovedAt.find(oldClean));
    }

    // Items renamed earlier inside the renamed folder move along with it.
    if (const QStringList movedIn = movedInside(oldClean); !movedIn.isEmpty()) {
        QList<QPair<QString, Moved>> inside;
        for (const QString &at : movedIn) {
            const auto it = mMovedAt.find(at);
            Moved moved = it.value();
            moved.current = newClean + moved.current.mid(oldClean.size());
            inside.append({newClean + at.mid(oldClean.size()), moved});
            setCurrent(moved.original, moved.current);
            eraseMoved(it);
        }
        for (const auto &[key, moved] : std::as_const(inside))
            insertMoved(key, moved);
    }

    insertMoved(newClean, {original, newClean});
    setCurrent(original, newClean);
}

std::optional<QString> PathMapping::originalOf(const QString &path) const
{
    if (mMovedAt.isEmpty() || path.isEmpty())
        return std::nullopt;
    const QString clean = cleanedPath(path);
    if (const auto above = movedAbove(clean))
        return above->first->original + clean.mid(above->second);
    return std::nullopt;
}

std::optional<QString> PathMapping::map(const QString &path) const
{
    return mapClean(cleanedPath(path));
}

std::optional<QString> PathMapping::mapClean(const QString &clean) const
{
    if (mCurrentOf.isEmpty() || clean.isEmpty())
        return std::nullopt;
    if (isOriginalLength(clean.size())) {
        if (const auto it = mCurrentOf.constFind(clean); it != mCurrentOf.constEnd())
            return *it == clean ? std::nullopt : std::optional<QString>(*it);
    }
    return mapCleanBelow(clean);
}

std::optional<QString> PathMapping::mapCleanBelow(const QString &clean) const
{
    // The lengths at which the path, or a folder above it, may be an original in some spelling:
    // an original's length, in a folder that folds like the folder of one. Folding keeps every
    // code unit in its place and makes no slash, so the folded path has its folders where `clean`
    // has them, and one pass gives the hash of each folded folder and of the path.
    struct Candidate {
        qsizetype length;
        size_t folded; // the hash of the first `length` folded, as foldedHash() gives it
    };
    QVarLengthArray<Candidate, 16> candidates;
    const quint64 start = FoldedHashStart;
    quint64 hash = start;
    quint64 folderHash = start;
    const auto endsPart = [&](qsizetype length) {
        if (length > 0 && isOriginalLength(length) && mOriginalFolders.contains(size_t(folderHash)))
            candidates.append({length, size_t(hash)});
    };
    foldEach(clean, clean.size(), [&](qsizetype i, QChar c) {
        if (c == QLatin1Char('/')) {
            endsPart(i);
            folderHash = hash;
        }
        hash = foldedHashStep(hash, c);
    });
    endsPart(clean.size());
    if (candidates.isEmpty())
        return std::nullopt;

    const auto result = [&](const QString &current, qsizetype length) -> std::optional<QString> {
        const QString moved = length == clean.size() ? current : current + clean.mid(length);
        if (moved == clean)
            return std::nullopt;
        return moved;
    };
    // The longest match wins; the full length was looked up exactly already.
    for (qsizetype c = candidates.size() - 1; c >= 0; --c) {
        const qsizetype length = candidates.at(c).length;
        if (length == clean.size())
            continue;
        const auto it = mCurrentOf.constFind(clean.left(length));
        if (it != mCurrentOf.constEnd())
            return result(it.value(), length);
    }
    // No renamed path is this one exactly. One that differs only in letter case is taken for it
    // only while nothing is spelt like it on disk: an entry there is another item, not the renamed one.
    const std::lock_guard lock(mOriginalOfFolded.mutex);
    QString key;
    for (qsizetype c = candidates.size() - 1; c >= 0; --c) {
        const auto [length, folded] = candidates.at(c);
        const FoldedIndex &index = originalOfFolded(length);
        const auto [first, last] = index.equal_range(folded);
        if (first == last)
            continue;
        if (key.isNull())
            key = foldedCleanPath(clean);
        const QStringView foldedKey = QStringView(key).left(length);
        QString original;
        int spellings = 0;
        for (auto it = first; it != last; ++it) {
            if (foldedCleanPath(*it) == foldedKey) {
                original = *it;
                ++spellings;
            }
        }
        if (spellings == 0)
            continue;
        // Two originals that differ only in letter case: neither is guessed from a third spelling.
        if (spellings == 1 && !FileItems::exists(clean.left(length)))
            return result(mCurrentOf.value(original), length);
        return std::nullopt;
    }
    return std::nullopt;
}

PathRepointer::Operation::Operation(PathRepointer *repointer)
    : mRepointer(repointer)
{
    ++mRepointer->mDepth;
}

PathRepointer::Operation::Operation(Operation &&other) noexcept
    : mRepointer(std::exchange(other.mRepointer, nullptr))
{
}

PathRepointer::Operation::~Operation()
{
    finish();
}

void PathRepointer::Operation::finish()
{
    if (PathRepointer *repointer = std::exchange(mRepointer, nullptr))
        repointer->endOperation();
}

int PathRepointer::subscribe(Subscriber subscriber, Stage stage)
{
    const int id = mNextId++;
    mSubscribers.append({id, stage, std::move(subscriber)});
    return id;
}

void PathRepointer::unsubscribe(int id)
{
    mSubscribers.removeIf([id](const Entry &entry) { return entry.id == id; });
}

PathRepointer::Operation PathRepointer::operation()
{
    return Operation(this);
}

void PathRepointer::recordRename(const QString &oldPath, const QString &newPath)
{
    if (mDepth > 0) {
        mPending.append({oldPath, newPath});
        return;
    }
    PathMapping single;
    single.add(oldPath, newPath);
    deliver(single);
}

void PathRepointer::endOperation()
{
    if (--mDepth > 0)
        return;
    QList<QPair<QString, QString>> renames = std::exchange(mPending, {});
    if (renames.isEmpty())
        return;
    // Composed here in one go rather than as each rename lands: between the renames, each look-up
    // meets caches the rename itself has just filled with the file system's work, and the 4,999
    // renames of deleting the first of 5,000 riffs took two to four times as long to compose
    // (9-32 ms against 4-6 ms), all of it in the time the user waits for the list.
    PathMapping mapping;
    mapping.reserve(renames.size());
    for (const auto &[oldPath, newPath] : renames)
        mapping.add(oldPath, newPath);
    deliver(mapping);
    // The paths of a large operation are let go of while the window goes on.
    constexpr qsizetype ManyRenames = 256;
    if (renames.size() >= ManyRenames)
        runInBackground([renames = std::move(renames), mapping = std::move(mapping)] {});
}

void PathRepointer::deliver(const PathMapping &mapping)
{
    // A subscriber may unsubscribe while it is told; work on a copy.
    const QList<Entry> subscribers = mSubscribers;
    for (const Stage stage : {Stage::Disk, Stage::Memory, Stage::Done}) {
        for (const Entry &entry : subscribers) {
            if (entry.stage == stage)
                entry.subscriber(mapping);
        }
    }
}

} // namespace lumicord
