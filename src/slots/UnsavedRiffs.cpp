/*
 * Holds unsaved notes, transcriptions and keywords in memory, one entry per riff, and matches
 * entries to folders by device and inode instead of by path. `unsavedRiffIn` makes an empty
 * record, the caller fills it and `keep` stores it. From there `take` hands it back, `saveAll`
 * writes it into the folder as found at that moment, or `takeLost` gives up what has no folder any
 * more, which `writeRecoveryFiles` can then turn into separate files. Both writing paths clear a
 * piece only once its write succeeded, so calling them again tries just the rest.
 */
#include "slots/UnsavedRiffs.h"

#include "library/AliasResolver.h"
#include "library/FolderItemHelpers.h"
#include "library/PathRepointer.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "transcription/model/TranscriptionFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>

namespace lumicord {

namespace {

FileItems::EntryIdentity identityIn(const AliasRecord &record)
{
    // An inode of 0 stands for a folder that was never identified, so the result then says that
    // nothing exists.
    return {record.inode != 0, record.device, record.inode};
}

bool sameIdentity(const FileItems::EntryIdentity &a, const AliasRecord &b)
{
    // Two unidentified folders are never the same, even with equal numbers: otherwise all work
    // without an identity would count as one riff's.
    return a.exists && b.inode != 0 && a.device == b.device && a.inode == b.inode;
}

// `text` cut to at most `bytes` bytes of UTF-8, at the start of a character.
QString cutToBytes(const QString &text, qsizetype bytes)
{
    QString cut = text;
    // Each pass drops one whole character, both halves of a surrogate pair together, and measures
    // again, since a character takes one to four bytes. "aé" is 3 bytes, so a limit of 2 leaves
    // "a". A limit of zero or less leaves nothing.
    while (!cut.isEmpty() && cut.toUtf8().size() > bytes)
        cut.chop(cut.size() >= 2 && cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
    return cut;
}

// Writes `bytes` as a new file "<riff> <time> <what>" in the recovery folder, never over an
// existing file: a name already taken gets a number.
RecoveryWrite writeRecoveryFile(const QString &riff, const QDateTime &time, const QString &what, const QByteArray &bytes)
{
    const QString folder = recoveryFolder();
    const auto failed = [&](const QString &why) {
        return RecoveryWrite{QString(), FileResult::failure(QStringLiteral("No recovery file could be written in \"%1\": %2")
                                                                 .arg(QDir::toNativeSeparators(folder), why))};
    };
    if (folder.isEmpty())
        return failed(QStringLiteral("there is no folder for the user's data."));
    // A link in its place could lead the text anywhere; only the folder itself is written into.
    if (!FileItems::exists(folder) && !QDir().mkpath(folder))
        return failed(QStringLiteral("the folder could not be made."));
    if (!FileItems::isFolder(folder))
        return failed(QStringLiteral("it is not a folder."));
    // Dots part the time because Windows allows no colon in a file name.
    const QString stamp = time.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    for (int copy = 1; copy < 1000; ++copy) {
        // The first try carries no number and the second puts " (2)" before `what`, so the file's
        // ending stays last.
        const QString rest = QLatin1Char(' ') + stamp + (copy > 1 ? QStringLiteral(" (%1)").arg(copy) : QString())
            + QLatin1Char(' ') + what;
        // A name takes at most 255 bytes: the riff's part gives way.
        const QString name = cutToBytes(riff, 255 - rest.toUtf8().size()) + rest;
        // With 40 bytes in `rest`, the riff's name may take 215.
        const QString file = QDir(folder).filePath(name);
        if (FileItems::exists(file))
            continue;
        QSaveFile out(file);
        // Without the fallback, opening fails when no temporary file can be made, instead of
        // writing straight to the final name, where a broken write would leave half a file.
        out.setDirectWriteFallback(false);
        // The bytes go to a temporary file first; returning here destroys `out`, which discards
        // it.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return failed(out.errorString());
        // The name could have been taken while the file was written: it is never replaced.
        if (FileItems::exists(file)) {
            // After the cancel, the commit only throws the temporary file away, and the loop tries
            // the next number.
            out.cancelWriting();
            out.commit();
            continue;
        }
        if (!out.commit())
            return failed(out.errorString());
        return RecoveryWrite{file, FileResult::success()};
    }
    return failed(QStringLiteral("every name for it is taken."));
}

} // namespace

std::optional<QString> UnsavedRiff::folderNow() const
{
    return AliasResolver(libraryRoot).resolveSameItem(folder);
}

bool UnsavedRiff::belongsTo(const QString &path) const
{
    // Being the same item is not enough: the path looked up from the record must also equal the
    // cleaned `path`.
    if (!sameIdentity(FileItems::identityOf(path), folder))
        return false;
    const std::optional<QString> now = folderNow();
    return now && *now == QDir::cleanPath(path);
}

UnsavedRiff unsavedRiffIn(const QString &folder, const FileItems::EntryIdentity &identity, const QString &libraryRoot,
                          const QString &name)
{
    UnsavedRiff riff;
    riff.libraryRoot = libraryRoot;
    riff.name = name;
    riff.folder.absolute = QDir::cleanPath(folder);
    // Derived from the cleaned absolute path, which therefore has to be set first.
    riff.folder.relative = aliasRelativePath(riff.folder.absolute, libraryRoot);
    riff.folder.name = FileItems::lastNameOf(riff.folder.absolute);
    if (identity.exists) {
        riff.folder.device = identity.device;
        riff.folder.inode = identity.inode;
    }
    return riff;
}

void UnsavedRiffs::keep(const UnsavedRiff &riff)
{
    // Removal comes before the check for emptiness, so keeping an empty riff drops the older
    // entry. A riff without an identity matches nothing and is added beside the others.
    mRiffs.removeIf([&](const UnsavedRiff &kept) { return sameIdentity(identityIn(riff.folder), kept.folder); });
    if (!riff.isEmpty())
        mRiffs.append(riff);
}

std::optional<UnsavedRiff> UnsavedRiffs::take(const QString &folder)
{
    for (qsizetype i = 0; i < mRiffs.size(); ++i) {
        if (mRiffs.at(i).belongsTo(folder))
            return mRiffs.takeAt(i);
    }
    return std::nullopt;
}

void UnsavedRiffs::forgetDeleted(const FileItems::EntryIdentity &folder)
{
    // Both conditions are needed: if the delete failed and the folder is still found, the work
    // stays.
    mRiffs.removeIf(
        [&](const UnsavedRiff &kept) { return sameIdentity(folder, kept.folder) && !kept.folderNow(); });
}

void UnsavedRiffs::follow(const PathMapping &mapping)
{
    for (UnsavedRiff &riff : mRiffs) {
        // The three path fields change together. Device and inode stay, as a rename does not alter
        // them, and they go on identifying the riff.
        if (const std::optional<QString> moved = mapping.map(riff.folder.absolute)) {
            riff.folder.absolute = *moved;
            riff.folder.relative = aliasRelativePath(*moved, riff.libraryRoot);
            riff.folder.name = FileItems::lastNameOf(*moved);
        }
    }
}

QStringList UnsavedRiffs::saveAll()
{
    QStringList failures;
    for (UnsavedRiff &riff : mRiffs) {
        // A riff that is not found adds no line to the failures; its work waits for `takeLost`.
        const std::optional<QString> folder = riff.folderNow();
        if (!folder)
            continue;
        if (riff.keywords) {
            if (const FileResult saved = saveUnsavedKeywords(*folder, identityIn(riff.folder), *riff.keywords); saved)
                riff.keywords.reset();
            else
                failures << saved.error;
        }
        QList<UnsavedSlot> left;
        // Failed slots are collected in their order: if the second of three fails, `left` holds
        // just that one. A note that was written but whose old text file could not be removed also
        // counts as failed, so it is written again next time.
        for (const UnsavedSlot &slot : std::as_const(riff.unsavedSlots)) {
            if (const FileResult saved = saveUnsavedSlot(*folder, identityIn(riff.folder), slot); !saved) {
                failures << saved.error;
                left << slot;
            }
        }
        riff.unsavedSlots = left;
    }
    // Done after the loop, because removing entries during it would upset the iteration.
    mRiffs.removeIf([](const UnsavedRiff &riff) { return riff.isEmpty(); });
    return failures;
}

QList<UnsavedRiff> UnsavedRiffs::takeLost()
{
    QList<UnsavedRiff> lost;
    // Walking from the back keeps the indexes still to visit valid when an entry is taken out, and
    // prepending restores the order: with A and C lost out of A, B, C, C is taken first and A is
    // put before it.
    for (qsizetype i = mRiffs.size() - 1; i >= 0; --i) {
        if (!mRiffs.at(i).folderNow())
            lost.prepend(mRiffs.takeAt(i));
    }
    return lost;
}

FileResult saveUnsavedSlot(const QString &folder, const FileItems::EntryIdentity &identity, const UnsavedSlot &slot)
{
    const QByteArray bytes = slot.transcription ? transcriptionXml(*slot.transcription) : slot.note;
    const QDir dir(folder);
    const QString target = dir.filePath(slot.target);
    // The new file is written before any old one is removed, so a failed write leaves the old
    // notes in place.
    if (const FileResult written = FolderItemHelpers::writeWholeFileInFolder(identity, target, bytes); !written)
        return written;
    FileResult result;
    for (const QString &name : slot.replaces) {
        // A replaced name equal to the target would delete the file just written, and one that is
        // already gone needs no work.
        const QString text = dir.filePath(name);
        // The folder is looked at again before each removal: a note is only ever removed from its riff.
        if (name == slot.target || !FileItems::exists(text))
            continue;
        // A failure does not end the loop. If two files cannot be removed, the error returned
        // names the second.
        const FileItems::EntryIdentity now = FileItems::identityOf(folder);
        if (now.device != identity.device || now.inode != identity.inode || !FileItems::deleteItem(text)) {
            result = FileResult::failure(QStringLiteral("The note was saved, but \"%1\" could not be removed.")
                                             .arg(QDir::toNativeSeparators(text)));
        }
    }
    return result;
}

FileResult saveUnsavedKeywords(const QString &folder, const FileItems::EntryIdentity &identity, const QString &keywords)
{
    SongRiff riff;
    riff.SongRiffFolder = folder;
    OpenInfoFileToSongRiff(riff);
    // Set after the info file is loaded, so the typed keywords win over the loaded ones.
    riff.Keywords = keywords;
    const FileResult saved = SaveSongRiffInfoFile(riff, identity);
    // A failure without a text gets one here, so that `saveAll` never reports an empty line for
    // it.
    if (saved || !saved.error.isEmpty())
        return saved;
    return FileResult::failure(riffFolderMissingText());
}

bool fileHoldsExactly(const QString &file, const QByteArray &bytes)
{
    const std::optional<QByteArray> held = FileItems::readSmallFile(file, bytes.size());
    return held && *held == bytes;
}

QString recoveryFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The empty result must stay empty: joined to a folder name it would become a path relative to
    // the current directory. `writeRecoveryFile` reports it as a failure.
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("Lumicord Recovered"));
}

QList<RecoveryWrite> writeRecoveryFiles(UnsavedRiff &riff, const QDateTime &time)
{
    QList<RecoveryWrite> written;
    // The name falls back from the recorded folder name to the last part of its path, then to the
    // riff's own name.
    const QString name = riff.folder.name.isEmpty() ? FileItems::lastNameOf(riff.folder.absolute) : riff.folder.name;
    const QString shown = name.isEmpty() ? riff.name : name;
    if (riff.keywords) {
        written << writeRecoveryFile(shown, time, QStringLiteral("Keywords.txt"), riff.keywords->toUtf8());
        if (written.last().result)
            riff.keywords.reset();
    }
    QList<UnsavedSlot> left;
    for (const UnsavedSlot &slot : std::as_const(riff.unsavedSlots)) {
        const QByteArray bytes = slot.transcription ? transcriptionXml(*slot.transcription) : slot.note;
        // All files of one call share `time`; two slots with the same target are told apart by the
        // number added to the name.
        written << writeRecoveryFile(shown, time, slot.target, bytes);
        if (!written.last().result)
            left << slot;
    }
    riff.unsavedSlots = left;
    return written;
}

} // namespace lumicord
