#include "platform/FileItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace lumicord::FileItems {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

FileResult errnoFailure(const QString &what, const QString &path, int err)
{
    return FileResult::failure(QStringLiteral("%1 \"%2\": %3")
                                   .arg(what, QDir::toNativeSeparators(path),
                                        QString::fromLocal8Bit(std::strerror(err))));
}

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(native(path).constData(), &st) == 0;
}

int renameNoReplaceRaw(const QByteArray &from, const QByteArray &to)
{
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
}

FileResult copyFileNoOverwrite(const QString &from, const QString &to, mode_t mode)
{
    const int in = ::open(native(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errnoFailure(QStringLiteral("Cannot read"), from, errno);
    // O_EXCL: the copy never lands on an existing entry, not even a link.
    const int out = ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return errnoFailure(QStringLiteral("Cannot create"), to, err);
    }
    char buffer[1 << 16];
    FileResult result;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result = errnoFailure(QStringLiteral("Cannot read"), from, errno);
            break;
        }
        ssize_t written = 0;
        while (written < n) {
            const ssize_t w = ::write(out, buffer + written, size_t(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                result = errnoFailure(QStringLiteral("Cannot write"), to, errno);
                break;
            }
            written += w;
        }
        if (!result.ok)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && result.ok)
        result = errnoFailure(QStringLiteral("Cannot write"), to, errno);
    if (!result.ok)
        ::unlink(native(to).constData());
    return result;
}

} // namespace

QStringList entryNames(const QString &folder)
{
    QDir dir(folder);
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QStringList visibleEntryNames(const QString &folder)
{
    QStringList names = entryNames(folder);
    names.removeIf([](const QString &n) { return n.startsWith(QLatin1Char('.')); });
    return names;
}

std::optional<QString> childByName(const QString &folder, const QString &name)
{
    if (!isSinglePathComponent(name))
        return std::nullopt;
    const QString exact = QDir(folder).filePath(name);
    if (exists(exact))
        return exact;
    for (const QString &entry : entryNames(folder)) {
        if (sameName(entry, name))
            return QDir(folder).filePath(entry);
    }
    return std::nullopt;
}

bool exists(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && lstatPath(path, st);
}

bool isFolder(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && lstatPath(path, st) && S_ISDIR(st.st_mode);
}

bool isSymLink(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && lstatPath(path, st) && S_ISLNK(st.st_mode);
}

FileResult renameNoReplace(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return FileResult::failure(QStringLiteral("Cannot rename: no name given"));
    if (renameNoReplaceRaw(native(from), native(to)) == 0)
        return FileResult::success();
    const int err = errno;
    if (err == EEXIST)
        return FileResult::failure(QStringLiteral("Cannot rename \"%1\": \"%2\" already exists")
                                       .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
    // A name that differs only in letter case is the same entry on case-folding file systems;
    // renameat2 handles that itself, so any other error is real.
    return errnoFailure(QStringLiteral("Cannot rename"), from, err);
}

FileResult deleteItem(const QString &path)
{
    struct stat st;
    if (!lstatPath(path, st))
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    const int rc = S_ISDIR(st.st_mode) ? ::rmdir(native(path).constData()) : ::unlink(native(path).constData());
    if (rc != 0)
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    return FileResult::success();
}

FileResult deleteTree(const QString &path)
{
    struct stat st;
    if (!lstatPath(path, st))
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    if (S_ISDIR(st.st_mode)) {
        const QDir dir(path);
        for (const QString &name : entryNames(path)) {
            const FileResult r = deleteTree(dir.filePath(name));
            if (!r.ok)
                return r;
        }
    }
    return deleteItem(path);
}

FileResult copyNoOverwrite(const QString &from, const QString &to)
{
    struct stat st;
    if (!lstatPath(from, st))
        return errnoFailure(QStringLiteral("Cannot copy"), from, errno);
    if (exists(to))
        return FileResult::failure(QStringLiteral("Cannot copy to \"%1\": it already exists")
                                       .arg(QDir::toNativeSeparators(to)));
    if (S_ISLNK(st.st_mode)) {
        QByteArray raw(4096, '\0');
        const ssize_t n = ::readlink(native(from).constData(), raw.data(), size_t(raw.size()));
        if (n < 0)
            return errnoFailure(QStringLiteral("Cannot copy"), from, errno);
        raw.truncate(n);
        if (::symlink(raw.constData(), native(to).constData()) != 0)
            return errnoFailure(QStringLiteral("Cannot create"), to, errno);
        return FileResult::success();
    }
    if (S_ISDIR(st.st_mode)) {
        if (::mkdir(native(to).constData(), st.st_mode & 0777) != 0)
            return errnoFailure(QStringLiteral("Cannot create"), to, errno);
        const QDir src(from), dst(to);
        for (const QString &name : entryNames(from)) {
            const FileResult r = copyNoOverwrite(src.filePath(name), dst.filePath(name));
            if (!r.ok)
                return r;
        }
        return FileResult::success();
    }
    if (!S_ISREG(st.st_mode))
        return FileResult::failure(QStringLiteral("Cannot copy \"%1\": not a file or folder")
                                       .arg(QDir::toNativeSeparators(from)));
    return copyFileNoOverwrite(from, to, st.st_mode);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

bool isSinglePathComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace lumicord::FileItems
