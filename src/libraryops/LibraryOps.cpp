#include "libraryops/LibraryOps.h"
#include "platform/TemporaryNames.h"

#include "library/AliasFiles.h"
#include "library/LibraryDisk.h"
#include "library/LibraryFolders.h"
#include "library/LibraryStorage.h"
#include "library/NumberedNames.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "librarylist/LibraryList.h"
#include "librarylist/ListOperations.h"
#include "libraryops/LibraryRepair.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <utility>

namespace lumicord {

namespace {

const QLatin1String RiffsUnusedRow("RIFFS - UNUSED");
const QLatin1String SongMovePrefix = TemporaryNames::Move;
const QChar Quote(u'"');

QString nameOf(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

RowNodePtr nodeOf(const ListRowPtr &row)
{
    return std::static_pointer_cast<FakeFolderItemRow2>(row);
}

bool sameItem(const LibraryList &list, const FakeFolderItemRow2 &node, const QString &path)
{
    const auto item = list.resolvedItemOf(node);
    return item && FileItems::samePath(*item, path);
}

// The top folder row reading `name`: only a top row counts, a song or riff may bear the words.
RowNodePtr topNodeNamed(const LibraryList &list, QLatin1StringView name)
{
    const LibraryRowModel &rows = list.LibraryListbox();
    for (int row = 0; row < rows.ListCount(); ++row) {
        const RowNodePtr node = rows.CellTag(row);
        if (rows.depth(row) == 0 && node && FileItems::sameName(rows.Cell(row, RowField::Name), QString(name)))
            return node;
    }
    return nullptr;
}

void changeChildren(LibraryList &list, const QList<const ListRow2 *> &nodes, const std::function<void()> &change,
                    bool expand = false)
{
    list.changeChildren(nodes, change, expand);
}

QString quoted(const QString &text)
{
    return Quote + text + Quote;
}

FileResult songNotFound(const FakeFolderItemRow2 &song)
{
    return FileResult::failure(QStringLiteral("The song \"%1\" could not be found on disk, so nothing was changed.")
                                   .arg(song.name()));
}

} // namespace

RowNodePtr songRowUnder(const LibraryList &list, QLatin1StringView topRow, const QString &songFolder)
{
    if (songFolder.isEmpty())
        return nullptr;
    const LibraryRowModel &rows = list.LibraryListbox();
    const int count = rows.ListCount();
    for (int row = 0; row < count; ++row) {
        if (!FileItems::sameName(rows.Cell(row, RowField::Name), QString(topRow)))
            continue;
        const RowNodePtr top = rows.CellTag(row);
        if (!top)
            continue;
        for (const ListRowPtr &child : top->children()) {
            if (sameItem(list, *nodeOf(child), songFolder))
                return nodeOf(child);
        }
    }
    return nullptr;
}

FileResult addRiffToSong(LibraryStorage &storage, const SongRiff &riff, const RowNodePtr &song, const QString &songFolder)
{
    LibraryList &list = storage.list;
    const QString riffFolder = QDir::cleanPath(riff.SongRiffFolder);
    if (!song || riff.SongRiffFolder.isEmpty() || !FileItems::isFolder(riffFolder) || !FileItems::isFolder(songFolder))
        return FileResult::failure(QStringLiteral("The riff or the song could not be found, so nothing was added."));

    // The disk first: the alias becomes the song's last item.
    storage.disk.waitForWriter();
    const auto n = nextNumberInFolder(songFolder);
    if (!n)
        return FileResult::failure(QStringLiteral("Nothing was added: the numbers in \"%1\" are too large.")
                                       .arg(GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(songFolder))));
    const AliasMade madeAlias = storage.disk.createAlias(riffFolder, songFolder);
    const auto &alias = madeAlias.alias;
    if (!alias)
        return FileResult::failure(madeAlias.error);
    const QString name = QStringLiteral("%1-%2").arg(*n).arg(GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(riffFolder)));
    const QString made = QDir(songFolder).filePath(name);
    if (const FileResult renamed = FileItems::renameNoReplace(*alias, made); !renamed) {
        FileItems::deleteItem(*alias);
        return renamed;
    }

