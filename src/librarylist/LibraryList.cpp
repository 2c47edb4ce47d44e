#include "librarylist/LibraryList.h"

#include "library/AliasFiles.h"
#include "library/AliasResolver.h"
#include "library/ExactNames.h"
#include "library/ItemReference.h"
#include "library/LibraryFolders.h"
#include "library/MiscHelpers.h"
#include "library/NumberedNames.h"
#include "library/PathRepointer.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "library/SongRiffDatabase.h"
#include "platform/FileItems.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace lumicord {

namespace {

const QLatin1String TopSongsWord("SONGS");
const QLatin1String TopRiffsWord("RIFFS");

QString nameOf(const QString &path)
{
    return FileItems::lastNameOf(path);
}

// An entry of a folder as a build takes it: its own path, the item it stands for, and whether
// that item is a folder itself (not a link to one).
struct Entry {
    QString path;   // the entry itself
    QString target; // the item, an alias followed
    bool isFolder = false;
    FileItems::ScannedEntry listed; // the entry as its folder's listing gave it
};

QString targetName(const Entry &entry)
{
    return nameOf(entry.target);
}

// Adds the visible names of `names` (a listing's names that are not valid UTF-8) to `unreadable`,
// as paths.
void noteUnreadable(const QString &folder, const QStringList &names, QStringList &unreadable)
{
    for (const QString &name : names) {
        if (!name.startsWith(QLatin1Char('.')))
            unreadable << QDir::toNativeSeparators(QDir(folder).filePath(name));
    }
}

// The visible entries of a folder; with `followAliases`, an alias whose target is gone is left out.
// Names that are not valid UTF-8 cannot be shown: they go to `unreadable`. The folder is listed
// once, and what the listing says of each entry is believed: no entry is looked at on its own.
QList<Entry> entriesOf(const QString &folder, bool followAliases, AliasResolver &aliases, QStringList &unreadable)
{
    QList<Entry> entries;
    const QDir dir(folder);
    const FileItems::FolderScan listing = aliases.listing(folder);
    noteUnreadable(folder, listing.undecodable, unreadable);
    for (const FileItems::ScannedEntry &listed : listing.entries) {
        if (listed.name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = dir.filePath(listed.name);
        const bool folderItself = listed.kind == FileItems::EntryKind::Folder;
        if (!followAliases || listed.kind != FileItems::EntryKind::File) {
            entries.append({path, path, folderItself, listed});
            continue;
        }
        if (const auto target = aliases.resolveScannedEntry(folder, listed))
            entries.append({path, *target, aliases.listedKindOf(*target) == FileItems::EntryKind::Folder, listed});
    }
    // By number; the name order of the listing stays among equal numbers.
    QList<QPair<int, qsizetype>> order;
    order.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        order.append({leadingNumberOfName(targetName(entries.at(i))), i});
    std::stable_sort(order.begin(), order.end(),
                     [](const QPair<int, qsizetype> &a, const QPair<int, qsizetype> &b) { return a.first < b.first; });
    QList<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto &[number, index] : std::as_const(order))
        sorted.append(entries.at(index));
    return sorted;
}

// The word a top folder's name holds as its characters 3 to 7 ("1-SONGS - COMPLETED").
bool topFolderHolds(const QString &name, QLatin1String word)
{
    return FileItems::sameName(name.mid(2, 5), word);
}

std::optional<QDate> creationDateOf(const QString &file)
{
    const QFileInfo info(file);
    QDateTime when = info.birthTime();
    if (!when.isValid())
        when = info.lastModified();
    if (!when.isValid())
        return std::nullopt;
    return when.date();
}

QString emptyFieldsAfter(int count)
{
    return QString(count, QLatin1Char(';'));
}

// True when a row's item `target` is the item at `path`: the same path exactly, or one differing only
// in letter case when nothing is spelt as `path` ("2-Foo" and "2-foo" are two riffs).
bool isItemAt(const QString &target, const QString &path)
{
    const QString a = QDir::cleanPath(target);
    const QString b = QDir::cleanPath(path);
    return a == b || (FileItems::samePath(a, b) && caseVariantMayStandFor(b, a));
}

} // namespace

