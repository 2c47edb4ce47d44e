#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumicord {

/// Where the desktop keeps its choices of default applications and its application entries, in
/// the order they are asked (the freedesktop.org rules for mimeapps.list and desktop entries).
struct DesktopApplicationDirs {
    QStringList mimeappsLists;      ///< mimeapps.list files, the one that wins first
    QStringList applicationFolders; ///< folders of ".desktop" entries and their mimeinfo.cache, first wins

    /// The files and folders the XDG base-directory variables name for this session, the current
    /// desktop's own lists before the common ones.
    static DesktopApplicationDirs fromEnvironment();
};

/// The name of the application the desktop opens `file` with: the file's type comes from
/// QMimeDatabase (its name and contents), then its aliases and parent types in turn; for each,
/// the default applications of the lists, their added associations and the folders' caches are
/// asked, and the first entry that is installed and not hidden gives its name (in `locale`'s
/// language when it has one). None when no application is known. Nothing is run.
std::optional<QString> defaultApplicationName(const QString &file, const DesktopApplicationDirs &dirs,
                                              const QLocale &locale = QLocale());

} // namespace lumicord
