#include "slots/UnsavedRiffs.h"

#include "library/FolderItemHelpers.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "transcription/model/TranscriptionFile.h"

#include <QDir>
#include <QFileInfo>

namespace lumicord {

void UnsavedRiffs::keep(const UnsavedRiff &riff)
{
    take(riff.folder);
    if (!riff.isEmpty())
        mRiffs.append(riff);
}

std::optional<UnsavedRiff> UnsavedRiffs::take(const QString &folder)
{
    for (qsizetype i = 0; i < mRiffs.size(); ++i) {
        if (mRiffs.at(i).folder == folder)
            return mRiffs.takeAt(i);
    }
    return std::nullopt;
}

QStringList UnsavedRiffs::saveAll()
{
    QStringList failures;
    for (UnsavedRiff &riff : mRiffs) {
        if (riff.keywords) {
            if (const FileResult saved = saveUnsavedKeywords(riff.folder, *riff.keywords); saved)
                riff.keywords.reset();
            else
                failures << saved.error;
        }
        QList<UnsavedSlot> left;
        for (const UnsavedSlot &slot : std::as_const(riff.unsavedSlots)) {
            if (const FileResult saved = saveUnsavedSlot(slot); !saved) {
                failures << saved.error;
                left << slot;
            }
        }
        riff.unsavedSlots = left;
    }
    mRiffs.removeIf([](const UnsavedRiff &riff) { return riff.isEmpty(); });
    return failures;
}

FileResult saveUnsavedSlot(const UnsavedSlot &slot)
{
    const QByteArray bytes = slot.transcription ? transcriptionXml(*slot.transcription) : slot.note;
    if (!FileItems::isFolder(QFileInfo(slot.target).path()))
        return FileResult::failure(QStringLiteral("\"%1\" could not be saved: %2")
                                       .arg(QDir::toNativeSeparators(slot.target), riffFolderMissingText()));
    if (const FileResult written = FolderItemHelpers::writeWholeFile(slot.target, bytes); !written)
        return written;
    FileResult result;
    for (const QString &text : slot.replaces) {
        if (text != slot.target && FileItems::exists(text) && !FileItems::deleteItem(text)) {
            result = FileResult::failure(QStringLiteral("The note was saved, but \"%1\" could not be removed.")
                                             .arg(QDir::toNativeSeparators(text)));
        }
    }
    return result;
}

FileResult saveUnsavedKeywords(const QString &folder, const QString &keywords)
{
    SongRiff riff;
    riff.SongRiffFolder = folder;
    OpenInfoFileToSongRiff(riff);
    riff.Keywords = keywords;
    const FileResult saved = SaveSongRiffInfoFile(riff);
    if (saved || !saved.error.isEmpty())
        return saved;
    return FileResult::failure(riffFolderMissingText());
}

bool fileHoldsExactly(const QString &file, const QByteArray &bytes)
{
    const std::optional<QByteArray> held = FileItems::readSmallFile(file, bytes.size());
    return held && *held == bytes;
}

} // namespace lumicord
