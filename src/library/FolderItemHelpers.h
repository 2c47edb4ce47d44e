#pragma once

#include "platform/FileItems.h"

#include <QByteArray>
#include <QString>

#include <functional>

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
///
/// The bytes go to a temporary file beside `file` that is written, synced and closed, each step
/// checked, and only then renamed over `file`. Whatever fails, the old file stays as it was and
/// the temporary file is removed; the reason names the file and what the system said
/// ("No space left on device").
FileResult writeWholeFile(const QString &file, const QByteArray &bytes);

/// As writeWholeFile, only into the folder `folder` names (its device and inode): the folder that
/// holds `file` is opened and checked to be that item before anything is written into it, so that
/// what belongs to one item never lands in another folder put at its path.
FileResult writeWholeFileInFolder(const FileItems::EntryIdentity &folder, const QString &file, const QByteArray &bytes);

/// As writeWholeFile, but a symbolic link at `file` is followed: only for the user's own files
/// outside the library, such as the preferences file or a file chosen in a save dialog.
FileResult writeWholeFileFollowingLinks(const QString &file, const QByteArray &bytes);

/// The system calls of a whole-file write, as a fault injector sees them.
enum class SaveStep { Create, Write, Sync, Close, Rename };

/// Asked before each step of every whole-file write with the file being saved: a nonzero errno
/// makes that step fail as the system would with it. Tests install one to fill the disk or take
/// the permission away at a chosen step; none removes it. Set it before other threads write.
using SaveFaultInjector = std::function<int(SaveStep step, const QString &file)>;
void setSaveFaultInjector(SaveFaultInjector injector);

/// The name of the temporary file a save of `fileName` writes first: hidden, marked as a
/// save's, and never longer than a name may be (the temporary part is shortened, then `fileName`).
QByteArray temporarySaveName(const QByteArray &fileName, const QByteArray &unique);

} // namespace lumicord::FolderItemHelpers
