#include "library/LibraryWriter.h"

#include "library/LibraryFolders.h"
#include "platform/ParallelWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <thread>
#include <vector>

namespace lumicord {

namespace {

const QLatin1String TemporaryPrefix(".lumicord-alias-");
const QLatin1String TemporarySuffix(".tmp");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileResult failure(const QString &path, const QString &why)
{
    return FileResult::failure(
        QStringLiteral("The alias \"%1\" could not be brought up to date: %2.").arg(QDir::toNativeSeparators(path), why));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    errno = 0;
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Makes a new hidden temporary file of our own in `folder` (never an entry that is there, nor a
// link) and opens it for writing; returns its path and sets `fd`, or sets `error`.
QString createTemporary(const QString &folder, int &fd, int &error)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = TemporaryPrefix + QString::number(QRandomGenerator::global()->generate64(), 36)
            + TemporarySuffix;
        const QString path = QDir(folder).filePath(name);
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0)
            return path;
        if (errno != EEXIST) {
            error = errno;
            return QString();
        }
    }
    fd = -1;
    error = EEXIST;
    return QString();
}

// A plain file at `alias`: none when it is; else why it cannot be replaced, or an empty text when
// it is gone (nothing to bring up to date, and nothing is made in its place).
std::optional<QString> plainFileProblem(const QByteArray &alias)
{
    struct stat st;
    if (::lstat(alias.constData(), &st) != 0)
        return errno == ENOENT ? QString() : systemError(errno);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a plain file");
    return std::nullopt;
}

// Writes an alias's new content into a hidden temporary file beside it; returns the file's path,
// or an empty path with `why` set when it failed (left empty when the alias needs nothing).
QString writeTemporary(const AliasWrite &write, QString &why)
{
    // The new content first: an entry that needs none (or is no alias of ours) is not looked at
    // further.
    QByteArray contents = write.contents;
    if (write.prepare) {
        const std::optional<QByteArray> prepared = write.prepare();
        if (!prepared)
            return QString();
        contents = *prepared;
    }
    if (const auto problem = plainFileProblem(QFile::encodeName(write.path))) {
        why = *problem;
        return QString();
    }
    int error = 0;
    int fd = -1;
    const QString temporary = createTemporary(QFileInfo(write.path).path(), fd, error);
    if (fd < 0) {
        why = systemError(error);
        return QString();
    }
    const bool written = writeAll(fd, contents);
    // A write that takes nothing leaves errno as it was: the disk has no room.
    error = written ? 0 : (errno != 0 ? errno : ENOSPC);
    if (::close(fd) != 0 && written)
        error = errno;
    if (error != 0) {
        ::unlink(QFile::encodeName(temporary).constData());
        why = systemError(error);
        return QString();
    }
    return temporary;
}

// The temporary file takes the alias's name in one step; returns why it failed (an empty text when
// the alias went meanwhile), and removes the temporary file then.
std::optional<QString> replaceWith(const AliasWrite &write, const QString &temporaryPath)
{
    const QByteArray alias = QFile::encodeName(write.path);
    const QByteArray temporary = QFile::encodeName(temporaryPath);
    // The alias is replaced, never written into: a reader sees the old record or the new one, and
    // the old file is never changed. An entry turned into a link since it was looked at is replaced,
    // not written through.
    std::optional<QString> problem = plainFileProblem(alias);
    if (!problem && ::rename(temporary.constData(), alias.constData()) != 0)
        problem = systemError(errno);
    if (problem)
        ::unlink(temporary.constData());
    return problem;
}

// Makes everything written to the file system holding `folder` durable; returns 0 or the error.
int syncFileSystemOf(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// The first alias of the batch (in batch order) that could not be brought up to date.
FileResult firstFailure(const QList<AliasWrite> &batch, const std::vector<QString> &failures)
{
    for (qsizetype i = 0; i < batch.size(); ++i) {
        if (!failures[size_t(i)].isEmpty())
            return failure(batch.at(i).path, failures[size_t(i)]);
    }
    return FileResult::success();
}

} // namespace

bool isAliasTemporaryName(const QString &name)
{
    return name.startsWith(TemporaryPrefix) && name.endsWith(TemporarySuffix);
}

FileResult writeAliasBatch(const QList<AliasWrite> &batch, const AliasBatchHook &hook,
                           const std::function<void()> &handled, const std::function<bool()> &stopped)
{
    const auto stopping = [&] { return stopped && stopped(); };
    // The aliases of one folder are dealt with one after another, in batch order; folders go side
    // by side, on a few threads, since each file's work waits on the file system apart.
    QStringList folders;
    QHash<QString, QList<qsizetype>> aliasesIn;
    for (qsizetype i = 0; i < batch.size(); ++i) {
        const QString folder = QFileInfo(batch.at(i).path).path();
        auto it = aliasesIn.find(folder);
        if (it == aliasesIn.end()) {
            folders << folder;
            it = aliasesIn.insert(folder, {});
        }
        it->append(i);
    }
    std::mutex hookMutex;
    const auto told = [&](qsizetype index, AliasBatchStep step) {
        if (hook) {
            std::lock_guard lock(hookMutex);
            hook(index, step);
        }
    };
    const auto dealtWith = [&] {
        if (handled) {
            std::lock_guard lock(hookMutex);
            handled();
        }
    };
    std::vector<QString> failures(size_t(batch.size()));
    std::vector<QString> temporaries(size_t(batch.size()));
    FileResult first;
    // Makes what was written durable: once for each file system the batch wrote to.
    const auto syncWritten = [&] {
        QSet<quint64> synced;
        for (const QString &folder : std::as_const(folders)) {
            struct stat st;
            if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || synced.contains(quint64(st.st_dev)))
                continue;
            synced.insert(quint64(st.st_dev));
            if (const int error = syncFileSystemOf(folder); error != 0 && first.ok)
                first = failure(folder, systemError(error));
        }
    };

