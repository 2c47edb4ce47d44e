/*
 * Finds the item an alias record stands for, even after it was renumbered or renamed within its
 * folder. The recorded path and the recorded device and inode are weighed against each other, with
 * a search of the folder's listing where the path alone does not settle it. Listings are held as
 * folder maps keyed by clean folder path, either scanned by this resolver or taken over from
 * another. A reading pass answers from those maps instead of the disk, so forget must be called
 * for a folder whose changes should be seen.
 */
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

// mCleanRoot is made from mRoot because the parameter has been moved from by then; mRoot must
// therefore stay declared before it. Cleaning once here lets libraryPathOf join paths without
// cleaning the root again.
AliasResolver::AliasResolver(QString libraryRoot, bool keepFolderMaps)
    : mRoot(std::move(libraryRoot))
    , mCleanRoot(mRoot.isEmpty() ? QString() : QDir::cleanPath(mRoot))
    , mKeepFolderMaps(keepFolderMaps)
{
}

// The indexes hold positions in scan.entries, so the scan must not change once one is built. Each
// is built on first use, and call_once lets resolvers on several threads share one map.
const QHash<QString, qsizetype> &AliasResolver::FolderMap::byName() const
{
    std::call_once(mNamesMade, [this] {
        mByName.reserve(scan.entries.size());
        for (qsizetype i = 0; i < scan.entries.size(); ++i)
            mByName.insert(scan.entries.at(i).name, i);
    });
    return mByName;
}

const QHash<AliasResolver::FileId, qsizetype> &AliasResolver::FolderMap::byId() const
{
    std::call_once(mIdsMade, [this] {
        mById.reserve(scan.entries.size());
        // The entries take the folder's device. Of two hard links to one inode, the later in the
        // listing replaces the earlier.
        for (qsizetype i = 0; i < scan.entries.size(); ++i)
            mById.insert(FileId(scan.device, scan.entries.at(i).inode), i);
    });
    return mById;
}

const QHash<QString, qsizetype> &AliasResolver::FolderMap::byFoldedName() const
{
    std::call_once(mFoldedMade, [this] {
        for (qsizetype i = 0; i < scan.entries.size(); ++i) {
            const QString folded = scan.entries.at(i).name.toCaseFolded();
            // The first listed wins: with "Riff" before "riff", both spellings lead to "Riff".
            if (!mByFoldedName.contains(folded))
                mByFoldedName.insert(folded, i);
        }
    });
    return mByFoldedName;
}

AliasResolver::EntryState AliasResolver::stateOf(const QString &path)
{
    // In a reading pass, an entry is looked up in its folder's listing, made once for every entry
    // of the folder; otherwise the entry itself is looked at.
    if (mTrustListings) {
        const FolderMap &map = folderMap(parentOf(path));
        const auto found = map.byName().constFind(nameOf(path));
        if (found == map.byName().cend())
            return EntryState{};
        return EntryState{true, FileId(map.scan.device, map.scan.entries.at(*found).inode)};
    }
    const FileItems::EntryIdentity identity = FileItems::identityOf(path);
    return {identity.exists, FileId(identity.device, identity.inode)};
}

// Outside a reading pass this scans afresh and keeps nothing.
FileItems::FolderScan AliasResolver::listing(const QString &folder)
{
    if (!mTrustListings)
        return FileItems::scanFolder(folder);
    const QString key = QDir::cleanPath(folder);
    // A kept scan that failed is not handed out but tried again. The new map goes into
    // mFolderMaps, which keptMap asks first, so it also hides a failed one among the shared maps.
    if (const FolderMapPtr *kept = keptMap(key); kept && (*kept)->scan.ok)
        return (*kept)->scan;
    const FolderMapPtr map = mapOf(FileItems::scanFolder(key));
    mFolderMaps.insert(key, map);
    return map->scan;
}

// Both tables must drop the folder, or the shared map would go on answering. Resolvers made
// earlier by sharingListings keep their own hold on it.
void AliasResolver::forget(const QString &folder)
{
    const QString key = QDir::cleanPath(folder);
    mFolderMaps.remove(key);
    mSharedMaps.remove(key);
}

AliasResolver AliasResolver::forReadingPass(QString libraryRoot)
{
    // Keeping maps is essential here: stateOf asks the listing for each path and would otherwise
    // scan the folder every time.
    AliasResolver resolver(std::move(libraryRoot), true);
    resolver.mTrustListings = true;
    return resolver;
}

