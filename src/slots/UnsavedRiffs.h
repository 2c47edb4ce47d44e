#pragma once

// What the user typed into riffs that are no longer open and could not be written when they were
// left (a full disk, a folder made read-only): kept until a save works or the user lets it go.
//
// Kept work belongs to its riff, not to a path: the riff's folder is held as an alias records it
// (its device and inode), follows the program's renames of it (renumbering, drags, renames) and is
// looked for as the same item before every write. A folder put in its place (another riff that
// took its number, a second library made at the same path, a copy of the library) is never
// written into; work whose riff cannot be found goes to a recovery file outside every library.

#include "library/AliasFile.h"
#include "library/RiffSlot.h"
#include "platform/FileItems.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace lumicord {

class PathMapping;

/// A note or transcription of a riff that the riff's folder does not hold as the user left it.
/// Its files are named within the riff's folder, wherever that folder is by then.
struct UnsavedSlot {
    QString file;    ///< the name of the slot's own file when it has one: the riff's page finds the slot by it
    QString target;  ///< the name of the file the slot is written to
    QByteArray note; ///< a note's RTF; empty for a transcription
    RiffSlotPtr transcription; ///< a transcription's slot; none for a note
    /// The names of the plain-text files the note's RTF replaces, removed once the RTF is written.
    QStringList replaces;
};

/// What could not be saved of one riff.
struct UnsavedRiff {
    /// The riff's folder as an alias records it: where it was last known to be, relative to
    /// `libraryRoot`, with the device and inode that say which item the work belongs to.
    AliasRecord folder;
    QString libraryRoot;
    QString name;   ///< the riff's name, for the messages
    std::optional<QString> keywords; ///< keywords typed whose save failed
    QList<UnsavedSlot> unsavedSlots;

    bool isEmpty() const { return !keywords && unsavedSlots.isEmpty(); }
    /// The path of the riff's folder now when it is still the same item there or renumbered in its
    /// folder; none when it cannot be found as that item.
    std::optional<QString> folderNow() const;
    /// Whether this is the work of the riff whose folder is the entry at `folder`.
    bool belongsTo(const QString &folder) const;
};

/// An empty record of the work of the riff whose folder is `folder`, the item `identity` names
/// (none: a folder that could not be identified, whose work is never written into any folder),
/// under the library `libraryRoot`; `name` is the riff's name for the messages.
UnsavedRiff unsavedRiffIn(const QString &folder, const FileItems::EntryIdentity &identity, const QString &libraryRoot,
                          const QString &name);

/// A recovery file written, or why it could not be.
struct RecoveryWrite {
    QString file;      ///< the file written; empty when none was
    FileResult result;
};

/// The unsaved work of the riffs not open, each held by its riff's folder as an item.
class UnsavedRiffs {
public:
    /// Keeps `riff`'s unsaved work in place of what was kept for the same riff folder.
    void keep(const UnsavedRiff &riff);
    /// Takes out and returns what is kept for the riff whose folder is the entry at `folder`
    /// (the same item, wherever it was when the work was kept); none when nothing is.
    std::optional<UnsavedRiff> take(const QString &folder);
    /// Lets go what is kept of the riff whose folder was `folder` (the identity it had before a
    /// delete), once that riff can no longer be found: a riff the user deleted.
    void forgetDeleted(const FileItems::EntryIdentity &folder);
    /// Follows the program's renames: each riff's folder where the rename put it.
    void follow(const PathMapping &mapping);
    /// Whether anything is kept.
    bool isEmpty() const { return mRiffs.isEmpty(); }
    /// Lets everything kept go.
    void clear() { mRiffs.clear(); }
    /// Writes everything kept whose riff's folder is found as the same item; what is written is
    /// let go, what fails stays. Returns one line for each failure, naming the file and the
    /// system's reason. The work of riffs that cannot be found stays, untried (see takeLost).
    QStringList saveAll();
    /// Takes out the work of the riffs whose folders can no longer be found as the same items.
    QList<UnsavedRiff> takeLost();
    /// Takes out everything kept.
    QList<UnsavedRiff> takeAll() { return std::exchange(mRiffs, {}); }

private:
    QList<UnsavedRiff> mRiffs;
};

/// Writes one kept note or transcription into the riff folder `folder`, checked to be the item
/// `identity` names as the file is written; returns why not.
FileResult saveUnsavedSlot(const QString &folder, const FileItems::EntryIdentity &identity, const UnsavedSlot &slot);

/// Writes the keywords into the info file of the riff in `folder`, read first: nothing is written
/// when the info file cannot be read, nor while `folder` is not the item `identity` names. Returns why not.
FileResult saveUnsavedKeywords(const QString &folder, const FileItems::EntryIdentity &identity, const QString &keywords);

/// Whether `file` is a plain file that holds exactly `bytes` (a link or a pipe never does).
bool fileHoldsExactly(const QString &file, const QByteArray &bytes);

/// The folder recovery files go to: "Lumicord Recovered" in the user's data folder, outside every
/// library.
QString recoveryFolder();

/// Writes what is kept of `riff` as recovery files, one per note, transcription and keywords,
/// each named by the riff, `time` and what it holds; never over an existing file. Returns each
/// file written or why it could not be; what could not be written stays in `riff`.
QList<RecoveryWrite> writeRecoveryFiles(UnsavedRiff &riff, const QDateTime &time);

} // namespace lumicord
