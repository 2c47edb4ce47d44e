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
};

/// The library root used when the preferences name none: "Lumicord" in the user's data folder;
/// empty when this system has no data folder.
QString defaultLibraryRoot();

/// Makes sure the library root named by "DocumentFolder" (else the default root) and its four top
/// folders exist, and stores the root under "DocumentFolder". Returns the message to show when no
/// root can be found or created; the preferences and the disk are then left as they were.
FileResult CreateInitialFolders(NamedStrings &prefs);

/// Binds the root to the folder "DocumentFolder" names and, when it exists, the four top folders
/// to its children of their names.
void SetupFolders(LibraryFolders &folders, const NamedStrings &prefs);

} // namespace lumicord
