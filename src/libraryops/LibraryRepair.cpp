#include "libraryops/LibraryRepair.h"
#include "platform/TemporaryNames.h"

#include "library/AliasFile.h"
#include "library/LibraryFolders.h"
#include "library/LibraryWriter.h"
#include "library/NumberedNames.h"
#include "library/RiffInfoFile.h"
#include "platform/FileItems.h"
#include "platform/ParallelWork.h"
#include "slots/SlotFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>
#include <sys/stat.h>

namespace lumicord {

namespace {

const QLatin1String ShiftPrefix = TemporaryNames::Shift;
const QLatin1String MovePrefix = TemporaryNames::Move;
const QLatin1String SlotSuffix = TemporaryNames::SlotExchangeSuffix;
const QLatin1String AliasTemporary = TemporaryNames::AliasBeingMade;
const QLatin1String AliasSuffix(" alias");
const QLatin1String RenameMarker = TemporaryNames::Respelling;
const QLatin1String ImportPrefix = TemporaryNames::Import;
const QLatin1String SavePrefix = TemporaryNames::Save;
// A file written whole is first written as "<file>.XXXXXX": six letters drawn from both cases (where the
// file system offers no unnamed files; elsewhere nothing is left on disk).
constexpr int SaveTemporaryLetters = 6;

// What kind of folder is being repaired: which of our names it can hold.
enum class FolderKind {
    Numbered,     // a song top folder or "3-RIFFS - ALL": numbered entries only
    AliasHolder,  // a song folder or "4-RIFFS - UNUSED": numbered aliases and links
    Riff,         // a riff's own folder: info file and numbered slot files
};

bool isPlainFile(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Letters of both cases and nothing else: a random suffix of ours, not a word such as "backup" that a
// user gave a copy of their own (a suffix of one case only is left alone; it is rarely ours).
bool mixedCaseLetters(QStringView text)
{
    const auto lower = [](QChar c) { return c >= u'a' && c <= u'z'; };
    const auto upper = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return lower(c) || upper(c); })
        && std::any_of(text.begin(), text.end(), lower) && std::any_of(text.begin(), text.end(), upper);
}

// The name an entry had before a change of letter case was cut short; empty when it is no such entry.
QString nameBeforeRespelling(const QString &name)
{
    const qsizetype at = name.lastIndexOf(RenameMarker);
    if (at <= 0 || !allDigits(QStringView(name).mid(at + RenameMarker.size())))
        return QString();
    return name.left(at);
}

// The slot file name a slot exchange gave the temporary name "<name>temp"; empty for any other name.
QString slotNameBeforeExchange(const QString &name)
{
    if (!name.endsWith(SlotSuffix))
        return QString();
    const QString slot = name.chopped(SlotSuffix.size());
    if (!numberOfNumberedName(slot) || slotKindOfFile(slot) == SlotFileKind::None)
        return QString();
    return slot;
}

// The file a whole-file write was to replace, from the temporary name it wrote first:
// ".lumicord-save-<random>-<base>", or "<base>.XXXXXX" as earlier versions wrote; empty for any
// other name.
QString baseOfSaveTemporary(const QString &name)
{
    if (name.startsWith(SavePrefix)) {
        const qsizetype dash = name.indexOf(u'-', SavePrefix.size());
        return dash < 0 ? QString() : name.mid(dash + 1);
    }
    const qsizetype dot = name.size() - SaveTemporaryLetters - 1;
    if (dot <= 0 || name.at(dot) != u'.' || !mixedCaseLetters(QStringView(name).mid(dot + 1)))
        return QString();
    return name.left(dot);
}

// True for the temporary name of a file the library writes whole in a folder of this kind.
bool isSaveTemporary(const QString &name, FolderKind kind)
{
    const QString base = baseOfSaveTemporary(name);
    if (base.isEmpty())
        return false;
    if (base == AliasTemporary)
        return true;
    if (kind != FolderKind::Riff)
        return false;
    return base.compare(riffInfoFileName(), Qt::CaseInsensitive) == 0
        || (numberOfNumberedName(base) && slotKindOfFile(base) != SlotFileKind::None);
}

bool isOwnAliasFile(const QString &path)
{
    return isPlainFile(path) && readAliasFile(path).has_value();
}

// An alias file left under the name "<item name> alias" that making it gives before its caller
// names it; the name part it is to have, else empty.
QString aliasNamePart(const QString &folder, const QString &name)
{
    if (!name.endsWith(AliasSuffix) || name == AliasTemporary)
        return QString();
    const QString path = QDir(folder).filePath(name);
    if (!isPlainFile(path))
        return QString();
    const auto record = readAliasFile(path);
    if (!record || record->name.isEmpty() || record->name + AliasSuffix != name)
        return QString();
    // A riff's alias carries the riff's name part; a link to any other item, "<its name>.lnk".
    const bool riff = !record->relative.isEmpty()
        && FileItems::sameName(QFileInfo(QDir::cleanPath(record->relative)).path(), LibraryFolders::AllRiffsName);
    if (riff && numberOfNumberedName(record->name))
        return GlobalFunctions::RemoveLeadingNumberAndDash(record->name);
    return record->name + QStringLiteral(".lnk");
}

void renameIn(const QString &folder, const QString &from, const QString &to, LibraryRepairReport &report)
{
    const QDir dir(folder);
    if (const FileResult renamed = FileItems::renameNoReplace(dir.filePath(from), dir.filePath(to)); renamed)
        ++report.renamed;
    else
        report.problems << renamed.error;
}

void removeIn(const QString &folder, const QString &name, LibraryRepairReport &report)
{
    if (const FileResult deleted = FileItems::deleteItem(QDir(folder).filePath(name)); deleted)
        ++report.removed;
    else
        report.problems << deleted.error;
}

// An entry to give a numbered name: the name it had (when its number is still free), else the
// lowest free number with its name part.
struct Renamed {
    QString entry;
    std::optional<qint64> number; // the number it had or was to have; none when unknown
    QString wanted;               // its whole name with that number
    QString part;                 // its name part
};

// The folders in a folder's scan (links to folders are not), without a look at each; hidden ones
// are not the library's.
QStringList subfoldersIn(const QString &folder, const FileItems::FolderScan &scan)
{
    QStringList found;
    const QDir dir(folder);
    for (const FileItems::ScannedEntry &entry : scan.entries) {
        if (!entry.name.startsWith(QLatin1Char('.')) && entry.kind == FileItems::EntryKind::Folder)
            found << dir.filePath(entry.name);
    }
    return found;
}

// A folder to repair: its path and kind, and, for a folder holding songs or riffs, the folders it
// holds once it is repaired.
struct FolderToRepair {
    QString path;
    FolderKind kind;
    bool foundInScan = false;          // a folder (no link) by its parent's listing
    QStringList *subfolders = nullptr; // where its folders go, when it holds songs or riffs
};

void repairFolder(const FolderToRepair &folderToRepair, LibraryRepairReport &report)
{
    const QString &folder = folderToRepair.path;
    const FolderKind kind = folderToRepair.kind;
    if (folder.isEmpty() || (!folderToRepair.foundInScan && !FileItems::isFolder(folder))) {
        // A top folder that is a link is not repaired, nor anything it holds: nothing is written
        // through a link, where it may lead outside the library.
        return;
    }

    // The folder is listed again only after a change to it: a library has thousands of folders
    // to look through at every start, and almost never anything left in them.
    const auto changes = [&report] { return report.renamed + report.removed + report.problems.size(); };
    const auto changesFirst = changes();
    const FileItems::FolderScan scan = folderToRepair.subfolders ? FileItems::scanFolder(folder) : FileItems::FolderScan();
    QStringList names = folderToRepair.subfolders ? scan.names() : FileItems::entryNames(folder);

    // First the change of letter case cut short: the entry takes its name back, which also frees
    // the numbered names below of this marker.
    const auto beforeRespelling = changes();
    for (const QString &name : std::as_const(names)) {
        const QString before = nameBeforeRespelling(name);
        if (!before.isEmpty())
            renameIn(folder, name, before, report);
    }
    if (changes() != beforeRespelling)
        names = FileItems::entryNames(folder);

    const auto beforeLeftovers = changes();
    QList<Renamed> renamed;
    const QDir dir(folder);
    for (const QString &name : std::as_const(names)) {
        if (kind != FolderKind::Riff && (name.startsWith(ShiftPrefix) || name.startsWith(MovePrefix))) {
            const QString rest = name.mid(ShiftPrefix.size());
            if (rest.isEmpty())
                continue;
            const auto number = numberOfNumberedName(rest);
            renamed.append({name, number, rest, number ? GlobalFunctions::RemoveLeadingNumberAndDash(rest) : rest});
        } else if (kind == FolderKind::Riff && !slotNameBeforeExchange(name).isEmpty()) {
            const QString slot = slotNameBeforeExchange(name);
            renamed.append({name, numberOfNumberedName(slot), slot, GlobalFunctions::RemoveLeadingNumberAndDash(slot)});
        } else if (kind != FolderKind::Numbered && !aliasNamePart(folder, name).isEmpty()) {
            renamed.append({name, std::nullopt, QString(), aliasNamePart(folder, name)});
        } else if (name == AliasTemporary && kind != FolderKind::Numbered) {
            // Only our own alias file goes; anything else of that name is the user's and stays.
            if (isOwnAliasFile(dir.filePath(name)))
                removeIn(folder, name, report);
        } else if ((isSaveTemporary(name, kind) || (kind == FolderKind::Riff && name.startsWith(ImportPrefix)))
                   && isPlainFile(dir.filePath(name))) {
            // A file written whole or imported, cut short before it took its name: the file it was
            // to replace is whole, and the imported file is still where it came from.
            removeIn(folder, name, report);
        }
    }

    // The numbers the other entries hold are taken; an entry to rename frees its own.
    QSet<qint64> taken;
    if (changes() != beforeLeftovers)
        names = FileItems::entryNames(folder);
    for (const QString &name : std::as_const(names)) {
        const auto number = numberOfNumberedName(name);
        if (number && std::none_of(renamed.cbegin(), renamed.cend(), [&](const Renamed &r) { return r.entry == name; }))
            taken.insert(*number);
    }
    // The numbers still free go back first, lowest first; then the others take the lowest free ones.
    std::stable_sort(renamed.begin(), renamed.end(), [](const Renamed &a, const Renamed &b) {
        if (a.number.has_value() != b.number.has_value())
            return a.number.has_value();
        return a.number && *a.number < *b.number;
    });
    QList<Renamed> later;
    for (const Renamed &entry : std::as_const(renamed)) {
        if (entry.number && !taken.contains(*entry.number)) {
            taken.insert(*entry.number);
            renameIn(folder, entry.entry, entry.wanted, report);
        } else {
            later.append(entry);
        }
    }
    for (const Renamed &entry : std::as_const(later)) {
        qint64 free = 1;
        while (taken.contains(free))
            ++free;
        taken.insert(free);
        renameIn(folder, entry.entry, QString::number(free) + QLatin1Char('-') + entry.part, report);
    }

    if (folderToRepair.subfolders)
        *folderToRepair.subfolders = subfoldersIn(folder, changes() == changesFirst ? scan : FileItems::scanFolder(folder));
    // The scratch files of an alias batch cut short: the renames above left them where they were.
    if (kind == FolderKind::AliasHolder)
        report.removed += removeAliasTemporaries(folder, names);
}

// Repairs the folders side by side (each is repaired in itself alone) and adds their reports to
// `report` in the order of the folders, as one thread repairing them in turn would have them.
void repairFolders(const QList<FolderToRepair> &folders, LibraryRepairReport &report)
{
    std::vector<LibraryRepairReport> reports(size_t(folders.size()));
    forEachInParallel(folders.size(), fileWorkThreads(),
                      [&](qsizetype k) { repairFolder(folders.at(k), reports[size_t(k)]); });
    for (const LibraryRepairReport &folder : reports) {
        report.renamed += folder.renamed;
        report.removed += folder.removed;
        report.problems << folder.problems;
    }
}

// The folders holding others, first and in this order, so that the folders inside are found under
// their own names; the song and riff folders they hold go to the lists given. They are a few: one
// thread repairs them, without the cost of starting others.
void repairTopFolders(const LibraryFolders &folders, LibraryRepairReport &report, QStringList *completedSongs = nullptr,
                      QStringList *songsInProgress = nullptr, QStringList *riffs = nullptr)
{
    repairFolder({folders.CompletedSongsFolder, FolderKind::Numbered, false, completedSongs}, report);
    repairFolder({folders.InProgressSongsFolder, FolderKind::Numbered, false, songsInProgress}, report);
    repairFolder({folders.AllRiffsFolder, FolderKind::Numbered, false, riffs}, report);
    repairFolder({folders.UnusedRiffsFolder, FolderKind::AliasHolder}, report);
}

} // namespace

