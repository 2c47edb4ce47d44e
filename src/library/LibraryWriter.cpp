#include "library/LibraryWriter.h"

#include "library/LibraryFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// How many aliases a batch writes between two waits for the disk; the batch frees the disk
// blocks of at most two groups.
constexpr qsizetype AliasGroupSize = 1024;
// How many files are synced or unlinked at once: the disk works on them together.
constexpr qsizetype DiskThreads = 32;

// One of a batch's hidden temporary files: none made yet while `path` is empty.
struct PoolFile {
    QString path;
};

// An alias's new content in a temporary file: `fd` open until it is durable, or -1 when nothing
// was written (the alias gone, left as it is, or `failure` set).
struct Written {
    int fd = -1;
    int error = 0;
    QString failure{};
};

void dropPoolFile(PoolFile &file)
{
    if (!file.path.isEmpty())
        ::unlink(QFile::encodeName(file.path).constData());
    file.path.clear();
}

// Opens `file` for writing, made new in `folder` when there is none yet or when it is on another
// device than `device` (it could not change places with an alias there); returns the descriptor
// or -1 and sets `error`.
int openPoolFile(PoolFile &file, const QString &folder, dev_t device, int &error)
{
    if (!file.path.isEmpty()) {
        // The file of an alias replaced earlier, now under the temporary name; a link is never
        // written through.
        const QByteArray encoded = QFile::encodeName(file.path);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == device)
            return fd;
        if (fd >= 0)
            ::close(fd);
        ::unlink(encoded.constData());
        file.path.clear();
    }
    int fd = -1;
    file.path = createTemporary(folder, fd, error);
    return fd;
}

// Writes the new content of `write` into `file` and starts its writeback.
Written writeTemporary(const AliasWrite &write, PoolFile &file)
{
    Written result;
    struct stat st;
    if (::lstat(QFile::encodeName(write.path).constData(), &st) != 0) {
        // Gone meanwhile: nothing to bring up to date, and nothing is made in its place.
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.failure = QStringLiteral("it is not a plain file");
        return result;
    }
    QByteArray contents = write.contents;
    if (write.prepare) {
        const std::optional<QByteArray> prepared = write.prepare();
        if (!prepared)
            return result;
        contents = *prepared;
    }
    int error = 0;
    const int fd = openPoolFile(file, QFileInfo(write.path).path(), st.st_dev, error);
    if (fd < 0) {
        result.failure = systemError(error);
        return result;
    }
    if (!writeAllAt(fd, contents) || ::ftruncate(fd, contents.size()) != 0) {
        result.failure = systemError(errno);
        ::close(fd);
        dropPoolFile(file);
        return result;
    }
    // Writeback starts now for every file of the group; the wait for it comes once for them all.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    result.fd = fd;
    return result;
}

