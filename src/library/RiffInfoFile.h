#pragma once

#include "platform/FileItems.h"
#include "platform/FolderWithFile.h"

#include <QByteArray>
#include <QString>

namespace lumicord {

struct SongRiff;

/// The name of the riff info file in every riff folder.
inline QString riffInfoFileName() { return QStringLiteral("info.txt"); }

/// What the user is told of a riff whose folder is gone.
QString riffFolderMissingText();
/// Why the riff whose folder `folder` is a symbolic link is not opened.
QString riffFolderLinkedText(const QString &folder);

/// The info file's content for the riff: 23 "key TAB value" lines, each ending in LF. A TAB, CR or
/// LF inside a value is written as a blank. A riff without a date is written with today's.
QByteArray riffInfoFileContents(const SongRiff &riff);

/// Reads info-file text into the record: any line order, keys in any letter case, unknown keys
/// ignored, absent keys leaving their field as it was.
void readRiffInfoFileContents(SongRiff &riff, const QByteArray &contents);

/// Writes the riff's info file into its folder, first giving the riff today's date when it has
/// none. Returns whether the file was written and, when it could not be, why (an info file that
/// is a link is never written through, a missing folder is never made). A record whose folder or
/// info file could not be read (InfoFileUnreadable) is never written. A riff without a folder
/// fails without a reason to show. The file is written only into `folder`, the riff's folder as
/// the item it was when its details were read (its device and inode): a folder at the riff's path
/// that is another item fails as a missing one. The caller then puts the open riff into the riff
/// database.
FileResult SaveSongRiffInfoFile(SongRiff &riff, const FileItems::EntryIdentity &folder);

/// Fills the record from its folder's info file and sets its Name from the folder name.
/// Returns whether a file was read; without folder or file the record stays as it was. A folder
/// that is gone or cannot be listed, or an info file that cannot be read (not a plain file, no
/// permission, a read error), marks the record InfoFileUnreadable with the reason; a read, or a
/// folder that has no info file at all, clears the mark.
/// The caller then shows the keywords unless the list is being rebuilt.
bool OpenInfoFileToSongRiff(SongRiff &riff);

/// The limit of an info file read with its folder's listing (scanFolderWithFile); a larger one is
/// read by OpenInfoFileToSongRiff alone.
inline constexpr qint64 UsualInfoFileSizeLimit = 1024 * 1024;

/// OpenInfoFileToSongRiff for a riff whose folder the caller has just read with its info file
/// (scanFolderWithFile with riffInfoFileName()): nothing more is read unless the info file is a
/// link or too large for that read.
bool OpenInfoFileToSongRiff(SongRiff &riff, const FileItems::FolderWithFile &folder);

} // namespace lumicord
