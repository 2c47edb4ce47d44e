#include "library/FolderItemHelpers.h"

#include "library/MiscHelpers.h"
#include "platform/TemporaryNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumicord::FolderItemHelpers {

namespace {

using TemporaryNames::MaximumNameBytes;
// Big enough that a note or a transcription goes in one call, small enough that a disk filling
// part way through a large file is seen at the write that hit it.
constexpr qsizetype WriteChunk = 1 << 20;
constexpr int MaximumLinkHops = 40;

QMutex &injectorLock()
{
    static QMutex lock;
    return lock;
}

SaveFaultInjector &injector()
{
    static SaveFaultInjector saveFault;
    return saveFault;
}

// The errno a test wants this step to fail with; 0 lets it run.
int injected(SaveStep step, const QString &file)
{
    const QMutexLocker lock(&injectorLock());
    return injector() ? injector()(step, file) : 0;
}

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

FileResult failure(const QString &file, const QString &why)
{
    return FileResult::failure(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(file), why));
}

// Runs one system call of the save unless a test makes it fail; -1 with errno set on failure. A
// call cut short by a signal is made again, except close: the descriptor is gone by then.
template<typename Call>
auto step(SaveStep which, const QString &file, Call call) -> decltype(call())
{
    if (const int err = injected(which, file)) {
        errno = err;
        return -1;
    }
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR && which != SaveStep::Close);
    return result;
}

// The file a chain of symbolic links at `file` ends at (`file` itself when it is no link).
std::optional<QString> followLinks(const QString &file)
{
    QString path = file;
    for (int hop = 0; hop < MaximumLinkHops; ++hop) {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return std::nullopt;
        target.truncate(n);
        path = QDir(QFileInfo(path).absolutePath()).absoluteFilePath(QFile::decodeName(target));
    }
    return std::nullopt;
}

FileResult save(const QString &file, const QByteArray &bytes, const FileItems::EntryIdentity *expectedFolder = nullptr)
{
    if (const FileResult fault = FileItems::injectedFault(FileItems::FileStep::Write, file); !fault)
        return fault;
    const QString absolute = QFileInfo(file).absoluteFilePath();
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    const QByteArray folderPath = QFile::encodeName(slash == 0 ? QStringLiteral("/") : absolute.left(slash));
    const QByteArray name = QFile::encodeName(absolute.mid(slash + 1));
    if (name.isEmpty() || name == "." || name == "..")
        return failure(file, QStringLiteral("it is not a file name"));

    // A folder that must be a given item is that folder itself, never a link in its place.
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (expectedFolder ? O_NOFOLLOW : 0));
    if (folder < 0)
        return failure(file, systemReason(errno));
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    // The folder opened is the one written into: when it must be a given item, it is that item
    // which is checked, so that nothing lands in another folder put at the same path.
    if (expectedFolder) {
        struct stat opened;
        if (::fstat(folder, &opened) != 0 || !expectedFolder->exists || quint64(opened.st_dev) != expectedFolder->device
            || quint64(opened.st_ino) != expectedFolder->inode)
            return failure(file, QStringLiteral("its folder is no longer the one it belongs in"));
    }

    // A new file gets the permissions a new file gets; a replaced one keeps its own.
    struct stat old;
    const bool replacing = ::fstatat(folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    const QByteArray unique = QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const QByteArray temporary = temporarySaveName(name, unique);
    const int out = step(SaveStep::Create, file, [&] {
        return ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    });
    if (out < 0)
        return failure(file, systemReason(errno));

    int err = 0;
    if (replacing && ::fchmod(out, old.st_mode & 07777) != 0)
        err = errno;
    for (qsizetype done = 0; !err && done < bytes.size();) {
        const ssize_t n = step(SaveStep::Write, file, [&] {
            return ::write(out, bytes.constData() + done, size_t(std::min(bytes.size() - done, WriteChunk)));
        });
        if (n < 0)
            err = errno;
        else if (n == 0)
            err = ENOSPC; // a write that takes nothing: the disk has no room
        else
            done += n;
    }
    // The new content is on the disk before it takes the old one's name: a crash right after
    // the rename must not leave an empty file behind.
    if (!err && step(SaveStep::Sync, file, [&] { return ::fsync(out); }) != 0)
        err = errno;
    // A close cut short by a signal has closed the file all the same, and the bytes were synced.
    if (step(SaveStep::Close, file, [&] { return ::close(out); }) != 0 && !err && errno != EINTR)
        err = errno;
    if (!err && step(SaveStep::Rename, file, [&] {
            return ::renameat(folder, temporary.constData(), folder, name.constData());
        }) != 0)
        err = errno;
    if (err) {
        ::unlinkat(folder, temporary.constData(), 0);
        return failure(file, systemReason(err));
    }
    // The rename itself is made lasting; the file is saved either way.
    ::fsync(folder);
    return FileResult::success();
}

// A link placed in the library could make a save overwrite any file of the user's. Only a plain
// file, or no entry yet, is written.
FileResult refuseAllButPlainFile(const QString &file)
{
    struct stat st;
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        const QString what = S_ISLNK(st.st_mode) ? QStringLiteral("it is a symbolic link, and Lumicord never writes "
                                                                  "through links")
                                                 : QStringLiteral("it is not a plain file");
        return FileResult::failure(
            QStringLiteral("Cannot write \"%1\": %2.").arg(QDir::toNativeSeparators(file), what));
    }
    return FileResult::success();
}

} // namespace

QByteArray temporarySaveName(const QByteArray &fileName, const QByteArray &unique)
{
    QByteArray name = QByteArray(TemporaryNames::Save.data(), TemporaryNames::Save.size()) + unique + '-';
    qsizetype keep = std::min(MaximumNameBytes - name.size(), fileName.size());
    // Cut at the start of a character, never inside one.
    while (keep > 0 && keep < fileName.size() && (uchar(fileName.at(keep)) & 0xC0) == 0x80)
        --keep;
    return name + fileName.left(keep);
}

void setSaveFaultInjector(SaveFaultInjector saveFault)
{
    const QMutexLocker lock(&injectorLock());
    injector() = std::move(saveFault);
}

FileResult Text(const QString &file, const QString &text, Links links)
{
    const QByteArray bytes = MiscHelpers::toPlatformLineEndings(text).toUtf8();
    return links == Links::Follow ? writeWholeFileFollowingLinks(file, bytes) : writeWholeFile(file, bytes);
}

FileResult writeWholeFile(const QString &file, const QByteArray &bytes)
{
    if (file.isEmpty())
        return FileResult::failure(QStringLiteral("Cannot write a file without a name"));
    if (const FileResult plain = refuseAllButPlainFile(file); !plain)
        return plain;
    return save(file, bytes);
}

FileResult writeWholeFileInFolder(const FileItems::EntryIdentity &folder, const QString &file, const QByteArray &bytes)
{
    if (file.isEmpty())
        return FileResult::failure(QStringLiteral("Cannot write a file without a name"));
    if (const FileResult plain = refuseAllButPlainFile(file); !plain)
        return plain;
    return save(file, bytes, &folder);
}

FileResult writeWholeFileFollowingLinks(const QString &file, const QByteArray &bytes)
{
    if (file.isEmpty())
        return FileResult::failure(QStringLiteral("Cannot write a file without a name"));
    const std::optional<QString> target = followLinks(file);
    if (!target)
        return failure(file, QStringLiteral("its symbolic links do not lead to a file"));
    struct stat st;
    if (::lstat(QFile::encodeName(*target).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return failure(file, QStringLiteral("it is not a plain file"));
    return save(*target, bytes);
}

} // namespace lumicord::FolderItemHelpers
