#include "library/AliasResolver.h"

#include "library/NumberedNames.h"
#include "platform/FileItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace lumicord {

namespace {

QString parentOf(const QString &path)
{
    return FileItems::folderPartOf(path);
}

QString nameOf(const QString &path)
{
    return FileItems::lastNameOf(path);
}

// A name without its leading "<n>-"; a name of any other form stays whole.
QString withoutNumber(const QString &name)
{
    return numberOfNumberedName(name) ? GlobalFunctions::RemoveLeadingNumberAndDash(name) : name;
}

} // namespace

AliasResolver::AliasResolver(QString libraryRoot, bool keepFolderMaps)
    : mRoot(std::move(libraryRoot))
    , mKeepFolderMaps(keepFolderMaps)
{
}

AliasResolver::EntryState AliasResolver::stateOf(const QString &path)
{
    // In a reading pass, an entry is looked up in its folder's listing, made once for every entry
    // of the folder; otherwise the entry itself is looked at.
    if (mTrustListings) {
        const FolderMap &map = folderMap(parentOf(path));
        const auto found = map.byName.constFind(nameOf(path));
        return found == map.byName.cend() ? EntryState{} : EntryState{true, found->first};
    }
    const FileItems::EntryIdentity identity = FileItems::identityOf(path);
    return {identity.exists, FileId(identity.device, identity.inode)};
}

FileItems::FolderScan AliasResolver::listing(const QString &folder)
{
    if (!mTrustListings)
        return FileItems::scanFolder(folder);
    const QString key = QDir::cleanPath(folder);
    auto it = mFolderMaps.find(key);
    if (it == mFolderMaps.end() || !it->scan.ok) {
        FolderMap map = mapOf(FileItems::scanFolder(key));
        it = mFolderMaps.insert(key, map);
    }
    return it->scan;
}

AliasResolver AliasResolver::forReadingPass(QString libraryRoot)
{
    AliasResolver resolver(std::move(libraryRoot), true);
    resolver.mTrustListings = true;
    return resolver;
}

std::optional<FileItems::EntryKind> AliasResolver::listedKindOf(const QString &path)
{
    if (!mTrustListings || path.isEmpty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(path);
    const FolderMap &map = folderMap(parentOf(clean));
    const auto found = map.byName.constFind(nameOf(clean));
    if (found == map.byName.cend())
        return std::nullopt;
    return found->second;
}

std::optional<QString> AliasResolver::resolveAlias(const QString &aliasFile)
{
    const auto record = readAliasFile(aliasFile);
    return record ? resolveRecord(*record) : std::nullopt;
}

std::optional<QString> AliasResolver::resolveRecord(const AliasRecord &record)
{
    const bool haveId = record.inode != 0;
    const FileId id(record.device, record.inode);

    if (record.relative.isEmpty()) {
        // An outside file: its absolute path, then the same file renamed in its folder.
        if (!QDir::isAbsolutePath(record.absolute))
            return std::nullopt;
        const QString path = QDir::cleanPath(record.absolute);
        if (FileItems::exists(path))
            return path;
        return haveId ? findById(parentOf(path), id) : std::nullopt;
    }

    // An item of this library: inside the current root only.
    if (mRoot.isEmpty() || QDir::isAbsolutePath(record.relative))
        return std::nullopt;
    const QString relative = QDir::cleanPath(record.relative);
    if (relative == QLatin1String(".") || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
        return std::nullopt;
    const QString path = QDir::cleanPath(QDir(mRoot).filePath(relative));
    const QString folder = parentOf(path);
    const EntryState at = stateOf(path);

    if (at.exists && haveId && at.id == id)
        return path;
    const std::optional<QString> byId = haveId ? findById(folder, id) : std::nullopt;
    const QString recordedName = record.name.isEmpty() ? nameOf(path) : record.name;
    if (byId && withoutNumber(nameOf(*byId)) == withoutNumber(recordedName))
        return byId;
    if (at.exists)
        return path;
    if (const auto variant = findCaseVariant(folder, nameOf(path)))
        return variant;
    return byId;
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

std::optional<QString> AliasResolver::resolveScannedEntry(const QString &folder, const FileItems::ScannedEntry &entry)
{
    const QString path = QDir(folder).filePath(entry.name);
    if (entry.kind == FileItems::EntryKind::File) {
        if (const auto record = readAliasFile(path))
            return resolveRecord(*record);
    }
    return QDir::cleanPath(path);
}

std::optional<QString> AliasResolver::findById(const QString &folder, FileId id)
{
    const QString name = folderMap(folder).byId.value(id);
    if (name.isEmpty())
        return std::nullopt;
    const QString path = QDir(folder).filePath(name);
    // A kept map may be out of date: only an entry that is still the same one counts.
    const EntryState state = stateOf(path);
    if (!state.exists || state.id != id)
        return std::nullopt;
    return path;
}

std::optional<QString> AliasResolver::findCaseVariant(const QString &folder, const QString &name)
{
    const QString found = folderMap(folder).byFoldedName.value(name.toCaseFolded());
    if (found.isEmpty())
        return std::nullopt;
    const QString path = QDir(folder).filePath(found);
    if (!stateOf(path).exists)
        return std::nullopt;
    return path;
}

const AliasResolver::FolderMap &AliasResolver::folderMap(const QString &folder)
{
    if (!mKeepFolderMaps) {
        mScratch = scan(folder);
        return mScratch;
    }
    auto it = mFolderMaps.find(folder);
    if (it == mFolderMaps.end())
        it = mFolderMaps.insert(folder, scan(folder));
    return *it;
}

AliasResolver::FolderMap AliasResolver::scan(const QString &folder)
{
    // A link to a folder is not searched: the entries it leads to are not in this folder.
    if (!FileItems::isFolder(folder))
        return {};
    return mapOf(FileItems::scanFolder(folder));
}

AliasResolver::FolderMap AliasResolver::mapOf(const FileItems::FolderScan &scan)
{
    FolderMap map;
    map.scan = scan;
    for (const FileItems::ScannedEntry &entry : scan.entries) {
        const FileId id(scan.device, entry.inode);
        map.byId.insert(id, entry.name);
        map.byName.insert(entry.name, {id, entry.kind});
        const QString folded = entry.name.toCaseFolded();
        if (!map.byFoldedName.contains(folded))
            map.byFoldedName.insert(folded, entry.name);
    }
    return map;
}

} // namespace lumicord
