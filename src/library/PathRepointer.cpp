#include "library/PathRepointer.h"

#include "platform/FileItems.h"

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

void PathMapping::setCurrent(const QString &original, const QString &current)
{
    if (!mCurrentOf.contains(original)) {
        ++mOriginalLengths[int(original.size())];
        const QString folded = foldedPath(original);
        const auto it = mOriginalOfFolded.constFind(folded);
        // Two originals that differ only in letter case: neither is guessed from a third spelling.
        mOriginalOfFolded.insert(folded, it == mOriginalOfFolded.constEnd() ? original : QString());
    }
    mCurrentOf.insert(original, current);
}

void PathMapping::add(const QString &oldPath, const QString &newPath)
{
    const QString oldClean = QDir::cleanPath(oldPath);
    const QString newClean = QDir::cleanPath(newPath);
    mRenames.append({oldClean, newClean});

    // Where the renamed item was before the operation: it may have been renamed already, or lie in
    // a folder that was.
    QString original = oldClean;
    for (qsizetype end = oldClean.size(); end > 0; end = oldClean.lastIndexOf(QLatin1Char('/'), end - 1)) {
        const auto it = mMovedAt.constFind(oldClean.left(end));
        if (it != mMovedAt.constEnd()) {
            original = it->original + oldClean.mid(end);
            if (end == oldClean.size())
                mMovedAt.erase(it);
            break;
        }
        if (end == 0)
            break;
    }

    // Items renamed earlier inside the renamed folder move along with it.
    QList<QPair<QString, Moved>> inside;
    const QString from = oldClean + QLatin1Char('/');
    const QString to = oldClean + QLatin1Char('0'); // '0' follows '/'
    for (auto it = mMovedAt.lowerBound(from); it != mMovedAt.end() && it.key() < to;) {
        Moved moved = it.value();
        moved.current = newClean + moved.current.mid(oldClean.size());
        inside.append({newClean + it.key().mid(oldClean.size()), moved});
        setCurrent(moved.original, moved.current);
        it = mMovedAt.erase(it);
    }
    for (const auto &[key, moved] : std::as_const(inside))
        mMovedAt.insert(key, moved);

    mMovedAt.insert(newClean, {original, newClean});
    setCurrent(original, newClean);
}

std::optional<QString> PathMapping::originalOf(const QString &path) const
{
    if (mMovedAt.isEmpty() || path.isEmpty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(path);
    for (qsizetype end = clean.size(); end > 0; end = clean.lastIndexOf(QLatin1Char('/'), end - 1)) {
        const auto it = mMovedAt.constFind(clean.left(end));
        if (it != mMovedAt.constEnd())
            return it->original + clean.mid(end);
    }
    return std::nullopt;
}

std::optional<QString> PathMapping::map(const QString &path) const
{
    if (mCurrentOf.isEmpty() || path.isEmpty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(path);
    const auto result = [&](const QString &current, qsizetype length) -> std::optional<QString> {
        const QString moved = current + clean.mid(length);
        if (moved == clean)
            return std::nullopt;
        return moved;
    };
    // Only lengths that some renamed path has are worth a look; the longest match wins.
    for (auto it = mOriginalLengths.constEnd(); it != mOriginalLengths.constBegin();) {
        --it;
        const qsizetype length = it.key();
        if (length > clean.size() || !startsWithFolder(clean, length))
            continue;
        const auto found = mCurrentOf.constFind(clean.left(length));
        if (found != mCurrentOf.constEnd())
            return result(found.value(), length);
    }
    // No renamed path is this one exactly. One that differs only in letter case is taken for it
    // only while nothing is spelt like it on disk: an entry there is another item, not the renamed one.
    const QString key = foldedPath(clean);
    for (auto it = mOriginalLengths.constEnd(); it != mOriginalLengths.constBegin();) {
        --it;
        const qsizetype length = it.key();
        if (length > key.size() || !startsWithFolder(key, length))
            continue;
        const auto found = mOriginalOfFolded.constFind(key.left(length));
        if (found == mOriginalOfFolded.constEnd())
            continue;
        if (found.value().isEmpty() || FileItems::exists(clean.left(length)))
            return std::nullopt;
        return result(mCurrentOf.value(found.value()), length);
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
