#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumicord {

/// Outcome of a file operation: ok, or the reason it failed in words a user can read.
struct FileResult {
    bool ok = true;
    QString error;

    static FileResult success() { return {}; }
    static FileResult failure(const QString &why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};

/// Thin, safe layer over the file system for the library's folders and files.
///
/// Every operation acts on the entry itself: symbolic links are never followed when
/// deleting or copying, renames never replace an existing entry, copies never overwrite.
/// Folders are read entry by entry as the disk holds them; a name that is not valid UTF-8
/// cannot be a QString without losing bytes, so it is reported, never silently left out.
namespace FileItems {

/// A folder's entries as read from disk.
struct Listing {
    QStringList names;       ///< every name that is valid UTF-8, sorted as entryNames
    QStringList undecodable; ///< names that are not, each bad byte shown as U+FFFD, sorted
};

/// The entries of a folder (hidden ones too); empty when the folder cannot be read.
Listing listEntries(const QString &folder);

/// What a folder's listing says an entry is, without looking at the entry itself.
enum class EntryKind { Folder, File, Link, Other };

/// One entry of a folder as the listing gives it.
struct ScannedEntry {
    QString name;
    EntryKind kind = EntryKind::Other;
    quint64 inode = 0; ///< the entry's own inode (a link's, not its target's)
};

/// A folder read in one pass: every entry with its kind and inode, and the folder's device,
/// which its entries share. Made for reading many folders at a time (a library's), where a
/// look at each entry would cost more than the listing itself.
struct FolderScan {
    bool ok = false;             ///< false when the folder could not be read
    quint64 device = 0;          ///< the folder's device
    QList<ScannedEntry> entries; ///< every entry whose name is valid UTF-8, sorted as entryNames
    QStringList undecodable;     ///< names that are not, as Listing has them

    /// The entry called `name`: an exact match first, then one that differs only in letter case.
    const ScannedEntry *childByName(const QString &name) const;
    /// The names of `entries`, in their order.
    QStringList names() const;
};

/// Reads a folder (hidden entries too); `ok` false when it cannot be read.
FolderScan scanFolder(const QString &folder);

/// The whole content of the file at `path` in one open and, for a file of up to 16 KB, one read;
/// at most `limit` bytes (more: none). A link is not followed and a pipe or device never blocks;
/// none when the entry cannot be opened or read.
std::optional<QByteArray> readSmallFile(const QString &path, qint64 limit);

/// Names of every entry in a folder (hidden ones too) that are valid UTF-8, sorted by name
/// ignoring case, with the exact text as tie-break; empty when the folder cannot be read.
QStringList entryNames(const QString &folder);

/// The names entryNames gives, in the order the folder holds them, for a caller that sorts them
/// its own way.
QStringList unsortedEntryNames(const QString &folder);

/// Hands the name of every entry of the folder (hidden ones too) as the disk holds it, in bytes,
/// to `take`, in the order the folder holds them: for a caller that needs only a little of each
/// name and no QString of it. The bytes are valid only during the call. False, after handing
/// what was read, when the folder cannot be read.
bool readRawEntryNames(const QString &folder, const std::function<void(QByteArrayView name)> &take);

/// True when a name in bytes is one entryNames gives: valid UTF-8 that comes back unchanged.
bool isDecodableName(QByteArrayView name);

/// The order of entryNames: by name ignoring case, with the exact text as tie-break.
bool beforeInListing(const QString &a, const QString &b);

/// Names of the entries of a folder that are visible (not starting with "."), sorted as entryNames.
QStringList visibleEntryNames(const QString &folder);

/// Path of the entry called `name` in `folder`: an exact match first, then one that differs only
/// in letter case; none when neither exists.
std::optional<QString> childByName(const QString &folder, const QString &name);

/// The path of the entry `name` of `folder`, as QDir(folder).filePath(name) gives it for a name
/// that is not absolute, without making a QDir: a build of the list joins thousands.
QString joinPath(const QString &folder, const QString &name);

/// The last name of `path` (after its last "/"), as QFileInfo::fileName has it, without asking
/// the file system or building a QFileInfo: a build of the list takes thousands.
QString lastNameOf(const QString &path);

/// The folder part of `path` (before its last "/"; "/" for an entry of the root, "." for a bare
/// name), as QFileInfo::path has it.
QString folderPartOf(const QString &path);

/// True when the entry exists; a dangling symbolic link counts as existing.
bool exists(const QString &path);

/// The file system's identity of an entry itself (a link is not followed).
struct EntryIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
};
/// Returns the identity of the entry at `path`; `exists` false when there is none.
EntryIdentity identityOf(const QString &path);

/// True when the path names a folder itself (not a link to one).
bool isFolder(const QString &path);

/// True when the path is a symbolic link.
bool isSymLink(const QString &path);

/// True when two different names lead to one entry, as a file system that ignores letter case
/// has it for "5-Foo" and "5-foo": the same device and inode, and not a file with other hard links.
bool namesOneEntry(const QString &a, const QString &b);

/// Renames or moves `from` to `to` (same file system) and never replaces an existing entry,
/// also where the file system refuses the no-replace flag (the new name is then looked for
/// first). When both names lead to one entry (only their letter case differs on a file system that
/// ignores it), the entry takes the new spelling.
FileResult renameNoReplace(const QString &from, const QString &to);

/// A folder held open while many of its entries are renamed (a renumbering renames thousands):
/// each rename names the two entries relative to it, so the folder's whole path is neither
/// encoded nor walked again for every rename.
class RenamingFolder {
public:
    /// The folder whose entries' paths begin with `prefix` (the folder's path and "/"), opened at
    /// its first rename.
    explicit RenamingFolder(const QString &prefix);
    ~RenamingFolder();
    RenamingFolder(const RenamingFolder &) = delete;
    RenamingFolder &operator=(const RenamingFolder &) = delete;

