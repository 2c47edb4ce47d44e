#pragma once

#include <QString>
#include <QStringList>

namespace lumicord {

struct LibraryFolders;

// What a library write cut short leaves behind, when the program is killed or the machine stops
// in the middle of it, and how the next start repairs it. Every write goes through names of its
// own for the length of one operation:
//   - "temp-<n>-<name>" and "temp-<name>": entries of a folder changing places;
//   - "Temp-<name>" and "Temp-<n>-<name>": an entry moving to another folder (a riff or a song);
//   - "<file name>temp": a slot file while two slots exchange their numbers;
//   - "TempName alias", then "<item name> alias": an alias file being made;
//   - "<name>.lumicord-rename-<pid>": an entry whose name changes only in letter case;
//   - ".lumicord-alias-<random>.tmp": the scratch file of an alias batch;
//   - ".lumicord-import-<random>": a file being copied into a riff;
//   - "<file>.<six letters>": a file being written whole (the new content, not yet in place).
// A renamed entry gets its name back, or, when that number is taken by now, the lowest number
// free in its folder (so a folder numbered 1 to n before the write is numbered 1 to n after it);
// an alias file being made is given its numbered name. Only our own temporary files are deleted,
// and only those holding nothing the library still needs. Nothing else is touched.

/// What the repair did.
struct LibraryRepairReport {
    int renamed = 0;      ///< entries given back a name of their own
    int removed = 0;      ///< temporary files deleted
    QStringList problems; ///< leftovers that could not be repaired, with why

    friend bool operator==(const LibraryRepairReport &, const LibraryRepairReport &) = default;
};

/// Repairs what interrupted writes left in the library: the song top folders, "3-RIFFS - ALL" and
/// "4-RIFFS - UNUSED" first, then every song folder and every riff folder, these on fileWorkThreads()
/// threads (each folder is repaired in itself alone; the report is the one a repair of one folder
/// after another gives). Run it at start-up, before the library is read and before anything writes
/// to it. A library with nothing left over is not changed, so running it twice does nothing the
/// second time.
LibraryRepairReport repairInterruptedWrites(const LibraryFolders &folders);

/// The first share of repairInterruptedWrites: the song top folders, "3-RIFFS - ALL" and
/// "4-RIFFS - UNUSED" alone. The song folders and riff folders may then be repaired one by one as
/// something lists them (repairListedFolder), before it reads them.
LibraryRepairReport repairInterruptedWritesInTopFolders(const LibraryFolders &folders);

/// The repair of one song folder, or riff folder (`riffFolder`), from the names a listing of it
/// gave: false, and nothing done, when no name is one a write cut short leaves; else the folder is
/// repaired as repairInterruptedWrites repairs it, its report added to `report`, and true returned.
bool repairListedFolder(const QString &folder, bool riffFolder, const QStringList &names, LibraryRepairReport &report);

/// The same repair for one song top folder or "3-RIFFS - ALL" alone: its entries left under a
/// "temp-" or "Temp-" name get a numbered name back.
LibraryRepairReport repairInterruptedWritesInFolder(const QString &folder);

/// True when `name` is one of the temporary names above, as a folder of the library may hold it
/// for the length of one write; `inRiffFolder` for a riff's own folder (slot files).
bool isInterruptedWriteName(const QString &name, bool inRiffFolder);

} // namespace lumicord
