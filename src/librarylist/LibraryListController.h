#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

namespace lumicord {

class LibraryList;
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

    /// Draws a cell's background; returns true when it did (it does not yet).
    bool LibraryListbox_CellBackgroundPaint(QPainter &g, int row, int column);
    /// Draws a cell's text; returns true when it did (it does not yet).
    bool LibraryListbox_CellTextPaint(QPainter &g, int row, int column, int x, int y);
    /// Remembers the clicked row for a double click; returns false, so the list goes on.
    bool LibraryListbox_CellClick(int row, int column, int x, int y);
    /// Shows a folder row's children and redraws the list once the row is filled.
    void LibraryListbox_ExpandRow(int row);
    /// Hides a folder row's children and redraws the list.
    void LibraryListbox_CollapseRow(int row);
    /// Ends renaming a row in place (not yet).
    void LibraryListbox_CellLostFocus(int row, int column);
    /// Follows the text of a row being renamed (not yet).
    void LibraryListbox_CellTextChange(int row, int column);
    /// Opens what the selected row holds (not yet).
    void LibraryListbox_Change();
    /// Expands or collapses the row clicked last.
    void LibraryListbox_DoubleClick();
    /// Returns whether a row may be dragged there (never yet).
    bool LibraryListbox_ValidateDragRowReorder(int sourceRow, int targetRow);
    /// Moves a dragged row (not yet).
    void LibraryListbox_DragReorderRows(int sourceRow, int targetRow);
    /// Redraws the list.
    void RefreshLibraryListboxTimer_Action();

private:
    Window1 &mWindow;
    std::unique_ptr<LibraryList> mList;
    bool mFirstBuild = true;
};

/// The message naming library items whose names are not valid UTF-8 (given as paths) and saying
/// how to fix them.
QString unreadableNamesMessage(const QStringList &paths);

} // namespace lumicord
