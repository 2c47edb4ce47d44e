/*
 * Gives tests throwaway places on disk and stops the process with qFatal when a temporary folder,
 * a file or a raw-named entry cannot be made. TestEnvironment points HOME and the XDG variables
 * into its own folder, which works only for code that looks those paths up afterwards. TempLibrary
 * and RawNamedEntry serve single fixtures and clean up when they go.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumicord::test {

TestEnvironment::TestEnvironment()
{
    if (!mHome.isValid())
        qFatal("cannot create a temporary home folder");
    const QDir home(mHome.path());
    const auto setFolder = [&](const char *variable, const QString &relative) {
        home.mkpath(relative);
        qputenv(variable, QFile::encodeName(home.filePath(relative)));
    };
    qputenv("HOME", QFile::encodeName(mHome.path()));
    setFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    setFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    setFolder("XDG_CACHE_HOME", QStringLiteral(".cache"));
    setFolder("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    // The XDG rules want a runtime folder that only its owner can enter, and Qt checks for this.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A platform already chosen in the environment wins, so a test can still be run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
}

TempLibrary::TempLibrary()
    : mDir(std::make_unique<QTemporaryDir>())
{
    if (!mDir->isValid())
        qFatal("cannot create a temporary library folder");
    mRoot = QDir(mDir->path()).filePath(QStringLiteral("Library"));
    QDir().mkpath(mRoot);
}

QString TempLibrary::path(const QString &relative) const
{
    return QDir(mRoot).filePath(relative);
}

QString TempLibrary::makeFolder(const QString &relative) const
{
    const QString p = path(relative);
    QDir().mkpath(p);
    return p;
}

// Replaces the content of an existing file. Empty `bytes` pass the size check as 0 == 0 and leave
// an empty file.
QString TempLibrary::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(p));
    return p;
}

RawNamedEntry::RawNamedEntry(const QString &folder, const QByteArray &name, bool isFolder)
    : mPath(QFile::encodeName(folder) + '/' + name)
    , mFolder(isFolder)
{
    // Both calls refuse a name that exists, so the destructor never removes an entry that was
    // there before. A failed open gives -1 and close(-1) fails too, so one check covers both.
    const int made = isFolder ? ::mkdir(mPath.constData(), 0755)
                              : ::close(::open(mPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644));
    if (made != 0)
        qFatal("cannot make test entry %s", mPath.constData());
}

RawNamedEntry::~RawNamedEntry()
{
    // Gone already when the test deleted it; an empty folder or a file otherwise.
    if (mFolder)
        ::rmdir(mPath.constData());
    else
        ::unlink(mPath.constData());
}

} // namespace lumicord::test
