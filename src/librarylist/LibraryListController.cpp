#include "librarylist/LibraryListController.h"

#include "library/HeldReferences.h"
#include "librarylist/BackgroundListBuild.h"
#include "librarylist/DragImage.h"
#include "media/MediaController.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListGeometry.h"
#include "librarylist/ListOperations.h"
#include "library/LibraryDisk.h"
#include "library/LibraryFolders.h"
#include "library/RiffInfoFile.h"
#include "riffpage/RiffPageController.h"
#include "slots/SlotsController.h"
#include "shell/Canvas.h"
#include "shell/CanvasToggleButton.h"
#include "shell/Gradient.h"
#include "shell/LibraryStorageController.h"
#include "shell/PictureStore.h"
#include "platform/FileItems.h"
#include "platform/ports/Ports.h"
#include "shell/TextField.h"
#include "shell/Window1.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace lumicord {

LibraryListController::LibraryListController(Window1 &window)
    : mWindow(window)
    , mList(std::make_unique<LibraryList>(window.state(), window.database(), window.repointer()))
{
    mList->setHeldReferences([this] {
        Window1State &state = mWindow.state();
        return HeldReferences{&mWindow.database(), nullptr, state.SelectedSongRiff, &state.ActiveSongFolder};
    });
    LibraryRowModel &rows = mList->LibraryListbox();
    rows.setExpandHandler([this](int row) { LibraryListbox_ExpandRow(row); });
    rows.setCollapseHandler([this](int row) { LibraryListbox_CollapseRow(row); });
    rows.setChangeHandler([this] { LibraryListbox_Change(); });
    // Connected before any view is: the place is taken before a view moves its current row along
    // with rows about to go (which scrolls to wherever that row went).
    QObject::connect(&rows, &QAbstractItemModel::rowsAboutToBeRemoved, &rows, [this] { keepPlace(); });
    QObject::connect(&rows, &QAbstractItemModel::rowsAboutToBeInserted, &rows, [this] { keepPlace(); });
    QObject::connect(&rows, &QAbstractItemModel::modelAboutToBeReset, &rows, [this] { keepPlace(); });
}

void LibraryListController::keepPlace()
{
    QTableView *view = mWindow.controls().LibraryListbox;
    if (mPlace || !view || view->model() != &mList->LibraryListbox())
        return;
    const LibraryRowModel &rows = mList->LibraryListbox();
    const int top = view->rowAt(0);
    if (top < 0)
        return;
    // The rows as the view knows them: the model may already hold rows the view was not told of.
    Place place;
    place.top = rows.ShownCellTag(top);
    place.above = rows.ShownCellTag(top - 1);
    place.parent = place.top ? std::static_pointer_cast<FakeFolderItemRow2>(place.top->parentRow()) : nullptr;
    place.topPath = place.top ? mList->itemPathOf(*place.top) : QString();
    place.abovePath = place.above ? mList->itemPathOf(*place.above) : QString();
    mPlace = place;
    // A current row among the rows going would take the view along to the row after them.
    if (view->selectionModel())
        view->selectionModel()->clearCurrentIndex();
    // The operation changing the rows ends before the loop runs again, and the place is shown
    // again then: a call queued now comes before the repaint, which waits at a lower priority.
    QMetaObject::invokeMethod(view, [this] { restorePlace(); }, Qt::QueuedConnection);
}

int LibraryListController::rowOf(const RowNodePtr &node, const QString &path) const
{
    if (!node)
        return -1;
    const int row = mList->GetLibraryListRowContainingRow(node.get());
    if (row >= 0 || path.isEmpty())
        return row;
    // Rows built afresh from disk: the row showing the same entry.
    const LibraryRowModel &rows = mList->LibraryListbox();
    for (int r = 0; r < rows.ListCount(); ++r) {
        if (const RowNodePtr other = rows.CellTag(r); other && mList->itemPathOf(*other) == path)
            return r;
    }
    return -1;
}