    // Then the row, carrying the riff's own row string, shown as the song's last row. Its item is
    // the alias just made, as for every riff row inside a song, so renumbering the song finds it.
    QStringList fields =
        FakeFolderItemRow2::fromString(riff.GetPropertiesAsRowString(list.folders().ApplicationDocumentsFolder))->GetRowData();
    fields[RowField::FolderItemString] = list.itemReference(made);
    const RowNodePtr row = FakeFolderItemRow2::fromFields(fields);
    changeChildren(list, {song.get()}, [&] { song->AppendChild(row); }, true);

    // A riff in a song is no longer unused.
    return RemoveRiffFromUnusedFolder(storage, *row);
}

MessageDialogRequest riffDeletionQuestion(const FakeFolderItemRow2 &riffRow)
{
    MessageDialogRequest question;
    question.icon = MessageIcon::Caution;
    question.cancelVisible = true;
    const RowNodePtr parent = nodeOf(riffRow.parentRow());
    const QString parentName = parent ? parent->name() : QString();
    if (parent && parent->isKind(RowKind::Song)) {
        question.message = QStringLiteral("Do you want to delete ") + quoted(riffRow.name())
            + QStringLiteral(" or remove the song riff from the song ")
            + quoted(GlobalFunctions::ReplaceNumberAndDashWithNumberAndColon(parentName)) + QStringLiteral("?");
        question.actionCaption = QStringLiteral("Remove from Song");
        question.alternateVisible = true;
        question.alternateCaption = QStringLiteral("Delete");
        return question;
    }
    question.message = QStringLiteral("Are you sure you want to delete the song riff ") + quoted(riffRow.name())
        + QStringLiteral("?");
    if (!parentName.contains(QLatin1String("UNUSED"), Qt::CaseInsensitive))
        question.explanation = deleteSongRiffExplanation();
    question.actionCaption = QStringLiteral("Delete");
    return question;
}

FileResult deleteRiff(LibraryStorage &storage, const RiffDeletion &deletion)
{
    LibraryList &list = storage.list;
    if (!deletion.riffRow || deletion.riffFolder.isEmpty())
        return FileResult::success();
    if (deletion.scope == RiffDeletionScope::Everywhere)
        return DeleteSongRiffEverywhere(storage, QDir::cleanPath(deletion.riffFolder));

    // One use of the riff leaves its song: the row chosen and the first alias of the riff there.
    const RowNodePtr song = nodeOf(deletion.riffRow->parentRow());
    if (!song || !song->isKind(RowKind::Song))
        return FileResult::success();
    const auto songFolder = list.resolvedItemOf(*song);
    // A song that cannot be found keeps the row: nothing left the disk.
    if (!songFolder || !FileItems::isFolder(*songFolder))
        return songNotFound(*song);
    FileResult result;
    {
        // The alias the chosen row stands for goes: a riff may be in the song more than once, and
        // taking its first alias instead would leave the disk in another order than the rows.
        const QString alias = QDir::cleanPath(list.itemPathOf(*deletion.riffRow));
        if (!alias.isEmpty() && QFileInfo(alias).path() == QDir::cleanPath(*songFolder) && FileItems::exists(alias)) {
            storage.disk.waitForWriter();
            result = FileItems::deleteItem(alias);
            if (result)
                result = storage.disk.RenumberFilesInFolder(*songFolder);
        } else {
            result = storage.disk.DeleteFolderFromDisk(*songFolder, nameOf(deletion.riffFolder));
        }
        if (!result)
            return result;
    }
    changeChildren(list, {song.get()}, [&] { song->DeleteChildRow(deletion.riffRow.get()); });
    return AddSongRiffToUnusedFolderIfNecessary(storage, QDir::cleanPath(deletion.riffFolder), *deletion.riffRow, nullptr);
}

