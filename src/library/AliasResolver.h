#pragma once

#include "library/AliasFile.h"
#include "platform/FileItems.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace lumicord {

/// Follows alias files to their targets.
///
/// An alias of an item of this library (its relative path set) is resolved inside the current
/// library root only, never through its absolute path, so that a copy of a library never reaches
/// into the original. In the folder the relative path names, the target is:
///   1. the entry at the relative path, when it still has the recorded device and inode;
///   2. else the entry with the recorded device and inode, when its name without the leading
///      "<n>-" is the recorded one without it (renumbered before its aliases were rewritten; the
///      name guards against an inode number that a restored library gave to another riff);
///   3. else the entry at the relative path as it stands (a copied or restored library);
///   4. else the entry with the recorded device and inode, whatever its name (renamed outside).
/// Names are compared exactly; letter case is ignored only when no entry is spelt as recorded.
/// An alias of an outside file (relative path empty) resolves by its absolute path, then by device
/// and inode in that folder.
class AliasResolver {
public:
    /// A resolver for the library whose root is `libraryRoot` (empty: outside files only). With
    /// `keepFolderMaps`, what is learnt of each folder searched (its entries by device and inode and
    /// by name) is kept for later lookups, so that resolving every alias of a library stays linear;
    /// such a resolver serves one operation or one build, as the maps are not refreshed.
    explicit AliasResolver(QString libraryRoot = QString(), bool keepFolderMaps = false);

    /// A resolver for one pass that reads the library and changes nothing (the list's build): it
    /// keeps folder maps and takes each folder's listing as the truth about its entries, so no
    /// entry is looked at one by one.
    static AliasResolver forReadingPass(QString libraryRoot);

    /// A resolver for the same reading pass on another thread: it reads the folders this one has
    /// listed so far from the same maps, without locks (their name indexes are made first), and
    /// keeps what it lists itself to itself.
    AliasResolver sharingListings();

    /// The library root the relative paths are taken against.
    const QString &libraryRoot() const { return mRoot; }

    /// The target of the alias file at `aliasFile`; none when it is no alias file or its target is gone.
    std::optional<QString> resolveAlias(const QString &aliasFile);

    /// The target the record names; none when it is gone.
    std::optional<QString> resolveRecord(const AliasRecord &record);

    /// The item the record names only while it is still that very item: the entry with the
    /// recorded device and inode at the recorded path (relative, or absolute when the relative path
    /// is empty), else the entry with them in that folder whose name without its leading "<n>-" is
    /// the recorded one without it (renumbered). Never an entry by its path alone, and never one
    /// renamed to another name outside the program, whose inode may be one the system gave anew:
    /// for writing what belongs to an item, which must not reach another put in its place.
    std::optional<QString> resolveSameItem(const AliasRecord &record);

    /// The item an entry stands for: the target of an alias file, any other existing entry itself;
    /// none for an alias whose target is gone or an entry that does not exist.
    std::optional<QString> resolveEntry(const QString &entry);

    /// resolveEntry for the entry `entry` of `folder` as a listing of it gave it: its kind tells
    /// whether it can be an alias, so the entry itself is not looked at again.
    std::optional<QString> resolveScannedEntry(const QString &folder, const FileItems::ScannedEntry &entry);

    /// The listing of `folder` for a reading pass: the one this resolver made already when it
    /// looked for an alias's target there, else a new one that it keeps. Any other resolver only
    /// lists the folder.
    FileItems::FolderScan listing(const QString &folder);
    /// Lets go of what this resolver learnt of `folder`, which has changed: the next look lists it again.
    void forget(const QString &folder);

    /// What the listing of its folder says the entry at `path` is, for a reading pass; none when
    /// the listing does not hold it (and always none for any other resolver).
    std::optional<FileItems::EntryKind> listedKindOf(const QString &path);

private:
    using FileId = QPair<quint64, quint64>;
    // What is known of a folder: its listing, and indexes of it made when first asked for (a
    // reading pass mostly needs none but the names of the folder aliases lead into). Maps may
    // be read by several threads at once: each index is made once.
    struct FolderMap {
        FileItems::FolderScan scan;
        const QHash<QString, qsizetype> &byName() const;        // entry by exact name
        const QHash<FileId, qsizetype> &byId() const;           // entry by device and inode (the last)
        const QHash<QString, qsizetype> &byFoldedName() const;  // first entry by case-folded name

    private:
        mutable std::once_flag mNamesMade, mIdsMade, mFoldedMade;
        mutable QHash<QString, qsizetype> mByName;
        mutable QHash<FileId, qsizetype> mById;
        mutable QHash<QString, qsizetype> mByFoldedName;
    };
    using FolderMapPtr = std::shared_ptr<const FolderMap>;
    struct EntryState {
        bool exists = false;
        FileId id;
    };

    EntryState stateOf(const QString &path);
    /// The path a record of an item of this library names, inside the root; none when it leads outside.
    std::optional<QString> libraryPathOf(const AliasRecord &record) const;
    /// Whether `found` has the record's name (that of `recordedPath` when it records none), leading numbers aside.
    static bool sameNameButNumber(const QString &found, const AliasRecord &record, const QString &recordedPath);
    std::optional<QString> findById(const QString &folder, FileId id);
    std::optional<QString> findCaseVariant(const QString &folder, const QString &name);
    const FolderMap &folderMap(const QString &folder);
    const FolderMapPtr *keptMap(const QString &folder) const;
    static FolderMapPtr scan(const QString &folder);
    static FolderMapPtr mapOf(FileItems::FolderScan scan);

    QString mRoot;
    QString mCleanRoot;
    bool mKeepFolderMaps;
    bool mTrustListings = false;
    QHash<QString, FolderMapPtr> mFolderMaps;
    QHash<QString, FolderMapPtr> mSharedMaps; // another thread's maps, only read
    FolderMapPtr mScratch;
};

} // namespace lumicord
