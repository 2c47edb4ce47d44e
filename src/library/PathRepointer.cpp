#include "library/PathRepointer.h"

#include <QDir>

namespace lumicord {

namespace {

// True when `path` is `prefix` or lies inside the folder `prefix` names.
bool startsWithFolder(const QString &path, qsizetype prefixLength)
{
    return path.size() == prefixLength || (path.size() > prefixLength && path.at(prefixLength) == QLatin1Char('/'));
}

} // namespace

QString foldedPath(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    QString folded;
    folded.reserve(clean.size());
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const QChar c = clean.at(i);
        if (c.isHighSurrogate() && i + 1 < clean.size() && clean.at(i + 1).isLowSurrogate()) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, clean.at(i + 1)));
            if (QChar::requiresSurrogates(f)) {
                folded += QChar(QChar::highSurrogate(f));
                folded += QChar(QChar::lowSurrogate(f));
            } else {
                folded += c;
                folded += clean.at(i + 1);
            }
            ++i;
            continue;
        }
        const char32_t f = QChar::toCaseFolded(char32_t(c.unicode()));
        folded += QChar::requiresSurrogates(f) ? c : QChar(char16_t(f));
    }
    return folded;
}

void PathMapping::add(const QString &oldPath, const QString &newPath)
{
    const QString oldClean = QDir::cleanPath(oldPath);
    const QString newClean = QDir::cleanPath(newPath);
    const QString oldKey = foldedPath(oldClean);
    const QString newKey = foldedPath(newClean);
    mRenames.append({oldClean, newClean});

    // Where the renamed item was before the operation: it may have been renamed already, or lie in
    // a folder that was.
    QString original = oldClean;
    for (qsizetype end = oldKey.size(); end > 0; end = oldKey.lastIndexOf(QLatin1Char('/'), end - 1)) {
        const auto it = mMovedAt.constFind(oldKey.left(end));
        if (it != mMovedAt.constEnd()) {
            original = it->original + oldClean.mid(end);
            if (end == oldKey.size())
                mMovedAt.erase(it);
            break;
        }
        if (end == 0)
            break;
    }

    // Items renamed earlier inside the renamed folder move along with it.
    QList<QPair<QString, Moved>> inside;
    const QString from = oldKey + QLatin1Char('/');
    const QString to = oldKey + QLatin1Char('0'); // '0' follows '/'
    for (auto it = mMovedAt.lowerBound(from); it != mMovedAt.end() && it.key() < to;) {
        Moved moved = it.value();
        moved.current = newClean + moved.current.mid(oldClean.size());
        inside.append({newKey + it.key().mid(oldKey.size()), moved});
        mCurrentOf.insert(foldedPath(moved.original), moved.current);
        it = mMovedAt.erase(it);
    }
    for (const auto &[key, moved] : std::as_const(inside))
        mMovedAt.insert(key, moved);

    mMovedAt.insert(newKey, {original, newClean});
    const QString originalKey = foldedPath(original);
    if (!mCurrentOf.contains(originalKey))
        ++mOriginalLengths[int(originalKey.size())];
    mCurrentOf.insert(originalKey, newClean);
}

std::optional<QString> PathMapping::map(const QString &path) const
{
    if (mCurrentOf.isEmpty() || path.isEmpty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(path);
    const QString key = foldedPath(clean);
    // Only lengths that some renamed path has are worth a look; the longest match wins.
    for (auto it = mOriginalLengths.constEnd(); it != mOriginalLengths.constBegin();) {
        --it;
        const qsizetype length = it.key();
        if (length > key.size() || !startsWithFolder(key, length))
            continue;
        const auto found = mCurrentOf.constFind(key.left(length));
        if (found == mCurrentOf.constEnd())
            continue;
        const QString result = found.value() + clean.mid(length);
        if (result == clean)
            return std::nullopt;
        return result;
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
        mPending.add(oldPath, newPath);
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
    const PathMapping mapping = std::exchange(mPending, PathMapping());
    if (!mapping.isEmpty())
        deliver(mapping);
}

void PathRepointer::deliver(const PathMapping &mapping)
{
    // A subscriber may unsubscribe while it is told; work on a copy.
    const QList<Entry> subscribers = mSubscribers;
    for (const Stage stage : {Stage::Disk, Stage::Memory}) {
        for (const Entry &entry : subscribers) {
            if (entry.stage == stage)
                entry.subscriber(mapping);
        }
    }
}

} // namespace lumicord