void LibraryListController::restorePlace()
{
    QTableView *view = mWindow.controls().LibraryListbox;
    const std::optional<Place> place = std::exchange(mPlace, std::nullopt);
    if (!place || !view)
        return;
    const LibraryRowModel &rows = mList->LibraryListbox();
    // The view lays out its rows late: its scroll range must know them first.
    QMetaObject::invokeMethod(view, "updateGeometries");
    int top = rowOf(place->top, place->topPath);
    if (top < 0)
        top = rowOf(place->above, place->abovePath);
    if (top < 0)
        top = rowOf(place->parent, QString());
    if (top >= 0)
        view->verticalScrollBar()->setValue(top);
    const int selected = rows.ListIndex();
    if (selected >= 0 && view->selectionModel()) {
        // The selected row becomes the current one again, scrolled into sight if it is not.
        const QModelIndex index = rows.index(selected, 0);
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        view->scrollTo(index, QAbstractItemView::EnsureVisible);
    }
}

LibraryListController::~LibraryListController() = default;

void LibraryListController::PopulateLibraryListbox()
{
    finishBackgroundBuild();
    takeBuild(mList->PopulateLibraryListbox());
}

void LibraryListController::PopulateLibraryListboxInBackground(BackgroundListBuild::Preparation prepare)
{
    finishBackgroundBuild();
    PopulateLibraryListboxInBackground(std::make_unique<LibraryReading>(mList->folders(), std::move(prepare)));
}

void LibraryListController::PopulateLibraryListboxInBackground(std::unique_ptr<LibraryReading> reading)
{
    finishBackgroundBuild();
    mBackgroundBuild = std::make_unique<BackgroundListBuild>(
        mWindow, std::move(reading),
        [this](LibraryList::Reading read) { takeBuild(mList->install(std::move(read))); });
}

bool LibraryListController::isBuildingInBackground() const
{
    return mBackgroundBuild && mBackgroundBuild->running();
}

void LibraryListController::finishBackgroundBuild()
{
    if (mBackgroundBuild)
        mBackgroundBuild->finish();
}

void LibraryListController::takeBuild(const LibraryList::PopulateResult &built)
{
    Window1State &state = mWindow.state();
    state.RiffCount = built.RiffCount;
    state.SongCount = built.SongCount;
    noteWhetherNewRiffsCanBeMade();
    // The riff header shows the keywords read last, unless a search is refilling the list.
    if (built.lastKeywordsRead && !state.IsReconstructingRows)
        mWindow.controls().KeywordField->setText(*built.lastKeywordsRead);
    // The first build is the one at start-up: items that cannot be shown are named then, once.
    if (std::exchange(mFirstBuild, false) && !built.unreadableNames.isEmpty())
        mWindow.ports().messageDialog->showMessage(unreadableNamesMessage(built.unreadableNames));
    // A top folder not shown because it is a link is named once, at the first build that meets it.
    for (const QString &link : built.linkedTopFolders) {
        if (mToldLinks.contains(link))
            continue;
        mToldLinks.insert(link);
        QString why = linkedTopFolderReason(link, QFileInfo(link).symLinkTarget());
        if (built.unusedRiffsNotShown && FileItems::sameName(FileItems::lastNameOf(link), LibraryFolders::AllRiffsName))
            why += QStringLiteral(" \"%1\" is not shown either: the riffs it names are in the folder that is a link.")
                       .arg(QString(LibraryFolders::UnusedRiffsName));
        mWindow.ports().messageDialog->showMessage(
            QStringLiteral("The folder \"%1\" is not shown.").arg(FileItems::lastNameOf(link)), why);
    }
}

QString unreadableNamesMessage(const QStringList &paths)
{
    QString list;
    for (const QString &path : paths)
        list += QStringLiteral("\n") + path;
    return QStringLiteral("Lumicord cannot show these items of your library, because their names are not valid "
                          "UTF-8 text (\uFFFD marks what cannot be read):\n%1\n\nUntil they are renamed they do not "
                          "appear in the list, and folders that hold them cannot be copied or deleted. Give each a new "
                          "name, for example in your file manager, and start Lumicord again.")
        .arg(list);
}