// Makes the entries of `folder` durable; returns 0 or the error.
int syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Runs `work` for 0..count-1 on a few threads, so that the waits for the disk overlap.
void inParallel(qsizetype count, const std::function<void(qsizetype)> &work)
{
    std::atomic<qsizetype> next{0};
    const auto run = [&] {
        for (qsizetype k; (k = next++) < count;)
            work(k);
    };
    std::vector<std::thread> threads;
    for (qsizetype t = 1; t < std::min(count, DiskThreads); ++t)
        threads.emplace_back(run);
    run();
    for (std::thread &thread : threads)
        thread.join();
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
    // Each new content goes into a hidden temporary file of the batch, is made durable, and the
    // file then changes places with the alias in one step: a reader, or the next start after a
    // kill or a crash, finds the old alias or the new one, never a part. The temporary name then
    // holds the old alias's file. Those files are written over for later aliases rather than
    // unlinked, since freeing a disk block costs more, on a disk that discards freed blocks, than
    // writing a new one. But an old alias's file may be written over only once the change of
    // places that freed it is on disk (else a crash could bring back the alias's old entry holding
    // another alias's record), so the batch goes in groups through two sets of temporary files:
    // each wait for the disk makes one group's contents durable together with the folders of the
    // group before it, whose set is then free for the group after.
    std::vector<PoolFile> pool(size_t(2 * AliasGroupSize));
    QSet<QString> unsynced; // folders holding changes of places not yet on disk
    for (qsizetype group = 0;; ++group) {
        const qsizetype begin = std::min(batch.size(), group * AliasGroupSize);
        const qsizetype end = std::min(batch.size(), begin + AliasGroupSize);
        PoolFile *const set = pool.data() + (group % 2) * AliasGroupSize;
        std::vector<Written> written(size_t(end - begin));
        // Written here, in the writer's thread alone: the operation that handed the batch over may
        // still be at work in the window's thread.
        for (qsizetype k = 0; k < end - begin; ++k) {
            const Written &item = written[size_t(k)] = writeTemporary(batch.at(begin + k), set[k]);
            if (!item.failure.isEmpty())
                note(failure(batch.at(begin + k).path, item.failure));
            else if (item.fd >= 0 && hook)
                hook(begin + k, AliasBatchStep::TemporaryWritten);
        }

        // One wait for the disk: the group's contents and the folders changed by the group before.
        const QStringList folders(unsynced.cbegin(), unsynced.cend());
        unsynced.clear();
        std::vector<int> folderErrors(size_t(folders.size()), 0);
        inParallel(qsizetype(written.size()) + folders.size(), [&](qsizetype k) {
            if (k < qsizetype(written.size())) {
                Written &item = written[size_t(k)];
                if (item.fd >= 0) {
                    item.error = ::fdatasync(item.fd) == 0 ? 0 : errno;
                    ::close(item.fd);
                }
            } else {
                folderErrors[size_t(k) - written.size()] = syncFolder(folders.at(k - qsizetype(written.size())));
            }
        });
        for (qsizetype k = 0; k < folders.size(); ++k) {
            if (folderErrors[size_t(k)] != 0)
                note(failure(folders.at(k), systemError(folderErrors[size_t(k)])));
        }
        if (begin == end)
            break;

        for (qsizetype k = 0; k < end - begin; ++k) {
            const Written &item = written[size_t(k)];
            if (item.fd < 0)
                continue;
            const AliasWrite &write = batch.at(begin + k);
            PoolFile &file = set[k];
            if (item.error != 0) {
                note(failure(write.path, systemError(item.error)));
                dropPoolFile(file);
                continue;
            }
            const QByteArray temporary = QFile::encodeName(file.path);
            const QByteArray alias = QFile::encodeName(write.path);
            const QString temporaryFolder = QFileInfo(file.path).path();
            // The entry was our own alias file, checked when its content was written; changing
            // places swaps the folder entries themselves, so even an entry turned into a link
            // meanwhile is never written through.
            if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, alias.constData(), RENAME_EXCHANGE) != 0) {
                if (errno == ENOENT && ::access(temporary.constData(), F_OK) == 0)
                    continue; // the alias went meanwhile: nothing is made in its place
                if (errno != EINVAL && errno != ENOSYS) {
                    note(failure(write.path, systemError(errno)));
                    continue;
                }
                // A file system that cannot exchange entries: the temporary file replaces the alias.
                if (::rename(temporary.constData(), alias.constData()) != 0) {
                    note(failure(write.path, systemError(errno)));
                    continue;
                }
                file.path.clear();
            }
            unsynced.insert(QFileInfo(write.path).path());
            unsynced.insert(temporaryFolder);
            if (hook)
                hook(begin + k, AliasBatchStep::Replaced);
        }
    }
    // Unlinking waits for the disk, each file apart: together they overlap.
    inParallel(qsizetype(pool.size()), [&](qsizetype k) { dropPoolFile(pool[size_t(k)]); });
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
