#pragma once

#include "platform/FileItems.h"

#include <QLatin1StringView>
#include <QString>

namespace lumicord {

class NamedStrings;

/// The library root and its four top folders as the main window binds them; absolute paths,
/// empty until bound.
struct LibraryFolders {
    static constexpr QLatin1StringView CompletedSongsName{"1-SONGS - COMPLETED"};
    static constexpr QLatin1StringView InProgressSongsName{"2-SONGS - IN PROGRESS"};
    static constexpr QLatin1StringView AllRiffsName{"3-RIFFS - ALL"};
    static constexpr QLatin1StringView UnusedRiffsName{"4-RIFFS - UNUSED"};
    /// The preference that names the library root.
    static constexpr QLatin1StringView DocumentFolderKey{"DocumentFolder"};

    QString ApplicationDocumentsFolder;
    QString CompletedSongsFolder;
    QString InProgressSongsFolder;
    QString AllRiffsFolder;
    QString UnusedRiffsFolder;

    bool operator==(const LibraryFolders &) const = default;
};

/// True when `name` is the name of one of the four top folders, letter case ignored.
bool isTopFolderName(const QString &name);

/// Why the top folder at `path`, a symbolic link leading to `target`, is not used: the library is
/// never read or changed through a link, so that nothing outside the library folder is written.
QString linkedTopFolderReason(const QString &path, const QString &target);

/// The library root used when the preferences name none: "Lumicord" in the user's data folder;
/// empty when this system has no data folder.
QString defaultLibraryRoot();

/// What CreateInitialFolders found and made.
struct InitialFolders {
    QString root;    ///< the library root of this run; empty when none could be found or made
    QString message; ///< what to tell the user; empty when there is nothing to tell
    /// True when the root is there with its top folders and there is nothing to tell.
    explicit operator bool() const { return !root.isEmpty() && message.isEmpty(); }
};

/// Makes sure the library root named by "DocumentFolder" (else the default root) and its four top
/// folders exist. Stores the root under "DocumentFolder", except when the stored root is missing
/// (its drive not mounted): the default root then serves this run only, the preference is kept
/// for the next, and the message names the missing folder. The message also tells of a top folder
/// that could not be made; when no root can be found or created it says so, and the preferences
/// and the disk are left as they were.
InitialFolders CreateInitialFolders(NamedStrings &prefs);

/// Binds the root to `rootOfThisRun` (as CreateInitialFolders found it) or, when that is empty,
/// to the folder "DocumentFolder" names, and, when it exists, the four top folders to its
/// children of their names.
void SetupFolders(LibraryFolders &folders, const NamedStrings &prefs, const QString &rootOfThisRun = QString());

} // namespace lumicord