namespace {

constexpr QRgb CellColor = 0xDADFE7;
constexpr QRgb SelectionTop = 0xB3BFD6;
constexpr QRgb SelectionBottom = 0x8696B5;
constexpr QRgb SelectionEdge = 0xA5B1C9;
constexpr QRgb TargetOutline = 0x8BADE3;
constexpr QRgb TargetFill = 0xBCCBF5;
constexpr QRgb BadgeColor = 0x80AFD9;
constexpr QRgb SeparatorColor = 0xCCCCCC;
constexpr QRgb TopFolderNameColor = 0x677483;
constexpr QRgb MissingNameColor = 0x8A8F98;

const char *const FlagPictures[] = {"FlagRedImage",  "FlagMagentaImage", "FlagYellowImage", "FlagLightBlueImage",
                                    "FlagBlueImage", "FlagGreenImage",   "FlagBlackImage",  "FlagWhiteImage"};

void setBold(QPainter &g, bool bold)
{
    QFont font = g.font();
    font.setBold(bold);
    g.setFont(font);
}

void setPen(QPainter &g, QRgb color, int width)
{
    QPen pen(QColor::fromRgb(color));
    pen.setWidth(width);
    g.setPen(pen);
}

// Draws text from x on baseline y, shortened with an ellipsis to `width`.
void drawShortened(QPainter &g, const QString &text, int x, int y, int width)
{
    if (width <= 0)
        return;
    g.drawText(x, y, g.fontMetrics().elidedText(text, Qt::ElideRight, width));
}

} // namespace

QImage LibraryListController::picture(const QString &name) const
{
    return mWindow.pictures().picture(name);
}

bool LibraryListController::isMissingRow(int row) const
{
    const RowNodePtr node = mList->LibraryListbox().CellTag(row);
    return node && mList->isMissing(*node);
}

QString LibraryListController::rowToolTip(int row) const
{
    if (!isMissingRow(row))
        return QString();
    return QStringLiteral("The riff or file of this entry could not be found. You can remove the entry from its song.");
}

bool LibraryListController::LibraryListbox_CellBackgroundPaint(QPainter &g, int row, int column, QSize cell)
{
    const LibraryRowModel &rows = mList->LibraryListbox();
    const Window1State &state = mWindow.state();
    const int width = cell.width();
    const int rowHeight = ListGeometry::RowHeight;
    const bool isRow = row >= 0 && row < rows.ListCount();
    const RowNodePtr node = isRow ? rows.CellTag(row) : nullptr;

    g.fillRect(0, 0, width, cell.height(), QColor::fromRgb(CellColor));
    if (isRow && row == rows.ListIndex())
        GlobalFunctions::gradient(g, 0, rowHeight, SelectionTop, SelectionBottom, SelectionEdge);

    // The active song's mark: the node keeps where its reference leads, so no row is resolved on
    // disk again while the list scrolls.
    if (column == 0 && node && !state.ActiveSongFolder.isEmpty()) {
        const std::optional<QString> item = mList->resolvedItemOf(*node);
        if (item && item->compare(state.ActiveSongFolder, Qt::CaseInsensitive) == 0)
            g.drawImage(QPoint(2, 7), mWindow.pictures().picture(QStringLiteral("targetImage")));
    }

    const DragImageTimer *riffDrag = mWindow.controls().DragImageTimer1;
    if (riffDrag && riffDrag->isDragging() && riffDrag->TargetRow == row && row != -1) {
        g.setRenderHint(QPainter::Antialiasing, true);
        setPen(g, TargetOutline, 2);
        g.setBrush(Qt::NoBrush);
        g.drawRoundedRect(QRectF(1, 0, width - 2, rowHeight), 4, 4);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor::fromRgb(TargetFill));
        g.drawRoundedRect(QRectF(3, 2, width - 6, rowHeight - 4), 3, 3);
        g.setBrush(Qt::NoBrush);
        g.setRenderHint(QPainter::Antialiasing, false);
        // The box runs on across the boundary between the name and the date cell.
        if (column == 0) {
            setPen(g, TargetOutline, 2);
            g.drawLine(width - 5, 0, width, 0);
            g.fillRect(width - 5, 2, 5, rowHeight - 4, QColor::fromRgb(TargetFill));
            g.drawLine(width - 5, rowHeight - 2, width, rowHeight - 2);
        } else if (column == 1) {
            setPen(g, TargetOutline, 2);
            g.drawLine(0, 0, 5, 0);
            g.fillRect(0, 2, 5, rowHeight - 4, QColor::fromRgb(TargetFill));
            g.drawLine(0, rowHeight - 2, 5, rowHeight - 2);
        }
    }

    if (column == 0 && node) {
        bool ok = false;
        const int flag = node->field(RowField::FlagColor).trimmed().toInt(&ok);
        if (ok && flag >= 1 && flag <= 8)
            g.drawImage(QPoint(3, 6), mWindow.pictures().picture(QString::fromLatin1(FlagPictures[flag - 1])));
    }

    const bool listView = mWindow.controls().ViewListButton && mWindow.controls().ViewListButton->Value;
    if (column == 1 && !listView)
        DrawNumberBadge(g, row, column, cell);
    if (listView) {
        setPen(g, SeparatorColor, 1);
        g.drawLine(width - 1, 0, width - 1, rowHeight);
    }
    g.setPen(QPen(g.pen().color(), 1));
    return true;
}