    /// renameNoReplace(from, to), the same in every way; for two entries of this folder, given as
    /// the prefix and their names, made relative to the open folder. Any other pair, or any pair
    /// when the folder could not be opened, goes by the full paths.
    FileResult renameNoReplace(const QString &from, const QString &to) const;

private:
    QString mPrefix;
    mutable bool mOpened = false; // opened at the first rename
    mutable int mFd = -1;
};

/// Deletes a file, a link (never its target) or an empty folder.
FileResult deleteItem(const QString &path);

/// Deletes a file or link, or a folder with the entries directly inside it (a folder among them
/// goes only when empty; the first failure is returned, the rest is still tried). The folder is
/// opened once, never through a link, so a folder swapped for a link never leads elsewhere.
/// Refuses before deleting anything when the folder holds a name that is not valid UTF-8.
FileResult deleteItemAndEntries(const QString &path);

/// Deletes a folder with everything inside it; links inside are removed, never followed, and
/// each folder is opened once without following links, so none swapped for a link leads
/// outside. Refuses before deleting anything when a name inside is not valid UTF-8.
FileResult deleteTree(const QString &path);

/// Copies a file, or a folder with its contents, to `to`, which must not exist yet.
/// Links are copied as links, never followed. Refuses to copy a folder into itself or into a
/// folder inside it, and a folder holding a name that is not valid UTF-8; a copy that fails
/// part way is removed.
FileResult copyNoOverwrite(const QString &from, const QString &to);

/// A name that is not valid UTF-8 and the folder that holds it.
struct UndecodableName {
    QString folder;
    QString name; ///< each bad byte shown as U+FFFD
};

/// The first name that is not valid UTF-8 in `path` or in any folder inside it (links are not
/// followed); none when every name is valid or `path` is no folder.
std::optional<UndecodableName> findUndecodableName(const QString &path);

/// A step that changes the library on disk, as a fault injector sees it.
enum class FileStep { Rename, Write };

/// Asked before every rename (renameNoReplace) and every whole-file write of the library with the
/// step and the path it changes: a failure makes that step fail with that reason, nothing done.
/// Tests install one to make a step fail, or to stop the program at a chosen step.
using FaultInjector = std::function<FileResult(FileStep step, const QString &path)>;

/// Installs the fault injector (none removes it); set it before other threads write.
void setFaultInjector(FaultInjector injector);

/// What the fault injector says of a step: success when there is none or it lets the step run.
FileResult injectedFault(FileStep step, const QString &path);

/// Makes every rename go as on a file system that refuses renameat2's no-replace flag (FUSE
/// file systems, network shares answer EINVAL), for tests on a machine without one: the new
/// name is looked for, and the entry renamed without the flag only when it is free.
void setNoReplaceFlagRefused(bool refused);

/// True when two names are equal without regard to letter case.
bool sameName(const QString &a, const QString &b);

/// True when two paths name the same entry, compared as text without regard to letter case.
bool samePath(const QString &a, const QString &b);

/// True when `name` can be used as a single path component: not empty, not "." or "..",
/// and free of "/" and NUL.
bool isSinglePathComponent(QStringView name);

} // namespace FileItems
} // namespace lumicord
