#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumicord {

/// One kind of file the program reads or writes. The classic Mac codes are kept for the record;
/// on this system the extension alone decides a file's type.
struct FileType {
    QString Name;       ///< the program's name for the kind, e.g. "audio/aif"
    QString Extensions; ///< extensions with their leading ".", joined by ";"
    QString MacType;
    QString MacCreator;

    /// The extensions as a list (".aif", ".aiff"); empty for a type without extensions.
    QStringList extensionList() const;
};

/// The table of the ten file types, built once and never changed.
namespace FileTypes1 {

/// Builds the table; the program calls it once at start-up, before any window exists.
void Initialize();

/// All ten entries in table order.
const QList<FileType> &all();

const FileType &pQuicktime();
const FileType &pAIFF();
const FileType &pMpeg();
const FileType &pRtf();
const FileType &pTranscription();
const FileType &pText();
const FileType &pMp3();
const FileType &pLinkedFile();
const FileType &pAnyFile();
const FileType &pAudioWav();

/// The Name of the entry whose extension ends `fileName` (letter case ignored); empty when none.
QString typeOfFile(const QString &fileName);

/// Name patterns such as "*.mp3" for a dialog filter given as entry names joined by ";".
QStringList namePatterns(const QString &filter);

} // namespace FileTypes1
} // namespace lumicord