void LibraryListController::DrawNumberBadge(QPainter &g, int row, int, QSize)
{
    const LibraryRowModel &rows = mList->LibraryListbox();
    if (row < 0 || row >= rows.ListCount())
        return;
    const RowNodePtr node = rows.CellTag(row);
    if (!node || !node->isFolder())
        return;
    const QString number = QString::number(node->children().size());
    setBold(g, true);
    const int textWidth = int(g.fontMetrics().horizontalAdvance(number));
    const ListGeometry::Badge badge = ListGeometry::countBadge(textWidth);
    const int rowHeight = ListGeometry::RowHeight;
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor::fromRgb(BadgeColor));
    g.drawRoundedRect(QRectF(badge.x, 6, badge.width, rowHeight - 11), 10, 10);
    g.setBrush(Qt::NoBrush);
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QColor(Qt::white));
    g.drawText(int(badge.x + badge.width / 2.0 - textWidth / 2.0), rowHeight - 9, number);
    setBold(g, false);
}

bool LibraryListController::LibraryListbox_CellTextPaint(QPainter &g, int row, int column, int x, int y, QSize cell)
{
    const LibraryRowModel &rows = mList->LibraryListbox();
    const bool selected = row >= 0 && row == rows.ListIndex();
    g.setPen(QColor::fromRgb(selected ? 0xFFFFFF : 0x000000));
    setBold(g, selected);
    const QString text = rows.Cell(row, column);
    const QString kind = rows.Cell(row, RowField::Kind);
    const bool isFolder = kind.compare(RowKind::Folder, Qt::CaseInsensitive) == 0;
    const bool isItem = kind.compare(RowKind::SongRiff, Qt::CaseInsensitive) == 0
                        || kind.compare(RowKind::LinkedFile, Qt::CaseInsensitive) == 0;
    if (column == 0 && isFolder && !selected) {
        setBold(g, true);
        g.setPen(QColor::fromRgb(TopFolderNameColor));
    }
    if (column == 0 && (isFolder || isItem || kind.compare(RowKind::Song, Qt::CaseInsensitive) == 0)) {
        // An entry whose riff or file is gone is greyed, so that the user can tell it and remove it.
        if (isItem && !selected && isMissingRow(row))
            g.setPen(QColor::fromRgb(MissingNameColor));
        const int offset = ListGeometry::nameOffset(kind);
        drawShortened(g, text, x + offset, y, cell.width() - x - offset);
        return true;
    }
    if (column == 1 && isItem) {
        if (isMissingRow(row))
            return true;
        const int width = cell.width() - x;
        drawShortened(g, ListGeometry::dateText(ListGeometry::cellDate(text), g.font(), width), x, y, width);
        return true;
    }
    return false;
}