MessageDialogRequest songDeletionQuestion(const FakeFolderItemRow2 &songRow)
{
    const QString shown = GlobalFunctions::ReplaceNumberAndDashWithNumberAndColon(songRow.name());
    bool holdsRiffs = false;
    for (const ListRowPtr &child : songRow.children())
        holdsRiffs = holdsRiffs || nodeOf(child)->isKind(RowKind::SongRiff);
    MessageDialogRequest question;
    question.icon = MessageIcon::Caution;
    question.cancelVisible = true;
    if (holdsRiffs) {
        question.message = QStringLiteral("The song ") + quoted(shown)
            + QStringLiteral(" contains song riffs.  Do you want to delete these also?");
        question.actionCaption = QStringLiteral("Delete the Song Riffs");
        question.alternateVisible = true;
        question.alternateCaption = QStringLiteral("Keep the Song Riffs");
    } else {
        question.message = QStringLiteral("Are you sure you want to delete the song ") + quoted(shown) + QStringLiteral("?");
        question.actionCaption = QStringLiteral("Delete");
    }
    return question;
}

FileResult deleteSong(LibraryStorage &storage, const RowNodePtr &songRow, bool deleteRiffs,
                      const std::function<void(const QString &riffFolder)> &beforeRiffGoes)
{
    LibraryList &list = storage.list;
    if (!songRow || !songRow->isKind(RowKind::Song))
        return FileResult::success();
    FileResult first;
    const auto note = [&](const FileResult &result) {
        if (first.ok && !result.ok)
            first = result;
    };

    // The riffs, last first; a child an earlier step took away is passed over.
    const QList<ListRowPtr> children = songRow->children();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        const RowNodePtr child = nodeOf(children.at(i));
        if (!songRow->children().contains(children.at(i)) || !child->isKind(RowKind::SongRiff))
            continue;
        const auto riff = list.resolvedItemOf(*child);
        if (!riff)
            continue;
        if (deleteRiffs) {
            if (beforeRiffGoes)
                beforeRiffGoes(*riff);
            note(DeleteSongRiffEverywhere(storage, QDir::cleanPath(*riff)));
        } else {
            note(AddSongRiffToUnusedFolderIfNecessary(storage, QDir::cleanPath(*riff), *child, songRow.get()));
        }
    }

    // Then the song: its folder (alias and link files, never what they lead to), then its row.
    const RowNodePtr top = nodeOf(songRow->parentRow());
    const auto topFolder = top ? list.resolvedItemOf(*top) : std::nullopt;
    if (!topFolder || !FileItems::isFolder(*topFolder))
        return first;
    if (const auto songFolder = list.resolvedItemOf(*songRow)) {
        const FileResult deleted = storage.disk.DeleteFolderFromDisk(*topFolder, nameOf(*songFolder));
        note(deleted);
        // A song folder that could not go keeps its row, so the list shows what the disk holds.
        if (!deleted && FileItems::exists(*songFolder))
            return first;
    }
    changeChildren(list, {top.get()}, [&] { top->DeleteChildRow(songRow.get()); });
    return first;
}

MessageDialogRequest linkedFileDeletionQuestion(const FakeFolderItemRow2 &row)
{
    MessageDialogRequest question;
    question.icon = MessageIcon::Caution;
    question.cancelVisible = true;
    question.message = QStringLiteral("Are you sure you want to delete the linked file ")
        + quoted(GlobalFunctions::ReplaceNumberAndDashWithNumberAndColon(row.name())) + QStringLiteral("?");
    question.explanation = QStringLiteral("Only the link will be deleted.  The file itself will be kept intact.");
    question.actionCaption = QStringLiteral("Delete");
    return question;
}

