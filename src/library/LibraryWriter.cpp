#include "library/LibraryWriter.h"

#include "library/LibraryFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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


bool writeAllAt(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    off_t offset = 0;
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(left), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
        offset += written;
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

} // namespace

bool isAliasTemporaryName(const QString &name)
{
    return name.startsWith(TemporaryPrefix) && name.endsWith(TemporarySuffix);
}

FileResult writeAliasBatch(const QList<AliasWrite> &batch, const AliasBatchHook &hook)
{
    FileResult first;
    const auto note = [&](const FileResult &result) {
        if (first.ok && !result.ok)
            first = result;
    };
    // One hidden scratch file serves the whole batch: the new content is written into it and it
    // changes places with the alias in one step (a reader sees the old alias or the new one, never
    // a part); the scratch name then holds the old alias's file, whose space is written over for
    // the next alias. Unlinking each replaced alias instead would free its disk block, which on a
    // disk that discards freed blocks costs more than all the rest of the batch.
    QString scratch;
    int scratchFd = -1;
    const auto dropScratch = [&] {
        if (scratchFd >= 0)
            ::close(scratchFd);
        scratchFd = -1;
        if (!scratch.isEmpty())
            ::unlink(QFile::encodeName(scratch).constData());
        scratch.clear();
    };
    QSet<QString> folders;
    for (qsizetype i = 0; i < batch.size(); ++i) {
        const AliasWrite &write = batch.at(i);
        const QByteArray encoded = QFile::encodeName(write.path);
        struct stat st;
        if (::lstat(encoded.constData(), &st) != 0) {
            // Gone meanwhile: nothing to bring up to date, and nothing is made in its place.
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            note(failure(write.path, QStringLiteral("it is not a plain file")));
            continue;
        }
        QByteArray contents = write.contents;
        if (write.prepare) {
            const std::optional<QByteArray> prepared = write.prepare();
            if (!prepared)
                continue;
            contents = *prepared;
        }
        const QString folder = QFileInfo(write.path).path();
        if (scratchFd < 0) {
            int error = 0;
            scratch = createTemporary(folder, scratchFd, error);
            if (scratchFd < 0) {
                scratch.clear();
                note(failure(write.path, systemError(error)));
                continue;
            }
        }
        if (!writeAllAt(scratchFd, contents) || ::ftruncate(scratchFd, contents.size()) != 0) {
            note(failure(write.path, systemError(errno)));
            dropScratch();
            continue;
        }
        if (hook)
            hook(i, AliasBatchStep::TemporaryWritten);
        const QByteArray scratchName = QFile::encodeName(scratch);
        // The entry is our own alias file, checked above; changing places swaps the folder entries
        // themselves, so even an entry turned into a link meanwhile is never written through.
        if (::renameat2(AT_FDCWD, scratchName.constData(), AT_FDCWD, encoded.constData(), RENAME_EXCHANGE) == 0) {
            ::close(scratchFd);
            // The old alias's file, now under the scratch name; a link is never written through.
            scratchFd = ::open(scratchName.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
            if (scratchFd < 0) {
                ::unlink(scratchName.constData());
                scratch.clear();
            }
        } else if (errno == EINVAL || errno == ENOSYS || errno == EXDEV) {
            // A file system that cannot exchange entries: the scratch replaces the alias.
            if (::rename(scratchName.constData(), encoded.constData()) != 0) {
                note(failure(write.path, systemError(errno)));
                dropScratch();
                continue;
            }
            ::close(scratchFd);
            scratchFd = -1;
            scratch.clear();
        } else {
            note(failure(write.path, systemError(errno)));
            dropScratch();
            continue;
        }
        folders.insert(folder);
        if (hook)
            hook(i, AliasBatchStep::Replaced);
    }
    dropScratch();
    // One sync for the whole batch: once per file system that holds a folder written in.
    QSet<dev_t> synced;
    for (const QString &folder : std::as_const(folders)) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && !synced.contains(st.st_dev)) {
            synced.insert(st.st_dev);
            if (::syncfs(fd) != 0)
                note(failure(folder, systemError(errno)));
        }
        ::close(fd);
    }
    return first;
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
    for (const QString &holder : std::as_const(holders)) {
        for (const QString &name : FileItems::entryNames(holder)) {
            if (!isAliasTemporaryName(name))
                continue;
            const QString path = QDir(holder).filePath(name);
            struct stat st;
            if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
                && ::unlink(QFile::encodeName(path).constData()) == 0)
                ++removed;
        }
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
        const QList<AliasWrite> batch = job();
        {
            std::lock_guard totalLock(mMutex);
            mTotal += batch.size();
        }
        const FileResult result = writeAliasBatch(batch, [&](qsizetype index, AliasBatchStep step) {
            if (hook)
                hook(index, step);
            if (step == AliasBatchStep::Replaced) {
                std::lock_guard progressLock(mMutex);
                ++mDone;
            }
        });
        lock.lock();
        if (mFailure.ok && !result.ok)
            mFailure = result;
        mWriting = false;
        if (mQueue.empty())
            mIdle.notify_all();
    }
}

} // namespace lumicord