LibraryList::LibraryList(const LibraryFolders &folders, SongRiffDatabase &database, PathRepointer &repointer)
    : mFolders(folders)
    , mDatabase(database)
    , mRepointer(repointer)
{
    mSubscription = mRepointer.subscribe([this](const PathMapping &mapping) { repoint(mapping); });
    mModel.setLinkedFileIconLookup([this](const FakeFolderItemRow2 &node) {
        const auto target = resolvedItemOf(node);
        return target ? mIcons.value(*target) : QString();
    });
}

LibraryList::~LibraryList()
{
    mRepointer.unsubscribe(mSubscription);
}

LibraryList::PopulateResult LibraryList::PopulateLibraryListbox()
{
    return install(readLibrary(mFolders.ApplicationDocumentsFolder));
}

LibraryList::PopulateResult LibraryList::install(Reading reading)
{
    mModel.DeleteAllRows();
    mCutNodes.clear();
    mDatabase.clear();
    mIcons = std::move(reading.icons);
    for (const RowNodePtr &top : std::as_const(reading.topNodes))
        top->InsertRowData(mModel);
    for (SongRiffPtr &riff : reading.riffs)
        mDatabase.append(std::move(riff));
    return reading.result;
}

LibraryList::Reading LibraryList::readLibrary(const QString &root, int readers)
{
    Reading reading;
    PopulateResult &result = reading.result;
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return reading;
    const auto itemReference = [&root](const QString &path) { return encodeItemReference(path, root); };

    // One resolver for the whole build keeps each folder's listing, with its entries by device
    // and inode, so every folder is listed once and no entry is looked at on its own.
    AliasResolver aliases = AliasResolver::forReadingPass(root);
    // A riff's folder is listed and its info file read once, however many songs use the riff.
    // Keyed by the exact path: "2-Foo" and "2-foo" are two riffs.
    struct RiffRead {
        SongRiff riff;
        bool read = false;
        QStringList undecodable; // names in the riff's folder that cannot be shown
        QStringList fields;      // its row, made for its first row; the other shares the text
    };
    QHash<QString, RiffRead> riffsRead;
    const auto readOneRiff = [](const QString &folder) {
        RiffRead entry;
        entry.riff.SongRiffFolder = folder;
        // The folder is listed (for names that cannot be shown) and its info file read in one go.
        const FileItems::FolderWithFile listing =
            FileItems::scanFolderWithFile(folder, riffInfoFileName(), UsualInfoFileSizeLimit);
        entry.read = OpenInfoFileToSongRiff(entry.riff, listing);
        entry.undecodable = listing.scan.undecodable;
        return entry;
    };
    if (readers > 1) {
        // The riff folders of "3-RIFFS - ALL", nearly all the build's reading, are read first by
        // `readers` threads, each into its own slots; the build below then finds them read.
        QStringList ignored;
        QStringList folders;
        for (const Entry &top : entriesOf(root, true, aliases, ignored)) {
            if (top.isFolder && FileItems::sameName(targetName(top), LibraryFolders::AllRiffsName)) {
                for (const Entry &entry : entriesOf(top.target, true, aliases, ignored)) {
                    if (entry.isFolder)
                        folders.append(entry.target);
                }
            }
        }
        std::vector<RiffRead> read(std::size_t(folders.size()));
        std::vector<std::thread> threads;
        for (int reader = 0; reader < readers; ++reader) {
            threads.emplace_back([&, reader] {
                for (qsizetype i = reader; i < folders.size(); i += readers)
                    read[std::size_t(i)] = readOneRiff(folders.at(i));
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        for (qsizetype i = 0; i < folders.size(); ++i)
            riffsRead.insert(QDir::cleanPath(folders.at(i)), std::move(read[std::size_t(i)]));
    }
    const auto readRiff = [&](const QString &folder) -> RiffRead & {
        const QString key = QDir::cleanPath(folder);
        auto it = riffsRead.find(key);
        if (it == riffsRead.end())
            it = riffsRead.insert(key, readOneRiff(folder));
        if (it->read)
            result.lastKeywordsRead = it->riff.Keywords;
        return *it;
    };
    // A riff's row in "RIFFS - ALL" and in its song differ in name and reference only.
    const auto riffRow = [](RiffRead &read, const QString &name, const QString &reference) {
        if (read.fields.isEmpty())
            return read.fields = read.riff.rowFields(name, reference);
        QStringList row = read.fields;
        row[RowField::Name] = rowStringValue(name);
        row[RowField::FolderItemString] = rowStringValue(reference);
        return row;
    };
    const auto makeNode = [&](const QStringList &fields, const QString &path, const std::optional<QString> &target) {
        RowNodePtr node = FakeFolderItemRow2::fromFields(fields);
        node->setReferenceCache({true, path, true, target});
        return node;
    };

    for (const Entry &top : entriesOf(root, true, aliases, result.unreadableNames)) {
        const QString topName = targetName(top);
        const QStringList folderRow{GlobalFunctions::RemoveLeadingNumberAndDash(topName), QString(),
                                    itemReference(top.target), QString(RowKind::Folder)};
        const RowNodePtr topNode = makeNode(folderRow, top.target, top.target);
        reading.topNodes.append(topNode);
        if (!top.isFolder)
            continue;

        const bool songs = topFolderHolds(topName, TopSongsWord);
        const bool riffs = topFolderHolds(topName, TopRiffsWord);
        const bool allRiffs = FileItems::sameName(topName, LibraryFolders::AllRiffsName);
        for (const Entry &entry : entriesOf(top.target, true, aliases, result.unreadableNames)) {
            const QString entryName = targetName(entry);
            const bool isFolder = entry.isFolder;
            if (songs && isFolder) {
                const QStringList songRow{GlobalFunctions::RemoveLeadingNumberAndDash(entryName), QString(),
                                          itemReference(entry.target), QString(RowKind::Song)};
                const RowNodePtr songNode = makeNode(songRow, entry.target, entry.target);
                topNode->AppendChild(songNode);
                for (const Entry &item : entriesOf(entry.target, false, aliases, result.unreadableNames)) {
                    const auto target = aliases.resolveScannedEntry(entry.target, item.listed);
                    const QString itemName = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(item.path));
                    const QString reference = itemReference(item.path);
                    QStringList row;
                    if (isExternallyLinkedTarget(item.path, target)) {
                        row = ConstructLinkedFileInfoString(itemName, reference,
                                                            target ? creationDateOf(*target) : std::nullopt)
                                  .split(QLatin1Char(';'));
                        if (const auto icon = target ? iconEntryOf(*target) : std::nullopt)
                            reading.icons.insert(icon->first, icon->second);
                    } else {
                        row = target ? riffRow(readRiff(*target), itemName, reference)
                                     : SongRiff().rowFields(itemName, reference);
                    }
                    songNode->AppendChild(makeNode(row, item.path, target));
                }
                result.SongCount = std::max(result.SongCount, leadingNumberOfName(entryName));
            }
            if (riffs && isFolder) {
                RiffRead &read = readRiff(entry.target);
                const QStringList row = riffRow(read, GlobalFunctions::RemoveLeadingNumberAndDash(entryName),
                                                itemReference(entry.target));
                topNode->AppendChild(makeNode(row, entry.target, entry.target));
                if (allRiffs) {
                    reading.riffs.append(std::make_shared<SongRiff>(read.riff));
                    // The riff's own files are listed when it is opened; a name that could not be
                    // shown there is reported now.
                    noteUnreadable(entry.target, read.undecodable, result.unreadableNames);
                }
            }
            if (allRiffs)
                result.RiffCount = std::max(result.RiffCount, leadingNumberOfName(entryName));
        }
    }
    return reading;
}

QString LibraryList::ConstructRiffInfoString(const SongRiff &riff, const QString &name, const QString &reference)
{
    return riff.rowFields(name, reference).join(QLatin1Char(';'));
}

QString LibraryList::ConstructLinkedFileInfoString(const QString &name, const QString &reference,
                                                   const std::optional<QDate> &date)
{
    QString shown = name;
    if (shown.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        shown.chop(4);
    return rowStringValue(shown) + QLatin1Char(';') + MiscHelpers::sqlDate(date ? *date : QDate::currentDate())
        + QLatin1Char(';') + rowStringValue(reference) + QLatin1Char(';') + QString(RowKind::LinkedFile)
        + QStringLiteral(";0") + emptyFieldsAfter(17);
}

void LibraryList::PutIconIntoDictionary(const QString &file)
{
    if (const auto icon = iconEntryOf(file))
        mIcons.insert(icon->first, icon->second);
}

std::optional<std::pair<QString, QString>> LibraryList::iconEntryOf(const QString &file)
{
    if (file.isEmpty())
        return std::nullopt;
    // By name only: the file is never opened, however large or far away it is. The database may
    // be asked from any thread.
    const QMimeDatabase mimeTypes;
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    return std::pair{path, mimeTypes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).iconName()};
}

void LibraryList::UpdateLibraryListData(const QString &path, int field, const QString &value)
{
    if (field < 0 || field >= RowField::Count)
        return;
    const QString cellValue = rowStringValue(value);
    const int count = mModel.ListCount();
    for (int row = 0; row < count; ++row) {
        const RowNodePtr node = mModel.CellTag(row);
        if (!node)
            continue;
        if (standsFor(*node, path)) {
            mModel.setCell(row, field, cellValue);
            node->setField(field, value);
        }
        if (!node->isFolder())
            continue;
        // The tree is at most two levels deep below a shown row: songs, then their riffs.
        const auto update = [&](const ListRowPtr &child) {
            const auto childNode = std::static_pointer_cast<FakeFolderItemRow2>(child);
            if (standsFor(*childNode, path))
                childNode->setField(field, value);
            return childNode;
        };
        for (const ListRowPtr &child : node->children()) {
            if (update(child)->isFolder()) {
                for (const ListRowPtr &grandChild : child->children())
                    update(grandChild);
            }
        }
    }
    for (int row = 0; row < mModel.ListCount(); ++row) {
        if (cellStandsFor(row, path))
            mModel.setCell(row, field, cellValue);
    }
}

void LibraryList::UpdateFilenameInListboxDataStructure(const QString &oldPath, const QString &item)
{
    PathMapping mapping;
    mapping.add(oldPath, item);
    repointRows(mapping);
}

int LibraryList::GetLibraryListRowContainingNameAndType(const QString &name, const QString &kind) const
{
    const int count = mModel.ListCount();
    for (int row = 0; row < count; ++row) {
        if (!FileItems::sameName(mModel.Cell(row, RowField::Name), name))
            continue;
        const RowNodePtr node = mModel.CellTag(row);
        if (node && FileItems::sameName(node->kind(), kind))
            return row;
    }
    return -1;
}

QList<int> LibraryList::GetRowToInsertSongRiffInto() const
{
    const int selected = mModel.ListIndex();
    const int count = mModel.ListCount();
    int allRiffsRow = 0;
    int unusedRiffsRow = 0;
    for (int row = 0; row < count; ++row) {
        // Only the top folders count: a song or riff may carry the same name.
        if (mModel.depth(row) != 0 || !FileItems::sameName(mModel.Cell(row, RowField::Kind), RowKind::Folder))
            continue;
        const QString name = mModel.Cell(row, RowField::Name);
        if (FileItems::sameName(name, QStringLiteral("RIFFS - ALL")))
            allRiffsRow = row;
        if (FileItems::sameName(name, QStringLiteral("RIFFS - UNUSED")))
            unusedRiffsRow = row;
    }
    const auto kindOf = [&](int row) { return mModel.Cell(row, RowField::Kind); };
    int songRow = -1;
    if (selected >= 0 && FileItems::sameName(kindOf(selected), RowKind::Song)) {
        songRow = selected;
    } else if (selected >= 0 && !FileItems::sameName(kindOf(selected), RowKind::Folder)) {
        for (int row = selected - 1; row >= 0; --row) {
            if (FileItems::sameName(kindOf(row), RowKind::Folder))
                break;
            if (FileItems::sameName(kindOf(row), RowKind::Song)) {
                songRow = row;
                break;
            }
        }
    }
    if (songRow >= 0)
        return {songRow, allRiffsRow};
    return {allRiffsRow, unusedRiffsRow};
}

QList<int> LibraryList::GetLibraryListRowContainingName(const QString &name) const
{
    QList<int> rows;
    const int count = mModel.ListCount();
    for (int row = 0; row < count; ++row) {
        if (FileItems::sameName(mModel.Cell(row, RowField::Name), name))
            rows.append(row);
    }
    return rows;
}

void LibraryList::changeChildren(const QList<const ListRow2 *> &nodes, const std::function<void()> &change, bool expand)
{
    QList<bool> wasExpanded;
    for (const ListRow2 *node : nodes) {
        const int row = GetLibraryListRowContainingRow(node);
        const bool expanded = row >= 0 && mModel.Expanded(row);
        wasExpanded.append(expanded);
        if (expanded)
            mModel.setExpanded(row, false);
    }
    change();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const int row = GetLibraryListRowContainingRow(nodes.at(i));
        if (row >= 0 && (wasExpanded.at(i) || expand))
            mModel.setExpanded(row, true);
    }
}

int LibraryList::GetLibraryListRowContainingRow(const ListRow2 *row) const
{
    const int count = mModel.ListCount();
    for (int i = 0; i < count; ++i) {
        if (row && mModel.CellTag(i).get() == row)
            return i;
    }
    return -1;
}

QString LibraryList::itemReference(const QString &path) const
{
    return encodeItemReference(path, mFolders.ApplicationDocumentsFolder);
}

QString LibraryList::referencedPath(const QString &reference) const
{
    return decodeItemReference(reference, mFolders.ApplicationDocumentsFolder).value_or(QString());
}

std::optional<QString> LibraryList::resolveReference(const QString &reference) const
{
    const QString path = referencedPath(reference);
    if (path.isEmpty())
        return std::nullopt;
    AliasResolver aliases(mFolders.ApplicationDocumentsFolder);
    return aliases.resolveEntry(path);
}

QString LibraryList::itemPathOf(const FakeFolderItemRow2 &node) const
{
    if (node.referenceCache().itemKnown)
        return node.referenceCache().itemPath;
    FakeFolderItemRow2::ReferenceCache cache;
    cache.itemKnown = true;
    cache.itemPath = referencedPath(node.folderItemString());
    node.setReferenceCache(cache);
    return cache.itemPath;
}

std::optional<QString> LibraryList::resolvedItemOf(const FakeFolderItemRow2 &node) const
{
    const QString item = itemPathOf(node);
    if (node.referenceCache().targetKnown)
        return node.referenceCache().target;
    FakeFolderItemRow2::ReferenceCache cache = node.referenceCache();
    cache.targetKnown = true;
    if (!item.isEmpty()) {
        // An item that is gone still stands for its path; only an alias can lead elsewhere.
        AliasResolver aliases(mFolders.ApplicationDocumentsFolder);
        struct stat st;
        const bool plainFile = ::lstat(QFile::encodeName(item).constData(), &st) == 0 && S_ISREG(st.st_mode);
        cache.target = plainFile ? aliases.resolveEntry(item) : std::optional<QString>(item);
    }
    node.setReferenceCache(cache);
    return cache.target;
}

bool LibraryList::isMissing(const FakeFolderItemRow2 &node) const
{
    if (node.referenceCache().missingKnown)
        return node.referenceCache().missing;
    const bool riff = node.isKind(RowKind::SongRiff);
    bool missing = false;
    if (riff || node.isKind(RowKind::LinkedFile)) {
        const std::optional<QString> target = resolvedItemOf(node);
        struct stat st;
        const bool found = target && ::stat(QFile::encodeName(*target).constData(), &st) == 0;
        // A riff is a folder; a linked file is an ordinary file or folder, never a device or a pipe.
        missing = !found || (riff ? !S_ISDIR(st.st_mode) : !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)));
    }
    FakeFolderItemRow2::ReferenceCache cache = node.referenceCache();
    cache.missingKnown = true;
    cache.missing = missing;
    node.setReferenceCache(cache);
    return missing;
}

