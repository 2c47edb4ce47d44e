#pragma once

#include "platform/FileItems.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace lumicord::FileItems {

/// A folder's listing and one small file of it, read together: the folder is opened once and
/// listed, and the file is opened relative to it, without a walk of its path.
struct FolderWithFile {
    FolderScan scan;                ///< the listing, as scanFolder gives it (its device left 0)
    std::optional<ScannedEntry> file; ///< the file's entry: named as asked, else differing in letter case only
    std::optional<QByteArray> bytes;  ///< its content, when it is a plain file of at most the limit
};

/// Lists `folder` and reads its entry `fileName` (as FolderScan::childByName finds it) when the
/// listing says it is a plain file, as readSmallFile reads one.
FolderWithFile scanFolderWithFile(const QString &folder, const QString &fileName, qint64 limit);

} // namespace lumicord::FileItems
