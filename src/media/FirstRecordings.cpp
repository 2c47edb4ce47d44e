/*
 * Finds a folder's first recording by listing and sorting its files, and puts a cache in front of
 * that. A lookup costs one stat while the folder's modification time matches the remembered one;
 * otherwise the folder is listed again.
 */
#include "media/FirstRecordings.h"

#include "library/FileTypes1.h"
#include "library/NumberedNames.h"
#include "platform/FileItems.h"
#include "platform/SettledTimes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace lumicord {

QString firstRecordingIn(const QString &folder)
{
    if (folder.isEmpty() || !FileItems::isFolder(folder))
        return QString();
    static const QStringList recordings{QStringLiteral("video/quicktime"), QStringLiteral("audio/aif"),
                                        QStringLiteral("audio/mp3"), QStringLiteral("audio/wav")};
    QStringList found;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (recordings.contains(FileTypes1::typeOfFile(name), Qt::CaseInsensitive))
            found << dir.filePath(name);
    }
    if (found.isEmpty())
        return QString();
    // The listing came in name order, which puts "10-a.wav" before "2-b.wav"; by number, 2 comes
    // first.
    SortFolderItemListNumerically(found);
    return found.first();
}

QString FirstRecordings::of(const QString &folder)
{
    struct stat status {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return QString();
    const std::pair<std::uint64_t, std::uint64_t> key{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
    // Taken before the listing, so a change made during it leaves an older time stored and the
    // next call lists again.
    const std::int64_t modified = nanosecondsOf(status.st_mtim);
    // An empty name is a hit too: a folder without recordings is not listed again. Only the file
    // name is kept, so a renamed folder still gives a current path.
    if (const auto known = mKnown.constFind(key); known != mKnown.cend() && known->modifiedNs == modified)
        return known->name.isEmpty() ? QString() : QDir(folder).filePath(known->name);
    const QString first = firstRecordingIn(folder);
    if (timeIsSettled(modified))
        mKnown.insert(key, Known{modified, first.isEmpty() ? QString() : QFileInfo(first).fileName()});
    else
        mKnown.remove(key);
    return first;
}

} // namespace lumicord
