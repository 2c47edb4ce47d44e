#pragma once

#include "platform/FileItems.h"

#include <QByteArray>
#include <QString>

namespace lumicord::FolderItemHelpers {

/// Whether a whole-file write may go through a symbolic link at the file's path.
enum class Links {
    Refuse, // files of the library: nothing outside it is ever written
    Follow, // a file the user chose in a save dialog, or the preferences file
};

/// Writes `text` as the whole new content of `file`, every line end turned into this system's,
/// nothing added; returns why when the file cannot be written (the old content then stays).
FileResult Text(const QString &file, const QString &text, Links links = Links::Refuse);

/// Replaces the content of `file` by `bytes` in one step: readers see the old file or the new
/// one, never a part; returns why when it cannot be written. Writes only a plain file or a new
/// one: a symbolic link or any other kind of entry at `file` is refused, never written through.
FileResult writeWholeFile(const QString &file, const QByteArray &bytes);

/// As writeWholeFile, but a symbolic link at `file` is followed: only for the user's own files
/// outside the library, such as the preferences file or a file chosen in a save dialog.
FileResult writeWholeFileFollowingLinks(const QString &file, const QByteArray &bytes);

} // namespace lumicord::FolderItemHelpers
