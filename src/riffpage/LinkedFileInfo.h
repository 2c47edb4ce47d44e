#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

namespace lumicord {

/// The size of a linked file as the panel shows it: "1.5 KB", "4.77 MB", "2.79 GB"; a size of
/// exactly one unit is shown in the next smaller unit.
QString FileSizeString(std::uint64_t bytes);

/// Total size of the files inside a folder, its subfolders included; links are not followed.
std::uint64_t folderContentSize(const QString &path);

/// What the panel of a linked file shows besides its pictures.
struct LinkedFileDetails {
    QString name;
    QString kind;
    QString size;     ///< empty for a folder whose size is not known yet
    QString created;
    QString modified;
    bool isFolder = false;
    bool exists = false;
};

/// Reads the details of `path` (a folder's size is left empty: it is computed apart).
LinkedFileDetails linkedFileDetails(const QString &path);

/// A picture of an image file no larger than 128 x 128; a null image for other files.
QImage linkedFilePreview(const QString &path);

} // namespace lumicord
