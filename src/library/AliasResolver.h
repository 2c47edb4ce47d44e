#pragma once

#include "library/AliasFile.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <optional>

namespace lumicord {

/// Follows alias files to their targets.
///
/// A target is looked for at its path relative to the library root, then at its absolute path,
/// each taken only when it is still the same entry (device and inode); then by device and inode in
/// the folder the recorded path names, which finds a target renamed behind the program's back;
/// last, when the library was copied and every inode changed, at the recorded paths as they are.
class AliasResolver {
public:
    /// A resolver for the library whose root is `libraryRoot` (empty: absolute paths only). With
    /// `keepFolderMaps`, the device-and-inode map of each folder searched is kept for later
    /// lookups, so that resolving every alias of a library stays linear; without, nothing is kept.
    explicit AliasResolver(QString libraryRoot = QString(), bool keepFolderMaps = false);

    /// The library root the relative paths are taken against.
    const QString &libraryRoot() const { return mRoot; }

    /// The target of the alias file at `aliasFile`; none when it is no alias file or its target is gone.
    std::optional<QString> resolveAlias(const QString &aliasFile);

    /// The target the record names; none when it is gone.
    std::optional<QString> resolveRecord(const AliasRecord &record);

    /// The item an entry stands for: the target of an alias file, any other existing entry itself;
    /// none for an alias whose target is gone or an entry that does not exist.
    std::optional<QString> resolveEntry(const QString &entry);

private:
    using FileId = QPair<quint64, quint64>;

    std::optional<QString> findById(const QString &folder, FileId id);
    QHash<FileId, QString> folderMap(const QString &folder) const;

    QString mRoot;
    bool mKeepFolderMaps;
    QHash<QString, QHash<FileId, QString>> mFolderMaps;
};

} // namespace lumicord
