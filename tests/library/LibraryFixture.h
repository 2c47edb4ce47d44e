#pragma once

// A small library on disk for tests: the four top folders bound as the window binds them, and
// helpers that make riffs, songs, aliases and links the way the program does.

#include "TestEnvironment.h"

#include "library/AliasFiles.h"
#include "library/LibraryFolders.h"
#include "library/NumberedNames.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "platform/FileItems.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace lumicord::test {

class FixtureLibrary {
public:
    /// A library root; with `topFolders`, its four top folders too, all bound.
    explicit FixtureLibrary(bool topFolders = true)
    {
        folders.ApplicationDocumentsFolder = lib.root();
        if (!topFolders)
            return;
        folders.CompletedSongsFolder = lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED"));
        folders.InProgressSongsFolder = lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS"));
        folders.AllRiffsFolder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL"));
        folders.UnusedRiffsFolder = lib.makeFolder(QStringLiteral("4-RIFFS - UNUSED"));
    }

    /// Makes the riff folder "<number>-<name>" in "3-RIFFS - ALL" with an info file; returns its path.
    QString riff(int number, const QString &name, int flag = 0, const QString &keywords = QString()) const
    {
        const QString folder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/%1-%2").arg(number).arg(name));
        SongRiff record;
        record.SongRiffFolder = folder;
        record.CreationDate = QDate(2023, 4, 5);
        SetRiffCharacteristicsUnspecified(record);
        record.FlagColor = flag;
        record.Keywords = keywords;
        SaveSongRiffInfoFile(record, FileItems::identityOf(record.SongRiffFolder));
        return folder;
    }

    /// Makes the song folder "<number>-<name>" in the completed (true) or in-progress folder.
    QString song(bool completed, int number, const QString &name) const
    {
        const QString top = completed ? QStringLiteral("1-SONGS - COMPLETED") : QStringLiteral("2-SONGS - IN PROGRESS");
        return lib.makeFolder(QStringLiteral("%1/%2-%3").arg(top).arg(number).arg(name));
    }

    /// Makes an alias of the riff folder in `folder`, named "<number>-<riff name>"; returns its path.
    QString alias(const QString &riffFolder, const QString &folder, int number) const
    {
        const QString made = CreateAliasFile(riffFolder, folder, lib.root()).value_or(QString());
        const QString name = QStringLiteral("%1-%2").arg(number).arg(
            GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(riffFolder).fileName()));
        const QString path = QDir(folder).filePath(name);
        if (made.isEmpty() || !FileItems::renameNoReplace(made, path))
            qFatal("cannot make alias %s", qPrintable(path));
        return path;
    }

    /// Makes a link to an outside file in `folder`, named "<number>-<file name>.lnk".
    QString link(const QString &file, const QString &folder, int number) const
    {
        const QString made = CreateAliasFile(file, folder, lib.root()).value_or(QString());
        const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.lnk").arg(number).arg(QFileInfo(file).fileName()));
        if (made.isEmpty() || !FileItems::renameNoReplace(made, path))
            qFatal("cannot make link %s", qPrintable(path));
        return path;
    }

    /// The names in a folder, in listing order.
    static QStringList names(const QString &folder) { return FileItems::entryNames(folder); }

    TempLibrary lib;
    LibraryFolders folders;
};

} // namespace lumicord::test
