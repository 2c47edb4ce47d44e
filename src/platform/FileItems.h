#pragma once

#include <QString>
#include <QStringList>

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
namespace FileItems {

/// Names of every entry in a folder (hidden ones too), sorted by name ignoring case,
/// with the exact text as tie-break; empty when the folder cannot be read.
QStringList entryNames(const QString &folder);

/// Names of the entries of a folder that are visible (not starting with "."), sorted as entryNames.
QStringList visibleEntryNames(const QString &folder);

/// Path of the entry called `name` in `folder`: an exact match first, then one that differs only
/// in letter case; none when neither exists.
std::optional<QString> childByName(const QString &folder, const QString &name);

/// True when the entry exists; a dangling symbolic link counts as existing.
bool exists(const QString &path);

/// True when the path names a folder itself (not a link to one).
bool isFolder(const QString &path);

/// True when the path is a symbolic link.
bool isSymLink(const QString &path);

/// Renames or moves `from` to `to` (same file system) and never replaces an existing entry.
FileResult renameNoReplace(const QString &from, const QString &to);

/// Deletes a file, a link (never its target) or an empty folder.
FileResult deleteItem(const QString &path);

/// Deletes a folder with everything inside it; links inside are removed, never followed.
FileResult deleteTree(const QString &path);

/// Copies a file, or a folder with its contents, to `to`, which must not exist yet.
/// Links are copied as links, never followed.
FileResult copyNoOverwrite(const QString &from, const QString &to);

/// True when two names are equal without regard to letter case.
bool sameName(const QString &a, const QString &b);

/// True when two paths name the same entry, compared as text without regard to letter case.
bool samePath(const QString &a, const QString &b);

/// True when `name` can be used as a single path component: not empty, not "." or "..",
/// and free of "/" and NUL.
bool isSinglePathComponent(const QString &name);

} // namespace FileItems
} // namespace lumicord
