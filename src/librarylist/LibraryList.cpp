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
#include "platform/ParallelWork.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <atomic>
#include <sys/stat.h>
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
    const FileItems::FolderScan listing = aliases.listing(folder);
    entries.reserve(listing.entries.size());
    noteUnreadable(folder, listing.undecodable, unreadable);
    for (const FileItems::ScannedEntry &listed : listing.entries) {
        if (listed.name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = FileItems::joinPath(folder, listed.name);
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

namespace {

// A riff's folder listed and its info file read, with its row in "RIFFS - ALL" (a row of it
// elsewhere differs in name and reference only).
struct RiffRead {
    SongRiffPtr riff;        // the record; the database takes it from the first row in "RIFFS - ALL"
    bool read = false;       // whether its info file was read
    QStringList undecodable; // names in the riff's folder that cannot be shown
    QStringList fields;      // its row; empty until one is made
};

// `repair`, when there is one, mends the folder from this listing first (then it is listed again).
RiffRead readRiffFolder(const QString &folder, const LibraryList::FolderRepair *repair = nullptr)
{
    RiffRead entry;
    entry.riff = std::make_shared<SongRiff>();
    entry.riff->SongRiffFolder = folder;
    // The folder is listed (for names that cannot be shown) and its info file read in one go.
    FileItems::FolderWithFile listing =
        FileItems::scanFolderWithFile(folder, riffInfoFileName(), UsualInfoFileSizeLimit);
    if (repair && *repair && (*repair)(folder, true, listing.scan.names()))
        listing = FileItems::scanFolderWithFile(folder, riffInfoFileName(), UsualInfoFileSizeLimit);
    entry.read = OpenInfoFileToSongRiff(*entry.riff, listing);
    entry.undecodable = listing.scan.undecodable;
    return entry;
}

// A riff folder that is a symbolic link, never read through: shown as a riff that cannot be
// opened, with the reason, so that the list holds every entry a renumbering counts.
RiffRead linkedRiffFolder(const QString &link)
{
    RiffRead entry;
    entry.riff = std::make_shared<SongRiff>();
    entry.riff->SongRiffFolder = link;
    entry.riff->Name = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(link));
    entry.riff->InfoFileUnreadable = riffFolderLinkedText(link);
    return entry;
}

// The row of `read` shown as `name` with `reference`: the riff's own row with those two replaced.
QStringList riffRow(RiffRead &read, const QString &name, const QString &reference)
{
    if (read.fields.isEmpty())
        return read.fields = read.riff->rowFields(name, reference);
    QStringList row = read.fields;
    row[RowField::Name] = rowStringValue(name);
    row[RowField::FolderItemString] = rowStringValue(reference);
    return row;
}

RowNodePtr makeNode(QStringList fields, const QString &path, const std::optional<QString> &target)
{
    RowNodePtr node = FakeFolderItemRow2::fromFields(std::move(fields));
    node->setReferenceCache({true, path, true, target});
    return node;
}

// One row below a top folder, made on any thread: a song with the rows of its entries, or a riff.
struct RowJob {
    const Entry *entry = nullptr;
    bool song = false;
    bool allRiffs = false;
    bool takesRecord = false; // the riff's first row in "RIFFS - ALL": its database entry is the record read
    qsizetype riff = -1;      // a riff's index among the riffs read
    // What the job made, put in place in the jobs' order.
    RowNodePtr node;
    SongRiffPtr databaseRiff;
    QStringList unreadable;
    std::optional<QString> lastKeywords;
    QList<std::pair<QString, QString>> icons;
};

// A top folder as the build lists it.
struct TopFolder {
    Entry entry;
    RowNodePtr node;
    QList<Entry> entries;
    QStringList unreadable; // in its listing
    qsizetype firstJob = 0;
    qsizetype jobCount = 0;
};

} // namespace

LibraryList::Reading LibraryList::readLibrary(const QString &libraryRoot, int readers, const FolderRepair &repair)
{
    Reading reading;
    PopulateResult &result = reading.result;
    if (libraryRoot.isEmpty() || !QFileInfo(libraryRoot).isDir())
        return reading;
    const QString root = QDir::cleanPath(libraryRoot);
    const auto itemReference = [&root](const QString &path) { return encodeItemReference(path, root); };

    // One resolver for the whole build keeps each folder's listing, with its entries by device
    // and inode, so every folder is listed once and no entry is looked at on its own. The root
    // and the top folders are listed first, in order; each further thread reads those listings
    // from the same maps and keeps the folders it lists itself (the songs') to itself.
    AliasResolver aliases = AliasResolver::forReadingPass(root);
    QList<TopFolder> tops;
    const QList<Entry> topEntries = entriesOf(root, true, aliases, result.unreadableNames);
    // A top folder that is a link is never read through (nor written, see libraryAtHand): it is
    // not shown, rather than shown as empty, and the build says so.
    const auto linkedTop = [](const Entry &top) {
        return top.listed.kind == FileItems::EntryKind::Link && isTopFolderName(targetName(top));
    };
    result.unusedRiffsNotShown = std::any_of(topEntries.cbegin(), topEntries.cend(), [&](const Entry &top) {
        return linkedTop(top) && FileItems::sameName(targetName(top), LibraryFolders::AllRiffsName);
    });
    for (const Entry &top : topEntries) {
        const QString topName = targetName(top);
        if (linkedTop(top)) {
            result.linkedTopFolders << top.path;
            continue;
        }
        if (result.unusedRiffsNotShown && FileItems::sameName(topName, LibraryFolders::UnusedRiffsName))
            continue;
        const QStringList folderRow{GlobalFunctions::RemoveLeadingNumberAndDash(topName), QString(),
                                    itemReference(top.target), QString(RowKind::Folder)};
        TopFolder folder{top, makeNode(folderRow, top.target, top.target), {}, {}, 0, 0};
        if (top.isFolder)
            folder.entries = entriesOf(top.target, true, aliases, folder.unreadable);
        tops.append(std::move(folder));
    }

    // The rows below the top folders as jobs in list order, and the riff folders they show, each
    // read once however many rows show it (keyed by the exact path: "2-Foo" and "2-foo" are two).
    std::vector<RowJob> jobs;
    QStringList riffFolders;
    std::vector<bool> riffRepaired; // a riff folder of "3-RIFFS - ALL" itself, handed to `repair`
    std::vector<bool> recordTaken;  // by a row of "3-RIFFS - ALL"
    std::vector<bool> riffLinked;   // a riff folder of "3-RIFFS - ALL" that is a symbolic link
    QHash<QString, qsizetype> riffIndex;
    for (TopFolder &top : tops) {
        top.firstJob = qsizetype(jobs.size());
        const QString topName = targetName(top.entry);
        const bool songs = topFolderHolds(topName, TopSongsWord);
        const bool riffs = topFolderHolds(topName, TopRiffsWord);
        const bool allRiffs = FileItems::sameName(topName, LibraryFolders::AllRiffsName);
        for (const Entry &entry : std::as_const(top.entries)) {
            const QString entryName = targetName(entry);
            if (allRiffs)
                result.RiffCount = std::max(result.RiffCount, leadingNumberOfName(entryName));
            const bool linkedRiff = allRiffs && entry.listed.kind == FileItems::EntryKind::Link;
            if ((!entry.isFolder && !linkedRiff) || (!songs && !riffs))
                continue;
            RowJob job;
            job.entry = &entry;
            job.song = songs;
            job.allRiffs = allRiffs;
            if (songs) {
                result.SongCount = std::max(result.SongCount, leadingNumberOfName(entryName));
            } else {
                const auto known = riffIndex.constFind(entry.target);
                job.riff = known != riffIndex.cend() ? *known : riffFolders.size();
                if (known == riffIndex.cend()) {
                    riffIndex.insert(entry.target, job.riff);
                    riffFolders.append(entry.target);
                    riffRepaired.push_back(false);
                    recordTaken.push_back(false);
                    riffLinked.push_back(linkedRiff);
                }
                if (allRiffs && !recordTaken[std::size_t(job.riff)]) {
                    job.takesRecord = true;
                    recordTaken[std::size_t(job.riff)] = true;
                }
                if (allRiffs && entry.path == entry.target && !linkedRiff)
                    riffRepaired[std::size_t(job.riff)] = true;
            }
            jobs.push_back(std::move(job));
        }
        top.jobCount = qsizetype(jobs.size()) - top.firstJob;
    }

    // The riff folders, nearly all the build's reading, read by every thread at once.
    std::vector<RiffRead> riffsRead(std::size_t(riffFolders.size()));
    forEachInParallelOnThreads(riffFolders.size(), readers, [&](qsizetype i, int) {
        RiffRead &read = riffsRead[std::size_t(i)];
        read = riffLinked[std::size_t(i)]
            ? linkedRiffFolder(riffFolders.at(i))
            : readRiffFolder(riffFolders.at(i), riffRepaired[std::size_t(i)] ? &repair : nullptr);
        riffRow(read, GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(riffFolders.at(i))),
                itemReference(riffFolders.at(i)));
    });

    // Then the rows, a song's with its entries listed and its aliases read and resolved. A riff a
    // song leads to outside those read is read by the thread that meets it.
    std::vector<AliasResolver> resolvers;
    std::vector<QHash<QString, RiffRead>> otherRiffs(std::size_t(std::max(readers, 1)));
    for (int thread = 1; thread < readers; ++thread)
        resolvers.push_back(aliases.sharingListings());
    forEachInParallelOnThreads(qsizetype(jobs.size()), readers, [&](qsizetype i, int thread) {
        RowJob &job = jobs[std::size_t(i)];
        const Entry &entry = *job.entry;
        if (!job.song) {
            RiffRead &read = riffsRead[std::size_t(job.riff)];
            job.node = makeNode(read.fields, entry.target, entry.target);
            if (read.read)
                job.lastKeywords = read.riff->Keywords;
            if (job.allRiffs) {
                // Another row of the same folder (through a link) gets a record of its own.
                job.databaseRiff = job.takesRecord ? read.riff : std::make_shared<SongRiff>(*read.riff);
                // The riff's own files are listed when it is opened; a name that could not be
                // shown there is reported now.
                noteUnreadable(entry.target, read.undecodable, job.unreadable);
            }
            return;
        }
        AliasResolver &resolver = thread == 0 ? aliases : resolvers[std::size_t(thread - 1)];
        const QStringList songRow{GlobalFunctions::RemoveLeadingNumberAndDash(targetName(entry)), QString(),
                                  itemReference(entry.target), QString(RowKind::Song)};
        job.node = makeNode(songRow, entry.target, entry.target);
        if (repair && entry.path == entry.target
            && repair(entry.target, false, resolver.listing(entry.target).names()))
            resolver.forget(entry.target);
        for (const Entry &item : entriesOf(entry.target, false, resolver, job.unreadable)) {
            const auto target = resolver.resolveScannedEntry(entry.target, item.listed);
            const QString itemName = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(item.path));
            const QString reference = itemReference(item.path);
            QStringList row;
            if (isExternallyLinkedTarget(item.path, target)) {
                row = ConstructLinkedFileInfoString(itemName, reference, target ? creationDateOf(*target) : std::nullopt)
                          .split(QLatin1Char(';'));
                if (const auto icon = target ? iconEntryOf(*target) : std::nullopt)
                    job.icons.append(*icon);
            } else if (target) {
                const auto known = riffIndex.constFind(*target);
                QHash<QString, RiffRead> &others = otherRiffs[std::size_t(thread)];
                RiffRead &read = known != riffIndex.cend() ? riffsRead[std::size_t(*known)]
                    : others.contains(*target)           ? others[*target]
                                                         : *others.insert(*target, readRiffFolder(*target));
                row = riffRow(read, itemName, reference);
                if (read.read)
                    job.lastKeywords = read.riff->Keywords;
            } else {
                row = SongRiff().rowFields(itemName, reference);
            }
            job.node->AppendChild(makeNode(std::move(row), item.path, target));
        }
    });

    // Everything put in place in list order, as one thread would have made it.
    for (TopFolder &top : tops) {
        reading.topNodes.append(top.node);
        result.unreadableNames += top.unreadable;
        for (qsizetype i = top.firstJob; i < top.firstJob + top.jobCount; ++i) {
            RowJob &job = jobs[std::size_t(i)];
            top.node->AppendChild(job.node);
            if (job.databaseRiff)
                reading.riffs.append(std::move(job.databaseRiff));
            result.unreadableNames += job.unreadable;
            if (job.lastKeywords)
                result.lastKeywordsRead = std::move(job.lastKeywords);
            for (const auto &[path, icon] : std::as_const(job.icons))
                reading.icons.insert(path, icon);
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

void LibraryList::removeChild(ListRow2 &parent, const ListRow2 *child)
{
    const int parentRow = GetLibraryListRowContainingRow(&parent);
    if (child && parentRow >= 0 && mModel.Expanded(parentRow)) {
        // The parent's shown subtree is the run of deeper rows below it.
        const int depth = mModel.depth(parentRow);
        const int count = mModel.ListCount();
        int end = parentRow + 1;
        int childRow = -1;
        for (; end < count && mModel.depth(end) > depth; ++end) {
            if (childRow < 0 && mModel.CellTag(end).get() == child)
                childRow = end;
        }
        const int selected = mModel.ListIndex();
        const bool selectedBelow = selected > parentRow && selected < end;
        if (childRow >= 0)
            mModel.RemoveRows(childRow, child->CountChildren());
        if (selectedBelow)
            mModel.setListIndex(-1);
    }
    parent.DeleteChildRow(child);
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
        if (::lstat(QFile::encodeName(item).constData(), &st) != 0) {
            // Not kept: within an operation the item may have been renamed already, its row
            // re-pointed only when the operation ends; an alias found then leads elsewhere.
            return item;
        }
        const bool plainFile = S_ISREG(st.st_mode);
        cache.target = plainFile ? aliases.resolveEntry(item) : std::optional<QString>(item);
        // Kept clean, as the item path is, so that re-pointing compares it as it is.
        if (cache.target)
            cache.target = cleanedPath(*cache.target);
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
    // number marks the nodes gathered, which costs less than a set of thousands of them.
    static std::atomic<quint64> passes{0};
    const quint64 pass = ++passes;
    std::vector<FakeFolderItemRow2 *> nodes;
    const auto gather = [&](FakeFolderItemRow2 &node) {
        if (node.markVisited(pass))
            nodes.push_back(&node);
    };

    // The shown rows, and whether each cell holds its node's reference before the renames. A
    // cell mostly holds the very text of its node's field, which is told without reading it.
    const auto sameText = [](const QString &a, const QString &b) {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    };
    struct ShownRow {
        int row;
        FakeFolderItemRow2 *node;
        bool cellIsNodes;
        bool sharesNodes; // the row shows its node's very fields
    };
    std::vector<ShownRow> shown;
    const int count = mModel.ListCount();
    shown.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        const RowNodePtr node = mModel.CellTag(row);
        if (!node)
            continue;
        const QString &cell = mModel.cellText(row, RowField::FolderItemString);
        shown.push_back({row, node.get(), sameText(cell, node->fieldText(RowField::FolderItemString)),
                         mModel.rowShows(row, node->fields())});
        gather(*node);
    }
    // Then every node below the top rows, shown or not.
    std::function<void(const ListRow2 &)> gatherChildren = [&](const ListRow2 &parent) {
        for (const ListRowPtr &child : parent.children()) {
            gather(*std::static_pointer_cast<FakeFolderItemRow2>(child));
            gatherChildren(*child);
        }
    };
    for (const ShownRow &row : shown) {
        if (!row.node->parentRow())
            gatherChildren(*row.node);
    }

    // A row showing its node's very fields lets go of them while the nodes change: a node that
    // alone holds its list changes the one field in place, rather than copy all of them (a
    // copy for each of thousands of rows). Each such row shows its node's fields again below.
    std::vector<int> lent;
    for (const ShownRow &row : shown) {
        if (row.sharesNodes)
            lent.push_back(row.row);
    }
    const auto showLentFieldsAgain = [&] {
        QList<QPair<int, QStringList>> rows;
        rows.reserve(qsizetype(lent.size()));
        for (const ShownRow &row : shown) {
            if (row.sharesNodes)
                rows.append({row.row, row.node->fields()});
        }
        mModel.showRowFields(rows);
    };
    mModel.releaseRowFields(lent);
    try {
        forEachInMemory(qsizetype(nodes.size()), [&](qsizetype i, std::vector<QString> &released) {
            repointNode(*nodes[size_t(i)], mapping, released);
        });
    } catch (...) {
        // However far the pass came, no row is left showing nothing.
        showLentFieldsAgain();
        throw;
    }
    // The rows that let go of their nodes' fields show them again, changed or not.
    showLentFieldsAgain();

    // Another row showing a node's reference as a text of its own is given the new one.
    QList<QPair<int, QString>> cells;
    cells.reserve(qsizetype(shown.size() - lent.size()));
    for (const ShownRow &row : shown) {
        if (row.sharesNodes)
            continue;
        const QString &cell = mModel.cellText(row.row, RowField::FolderItemString);
        if (row.cellIsNodes) {
            if (const QString &after = row.node->fieldText(RowField::FolderItemString); !sameText(cell, after))
                cells.append({row.row, after});
        } else if (const auto moved = mapping.mapClean(referencedPath(cell))) {
            cells.append({row.row, itemReference(*moved)});
        }
    }
    mModel.setReferenceCells(cells);
}

void LibraryList::repointNode(FakeFolderItemRow2 &node, const PathMapping &mapping, std::vector<QString> &released)
{
    if (!node.referenceCache().itemKnown)
        itemPathOf(node);
    const FakeFolderItemRow2::ReferenceCache &known = node.referenceCache();
    const QString &item = known.itemPath;
    // A row's item is mostly the item itself (no alias in between): then one look-up does for both.
    const bool targetIsItem = known.targetKnown && known.target && *known.target == item;
    // Both are clean: the item path is decoded from the reference, the target cleaned when found.
    std::optional<QString> movedItem = mapping.mapClean(item);
    std::optional<QString> movedTarget;
    if (targetIsItem)
        movedTarget = movedItem;
    else if (known.targetKnown && known.target)
        movedTarget = mapping.mapClean(*known.target);
    if (!movedItem && !movedTarget)
        return;

    // The texts the node held are moved out to `released`, not copied. Whether the item is
    // missing is asked again at its new place.
    FakeFolderItemRow2::ReferenceCache cache = node.takeReferenceCache();
    cache.missingKnown = false;
    if (movedTarget)
        released.push_back(std::exchange(*cache.target, std::move(*movedTarget)));
    if (movedItem) {
        released.push_back(node.replaceField(RowField::FolderItemString, itemReference(*movedItem)));
        released.push_back(std::exchange(cache.itemPath, std::move(*movedItem)));
    }
    node.setReferenceCache(std::move(cache));
}

} // namespace lumicord
