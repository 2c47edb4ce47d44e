#include "platform/FileItems.h"
#include "platform/FolderWithFile.h"
#include "platform/TemporaryNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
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

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

FileResult errnoFailure(const QString &what, const QString &path, int err)
{
    return FileResult::failure(
        QStringLiteral("%1 \"%2\": %3").arg(what, shown(path), QString::fromLocal8Bit(std::strerror(err))));
}

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(native(path).constData(), &st) == 0;
}

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1)
        : mFd(fd)
    {
    }
    ~Fd()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return mFd; }
    bool ok() const { return mFd >= 0; }

private:
    int mFd;
};

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int OwnFolderFlags = FolderFlags | O_NOFOLLOW;

FaultInjector &faultInjector()
{
    static FaultInjector injector;
    return injector;
}

bool isAscii(QByteArrayView raw)
{
    return std::all_of(raw.cbegin(), raw.cend(), [](char c) { return uchar(c) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The name as text, when the bytes are valid UTF-8 and come back unchanged.
bool decodes(QByteArrayView raw, QString &name)
{
    // ASCII bytes are the same text in UTF-8 and in Latin-1, and always come back unchanged.
    if (isAscii(raw)) {
        name = QString::fromLatin1(raw);
        return true;
    }
    const QByteArray bytes = raw.toByteArray();
    name = QFile::decodeName(bytes);
    return QFile::encodeName(name) == bytes;
}

QString shownName(QByteArrayView raw)
{
    return QString::fromUtf8(raw);
}

QString childPath(const QString &folder, const QByteArray &raw)
{
    return QDir(folder).filePath(shownName(raw));
}

// The layout getdents64 fills its buffer with.
struct RawDirent {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// Reads every entry of the open folder `fd` from its current offset with getdents64, handing
// each name (without "." and "..", a view into the buffer valid during the call) with its type and
// inode to `take`; false with errno set when the folder cannot be read. Reading moves the
// descriptor's offset.
template <typename Take>
bool readRawEntries(int fd, Take take)
{
    // Large enough for a folder of a few hundred entries in one call. On the stack rather than
    // kept per thread: a buffer kept per thread (one for each kind of listing) is cleared and
    // resident in every thread the program starts, from its start, whether it lists a folder or not.
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        for (ssize_t at = 0; at < n;) {
            const auto *entry = reinterpret_cast<const RawDirent *>(buffer + at);
            at += entry->d_reclen;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            take(QByteArrayView(name, qsizetype(std::strlen(name))), entry->d_type, quint64(entry->d_ino));
        }
    }
}

// The raw names in an open folder, without "." and ".."; false with errno set when unreadable.
bool readEntries(int folderFd, QList<QByteArray> &names)
{
    // A fresh open of the same folder: reading moves no offset of the caller's descriptor.
    const Fd fd(::openat(folderFd, ".", FolderFlags));
    if (!fd.ok())
        return false;
    return readRawEntries(fd.get(), [&](QByteArrayView name, unsigned char, quint64) { names.append(name.toByteArray()); });
}

// The first undecodable name in an open folder or below it; links and other entries are not entered.
std::optional<UndecodableName> undecodableBelow(int folderFd, const QString &folder)
{
    QList<QByteArray> names;
    if (!readEntries(folderFd, names))
        return std::nullopt;
    std::sort(names.begin(), names.end());
    QString name;
    for (const QByteArray &raw : std::as_const(names)) {
        if (!decodes(raw, name))
            return UndecodableName{folder, shownName(raw)};
    }
    for (const QByteArray &raw : std::as_const(names)) {
        const Fd child(::openat(folderFd, raw.constData(), OwnFolderFlags));
        if (!child.ok())
            continue;
        if (auto found = undecodableBelow(child.get(), childPath(folder, raw)))
            return found;
    }
    return std::nullopt;
}

FileResult undecodableRefusal(const QString &what, const UndecodableName &found)
{
    return FileResult::failure(
        QStringLiteral("%1: the folder \"%2\" holds an item whose name is not valid UTF-8 text (\"%3\"). Give that "
                       "item a new name in that folder, for example in your file manager, and try again.")
            .arg(what, shown(found.folder), found.name));
}

// The folder holding `path` and the entry's own name, for working relative to the folder.
struct Parent {
    QString folder;
    QByteArray name;
};

std::optional<Parent> parentOf(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    const QString name = clean.mid(slash + 1);
    if (!isSinglePathComponent(name))
        return std::nullopt;
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : clean.left(slash);
    return Parent{folder, native(name)};
}

// Deletes the entry `name` of an open folder with everything inside it, walking by descriptors:
// a folder is opened without following links, and its children are removed relative to it.
FileResult removeTreeAt(int folderFd, const QByteArray &name, const QString &path)
{
    const Fd fd(::openat(folderFd, name.constData(), OwnFolderFlags));
    if (!fd.ok()) {
        // A link or a file: the entry itself goes.
        if (errno != ENOTDIR && errno != ELOOP)
            return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
        if (::unlinkat(folderFd, name.constData(), 0) != 0)
            return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
        return FileResult::success();
    }
    QList<QByteArray> children;
    if (!readEntries(fd.get(), children))
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    for (const QByteArray &child : std::as_const(children)) {
        const FileResult r = removeTreeAt(fd.get(), child, childPath(path, child));
        if (!r.ok)
            return r;
    }
    if (::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) != 0)
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    return FileResult::success();
}

FileResult copyBytes(int in, int out, const QString &from, const QString &to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            return FileResult::success();
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errnoFailure(QStringLiteral("Cannot read"), from, errno);
        }
        ssize_t written = 0;
        while (written < n) {
            const ssize_t w = ::write(out, buffer + written, size_t(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errnoFailure(QStringLiteral("Cannot write"), to, errno);
            }
            written += w;
        }
    }
}

// Copies a plain file of an open folder to a new entry of another; a failed copy is removed.
FileResult copyFileAt(int fromFolder, const QByteArray &fromName, const QString &from, int toFolder,
                      const QByteArray &toName, const QString &to, mode_t mode)
{
    // O_NONBLOCK: an entry swapped for a named pipe since it was looked at must not hold the copy.
    const Fd in(::openat(fromFolder, fromName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!in.ok())
        return errnoFailure(QStringLiteral("Cannot read"), from, errno);
    struct stat st;
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileResult::failure(QStringLiteral("Cannot copy \"%1\": not a file or folder").arg(shown(from)));
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
    // O_EXCL: the copy never lands on an existing entry, not even a link.
    const int out = ::openat(toFolder, toName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    if (out < 0)
        return errnoFailure(QStringLiteral("Cannot create"), to, errno);
    FileResult result = copyBytes(in.get(), out, from, to);
    if (::close(out) != 0 && result.ok)
        result = errnoFailure(QStringLiteral("Cannot write"), to, errno);
    if (!result.ok)
        ::unlinkat(toFolder, toName.constData(), 0);
    return result;
}

FileResult copyLinkAt(int fromFolder, const QByteArray &fromName, const QString &from, int toFolder,
                      const QByteArray &toName, const QString &to)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(fromFolder, fromName.constData(), target.data(), size_t(target.size()));
    if (n < 0)
        return errnoFailure(QStringLiteral("Cannot copy"), from, errno);
    target.truncate(n);
    if (::symlinkat(target.constData(), toFolder, toName.constData()) != 0)
        return errnoFailure(QStringLiteral("Cannot create"), to, errno);
    return FileResult::success();
}

// Makes `toName` in `toFolder` and copies the open folder `fromFd` into it, entry by entry.
// Whatever fails, the new folder may be left part made (`made` tells): the caller removes it.
FileResult copyFolderAt(int fromFd, const QString &from, int toFolder, const QByteArray &toName, const QString &to,
                        mode_t mode, bool &made)
{
    if (::mkdirat(toFolder, toName.constData(), mode & 0777) != 0)
        return errnoFailure(QStringLiteral("Cannot create"), to, errno);
    made = true;
    const Fd toFd(::openat(toFolder, toName.constData(), OwnFolderFlags));
    if (!toFd.ok())
        return errnoFailure(QStringLiteral("Cannot create"), to, errno);
    QList<QByteArray> children;
    if (!readEntries(fromFd, children))
        return errnoFailure(QStringLiteral("Cannot read"), from, errno);
    for (const QByteArray &child : std::as_const(children)) {
        const QString childFrom = childPath(from, child);
        const QString childTo = childPath(to, child);
        QString decoded;
        if (!decodes(child, decoded))
            return undecodableRefusal(QStringLiteral("Cannot copy \"%1\"").arg(shown(from)), {from, shownName(child)});
        struct stat st;
        if (::fstatat(fromFd, child.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errnoFailure(QStringLiteral("Cannot copy"), childFrom, errno);
        FileResult r;
        if (S_ISDIR(st.st_mode)) {
            const Fd childFd(::openat(fromFd, child.constData(), OwnFolderFlags));
            if (!childFd.ok())
                return errnoFailure(QStringLiteral("Cannot read"), childFrom, errno);
            bool childMade = false;
            r = copyFolderAt(childFd.get(), childFrom, toFd.get(), child, childTo, st.st_mode, childMade);
        } else if (S_ISLNK(st.st_mode)) {
            r = copyLinkAt(fromFd, child, childFrom, toFd.get(), child, childTo);
        } else if (S_ISREG(st.st_mode)) {
            r = copyFileAt(fromFd, child, childFrom, toFd.get(), child, childTo, st.st_mode);
        } else {
            r = FileResult::failure(QStringLiteral("Cannot copy \"%1\": not a file or folder").arg(shown(childFrom)));
        }
        if (!r.ok)
            return r;
    }
    return FileResult::success();
}

// True when the folder `folderFd` is the entry (device, inode) or lies anywhere inside it,
// following the folders' own ".." entries up to the top.
bool folderIsOrLiesIn(int folderFd, dev_t device, ino_t inode)
{
    struct stat st;
    if (::fstat(folderFd, &st) != 0)
        return false;
    for (int fd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0); fd >= 0;) {
        const Fd current(fd);
        if (st.st_dev == device && st.st_ino == inode)
            return true;
        fd = ::openat(current.get(), "..", FolderFlags);
        if (fd < 0)
            break;
        struct stat up;
        if (::fstat(fd, &up) != 0 || (up.st_dev == st.st_dev && up.st_ino == st.st_ino)) {
            // Unreadable, or the top folder, which is its own parent.
            ::close(fd);
            break;
        }
        st = up;
    }
    return false;
}

std::atomic<bool> &noReplaceRefused()
{
    static std::atomic<bool> refused{false};
    return refused;
}

// Renames `fromName` (reached from `fromFd`) to `toName` (from `toFd`) without replacing what
// `toName` holds; 0 or the errno. Where the file system refuses the no-replace flag (EINVAL: FUSE
// file systems, network shares), the new name is looked for first and the rename made without
// the flag only when nothing answers to it. A rename that is refused for what it asks (a folder
// into itself) is refused by the plain rename the same way.
int renameWithoutReplacing(int fromFd, const char *fromName, int toFd, const char *toName)
{
    if (!noReplaceRefused().load(std::memory_order_relaxed)) {
        if (::renameat2(fromFd, fromName, toFd, toName, RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL)
            return errno;
    }
    struct stat st;
    if (::fstatat(toFd, toName, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(fromFd, fromName, toFd, toName) == 0 ? 0 : errno;
}

bool renamedExactly(const QString &to)
{
    const auto parent = parentOf(to);
    if (!parent)
        return false;
    const Fd folder(::open(native(parent->folder).constData(), FolderFlags));
    QList<QByteArray> names;
    return folder.ok() && readEntries(folder.get(), names) && names.contains(parent->name);
}

// Gives one entry, reached by two names, the spelling of `to`.
FileResult respell(const QString &from, const QString &to)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return errnoFailure(QStringLiteral("Cannot rename"), from, errno);
    if (renamedExactly(to))
        return FileResult::success();
    // Some file systems take a rename between two spellings of one entry as done already:
    // a free temporary name in between makes the new spelling stick.
    const QString temporary = to + TemporaryNames::Respelling + QString::number(::getpid());
    if (const int err = renameWithoutReplacing(AT_FDCWD, native(from).constData(), AT_FDCWD, native(temporary).constData()))
        return errnoFailure(QStringLiteral("Cannot rename"), from, err);
    if (const int err = renameWithoutReplacing(AT_FDCWD, native(temporary).constData(), AT_FDCWD, native(to).constData())) {
        renameWithoutReplacing(AT_FDCWD, native(temporary).constData(), AT_FDCWD, native(from).constData());
        return errnoFailure(QStringLiteral("Cannot rename"), from, err);
    }
    return FileResult::success();
}

} // namespace

namespace {

// Reads the entries of `folder` as readRawEntries does; false when it cannot be opened or read.
template <typename Take>
bool readFolderEntries(const QString &folder, Take take)
{
    if (folder.isEmpty())
        return false;
    const Fd fd(::open(native(folder).constData(), FolderFlags));
    return fd.ok() && readRawEntries(fd.get(), take);
}

// The entries of a folder in the order it holds them, each name decoded straight from the listing.
Listing unsortedListing(const QString &folder)
{
    Listing listing;
    QString name;
    const bool read = readFolderEntries(folder, [&](QByteArrayView raw, unsigned char, quint64) {
        if (decodes(raw, name))
            listing.names.append(name);
        else
            listing.undecodable.append(shownName(raw));
    });
    if (!read)
        return {};
    return listing;
}

EntryKind kindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

} // namespace

namespace {

// The entries of the open folder `fd` into `scan` (not its device), sorted; false when unreadable.
bool scanOpenFolder(int fd, FolderScan &scan)
{
    QString name;
    const bool read = readRawEntries(fd, [&](QByteArrayView raw, unsigned char type, quint64 inode) {
        if (!decodes(raw, name)) {
            scan.undecodable.append(shownName(raw));
            return;
        }
        EntryKind kind = EntryKind::Other;
        switch (type) {
        case DT_DIR: kind = EntryKind::Folder; break;
        case DT_REG: kind = EntryKind::File; break;
        case DT_LNK: kind = EntryKind::Link; break;
        case DT_UNKNOWN: {
            // Some file systems leave the type out of their listings: the entry itself tells it.
            struct stat entry;
            if (::fstatat(fd, raw.data(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
                return; // gone since the listing
            kind = kindOfMode(entry.st_mode);
            inode = quint64(entry.st_ino);
            break;
        }
        default: break;
        }
        scan.entries.append({name, kind, inode});
    });
    if (!read) {
        scan.entries.clear();
        scan.undecodable.clear();
        return false;
    }
    scan.ok = true;
    std::sort(scan.entries.begin(), scan.entries.end(),
              [](const ScannedEntry &a, const ScannedEntry &b) { return beforeInListing(a.name, b.name); });
    std::sort(scan.undecodable.begin(), scan.undecodable.end(), beforeInListing);
    return true;
}

// The rest of the open file `fd`, at most `limit` bytes (more: none). No fstat for the size: a
// read that comes back short has met the end of a plain file. A file of up to 16 KiB, nearly every
// one read, comes through a buffer on the stack and is copied out at its size.
std::optional<QByteArray> readOpenFile(int fd, qint64 limit)
{
    alignas(8) char small[16 * 1024];
    const auto readSome = [fd](char *into, qsizetype want) {
        ssize_t n;
        do {
            n = ::read(fd, into, size_t(want));
        } while (n < 0 && errno == EINTR);
        return n;
    };
    const qsizetype first = qsizetype(std::min<qint64>(limit + 1, qint64(sizeof small)));
    const ssize_t n = readSome(small, first);
    if (n < 0 || n > limit)
        return std::nullopt;
    if (n < first)
        return QByteArray(small, qsizetype(n));
    QByteArray bytes(small, qsizetype(n));
    qsizetype done = n;
    for (;;) {
        bytes.resize(qsizetype(std::min<qint64>(limit + 1, qint64(bytes.size()) * 2)));
        const qsizetype want = bytes.size() - done;
        const ssize_t more = readSome(bytes.data() + done, want);
        if (more < 0)
            return std::nullopt;
        done += more;
        if (done > limit)
            return std::nullopt;
        if (more < want)
            break;
    }
    bytes.truncate(done);
    return bytes;
}

constexpr int SmallFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

} // namespace

FolderScan scanFolder(const QString &folder)
{
    FolderScan scan;
    if (folder.isEmpty())
        return scan;
    const Fd fd(::open(native(folder).constData(), FolderFlags));
    struct stat st;
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0)
        return scan;
    scan.device = quint64(st.st_dev);
    scanOpenFolder(fd.get(), scan);
    return scan;
}

FolderWithFile scanFolderWithFile(const QString &folder, const QString &fileName, qint64 limit)
{
    FolderWithFile read;
    if (folder.isEmpty())
        return read;
    const Fd fd(::open(native(folder).constData(), FolderFlags));
    if (!fd.ok() || !scanOpenFolder(fd.get(), read.scan))
        return read;
    if (const ScannedEntry *file = read.scan.childByName(fileName)) {
        read.file = *file;
        if (file->kind == EntryKind::File && limit >= 0) {
            const Fd in(::openat(fd.get(), native(file->name).constData(), SmallFileFlags));
            if (in.ok())
                read.bytes = readOpenFile(in.get(), limit);
        }
    }
    return read;
}

namespace {

const ScannedEntry *findExact(const FolderScan &scan, const QString &name)
{
    for (const ScannedEntry &entry : scan.entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

} // namespace

QStringList FolderScan::names() const
{
    QStringList names;
    names.reserve(entries.size());
    for (const ScannedEntry &entry : entries)
        names << entry.name;
    return names;
}

const ScannedEntry *FolderScan::childByName(const QString &name) const
{
    if (const ScannedEntry *exact = findExact(*this, name))
        return exact;
    for (const ScannedEntry &entry : entries) {
        if (sameName(entry.name, name))
            return &entry;
    }
    return nullptr;
}

std::optional<QByteArray> readSmallFile(const QString &path, qint64 limit)
{
    if (path.isEmpty() || limit < 0)
        return std::nullopt;
    const Fd fd(::open(native(path).constData(), SmallFileFlags));
    if (!fd.ok())
        return std::nullopt;
    return readOpenFile(fd.get(), limit);
}

bool beforeInListing(const QString &a, const QString &b)
{
    // Names of ASCII characters are told apart here as QString::compare(Qt::CaseInsensitive)
    // does, which folds each capital letter to its small one; any other character goes there.
    const auto *x = reinterpret_cast<const char16_t *>(a.constData());
    const auto *y = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype common = std::min(a.size(), b.size());
    const auto folded = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    for (qsizetype i = 0; i < common; ++i) {
        if (x[i] >= 0x80 || y[i] >= 0x80) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        }
        if (folded(x[i]) != folded(y[i]))
            return folded(x[i]) < folded(y[i]);
    }
    // One name begins the other, letter case aside: the shorter comes first; names of one length
    // are put in order by their exact text.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

Listing listEntries(const QString &folder)
{
    Listing listing = unsortedListing(folder);
    std::sort(listing.names.begin(), listing.names.end(), beforeInListing);
    std::sort(listing.undecodable.begin(), listing.undecodable.end(), beforeInListing);
    return listing;
}

QStringList unsortedEntryNames(const QString &folder)
{
    return unsortedListing(folder).names;
}

bool readRawEntryNames(const QString &folder, const std::function<void(QByteArrayView name)> &take)
{
    return readFolderEntries(folder, [&](QByteArrayView raw, unsigned char, quint64) { take(raw); });
}

bool isDecodableName(QByteArrayView name)
{
    QString text;
    return isAscii(name) || decodes(name, text);
}

QStringList entryNames(const QString &folder)
{
    return listEntries(folder).names;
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

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || name.isEmpty())
        return QDir(folder).filePath(name);
    // One allocation: a list build joins tens of thousands of paths.
    const bool slash = !folder.endsWith(QLatin1Char('/'));
    QString joined;
    joined.reserve(folder.size() + (slash ? 1 : 0) + name.size());
    joined.append(folder);
    if (slash)
        joined.append(QLatin1Char('/'));
    joined.append(name);
    return joined;
}

QString lastNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderPartOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool exists(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && lstatPath(path, st);
}

EntryIdentity identityOf(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || !lstatPath(path, st))
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino)};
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

bool namesOneEntry(const QString &a, const QString &b)
{
    struct stat sa, sb;
    if (a.isEmpty() || b.isEmpty() || !lstatPath(a, sa) || !lstatPath(b, sb))
        return false;
    // Two hard links of one file are two entries: renaming one onto the other would do nothing.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && (S_ISDIR(sa.st_mode) || sa.st_nlink == 1);
}

void setFaultInjector(FaultInjector injector)
{
    faultInjector() = std::move(injector);
}

void setNoReplaceFlagRefused(bool refused)
{
    noReplaceRefused().store(refused, std::memory_order_relaxed);
}

FileResult injectedFault(FileStep step, const QString &path)
{
    const FaultInjector &injector = faultInjector();
    return injector ? injector(step, path) : FileResult::success();
}

namespace {

// The bytes the file system takes for a name or path, on the stack when it is short and ASCII
// (nearly every name of a library), else made as QFile::encodeName makes them.
class NativeName {
public:
    explicit NativeName(QStringView text)
    {
        if (text.size() < qsizetype(sizeof mShort) && isAscii(text)) {
            std::transform(text.cbegin(), text.cend(), mShort, [](QChar c) { return char(c.unicode()); });
            mShort[text.size()] = '\0';
            mData = mShort;
        } else {
            mLong = text.toLocal8Bit();
            mData = mLong.constData();
        }
    }
    NativeName(const NativeName &) = delete;
    NativeName &operator=(const NativeName &) = delete;
    const char *data() const { return mData; }

private:
    char mShort[256];
    QByteArray mLong;
    const char *mData = nullptr;
};

// What every rename asks first: both names given, and the fault injector's word on `from`.
FileResult mayRename(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return FileResult::failure(QStringLiteral("Cannot rename: no name given"));
    return injectedFault(FileStep::Rename, from);
}

// The rename of renameNoReplace once mayRename let it run: `from` and `to` reached from
// `folderFd` (AT_FDCWD: the working folder) by `fromName` and `toName`, and named by their full
// paths in every message.
FileResult renameAt(int folderFd, QStringView fromName, QStringView toName, const QString &from, const QString &to)
{
    const int err = renameWithoutReplacing(folderFd, NativeName(fromName).data(), folderFd, NativeName(toName).data());
    if (err == 0)
        return FileResult::success();
    if (err == EEXIST) {
        // On a file system that ignores letter case, "5-Foo" and "5-foo" are one entry, which
        // "already exists" under the new name: only its spelling changes.
        if (namesOneEntry(from, to))
            return respell(from, to);
        return FileResult::failure(
            QStringLiteral("Cannot rename \"%1\": \"%2\" already exists").arg(shown(from), shown(to)));
    }
    return errnoFailure(QStringLiteral("Cannot rename"), from, err);
}

} // namespace

FileResult renameNoReplace(const QString &from, const QString &to)
{
    if (const FileResult allowed = mayRename(from, to); !allowed)
        return allowed;
    return renameAt(AT_FDCWD, from, to, from, to);
}

RenamingFolder::RenamingFolder(const QString &prefix)
    : mPrefix(prefix)
{
}

RenamingFolder::~RenamingFolder()
{
    if (mFd >= 0)
        ::close(mFd);
}

FileResult RenamingFolder::renameNoReplace(const QString &from, const QString &to) const
{
    // The name of an entry of this folder: what follows the prefix, one path component.
    const auto nameIn = [this](const QString &path) -> std::optional<QStringView> {
        if (!path.startsWith(mPrefix))
            return std::nullopt;
        const QStringView name = QStringView(path).sliced(mPrefix.size());
        if (!isSinglePathComponent(name))
            return std::nullopt;
        return name;
    };
    if (const FileResult allowed = mayRename(from, to); !allowed)
        return allowed;
    const auto fromName = nameIn(from);
    const auto toName = nameIn(to);
    if (!fromName || !toName)
        return renameAt(AT_FDCWD, from, to, from, to);
    // Opened once the first rename is under way: a folder gone from its path before then is not
    // renamed in, as a rename by full path would not.
    if (!mOpened) {
        mOpened = true;
        if (mPrefix.endsWith(QLatin1Char('/')))
            mFd = ::open(native(mPrefix).constData(), FolderFlags);
    }
    if (mFd < 0)
        return renameAt(AT_FDCWD, from, to, from, to);
    return renameAt(mFd, *fromName, *toName, from, to);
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

FileResult deleteItemAndEntries(const QString &path)
{
    struct stat st;
    if (!lstatPath(path, st))
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    if (!S_ISDIR(st.st_mode))
        return deleteItem(path);
    const auto parent = parentOf(path);
    if (!parent)
        return FileResult::failure(QStringLiteral("Cannot delete \"%1\"").arg(shown(path)));
    const Fd parentFd(::open(native(parent->folder).constData(), FolderFlags));
    if (!parentFd.ok())
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    const Fd fd(::openat(parentFd.get(), parent->name.constData(), OwnFolderFlags));
    if (!fd.ok()) {
        // No longer a folder (swapped for a link or a file): only the entry itself goes.
        if (errno != ENOTDIR && errno != ELOOP)
            return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
        if (::unlinkat(parentFd.get(), parent->name.constData(), 0) != 0)
            return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
        return FileResult::success();
    }
    QList<QByteArray> children;
    if (!readEntries(fd.get(), children))
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    QString name;
    for (const QByteArray &child : std::as_const(children)) {
        if (!decodes(child, name))
            return undecodableRefusal(QStringLiteral("Cannot delete \"%1\"").arg(shown(path)), {path, shownName(child)});
    }
    FileResult first;
    for (const QByteArray &child : std::as_const(children)) {
        int rc = ::unlinkat(fd.get(), child.constData(), 0);
        if (rc != 0 && errno == EISDIR)
            rc = ::unlinkat(fd.get(), child.constData(), AT_REMOVEDIR);
        if (rc != 0 && first.ok)
            first = errnoFailure(QStringLiteral("Cannot delete"), childPath(path, child), errno);
    }
    if (::unlinkat(parentFd.get(), parent->name.constData(), AT_REMOVEDIR) != 0 && first.ok)
        first = errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    return first;
}

FileResult deleteTree(const QString &path)
{
    struct stat st;
    if (!lstatPath(path, st))
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    if (!S_ISDIR(st.st_mode))
        return deleteItem(path);
    if (const auto found = findUndecodableName(path))
        return undecodableRefusal(QStringLiteral("Cannot delete \"%1\"").arg(shown(path)), *found);
    const auto parent = parentOf(path);
    if (!parent)
        return FileResult::failure(QStringLiteral("Cannot delete \"%1\"").arg(shown(path)));
    const Fd parentFd(::open(native(parent->folder).constData(), FolderFlags));
    if (!parentFd.ok())
        return errnoFailure(QStringLiteral("Cannot delete"), path, errno);
    return removeTreeAt(parentFd.get(), parent->name, path);
}

FileResult copyNoOverwrite(const QString &from, const QString &to)
{
    struct stat st;
    if (!lstatPath(from, st))
        return errnoFailure(QStringLiteral("Cannot copy"), from, errno);
    if (exists(to))
        return FileResult::failure(QStringLiteral("Cannot copy to \"%1\": it already exists").arg(shown(to)));
    const auto source = parentOf(from);
    const auto destination = parentOf(to);
    if (!source || !destination)
        return FileResult::failure(QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(shown(from), shown(to)));
    const Fd fromFolder(::open(native(source->folder).constData(), FolderFlags));
    if (!fromFolder.ok())
        return errnoFailure(QStringLiteral("Cannot copy"), from, errno);
    const Fd toFolder(::open(native(destination->folder).constData(), FolderFlags));
    if (!toFolder.ok())
        return errnoFailure(QStringLiteral("Cannot create"), to, errno);

    if (S_ISLNK(st.st_mode))
        return copyLinkAt(fromFolder.get(), source->name, from, toFolder.get(), destination->name, to);
    if (S_ISREG(st.st_mode))
        return copyFileAt(fromFolder.get(), source->name, from, toFolder.get(), destination->name, to, st.st_mode);
    if (!S_ISDIR(st.st_mode))
        return FileResult::failure(QStringLiteral("Cannot copy \"%1\": not a file or folder").arg(shown(from)));

    const QString what = QStringLiteral("Cannot copy \"%1\"").arg(shown(from));
    const Fd fromFd(::openat(fromFolder.get(), source->name.constData(), OwnFolderFlags));
    if (!fromFd.ok())
        return errnoFailure(QStringLiteral("Cannot read"), from, errno);
    // Compared by device and inode, so that no spelling of the paths and no link hides it.
    if (folderIsOrLiesIn(toFolder.get(), st.st_dev, st.st_ino)) {
        return FileResult::failure(
            QStringLiteral("%1 to \"%2\": a folder cannot be copied into itself.").arg(what, shown(to)));
    }
    if (const auto found = undecodableBelow(fromFd.get(), from))
        return undecodableRefusal(what, *found);
    bool made = false;
    const FileResult result = copyFolderAt(fromFd.get(), from, toFolder.get(), destination->name, to, st.st_mode, made);
    // A copy is whole or not there; `to` is removed only when this copy made it.
    if (!result.ok && made)
        removeTreeAt(toFolder.get(), destination->name, to);
    return result;
}

std::optional<UndecodableName> findUndecodableName(const QString &path)
{
    const Fd fd(::open(native(path).constData(), OwnFolderFlags));
    if (path.isEmpty() || !fd.ok())
        return std::nullopt;
    return undecodableBelow(fd.get(), QDir::cleanPath(path));
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

bool isSinglePathComponent(QStringView name)
{
    return !name.isEmpty() && name != u"." && name != u".."
        && std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c == u'/' || c == u'\0'; });
}

} // namespace lumicord::FileItems