AliasResolver AliasResolver::sharingListings()
{
    AliasResolver other(mRoot, mKeepFolderMaps);
    other.mTrustListings = mTrustListings;
    other.mSharedMaps = mSharedMaps;
    // Own maps go in after the shared ones and replace them under the same key, matching the order
    // in keptMap. Folders the new resolver scans later stay its own.
    for (auto it = mFolderMaps.cbegin(); it != mFolderMaps.cend(); ++it)
        other.mSharedMaps.insert(it.key(), it.value());
    // The index every alias into these folders asks, made now rather than by the first thread.
    for (const FolderMapPtr &map : std::as_const(other.mSharedMaps))
        map->byName();
    return other;
}

std::optional<FileItems::EntryKind> AliasResolver::listedKindOf(const QString &path)
{
    // None means "not known" outside a reading pass, but "not in the listing" within one.
    if (!mTrustListings || path.isEmpty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(path);
    const FolderMap &map = folderMap(parentOf(clean));
    const auto found = map.byName().constFind(nameOf(clean));
    if (found == map.byName().cend())
        return std::nullopt;
    return map.scan.entries.at(*found).kind;
}

std::optional<QString> AliasResolver::resolveAlias(const QString &aliasFile)
{
    const auto record = readAliasFile(aliasFile);
    return record ? resolveRecord(*record) : std::nullopt;
}

// Takes the strongest evidence first: path and identity together, then identity with the same name
// apart from its number, then the path alone, then the path in another letter case, then identity
// alone. The result is not followed further if it is itself an alias file.
std::optional<QString> AliasResolver::resolveRecord(const AliasRecord &record)
{
    const bool haveId = record.inode != 0;
    const FileId id(record.device, record.inode);

    if (record.relative.isEmpty()) {
        // An outside file: its absolute path, then the same file renamed in its folder.
        if (!QDir::isAbsolutePath(record.absolute))
            return std::nullopt;
        const QString path = QDir::cleanPath(record.absolute);
        // Existing at the recorded path is enough for an outside file, whatever its identity now;
        // a program that saves by replacing the file gives it a new inode.
        if (FileItems::exists(path))
            return path;
        return haveId ? findById(parentOf(path), id) : std::nullopt;
    }

    // The recorded absolute path is not tried for a library item, so an alias in a copied library
    // does not lead back into the old one.
    const std::optional<QString> path = libraryPathOf(record);
    if (!path)
        return std::nullopt;
    const QString folder = parentOf(*path);
    const EntryState at = stateOf(*path);

    if (at.exists && haveId && at.id == id)
        return path;
    const std::optional<QString> byId = haveId ? findById(folder, id) : std::nullopt;
    // Asked before the plain path because renumbering can swap places. If "2-Chorus" and
    // "3-Chorus" trade numbers, the recorded "2-Chorus" exists but is the other item, while the
    // identity finds "3-Chorus". The name must agree as well, since a file system may give a
    // deleted item's inode to a new one.
    if (byId && sameNameButNumber(*byId, record, *path))
        return byId;
    // The path holds with another identity when, for example, the library was copied and its items
    // got new inodes.
    if (at.exists)
        return path;
    if (const auto variant = findCaseVariant(folder, nameOf(*path)))
        return variant;
    // Last resort: "2-Chorus" renamed to "Bridge" in the same folder is known by its identity
    // alone.
    return byId;
}

// The strict form of resolveRecord: the identity must match, and an item found away from its
// recorded path must also keep its name apart from the number. A path that exists with another
// identity gives none, as does an outside file renamed from "a.txt" to "b.txt".
std::optional<QString> AliasResolver::resolveSameItem(const AliasRecord &record)
{
    if (record.inode == 0)
        return std::nullopt;
    const std::optional<QString> path = record.relative.isEmpty()
        ? (QDir::isAbsolutePath(record.absolute) ? std::optional<QString>(QDir::cleanPath(record.absolute)) : std::nullopt)
        : libraryPathOf(record);
    if (!path)
        return std::nullopt;
    const FileId id(record.device, record.inode);
    if (const EntryState at = stateOf(*path); at.exists && at.id == id)
        return path;
    const std::optional<QString> byId = findById(parentOf(*path), id);
    if (byId && sameNameButNumber(*byId, record, *path))
        return byId;
    return std::nullopt;
}

std::optional<QString> AliasResolver::libraryPathOf(const AliasRecord &record) const
{
    // An item of this library: inside the current root only.
    if (mRoot.isEmpty() || QDir::isAbsolutePath(record.relative))
        return std::nullopt;
    // Cleaning comes before the tests so that "Songs/../../x" shows itself as "../x" and is
    // refused.
    const QString relative = QDir::cleanPath(record.relative);
    if (relative == QLatin1String(".") || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
        return std::nullopt;
    // A clean relative path that stays inside, after a clean root, is a clean path.
    return FileItems::joinPath(mCleanRoot, relative);
}

bool AliasResolver::sameNameButNumber(const QString &found, const AliasRecord &record, const QString &recordedPath)
{
    // A record without a name line falls back on the last part of the recorded path. The
    // comparison then minds letter case.
    const QString recordedName = record.name.isEmpty() ? nameOf(recordedPath) : record.name;
    return withoutNumber(nameOf(found)) == withoutNumber(recordedName);
}

// An alias whose target is lost gives none rather than the alias file itself. Other entries, plain
// files without the marker included, resolve to their own clean path.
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

// Like resolveEntry, but the kind comes from the scan, which spares an lstat for each entry. The
// entry is not checked again, so one deleted since the scan still gives its own path.
std::optional<QString> AliasResolver::resolveScannedEntry(const QString &folder, const FileItems::ScannedEntry &entry)
{
    const QString path = FileItems::joinPath(folder, entry.name);
    if (entry.kind == FileItems::EntryKind::File) {
        if (const auto record = readAliasFile(path))
            return resolveRecord(*record);
    }
    return QDir::cleanPath(path);
}

std::optional<QString> AliasResolver::findById(const QString &folder, FileId id)
{
    const FolderMap &map = folderMap(folder);
    const auto found = map.byId().constFind(id);
    if (found == map.byId().cend())
        return std::nullopt;
    // folder must be a clean path, because it is also the key under which the map is kept.
    const QString path = FileItems::joinPath(folder, map.scan.entries.at(*found).name);
    // A kept map may be out of date: only an entry that is still the same one counts.
    const EntryState state = stateOf(path);
    if (!state.exists || state.id != id)
        return std::nullopt;
    return path;
}

std::optional<QString> AliasResolver::findCaseVariant(const QString &folder, const QString &name)
{
    const FolderMap &map = folderMap(folder);
    const auto found = map.byFoldedName().constFind(name.toCaseFolded());
    if (found == map.byFoldedName().cend())
        return std::nullopt;
    const QString path = FileItems::joinPath(folder, map.scan.entries.at(*found).name);
    // Just the first listed spelling is tried; if it has gone, no other is looked for. The path
    // returned has the letter case found in the listing.
    if (!stateOf(path).exists)
        return std::nullopt;
    return path;
}

// The pointer leads into one of the hash tables and must be used before either table changes.
const AliasResolver::FolderMapPtr *AliasResolver::keptMap(const QString &folder) const
{
    if (const auto own = mFolderMaps.constFind(folder); own != mFolderMaps.cend())
        return &own.value();
    if (const auto shared = mSharedMaps.constFind(folder); shared != mSharedMaps.cend())
        return &shared.value();
    return nullptr;
}

const AliasResolver::FolderMap &AliasResolver::folderMap(const QString &folder)
{
    // Without kept maps the one scratch map is replaced on every call, so a reference from an
    // earlier call is dead after the next. Kept maps lie behind shared pointers, and their
    // references outlast growth of the table but not forget.
    if (!mKeepFolderMaps) {
        mScratch = scan(folder);
        return *mScratch;
    }
    // Unlike listing, this does not ask whether the scan succeeded, so a folder that could not be
    // read is not scanned again here.
    if (const FolderMapPtr *kept = keptMap(folder))
        return **kept;
    return **mFolderMaps.insert(folder, scan(folder));
}

AliasResolver::FolderMapPtr AliasResolver::scan(const QString &folder)
{
    // A link to a folder is not searched: the entries it leads to are not in this folder.
    if (!FileItems::isFolder(folder))
        return mapOf({});
    return mapOf(FileItems::scanFolder(folder));
}

AliasResolver::FolderMapPtr AliasResolver::mapOf(FileItems::FolderScan scan)
{
    // Built in place on the heap because its once flags can be neither copied nor moved. Resolvers
    // copy just the pointer and so share the indexes too.
    auto map = std::make_shared<FolderMap>();
    map->scan = std::move(scan);
    return map;
}

} // namespace lumicord