FileResult deleteLinkedFile(LibraryStorage &storage, const RowNodePtr &row)
{
    LibraryList &list = storage.list;
    if (!row)
        return FileResult::success();
    const RowNodePtr song = nodeOf(row->parentRow());
    // The link is looked for by the outside file's name; a file gone since gives the row's own name.
    const auto target = list.resolvedItemOf(*row);
    const QString linkName = (target ? nameOf(*target) : row->name()) + QStringLiteral(".lnk");
    const auto songFolder = song ? list.resolvedItemOf(*song) : std::nullopt;
    // A song that cannot be found keeps the row: nothing left the disk.
    if (!song || !songFolder || !FileItems::isFolder(*songFolder))
        return song ? songNotFound(*song) : FileResult::success();
    FileResult result;
    {
        storage.disk.waitForWriter();
        // The link the row stands for: a song may link one file more than once, and the row
        // chosen is the one that goes.
        const QString own = QDir::cleanPath(list.itemPathOf(*row));
        if (!own.isEmpty() && QFileInfo(own).path() == QDir::cleanPath(*songFolder) && FileItems::exists(own)) {
            result = FileItems::deleteItem(own);
            if (!result)
                return result;
            result = storage.disk.RenumberFilesInFolder(*songFolder);
            changeChildren(list, {song.get()}, [&] { song->DeleteChildRow(row.get()); });
            return result;
        }
        for (const QString &entry : FileItems::entryNames(*songFolder)) {
            if (!FileItems::sameName(GlobalFunctions::RemoveLeadingNumberAndDash(entry), linkName))
                continue;
            // The link file alone: an alias is deleted as itself, never what it leads to.
            result = FileItems::deleteItem(QDir(*songFolder).filePath(entry));
            if (!result)
                return result;
            result = storage.disk.RenumberFilesInFolder(*songFolder);
            changeChildren(list, {song.get()}, [&] { song->DeleteChildRow(row.get()); });
            return result;
        }
    }
    // No link of it in the song: the row stays, as a list built from disk shows it.
    return FileResult::failure(QStringLiteral("No link to \"%1\" was found in the song \"%2\", so nothing was deleted.")
                                   .arg(row->name(), song->name()));
}

SongMove moveSong(LibraryStorage &storage, const QString &songFolder, bool toCompleted)
{
    LibraryList &list = storage.list;
    const LibraryFolders &folders = list.folders();
    SongMove move;
    const QLatin1StringView sourceText = toCompleted ? SongsInProgressRow : SongsCompletedRow;
    const QLatin1StringView destinationText = toCompleted ? SongsCompletedRow : SongsInProgressRow;
    const QString destination = toCompleted ? folders.CompletedSongsFolder : folders.InProgressSongsFolder;
    const RowNodePtr song = songRowUnder(list, sourceText, songFolder);
    const RowNodePtr source = song ? nodeOf(song->parentRow()) : nullptr;
    const RowNodePtr target = topNodeNamed(list, destinationText);
    if (!song || !source || !target || !FileItems::isFolder(songFolder) || !FileItems::isFolder(destination))
        return move;

    // The disk first, through "Temp-<n>-<name>": each rename checked, all undone on a failure.
    storage.disk.waitForWriter();
    const auto n = nextNumberInFolder(destination);
    if (!n) {
        move.result = FileResult::failure(QStringLiteral("The song was not moved: the numbers in \"%1\" are too large.")
                                              .arg(nameOf(destination)));
        return move;
    }
    const QString from = QDir::cleanPath(songFolder);
    const QString sourceFolder = QFileInfo(from).path();
    const QString namePart = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(from));
    const QString temporary = SongMovePrefix + QStringLiteral("%1-%2").arg(*n).arg(namePart);
    const QList<QString> steps = {from, QDir(sourceFolder).filePath(temporary), QDir(destination).filePath(temporary),
                                  QDir(destination).filePath(QStringLiteral("%1-%2").arg(*n).arg(namePart))};
    for (qsizetype i = 1; i < steps.size(); ++i) {
        if (const FileResult renamed = storage.disk.renameItem(steps.at(i - 1), steps.at(i)); !renamed) {
            for (qsizetype j = i - 1; j >= 1; --j)
                storage.disk.renameItem(steps.at(j), steps.at(j - 1));
            move.result = FileResult::failure(QStringLiteral("The song \"%1\" could not be moved: %2")
                                                  .arg(namePart, renamed.error));
            return move;
        }
    }
    move.movedTo = steps.last();

    // Then the rows: a new song row, pointing at the moved folder, takes over the old one's children.
    QStringList fields = song->GetRowData();
    fields[RowField::FolderItemString] = list.itemReference(move.movedTo);
    const RowNodePtr moved = FakeFolderItemRow2::fromFields(fields);
    const RowNodePtr completedTop = topNodeNamed(list, SongsCompletedRow);
    const RowNodePtr inProgressTop = topNodeNamed(list, SongsInProgressRow);
    changeChildren(list, {completedTop.get(), inProgressTop.get()}, [&] {
        target->AppendChild(moved);
        for (const ListRowPtr &child : song->children())
            moved->AppendChild(child);
        source->DeleteChildRow(song.get());
    });
    move.result = storage.disk.RenumberFilesInFolder(sourceFolder);
    return move;
}

