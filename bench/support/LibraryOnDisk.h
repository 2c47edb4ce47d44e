#pragma once

// A library made on disk for a benchmark: the four top folders, `riffCount` riffs numbered 1 to
// riffCount in "3-RIFFS - ALL" (each with its info file and one RTF note), and songs of
// `riffsPerSong` riffs each, every riff in one song, the songs shared out between the two song
// folders.

#include "library/AliasFile.h"
#include "library/LibraryFolders.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace lumicord::bench {

inline void writeBenchFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline LibraryFolders libraryFoldersAt(const QString &rootPath)
{
    LibraryFolders folders;
    const QDir root(rootPath);
    folders.ApplicationDocumentsFolder = rootPath;
    folders.CompletedSongsFolder = root.filePath(QString(LibraryFolders::CompletedSongsName));
    folders.InProgressSongsFolder = root.filePath(QString(LibraryFolders::InProgressSongsName));
    folders.AllRiffsFolder = root.filePath(QString(LibraryFolders::AllRiffsName));
    folders.UnusedRiffsFolder = root.filePath(QString(LibraryFolders::UnusedRiffsName));
    return folders;
}

/// The name of a riff's folder in "3-RIFFS - ALL": riff `riff`, numbered `number` in the folder.
inline QString benchRiffName(int number, int riff)
{
    return QStringLiteral("%1-Riff %2").arg(number).arg(riff);
}

/// Makes riff `riff` as entry `number` of "3-RIFFS - ALL", with its info file and one RTF note.
inline void makeBenchRiff(const LibraryFolders &folders, int number, int riff)
{
    const QString folder = QDir(folders.AllRiffsFolder).filePath(benchRiffName(number, riff));
    QDir().mkdir(folder);
    SongRiff record;
    record.SongRiffFolder = folder;
    record.CreationDate = QDate(2024, 1, 1);
    SetRiffCharacteristicsUnspecified(record);
    record.Keywords = QStringLiteral("riff %1").arg(riff);
    writeBenchFile(QDir(folder).filePath(riffInfoFileName()), riffInfoFileContents(record));
    writeBenchFile(QDir(folder).filePath(QStringLiteral("1-Note.rtf")), "{\\rtf1 note}");
}

/// The folder of song `song`: odd songs are completed, even ones in progress.
inline QString benchSongFolder(const LibraryFolders &folders, int song)
{
    const QString top = song % 2 ? folders.CompletedSongsFolder : folders.InProgressSongsFolder;
    return QDir(top).filePath(QStringLiteral("%1-Song %2").arg((song + 1) / 2).arg(song));
}

/// Makes the folder of song `song` with aliases of its `riffsPerSong` riffs, numbered on from
/// those of the songs before it (the folder must not exist yet).
inline void makeBenchSong(const LibraryFolders &folders, int song, int riffsPerSong)
{
    const QString songFolder = benchSongFolder(folders, song);
    QDir().mkdir(songFolder);
    for (int k = 1; k <= riffsPerSong; ++k) {
        const int riff = (song - 1) * riffsPerSong + k;
        const QString target = QDir(folders.AllRiffsFolder).filePath(benchRiffName(riff, riff));
        writeBenchFile(QDir(songFolder).filePath(QStringLiteral("%1-Riff %2").arg(k).arg(riff)),
                       aliasFileContents(*aliasRecordFor(target, folders.ApplicationDocumentsFolder)));
    }
}

inline void makeLibraryOnDisk(const LibraryFolders &folders, int riffCount, int riffsPerSong)
{
    const QDir root(folders.ApplicationDocumentsFolder);
    for (const QString *folder : {&folders.CompletedSongsFolder, &folders.InProgressSongsFolder,
                                  &folders.AllRiffsFolder, &folders.UnusedRiffsFolder})
        root.mkpath(*folder);
    for (int riff = 1; riff <= riffCount; ++riff)
        makeBenchRiff(folders, riff, riff);
    for (int song = 1; riffsPerSong > 0 && song <= riffCount / riffsPerSong; ++song)
        makeBenchSong(folders, song, riffsPerSong);
}

} // namespace lumicord::bench