bool LibraryList::standsFor(const FakeFolderItemRow2 &node, const QString &path) const
{
    const auto target = resolvedItemOf(node);
    return target && isItemAt(*target, path);
}

bool LibraryList::cellStandsFor(int row, const QString &path) const
{
    const RowNodePtr node = mModel.CellTag(row);
    const QString reference = mModel.Cell(row, RowField::FolderItemString);
    if (node && reference == node->folderItemString())
        return standsFor(*node, path);
    const auto target = resolveReference(reference);
    return target && isItemAt(*target, path);
}

void LibraryList::repoint(const PathMapping &mapping)
{
    repointRows(mapping);
    HeldReferences held = mHeldReferences ? mHeldReferences() : HeldReferences();
    held.database = &mDatabase;
    repointHeldReferences(mapping, held);
}

void LibraryList::repointRows(const PathMapping &mapping)
{
    if (mapping.isEmpty())
        return;
    // Each node once: mapping a path twice could carry it on to where another item went. A pass
    // number marks the nodes visited, which costs less than a set of thousands of them.
    static std::atomic<quint64> passes{0};
    const quint64 pass = ++passes;
    const auto repointOnce = [&](FakeFolderItemRow2 &node) {
        if (node.markVisited(pass))
            repointNode(node, mapping);
    };

    QList<QPair<int, QString>> cells;
    const int count = mModel.ListCount();
    for (int row = 0; row < count; ++row) {
        const RowNodePtr node = mModel.CellTag(row);
        if (!node)
            continue;
        const QString cell = mModel.Cell(row, RowField::FolderItemString);
        const QString before = node->folderItemString();
        repointOnce(*node);
        if (cell == before) {
            if (node->folderItemString() != cell)
                cells.append({row, node->folderItemString()});
        } else if (const auto moved = mapping.map(referencedPath(cell))) {
            cells.append({row, itemReference(*moved)});
        }
    }
    mModel.setReferenceCells(cells);

    // Then every node below the top rows, shown or not.
    std::function<void(const ListRow2 &)> visitChildren = [&](const ListRow2 &parent) {
        for (const ListRowPtr &child : parent.children()) {
            repointOnce(*std::static_pointer_cast<FakeFolderItemRow2>(child));
            visitChildren(*child);
        }
    };
    for (int row = 0; row < count; ++row) {
        const RowNodePtr node = mModel.CellTag(row);
        if (node && !node->parentRow())
            visitChildren(*node);
    }
}

void LibraryList::repointNode(FakeFolderItemRow2 &node, const PathMapping &mapping)
{
    const QString item = itemPathOf(node);
    const FakeFolderItemRow2::ReferenceCache &known = node.referenceCache();
    // A row's item is mostly the item itself (no alias in between): then one look-up does for both.
    const bool targetIsItem = known.targetKnown && known.target && *known.target == item;
    const std::optional<QString> movedItem = mapping.map(item);
    std::optional<QString> movedTarget;
    if (targetIsItem)
        movedTarget = movedItem;
    else if (known.targetKnown && known.target)
        movedTarget = mapping.map(*known.target);
    if (!movedItem && !movedTarget)
        return;

    FakeFolderItemRow2::ReferenceCache cache = known;
    if (movedTarget)
        cache.target = *movedTarget;
    if (movedItem) {
        node.setField(RowField::FolderItemString, itemReference(*movedItem));
        cache.itemPath = *movedItem;
    }
    node.setReferenceCache(cache);
}

} // namespace lumicord