int repairInterruptedSongMoves(const LibraryFolders &folders)
{
    int repaired = 0;
    for (const QString &folder : {folders.CompletedSongsFolder, folders.InProgressSongsFolder})
        repaired += repairInterruptedWritesInFolder(folder).renamed;
    return repaired;
}

RowNodePtr dropTargetSong(const LibraryList &list, int row)
{
    const LibraryRowModel &rows = list.LibraryListbox();
    if (row < 0 || row >= rows.ListCount())
        return nullptr;
    const RowNodePtr node = rows.CellTag(row);
    const RowNodePtr parent = node ? nodeOf(node->parentRow()) : nullptr;
    if (!parent)
        return nullptr;
    if (node->isKind(RowKind::Song))
        return node;
    return parent->isKind(RowKind::Song) ? parent : nullptr;
}

QImage riffDragPicture(const QString &name, int width, QFont font)
{
    QImage picture(std::max(width, 1), 32, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    font.setBold(true);
    font.setPixelSize(32);
    QPainter g(&picture);
    g.setFont(font);
    // The mask's grey 178 of 255 leaves the letters 30 % opaque.
    g.setOpacity(1.0 - 178.0 / 255.0);
    g.setPen(Qt::black);
    const QFontMetrics metrics(font);
    g.drawText(QPoint(0, 32 - metrics.descent()), metrics.elidedText(name, Qt::ElideRight, width));
    return picture;
}

FileResult setRiffFlag(LibraryList &list, const QString &riffFolder, int flag, SongRiff *openRiff,
                       const FileItems::EntryIdentity &openRiffFolder)
{
    if (riffFolder.isEmpty() || !FileItems::isFolder(riffFolder)) {
        return FileResult::failure(QStringLiteral("The riff's folder \"%1\" could not be found.")
                                       .arg(QDir::toNativeSeparators(riffFolder)));
    }
    // The info file first: the rows show the flag only once the disk holds it.
    if (!openRiff || !FileItems::samePath(openRiff->SongRiffFolder, riffFolder)) {
        SongRiff riff;
        riff.SongRiffFolder = QDir::cleanPath(riffFolder);
        riff.Name = GlobalFunctions::RemoveLeadingNumberAndDash(nameOf(riffFolder));
        // The details are written back only into the folder they were read from.
        const FileItems::EntryIdentity read = FileItems::identityOf(riff.SongRiffFolder);
        OpenInfoFileToSongRiff(riff);
        riff.FlagColor = flag;
        if (const FileResult saved = SaveSongRiffInfoFile(riff, read); !saved)
            return saved;
    } else {
        // The open riff holds the flag only once its info file does.
        const int before = std::exchange(openRiff->FlagColor, flag);
        if (const FileResult saved = SaveSongRiffInfoFile(*openRiff, openRiffFolder); !saved) {
            openRiff->FlagColor = before;
            return saved;
        }
    }
    list.UpdateLibraryListData(QDir::cleanPath(riffFolder), RowField::FlagColor, QString::number(flag));
    return FileResult::success();
}

} // namespace lumicord
