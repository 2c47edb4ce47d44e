#include "librarylist/LibraryListController.h"

#include "library/HeldReferences.h"
#include "librarylist/LibraryList.h"
#include "platform/ports/Ports.h"
#include "shell/TextField.h"
#include "shell/Window1.h"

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
}

LibraryListController::~LibraryListController() = default;

void LibraryListController::PopulateLibraryListbox()
{
    Window1State &state = mWindow.state();
    const LibraryList::PopulateResult built = mList->PopulateLibraryListbox();
    state.RiffCount = built.RiffCount;
    state.SongCount = built.SongCount;
    // The riff header shows the keywords read last, unless a search is refilling the list.
    if (built.lastKeywordsRead && !state.IsReconstructingRows)
        mWindow.controls().KeywordField->setText(*built.lastKeywordsRead);
    // The first build is the one at start-up: items that cannot be shown are named then, once.
    if (std::exchange(mFirstBuild, false) && !built.unreadableNames.isEmpty())
        mWindow.ports().messageDialog->showMessage(unreadableNamesMessage(built.unreadableNames));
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

bool LibraryListController::LibraryListbox_CellBackgroundPaint(QPainter &, int, int)
{
    return false;
}

bool LibraryListController::LibraryListbox_CellTextPaint(QPainter &, int, int, int, int)
{
    return false;
}

bool LibraryListController::LibraryListbox_CellClick(int row, int, int, int)
{
    mWindow.state().mLastClickRow = row;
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

void LibraryListController::LibraryListbox_CellLostFocus(int, int)
{
}

void LibraryListController::LibraryListbox_CellTextChange(int, int)
{
}

void LibraryListController::LibraryListbox_Change()
{
}

void LibraryListController::LibraryListbox_DoubleClick()
{
    LibraryRowModel &rows = mList->LibraryListbox();
    const int row = mWindow.state().mLastClickRow;
    rows.setExpanded(row, !rows.Expanded(row));
}

bool LibraryListController::LibraryListbox_ValidateDragRowReorder(int, int)
{
    return false;
}

void LibraryListController::LibraryListbox_DragReorderRows(int, int)
{
}

void LibraryListController::RefreshLibraryListboxTimer_Action()
{
    mWindow.controls().LibraryListbox->viewport()->update();
}

} // namespace lumicord