    // Every new content is on disk before any alias is replaced, so that a crash at any point finds
    // each alias holding its old record or its new one, whatever the file system orders by itself.
    forEachInParallel(folders.size(), fileWorkThreads(), [&](qsizetype f) {
        for (const qsizetype i : aliasesIn.value(folders.at(f))) {
            if (stopping())
                return;
            QString &temporary = temporaries[size_t(i)];
            temporary = writeTemporary(batch.at(i), failures[size_t(i)]);
            if (!temporary.isEmpty())
                told(i, AliasBatchStep::TemporaryWritten);
            else
                dealtWith();
        }
    });
    if (std::all_of(temporaries.cbegin(), temporaries.cend(), [](const QString &t) { return t.isEmpty(); }))
        return firstFailure(batch, failures);
    const auto removeTemporaries = [&] {
        for (const QString &temporary : temporaries) {
            if (!temporary.isEmpty())
                ::unlink(QFile::encodeName(temporary).constData());
        }
    };
    if (stopping()) {
        removeTemporaries();
        return firstFailure(batch, failures);
    }
    syncWritten();
    if (!first.ok) {
        // The new contents may not be on the disk (a disk that filled shows it here at the
        // latest): every alias keeps its old record rather than take one that may be lost.
        removeTemporaries();
        return first;
    }

    forEachInParallel(folders.size(), fileWorkThreads(), [&](qsizetype f) {
        for (const qsizetype i : aliasesIn.value(folders.at(f))) {
            const QString &temporary = temporaries[size_t(i)];
            if (temporary.isEmpty())
                continue;
            if (stopping()) {
                ::unlink(QFile::encodeName(temporary).constData());
                continue;
            }
            if (const auto why = replaceWith(batch.at(i), temporary))
                failures[size_t(i)] = *why;
            else
                told(i, AliasBatchStep::Replaced);
            dealtWith();
        }
    });
    // The new names on disk: the whole batch is durable when this returns.
    syncWritten();
    const FileResult failed = firstFailure(batch, failures);
    return failed ? first : failed;
}

