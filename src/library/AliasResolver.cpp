#include "library/AliasResolver.h"

#include "platform/FileItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace lumicord {

namespace {

struct EntryState {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
};

EntryState stateOf(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino)};
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).path();
}

} // namespace

AliasResolver::AliasResolver(QString libraryRoot, bool keepFolderMaps)
    : mRoot(std::move(libraryRoot))
    , mKeepFolderMaps(keepFolderMaps)
{
}

std::optional<QString> AliasResolver::resolveAlias(const QString &aliasFile)
{
    const auto record = readAliasFile(aliasFile);
    return record ? resolveRecord(*record) : std::nullopt;
}

std::optional<QString> AliasResolver::resolveRecord(const AliasRecord &record)
{
    QStringList candidates;
    if (!mRoot.isEmpty() && !record.relative.isEmpty() && !QDir::isAbsolutePath(record.relative)) {
        const QString relative = QDir::cleanPath(record.relative);
        // A relative path must stay inside the library.
        if (relative != QLatin1String("..") && !relative.startsWith(QLatin1String("../")))
            candidates << QDir::cleanPath(QDir(mRoot).filePath(relative));
    }
    if (QDir::isAbsolutePath(record.absolute))
        candidates << QDir::cleanPath(record.absolute);

    const bool haveId = record.inode != 0;
    const FileId id(record.device, record.inode);
    QList<QString> existing;
    for (const QString &candidate : std::as_const(candidates)) {
        const EntryState state = stateOf(candidate);
        if (!state.exists)
            continue;
        if (!haveId || (state.device == record.device && state.inode == record.inode))
            return candidate;
        existing << candidate;
    }
    if (haveId) {
        QStringList folders;
        for (const QString &candidate : std::as_const(candidates)) {
            const QString folder = parentOf(candidate);
            if (!folders.contains(folder))
                folders << folder;
        }
        for (const QString &folder : std::as_const(folders)) {
            if (const auto found = findById(folder, id))
                return found;
        }
    }
    // The recorded entry is nowhere: the library was copied (new inodes) or the target replaced.
    if (!existing.isEmpty())
        return existing.first();
    return std::nullopt;
}

std::optional<QString> AliasResolver::resolveEntry(const QString &entry)
{
    struct stat st;
    if (entry.isEmpty() || ::lstat(QFile::encodeName(entry).constData(), &st) != 0)
        return std::nullopt;
    // Only plain files can be aliases; folders and links stand for themselves.
    if (S_ISREG(st.st_mode)) {
        if (const auto record = readAliasFile(entry))
            return resolveRecord(*record);
    }
    return QDir::cleanPath(entry);
}

std::optional<QString> AliasResolver::findById(const QString &folder, FileId id)
{
    QString name;
    if (mKeepFolderMaps) {
        auto it = mFolderMaps.find(folder);
        if (it == mFolderMaps.end())
            it = mFolderMaps.insert(folder, folderMap(folder));
        name = it->value(id);
    } else {
        name = folderMap(folder).value(id);
    }
    if (name.isEmpty())
        return std::nullopt;
    const QString path = QDir(folder).filePath(name);
    // A kept map may be out of date: only an entry that is still the same one counts.
    const EntryState state = stateOf(path);
    if (!state.exists || FileId(state.device, state.inode) != id)
        return std::nullopt;
    return path;
}

QHash<AliasResolver::FileId, QString> AliasResolver::folderMap(const QString &folder) const
{
    QHash<FileId, QString> map;
    if (!FileItems::isFolder(folder))
        return map;
    const QDir dir(folder);
    for (const QString &name : FileItems::entryNames(folder)) {
        const EntryState state = stateOf(dir.filePath(name));
        if (state.exists)
            map.insert(FileId(state.device, state.inode), name);
    }
    return map;
}

} // namespace lumicord