bool LibraryListController::LibraryListbox_CellClick(int row, int, int, int)
{
    Window1State &state = mWindow.state();
    state.mLastClickRow = row;
    // A click on the chosen row of a riff that could not be opened tries again: the selection
    // does not change, so nothing else would.
    const LibraryRowModel &rows = mList->LibraryListbox();
    if (row == rows.ListIndex() && !state.SelectedSongRiff && !state.UnopenedRiffName.isEmpty()
        && rows.Cell(row, RowField::Kind).compare(RowKind::SongRiff, Qt::CaseInsensitive) == 0)
        LibraryListbox_Change();
    return false;
}

void LibraryListController::LibraryListbox_ExpandRow(int row)
{
    LibraryRowModel &rows = mList->LibraryListbox();
    if (const RowNodePtr node = rows.CellTag(row))
        node->DoExpand(rows);
    mWindow.controls().RefreshLibraryListboxTimer->start();
}

void LibraryListController::LibraryListbox_CollapseRow(int row)
{
    LibraryRowModel &rows = mList->LibraryListbox();
    if (const RowNodePtr node = rows.CellTag(row))
        node->DoCollapse(rows, row);
    mWindow.controls().RefreshLibraryListboxTimer->start();
}

void LibraryListController::LibraryListbox_CellLostFocus(int row, int column)
{
    LibraryRowModel &rows = mList->LibraryListbox();
    const std::optional<QString> oldName = std::exchange(mRenaming, std::nullopt);
    FileResult result;
    bool diskTried = false;
    if (column == 0 && oldName) {
        const QString typed = rows.Cell(row, 0);
        LibraryDisk disk(mWindow.state(), mWindow.repointer(), &mWindow.libraryStorage().libraryWriter());
        result = renameRowItem(*mList, disk, row, typed, &diskTried);
        Window1State &state = mWindow.state();
        if (!result) {
            // The row and the riff header show the old name again.
            rows.setCell(row, 0, *oldName);
            if (rows.Cell(row, RowField::Kind).compare(RowKind::SongRiff, Qt::CaseInsensitive) == 0
                && state.SelectedSongRiff) {
                state.SelectedSongRiff->Name = *oldName;
                mWindow.controls().RiffHeader->update();
            }
        }
    }
    mEditableRow = -1;
    rows.setCellEditable(row, column, false);
    if (!result && diskTried) {
        // A rename refused part-way was undone as far as the disk let it: the rows are built from
        // disk, so the list shows what is there whatever could not be undone.
        const RowNodePtr node = rows.CellTag(row);
        rebuildRowsFromDisk(node ? mList->itemPathOf(*node) : QString());
    } else {
        mWindow.ActivateProperToolbarButtons();
    }
    if (!result)
        mWindow.ports().messageDialog->showMessage(result.error);
}

void LibraryListController::LibraryListbox_CellTextChange(int row, int column, const QString &text)
{
    Window1State &state = mWindow.state();
    const LibraryRowModel &rows = mList->LibraryListbox();
    if (rows.Cell(row, RowField::Kind).compare(RowKind::SongRiff, Qt::CaseInsensitive) != 0 || !state.SelectedSongRiff)
        return;
    Q_UNUSED(column);
    state.SelectedSongRiff->Name = text;
    mWindow.controls().RiffHeader->update();
}

