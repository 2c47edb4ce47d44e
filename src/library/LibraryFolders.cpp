#include "library/LibraryFolders.h"

#include "library/NamedStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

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

bool isTopFolderName(const QString &name)
{
    for (const QLatin1StringView top : {LibraryFolders::CompletedSongsName, LibraryFolders::InProgressSongsName,
                                        LibraryFolders::AllRiffsName, LibraryFolders::UnusedRiffsName}) {
        if (FileItems::sameName(name, QString(top)))
            return true;
    }
    return false;
}

QString linkedTopFolderReason(const QString &path, const QString &target)
{
    // A link to nothing: the folder is neither in the library nor where the link leads.
    const bool dangling = !QFileInfo(path).exists();
    const QString advice = dangling
        ? QStringLiteral("Nothing can be found where the link leads: find the folder, move it into the library in "
                         "place of the link, and start Lumicord again.")
        : QStringLiteral("Move the folder from where the link leads back into the library, in place of the link, and "
                         "start Lumicord again.");
    return QStringLiteral("The folder \"%1\" of your library is a link to \"%2\". Lumicord never reads or changes its "
                          "library through a link, so that nothing outside the library folder is written: what the "
                          "link leads to is not shown, and songs and riffs cannot be made, moved, renamed or deleted "
                          "until the folder itself is back in its place. %3")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target), advice);
}

QString defaultLibraryRoot()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("Lumicord"));
}

InitialFolders CreateInitialFolders(NamedStrings &prefs)
{
    QFileInfo stored;
    prefs.Get(QString(LibraryFolders::DocumentFolderKey), stored);
    const QString storedRoot = stored.filePath();
    QString root = storedRoot;
    bool missingLibrary = false;
    if (!isExistingFolder(root)) {
        root = defaultLibraryRoot();
        // A stored library that is not there now (a drive not mounted) is the user's choice still.
        missingLibrary = !storedRoot.isEmpty() && QDir::cleanPath(storedRoot) != QDir::cleanPath(root);
        if (!root.isEmpty() && !QFileInfo::exists(root))
            QDir().mkpath(root);
    }
    if (!isExistingFolder(root)) {
        return {QString(), QStringLiteral("Lumicord cannot create its library folder \"%1\".")
                               .arg(QDir::toNativeSeparators(root))};
    }

    InitialFolders made{root, QString()};
    QStringList problems;
    if (missingLibrary) {
        problems << QStringLiteral("Lumicord cannot find your library folder \"%1\". Until it is back (is its drive "
                                   "connected?), Lumicord uses the library in \"%2\". Your choice of library is "
                                   "kept: Lumicord uses it again once the folder can be found.")
                        .arg(QDir::toNativeSeparators(storedRoot), QDir::toNativeSeparators(root));
    } else {
        prefs.Set(QString(LibraryFolders::DocumentFolderKey), QFileInfo(root));
    }
    // A top folder the user deleted comes back empty; existing ones keep their contents.
    for (const QLatin1StringView name : {LibraryFolders::CompletedSongsName, LibraryFolders::InProgressSongsName,
                                         LibraryFolders::UnusedRiffsName, LibraryFolders::AllRiffsName}) {
        const auto existing = FileItems::childByName(root, QString(name));
        // A link in its place (even one that leads nowhere) is the user's: no folder is made
        // beside or through it; the library list tells why it is not shown.
        if (existing && (QFileInfo(*existing).isDir() || FileItems::isSymLink(*existing)))
            continue;
        const QString folder = QDir(root).filePath(QString(name));
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
            problems << QStringLiteral("Lumicord cannot create the folder \"%1\" of its library: %2.")
                            .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    made.message = problems.join(QStringLiteral("\n\n"));
    return made;
}

void SetupFolders(LibraryFolders &folders, const NamedStrings &prefs, const QString &rootOfThisRun)
{
    if (!rootOfThisRun.isEmpty()) {
        folders.ApplicationDocumentsFolder = rootOfThisRun;
    } else {
        const QString key(LibraryFolders::DocumentFolderKey);
        if (prefs.Value(key).isEmpty())
            return;
        QFileInfo root;
        prefs.Get(key, root);
        folders.ApplicationDocumentsFolder = root.filePath();
    }
    if (!isExistingFolder(folders.ApplicationDocumentsFolder))
        return;
    const QString &r = folders.ApplicationDocumentsFolder;
    folders.CompletedSongsFolder = childOf(r, LibraryFolders::CompletedSongsName);
    folders.InProgressSongsFolder = childOf(r, LibraryFolders::InProgressSongsName);
    folders.UnusedRiffsFolder = childOf(r, LibraryFolders::UnusedRiffsName);
    folders.AllRiffsFolder = childOf(r, LibraryFolders::AllRiffsName);
}

} // namespace lumicord
