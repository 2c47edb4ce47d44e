#pragma once

// The files of a riff's slots in its folder: which files are slots and in what order, and the
// renames that removing and moving a slot make. A slot's place comes from its own file's number
// ("<n>-<name>"), which is not always its index plus 1: a folder changed outside the program may
// skip a number, so every operation here works on the number the slot's file carries.

#include "platform/FileItems.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumicord {

class AliasResolver;
class LibraryDisk;

/// What kind of slot a file of a riff folder becomes.
enum class SlotFileKind { None, Audio, RtfNote, PlainNote, Video, Transcription, LinkedFile };

/// Classifies a file by its name's extension (letter case ignored); None for a file that is no slot.
SlotFileKind slotKindOfFile(const QString &name);

/// One slot file of a riff folder.
struct SlotFileEntry {
    QString path;
    SlotFileKind kind = SlotFileKind::None;
};

/// The slot files of `folder` in page order: visible entries other than "info.txt" (any letter
/// case) whose kind is a slot kind, sorted by their leading numbers (equal numbers in name order).
/// An alias file whose target cannot be found is left out; an alias is listed as itself.
QList<SlotFileEntry> riffSlotFiles(const QString &folder, AliasResolver &resolver);

/// The number of a slot file ("<digits>-<name>"); none for a name that is not numbered.
std::optional<qint64> slotFileNumber(const QString &path);

/// The number a new slot file of `folder` gets: one above the highest numbered entry, and above
/// every number in `alsoTaken`.
qint64 nextSlotFileNumber(const QString &folder, const QList<qint64> &alsoTaken = {});

/// What a change of slot files did on disk.
struct SlotFilesChange {
    FileResult result;                       ///< the first failure, in words for the user
    QList<QPair<QString, QString>> renamed;  ///< every rename that stands, old path to new path
    QStringList deleted;                     ///< the entries deleted
};

/// Deletes the entries of `folder` numbered `number` (each as itself: a link or alias is removed,
/// never its target, and a folder only when empty) and gives every numbered entry above it the
/// number one lower, lowest first. When an entry cannot be deleted, nothing is renamed and the
/// failure is returned; a rename refused undoes the renames made before it.
SlotFilesChange removeSlotFiles(const QString &folder, qint64 number, LibraryDisk &disk);

/// Exchanges the numbers of two numbered slot files through a temporary name ("<name>temp"),
/// so each ends with the other's number. A refused rename undoes the renames made before it.
SlotFilesChange exchangeSlotFileNumbers(const QString &a, const QString &b, LibraryDisk &disk);

/// `path` after the renames of a change (itself when none of them moved it).
QString renamedPath(const QString &path, const QList<QPair<QString, QString>> &renamed);

} // namespace lumicord