LibraryRepairReport repairInterruptedWrites(const LibraryFolders &folders)
{
    LibraryRepairReport report;
    QStringList completedSongs, songsInProgress, riffs;
    repairTopFolders(folders, report, &completedSongs, &songsInProgress, &riffs);
    // Then the songs and the riffs, side by side.
    QList<FolderToRepair> inner;
    inner.reserve(completedSongs.size() + songsInProgress.size() + riffs.size());
    for (const QStringList *songs : {&completedSongs, &songsInProgress}) {
        for (const QString &song : *songs)
            inner.append({song, FolderKind::AliasHolder, true});
    }
    for (const QString &riff : std::as_const(riffs))
        inner.append({riff, FolderKind::Riff, true});
    repairFolders(inner, report);
    return report;
}

LibraryRepairReport repairInterruptedWritesInTopFolders(const LibraryFolders &folders)
{
    LibraryRepairReport report;
    repairTopFolders(folders, report);
    return report;
}

bool repairListedFolder(const QString &folder, bool riffFolder, const QStringList &names, LibraryRepairReport &report)
{
    // Nearly every folder holds nothing of the kind: its names alone say so.
    const bool leftover = std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
        return isInterruptedWriteName(name, riffFolder) || (name.endsWith(AliasSuffix) && name != AliasTemporary);
    });
    if (!leftover)
        return false;
    const auto changes = [&report] { return report.renamed + report.removed + report.problems.size(); };
    const auto before = changes();
    repairFolder({folder, riffFolder ? FolderKind::Riff : FolderKind::AliasHolder, true}, report);
    return changes() != before;
}

LibraryRepairReport repairInterruptedWritesInFolder(const QString &folder)
{
    LibraryRepairReport report;
    repairFolder({folder, FolderKind::Numbered}, report);
    return report;
}

bool isInterruptedWriteName(const QString &name, bool inRiffFolder)
{
    const FolderKind kind = inRiffFolder ? FolderKind::Riff : FolderKind::AliasHolder;
    if (!nameBeforeRespelling(name).isEmpty() || name == AliasTemporary || isAliasTemporaryName(name)
        || isSaveTemporary(name, kind))
        return true;
    if (inRiffFolder)
        return !slotNameBeforeExchange(name).isEmpty() || name.startsWith(ImportPrefix);
    return name.startsWith(ShiftPrefix) || name.startsWith(MovePrefix);
}

} // namespace lumicord
