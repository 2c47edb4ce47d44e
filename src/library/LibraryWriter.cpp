#include "library/LibraryWriter.h"

#include "library/LibraryFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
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

bool writeAll(int fd, const QByteArray &bytes)
{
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

// Writes `contents` into a new temporary file in `folder`; returns its path, or sets `error`.
QString writeTemporary(const QString &folder, const QByteArray &contents, int &error)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = TemporaryPrefix + QString::number(QRandomGenerator::global()->generate64(), 36)
            + TemporarySuffix;
        const QString path = QDir(folder).filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        // O_EXCL: a new file of our own, never an entry that is there already (nor a link).
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            error = errno;
            return QString();
        }
        const bool written = writeAll(fd, contents);
        const int writeError = errno;
        if (::close(fd) != 0 || !written) {
            error = written ? errno : writeError;
            ::unlink(encoded.constData());
            return QString();
        }
        return path;
    }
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
        const QString folder = QFileInfo(write.path).path();
        int error = 0;
        const QString temporary = writeTemporary(folder, write.contents, error);
        if (temporary.isEmpty()) {
            note(failure(write.path, systemError(error)));
            continue;
        }
        if (hook)
            hook(i, AliasBatchStep::TemporaryWritten);
        // Replacing is right here: the entry is our own alias file, checked above, and the rename
        // swaps the folder entry itself, so even an entry turned into a link meanwhile is never
        // written through.
        if (::rename(QFile::encodeName(temporary).constData(), encoded.constData()) != 0) {
            const int renameError = errno;
            ::unlink(QFile::encodeName(temporary).constData());
            note(failure(write.path, systemError(renameError)));
            continue;
        }
        folders.insert(folder);
        if (hook)
            hook(i, AliasBatchStep::Replaced);
    }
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
    {
        std::lock_guard lock(mMutex);
        if (mQueue.empty() && !mWriting) {
            mDone = 0;
            mTotal = 0;
        }
        mTotal += batch.size();
        mQueue.push_back(std::move(batch));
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
        QList<AliasWrite> batch = std::move(mQueue.front());
        mQueue.pop_front();
        mWriting = true;
        const AliasBatchHook hook = mHook;
        lock.unlock();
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