int removeLeftoverAliasTemporaries(const LibraryFolders &folders)
{
    QStringList holders;
    if (!folders.UnusedRiffsFolder.isEmpty())
        holders << folders.UnusedRiffsFolder;
    for (const QString &songs : {folders.CompletedSongsFolder, folders.InProgressSongsFolder}) {
        if (songs.isEmpty())
            continue;
        for (const QString &song : FileItems::entryNames(songs)) {
            const QString path = QDir(songs).filePath(song);
            if (FileItems::isFolder(path))
                holders << path;
        }
    }
    int removed = 0;
    for (const QString &holder : std::as_const(holders))
        removed += removeAliasTemporaries(holder, FileItems::entryNames(holder));
    return removed;
}

int removeAliasTemporaries(const QString &holder, const QStringList &names)
{
    int removed = 0;
    for (const QString &name : names) {
        if (!isAliasTemporaryName(name))
            continue;
        const QString path = QDir(holder).filePath(name);
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
            && ::unlink(QFile::encodeName(path).constData()) == 0)
            ++removed;
    }
    return removed;
}

LibraryWriter::LibraryWriter() = default;

LibraryWriter::~LibraryWriter()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void LibraryWriter::enqueue(QList<AliasWrite> batch)
{
    if (batch.isEmpty())
        return;
    enqueueJob([batch = std::move(batch)] { return batch; });
}

void LibraryWriter::enqueueJob(std::function<QList<AliasWrite>()> job)
{
    {
        std::lock_guard lock(mMutex);
        if (mQueue.empty() && !mWriting) {
            mDone = 0;
            mTotal = 0;
        }
        mQueue.push_back(std::move(job));
        if (!mThread.joinable())
            mThread = std::thread([this] { run(); });
    }
    mWake.notify_all();
}

void LibraryWriter::waitUntilIdle()
{
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mQueue.empty() && !mWriting; });
}

bool LibraryWriter::isIdle() const
{
    std::lock_guard lock(mMutex);
    return mQueue.empty() && !mWriting;
}

std::pair<qint64, qint64> LibraryWriter::progress() const
{
    std::lock_guard lock(mMutex);
    return {mDone, mTotal};
}

FileResult LibraryWriter::takeFailure()
{
    std::lock_guard lock(mMutex);
    return std::exchange(mFailure, FileResult::success());
}

void LibraryWriter::cancel()
{
    std::lock_guard lock(mMutex);
    mQueue.clear();
    if (mWriting)
        mCancelling = true;
    else
        mIdle.notify_all();
}

void LibraryWriter::setHook(AliasBatchHook hook)
{
    std::lock_guard lock(mMutex);
    mHook = std::move(hook);
}

void LibraryWriter::run()
{
    std::unique_lock lock(mMutex);
    for (;;) {
        // Stopping waits for what was handed over: every batch is written before the thread ends.
        mWake.wait(lock, [this] { return !mQueue.empty() || mStopping; });
        if (mQueue.empty())
            return;
        const std::function<QList<AliasWrite>()> job = std::move(mQueue.front());
        mQueue.pop_front();
        mWriting = true;
        const AliasBatchHook hook = mHook;
        lock.unlock();
        FileResult result;
        {
            const QList<AliasWrite> batch = mCancelling ? QList<AliasWrite>() : job();
            {
                std::lock_guard totalLock(mMutex);
                mTotal += batch.size();
            }
            result = writeAliasBatch(
                batch, hook,
                [this] {
                    std::lock_guard progressLock(mMutex);
                    ++mDone;
                },
                [this] { return mCancelling.load(); });
        }
        lock.lock();
        if (mFailure.ok && !result.ok)
            mFailure = result;
        if (mQueue.empty()) {
            // A batch of thousands of aliases (a riff deleted or renumbered) leaves megabytes free
            // but held by the threads that made and wrote it: they go back to the system once
            // nothing more is queued, instead of staying with the program for the rest of its run.
            lock.unlock();
            releaseFreeMemory();
            lock.lock();
        }
        mWriting = false;
        mCancelling = false;
        if (mQueue.empty())
            mIdle.notify_all();
    }
}

} // namespace lumicord
