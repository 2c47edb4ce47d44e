#include "library/LibraryFolders.h"

#include "library/NamedStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumicord {

namespace {

// A root may be reached through a link: the user chose it, so it is followed.
bool isExistingFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The child of that name whether or not it exists; an existing one in other letter case counts.
QString childOf(const QString &folder, QLatin1StringView name)
{
    const QString text(name);
    return FileItems::childByName(folder, text).value_or(QDir(folder).filePath(text));
}

} // namespace

QString defaultLibraryRoot()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("Lumicord"));
}

FileResult CreateInitialFolders(NamedStrings &prefs)
{
    QFileInfo stored;
    prefs.Get(QString(LibraryFolders::DocumentFolderKey), stored);
    QString root = stored.filePath();
    if (!isExistingFolder(root)) {
        root = defaultLibraryRoot();
        if (!root.isEmpty() && !QFileInfo::exists(root))
            QDir().mkpath(root);
    }
    if (!isExistingFolder(root)) {
        return FileResult::failure(
            QStringLiteral("Lumicord cannot create its library folder \"%1\".").arg(QDir::toNativeSeparators(root)));
    }

    prefs.Set(QString(LibraryFolders::DocumentFolderKey), QFileInfo(root));
    // A top folder the user deleted comes back empty; existing ones keep their contents.
    for (const QLatin1StringView name : {LibraryFolders::CompletedSongsName, LibraryFolders::InProgressSongsName,
                                         LibraryFolders::UnusedRiffsName, LibraryFolders::AllRiffsName}) {
        if (!FileItems::childByName(root, QString(name)))
            QDir(root).mkdir(QString(name));
    }
    return FileResult::success();
}

void SetupFolders(LibraryFolders &folders, const NamedStrings &prefs)
{
    const QString key(LibraryFolders::DocumentFolderKey);
    if (prefs.Value(key).isEmpty())
        return;
    QFileInfo root;
    prefs.Get(key, root);
    folders.ApplicationDocumentsFolder = root.filePath();
    if (!isExistingFolder(folders.ApplicationDocumentsFolder))
        return;
    const QString &r = folders.ApplicationDocumentsFolder;
    folders.CompletedSongsFolder = childOf(r, LibraryFolders::CompletedSongsName);
    folders.InProgressSongsFolder = childOf(r, LibraryFolders::InProgressSongsName);
    folders.UnusedRiffsFolder = childOf(r, LibraryFolders::UnusedRiffsName);
    folders.AllRiffsFolder = childOf(r, LibraryFolders::AllRiffsName);
}

} // namespace lumicord
