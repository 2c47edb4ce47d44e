/*
 * Turns a riff folder's files into an ordered list of slots and keeps their leading numbers in
 * step when a slot is removed or two are exchanged. Removing and exchanging both build a
 * SlotFilesChange: rename() records each step that succeeds, and at the first refusal stores the
 * failure and has undo() walk the steps back. Deletions are outside that record and are not
 * restored. Nothing is cached between calls, so each operation reads numbers afresh from the
 * names. After a removal the controller passes the recorded renames to renamedPath() to update the
 * paths its slots hold.
 */
#include "slots/SlotFiles.h"
#include "platform/TemporaryNames.h"

#include "library/AliasResolver.h"
#include "library/FileTypes1.h"
#include "library/LibraryDisk.h"
#include "library/NumberedNames.h"

#include <QDir>

#include <algorithm>

namespace lumicord {

namespace {

QString nameOf(const QString &path)
{
    // A path without a slash comes back whole, and one ending in a slash gives an empty name.
    return path.section(QLatin1Char('/'), -1);
}

bool isHidden(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

bool isInfoFile(const QString &name)
{
    return name.compare(QLatin1String("info.txt"), Qt::CaseInsensitive) == 0;
}

QString withNumber(qint64 number, const QString &name)
{
    // The old number is stripped first, so "3-Note.rtf" given number 2 becomes "2-Note.rtf", not
    // "2-3-Note.rtf".
    return QString::number(number) + QLatin1Char('-') + GlobalFunctions::RemoveLeadingNumberAndDash(name);
}

// Puts back the renames made, newest first; a step that cannot be undone is told.
void undo(SlotFilesChange &change, LibraryDisk &disk)
{
    bool undone = true;
    // After "3-Note.rtf" became "2-Note.rtf" and "4-Note.rtf" became "3-Note.rtf", the second must
    // go back first to free the name the first returns to.
    while (!change.renamed.isEmpty()) {
        const auto [from, to] = change.renamed.takeLast();
        // Goes straight to the disk, since rename() would record this step and, if refused, start
        // another undo.
        if (!disk.renameItem(to, from)) {
            undone = false;
            change.renamed.prepend({from, to});
            break;
        }
    }
    if (!undone)
        change.result.error += QStringLiteral(" Some of the names changed before could not be changed back.");
}

bool rename(SlotFilesChange &change, LibraryDisk &disk, const QString &from, const QString &to)
{
    const FileResult result = disk.renameItem(from, to);
    if (result) {
        change.renamed.append({from, to});
        return true;
    }
    // The failure is stored before undoing because undo() may add a sentence to its error text.
    change.result = result;
    undo(change, disk);
    return false;
}

} // namespace

SlotFileKind slotKindOfFile(const QString &name)
{
    // The first row that matches decides, in this order.
    const QString type = FileTypes1::typeOfFile(name);
    if (type == QLatin1String("audio/mp3") || type == QLatin1String("audio/aif") || type == QLatin1String("audio/wav"))
        return SlotFileKind::Audio;
    if (type == QLatin1String("application/rtf"))
        return SlotFileKind::RtfNote;
    if (type == QLatin1String("text/plain"))
        return SlotFileKind::PlainNote;
    if (type == QLatin1String("video/quicktime") || type == QLatin1String("video/mpeg"))
        return SlotFileKind::Video;
    if (type == QLatin1String("transcription"))
        return SlotFileKind::Transcription;
    if (type == QLatin1String("Linked File"))
        return SlotFileKind::LinkedFile;
    return SlotFileKind::None;
}

QList<SlotFileEntry> riffSlotFiles(const QString &folder, AliasResolver &resolver)
{
    QList<SlotFileEntry> entries;
    if (folder.isEmpty() || !FileItems::isFolder(folder))
        return entries;
    QStringList names = FileItems::listEntries(folder).names;
    // Sorting comes before filtering, so the entries kept below are already in page order.
    SortFolderItemListNumerically(names);
    const QDir dir(folder);
    for (const QString &name : std::as_const(names)) {
        if (isHidden(name) || isInfoFile(name))
            continue;
        const SlotFileKind kind = slotKindOfFile(name);
        if (kind == SlotFileKind::None)
            continue;
        const QString path = dir.filePath(name);
        // An alias whose target is gone gets no slot; the alias file stays where it is.
        if (kind == SlotFileKind::LinkedFile && !resolver.resolveEntry(path))
            continue;
        entries.append({path, kind});
    }
    return entries;
}

std::optional<qint64> slotFileNumber(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    // Only the last part of the path is read, so a number in a folder's name does not count.
    return numberOfNumberedName(nameOf(path));
}

qint64 nextSlotFileNumber(const QString &folder, const QList<qint64> &alsoTaken)
{
    // Starting at 0 gives the first file number 1. Gaps are not filled: entries 1, 2 and 5 give 6,
    // and 7 in alsoTaken raises that to 8.
    qint64 highest = 0;
    if (!folder.isEmpty()) {
        for (const QString &name : FileItems::entryNames(folder))
            highest = std::max(highest, numberOfNumberedName(name).value_or(0));
    }
    for (const qint64 number : alsoTaken)
        highest = std::max(highest, number);
    return highest + 1;
}

SlotFilesChange removeSlotFiles(const QString &folder, qint64 number, LibraryDisk &disk)
{
    SlotFilesChange change;
    if (folder.isEmpty() || !FileItems::isFolder(folder))
        return change;
    const QDir dir(folder);
    const QStringList names = FileItems::listEntries(folder).names;

    // Keeps the parsed number beside the name for sorting and for working out the new name.
    struct Numbered {
        QString name;
        qint64 number;
    };
    QList<Numbered> later;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const QString &name = names.at(i);
        const auto own = numberOfNumberedName(name);
        if (!own)
            continue;
        if (*own == number) {
            const QString path = dir.filePath(name);
            // One entry at a time and never into a folder: a folder that is not empty stays.
            const FileResult deleted = FileItems::deleteItem(path);
            // Renames wait until this loop has ended, so stopping here leaves the other numbers
            // alone. Entries already deleted stay listed in the change, which tells the caller
            // whether anything went.
            if (!deleted) {
                change.result = FileResult::failure(
                    QStringLiteral("\"%1\" could not be deleted. %2").arg(name, deleted.error));
                return change;
            }
            change.deleted.append(path);
        } else if (*own > number && !isHidden(name) && !isInfoFile(name)) {
            later.append({name, *own});
        }
    }
    // Lowest first, each file moves into a number just freed. Removing 2 turns "3-Note.rtf" into
    // "2-Note.rtf" before "4-Note.rtf" needs the name "3-Note.rtf". Gaps remain: 1, 2, 5 becomes
    // 1, 4.
    std::stable_sort(later.begin(), later.end(),
                     [](const Numbered &a, const Numbered &b) { return a.number < b.number; });
    for (const Numbered &entry : std::as_const(later)) {
        if (!rename(change, disk, dir.filePath(entry.name), dir.filePath(withNumber(entry.number - 1, entry.name))))
            return change;
    }
    return change;
}

SlotFilesChange exchangeSlotFileNumbers(const QString &a, const QString &b, LibraryDisk &disk)
{
    SlotFilesChange change;
    const auto numberA = slotFileNumber(a);
    const auto numberB = slotFileNumber(b);
    // When neither file has a number, the message names a.
    if (!numberA || !numberB) {
        change.result = FileResult::failure(
            QStringLiteral("\"%1\" has no number, so its slot cannot be moved.").arg(nameOf(numberA ? b : a)));
        return change;
    }
    if (*numberA == *numberB)
        return change;
    // Both files must lie in the same folder: it is taken from a alone and used for both new
    // paths.
    const QDir dir(a.left(a.lastIndexOf(QLatin1Char('/'))));
    const QString finalA = dir.filePath(withNumber(*numberB, nameOf(a)));
    // With "1-Note.rtf" and "2-Note.rtf", a's final name is still b's current one, so a steps
    // aside until b has moved.
    const QString temporaryA = finalA + TemporaryNames::SlotExchangeSuffix;
    const QString finalB = dir.filePath(withNumber(*numberA, nameOf(b)));
    // The first refusal ends the chain, and rename() has by then tried to undo the earlier steps.
    if (!rename(change, disk, a, temporaryA) || !rename(change, disk, b, finalB)
        || !rename(change, disk, temporaryA, finalA))
        return change;
    // The temporary name is only a step: the change is from a's old name to its new one.
    change.renamed = {{a, finalA}, {b, finalB}};
    return change;
}

QString renamedPath(const QString &path, const QList<QPair<QString, QString>> &renamed)
{
    QString current = path;
    // Each pair is tried once, in list order, against the path as changed so far. With 3 to 2
    // followed by 4 to 3, a file numbered 4 ends at 3.
    for (const auto &[from, to] : renamed) {
        if (current == from)
            current = to;
    }
    return current;
}

} // namespace lumicord