void LibraryListController::LibraryListbox_Change()
{
    Window1State &state = mWindow.state();
    const LibraryRowModel &rows = mList->LibraryListbox();
    const int row = rows.ListIndex();
    // A row the program selects (a new riff or song) is the view's selection too: otherwise the
    // row the view still held could not be chosen again by a click.
    if (QTableView *view = mWindow.controls().LibraryListbox; view && view->selectionModel()) {
        const QModelIndexList selected = view->selectionModel()->selectedRows();
        if (row < 0 && !selected.isEmpty())
            view->clearSelection();
        else if (row >= 0 && (selected.isEmpty() || selected.first().row() != row))
            view->selectRow(row);
    }
    if (state.IsReconstructingRows)
        return;
    const RowNodePtr node = rows.CellTag(row);
    const QString kind = node ? node->kind() : QString();
    const auto is = [&kind](QLatin1StringView k) { return kind.compare(k, Qt::CaseInsensitive) == 0; };
    const auto item = [&] { return node ? mList->resolvedItemOf(*node).value_or(QString()) : QString(); };

    if (is(RowKind::Song)) {
        state.ActiveSongFolder = item();
    } else if (is(RowKind::SongRiff)) {
        mWindow.riffSlots().LeaveOpenRiff();
        mWindow.riffSlots().DeleteRiffControls();
        state.q = nullptr;
        auto riff = std::make_shared<SongRiff>();
        riff->SongRiffFolder = item();
        // An entry whose riff cannot be found never opens: it would show as an empty riff. A riff
        // folder that is a link to nothing is told as a link.
        if (mList->isMissing(*node) && !FileItems::isSymLink(riff->SongRiffFolder))
            riff->InfoFileUnreadable = riffFolderMissingText();
        else
            OpenInfoFileToSongRiff(*riff);
        if (!riff->InfoFileUnreadable.isEmpty()) {
            // A riff whose details cannot be read is not shown as a blank one, which a save
            // would write over them: the page says why instead. While the library itself is
            // away its row stays chosen, so that each command on it says why it cannot run.
            const bool libraryAway = !libraryAtHand(mList->folders());
            mWindow.riffPage().ShowUnopenedRiff(node->name(), riff->InfoFileUnreadable,
                                                libraryAway ? RiffPageController::UnopenedRow::Kept
                                                            : RiffPageController::UnopenedRow::LetGo);
            mWindow.ActivateProperToolbarButtons();
            return;
        }
        state.SelectedSongRiff = riff;
        mWindow.controls().RiffHeader->update();
        mWindow.controls().KeywordField->setText(riff->Keywords);
        mWindow.riffSlots().OpenSlotContents(*riff);
        mWindow.controls().SlotList->update();
        mWindow.media().PutSelectedRiffsIndexinMiniPickerView();
        state.ProgressionMenuState = true;
        mWindow.requestMenuUpdate();
    } else if (is(RowKind::LinkedFile)) {
        // The row's own item is the alias file in the song folder; the page shows its target.
        mWindow.riffSlots().ShowLinkedFile(node ? mList->itemPathOf(*node) : QString());
        mWindow.controls().SlotList->update();
    }
    mWindow.ActivateProperToolbarButtons();
}

void LibraryListController::LibraryListbox_DoubleClick()
{
    LibraryRowModel &rows = mList->LibraryListbox();
    const int row = mWindow.state().mLastClickRow;
    const QString kind = rows.Cell(row, RowField::Kind);
    if (kind.compare(RowKind::Folder, Qt::CaseInsensitive) == 0) {
        rows.setExpanded(row, !rows.Expanded(row));
    } else if (kind.compare(RowKind::Song, Qt::CaseInsensitive) == 0
               || kind.compare(RowKind::SongRiff, Qt::CaseInsensitive) == 0) {
        // No name is typed that could not be used: while the library is away, it says why at once.
        if (const FileResult allowed = renamingAllowed(*mList, row); !allowed) {
            mWindow.ports().messageDialog->showMessage(
                QStringLiteral("\"%1\" could not be renamed.").arg(rows.Cell(row, 0)), allowed.error);
            return;
        }
        // Rename in place: the name cell becomes editable with its whole text selected.
        mEditableRow = row;
        mRenaming = rows.Cell(row, 0);
        rows.setCellEditable(row, 0, true);
        mWindow.controls().LibraryListbox->edit(rows.index(row, 0));
        mWindow.ActivateProperToolbarButtons();
    }
}

