#pragma once

#include "librarylist/BackgroundListBuild.h"
#include "librarylist/FakeFolderItemRow2.h"
#include "librarylist/LibraryList.h"

#include <QImage>
#include <QSize>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPainter;

namespace lumicord {

class Window1;

/// The main window's library-list methods and the handlers of the list's events.
class LibraryListController {
public:
    explicit LibraryListController(Window1 &window);
    ~LibraryListController();
    LibraryListController(const LibraryListController &) = delete;
    LibraryListController &operator=(const LibraryListController &) = delete;

    /// Returns the list's rows and the work on them.
    LibraryList &list() { return *mList; }

    /// Rebuilds the list from the library folders the window bound, refilling the riff database,
    /// and keeps the highest riff and song numbers found. The first build of a run (at start-up)
    /// also names the items whose names cannot be shown.
    void PopulateLibraryListbox();
    /// The same build for the start-up: the library is read on a worker thread while the window
    /// shows, after `prepare` (the repair of the library), and the rows are put in place when it
    /// is read; until then the window takes no input. A build asked for meanwhile waits for it first.
    void PopulateLibraryListboxInBackground(BackgroundListBuild::Preparation prepare = {});
    /// The same with a reading of the bound folders under way already.
    void PopulateLibraryListboxInBackground(std::unique_ptr<LibraryReading> reading);
    /// True while a build started in the background is not in place yet.
    bool isBuildingInBackground() const;
    /// Waits for a build started in the background and puts it in place, if one is under way.
    void finishBackgroundBuild();

    /// Draws a cell's background in the cell's own coordinates (`cell` its size): the fill, the
    /// selection, the active song's mark, the riff drag's target box, the flag, the count badge or
    /// the list view's separator. Always true: the list draws no background of its own.
    bool LibraryListbox_CellBackgroundPaint(QPainter &g, int row, int column, QSize cell);
    /// Draws the name of a row (indented by kind) or the date of a riff or linked file, with the
    /// text starting at x and its baseline at y; false leaves the text to the list, in the colour
    /// and weight set here.
    bool LibraryListbox_CellTextPaint(QPainter &g, int row, int column, int x, int y, QSize cell);
    /// Draws the number of children of a top folder or song row as a badge in its second cell.
    void DrawNumberBadge(QPainter &g, int row, int column, QSize cell);
    /// Says why a row is shown greyed, for its tooltip; empty for an ordinary row.
    QString rowToolTip(int row) const;
    /// A picture of the program by name.
    QImage picture(const QString &name) const;
    /// True when the row is a riff or linked file whose item cannot be found.
    bool isMissingRow(int row) const;
    /// Remembers the clicked row for a double click; returns false, so the list goes on.
    bool LibraryListbox_CellClick(int row, int column, int x, int y);
    /// Shows a folder row's children and redraws the list once the row is filled.
    void LibraryListbox_ExpandRow(int row);
    /// Hides a folder row's children and redraws the list.
    void LibraryListbox_CollapseRow(int row);
    /// Ends renaming a row in place: renames the item on disk, then every row of it; a name that
    /// cannot be used is refused with the reason and the old name comes back. In every case the
    /// cell stops being editable and the toolbar is set for the selection again.
    void LibraryListbox_CellLostFocus(int row, int column);
    /// Follows the text of a riff row being renamed in the riff header's title (`text` the cell's
    /// text now); nothing is written.
    void LibraryListbox_CellTextChange(int row, int column, const QString &text);
    /// Opens what the selected row holds: a song becomes the active song, a riff opens on the riff
    /// page (the riff shown so far saved first), a linked file replaces the riff shown; the toolbar
    /// follows the selection.
    void LibraryListbox_Change();
    /// Expands or collapses a top folder clicked last, or starts renaming a song or riff there.
    void LibraryListbox_DoubleClick();
    /// The row whose name cell is being edited; -1 when none.
    int editableRow() const { return mEditableRow; }
    /// Returns whether the row may be dropped right after `targetRow`.
    bool LibraryListbox_ValidateDragRowReorder(int sourceRow, int targetRow);
    /// Carries out an allowed drop on disk, then builds the rows again from disk, keeping the
    /// expanded rows and selecting the moved row; a disk step that fails is told with its reason.
    void LibraryListbox_DragReorderRows(int sourceRow, int targetRow);
    /// Redraws the list.
    void RefreshLibraryListboxTimer_Action();
    /// Builds the rows again from disk after an operation that failed part-way, so the list shows
    /// what the disk holds; the expanded rows stay expanded and the row of the entry `select` (a
    /// path) is selected when there is one. Nothing changes while the library cannot be found.
    void rebuildRowsFromDisk(const QString &select);
    /// Builds the rows from disk when a rebuild was due while the library could not be found and
    /// the library is back now (the window is active again once the user has put the folder back).
    void rebuildRowsIfLibraryIsBack();
    /// After an operation that failed: when the library cannot be found (it went while the
    /// operation ran, and what the operation made could not be undone), the rows are built from
    /// disk once it is back.
    void rebuildRowsOnceLibraryIsBack();
    /// Looks whether the library is at hand, so that the riff header invites a new riff only
    /// while one can be made; repaints the header when that changed.
    void noteWhetherNewRiffsCanBeMade();

private:
    // The place the list shows is kept while rows come and go: the first row shown stays first
    // (the row above it when it went), and a selected row stays in sight.
    struct Place {
        RowNodePtr top;      ///< the first row shown
        RowNodePtr above;    ///< the row above it
        RowNodePtr parent;   ///< the folder row it lies in
        QString topPath;     ///< the entry of the first row, for rows built afresh
        QString abovePath;   ///< the entry of the row above it
    };
    void keepPlace();
    void restorePlace();
    int rowOf(const RowNodePtr &node, const QString &path) const;
    void takeBuild(const LibraryList::PopulateResult &built);

    Window1 &mWindow;
    std::optional<Place> mPlace; // while rows change, until the event loop runs again
    std::unique_ptr<LibraryList> mList;
    std::unique_ptr<BackgroundListBuild> mBackgroundBuild; // declared after the list it fills
    bool mFirstBuild = true;
    QSet<QString> mToldLinks; // top folders told of as links not shown
    bool mRebuildWhenLibraryIsBack = false;
    int mEditableRow = -1;
    std::optional<QString> mRenaming; // the name before the edit, while a row is renamed
};

/// The message naming library items whose names are not valid UTF-8 (given as paths) and saying
/// how to fix them.
QString unreadableNamesMessage(const QStringList &paths);

} // namespace lumicord