bool LibraryListController::LibraryListbox_ValidateDragRowReorder(int sourceRow, int targetRow)
{
    return ValidateDragRowReorder(mList->LibraryListbox(), sourceRow, targetRow);
}

void LibraryListController::LibraryListbox_DragReorderRows(int sourceRow, int targetRow)
{
    Window1State &state = mWindow.state();
    const QString dragged = mList->LibraryListbox().Cell(sourceRow, 0);
    // With the library gone the drop is refused as it is: a build from disk would empty the list.
    if (const FileResult atHand = libraryAtHand(mList->folders()); !atHand) {
        mWindow.ports().messageDialog->showMessage(QStringLiteral("\"%1\" could not be moved.").arg(dragged), atHand.error);
        return;
    }
    LibraryDisk disk(state, mWindow.repointer(), &mWindow.libraryStorage().libraryWriter());
    const DropResult dropped = DragReorderRows(*mList, disk, sourceRow, targetRow);
    state.IsReconstructingRows = true;
    int row = -1;
    if (dropped.movedRow) {
        row = mList->GetLibraryListRowContainingRow(dropped.movedRow.get());
    } else {
        // Anything else is built again from disk, so the list shows what the disk holds whatever
        // failed. A song that took a riff shows it: its row opens.
        const QString song = dropped.addedToSong && dropped.disk ? QFileInfo(dropped.movedItem).path() : QString();
        row = RebuildKeepingView(*mList, dropped.movedItem, song);
    }
    QTableView *list = mWindow.controls().LibraryListbox;
    if (row >= 0)
        list->selectRow(row);
    else
        list->clearSelection();
    state.IsReconstructingRows = false;
    mWindow.ActivateProperToolbarButtons();
    if (!dropped.disk)
        mWindow.ports().messageDialog->showMessage(
            (dropped.addedToSong ? QStringLiteral("\"%1\" could not be added to the song.")
                                 : QStringLiteral("\"%1\" could not be moved."))
                .arg(dragged),
            dropped.disk.error);
}

void LibraryListController::rebuildRowsFromDisk(const QString &select)
{
    // The rows may no longer be what the disk holds: they are built once the library is back.
    mRebuildWhenLibraryIsBack = !libraryAtHand(mList->folders());
    if (mRebuildWhenLibraryIsBack)
        return;
    Window1State &state = mWindow.state();
    state.IsReconstructingRows = true;
    const int row = RebuildKeepingView(*mList, select);
    if (row >= 0)
        mWindow.controls().LibraryListbox->selectRow(row);
    state.IsReconstructingRows = false;
    mWindow.ActivateProperToolbarButtons();
}

void LibraryListController::rebuildRowsIfLibraryIsBack()
{
    // Not under a dialog: an operation that asks or tells something still holds its rows; the
    // window is activated again when the dialog goes.
    if (!mRebuildWhenLibraryIsBack || mWindow.state().IsReconstructingRows || QApplication::activeModalWidget()
        || !libraryAtHand(mList->folders()))
        return;
    const LibraryRowModel &rows = mList->LibraryListbox();
    const int row = rows.ListIndex();
    const RowNodePtr selected = row < 0 ? nullptr : rows.CellTag(row);
    rebuildRowsFromDisk(selected ? mList->itemPathOf(*selected) : QString());
}

void LibraryListController::rebuildRowsOnceLibraryIsBack()
{
    if (!libraryAtHand(mList->folders()))
        mRebuildWhenLibraryIsBack = true;
}

void LibraryListController::noteWhetherNewRiffsCanBeMade()
{
    const FileResult atHand = libraryAtHand(mList->folders());
    QString &refusal = mWindow.state().NewRiffRefusal;
    if (refusal == atHand.error)
        return;
    refusal = atHand.error;
    mWindow.controls().RiffHeader->update();
}

void LibraryListController::RefreshLibraryListboxTimer_Action()
{
    mWindow.controls().LibraryListbox->viewport()->update();
}

} // namespace lumicord
