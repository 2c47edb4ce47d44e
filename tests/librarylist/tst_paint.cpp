/*
 * Tests the library list both by its pixels and by its behaviour. Except for the date parsing
 * test, every test builds its own Painted, a window over a small library, so no rows, selection or
 * files pass from one test to the next. Colours are checked in two ways: by calling the cell
 * painter on a bare image, which needs no shown window, or by grabbing the shown window after its
 * events have been handled. The other tests drive the mouse, the editor or the controllers and
 * then compare the rows with the window state or with the folder names on disk.
 */
#include "../shell/ShellFixture.h"

#include "../library/LibraryFixture.h"

#include "library/NamedStrings.h"
#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/DragListbox.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "librarylist/LibraryListGeometry.h"
#include "libraryops/LibraryOpsController.h"
#include "shell/IconDisplayButton.h"
#include "shell/Window1Controls.h"

#include "TestMain.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTableView>

using namespace lumicord;
using test::ShellFixture;

namespace {

// Cell sizes handed to the painter by paint(). The probes depend on them: x 78 and y 27 are the
// last pixel of a 79 by 28 cell.
constexpr QSize NameCell(203, 28);
constexpr QSize DateCell(79, 28);

// A window over a library of one song holding two riffs (the first flagged red) and one more riff.
struct Painted {
    Painted()
    {
        Preferences::setPrefs(std::make_unique<NamedStrings>());
        const QString intro = lib.riff(1, QStringLiteral("Intro"), 1);
        const QString hook = lib.riff(2, QStringLiteral("Hook"));
        lib.riff(3, QStringLiteral("Coda"), 9);
        song = lib.song(true, 1, QStringLiteral("First"));
        lib.alias(intro, song, 1);
        lib.alias(hook, song, 2);
        // The cast assigns only the LibraryFolders part and leaves the rest of the window state as
        // it was. It comes before the list is filled, so that the rows come from the fixture's
        // folders.
        static_cast<LibraryFolders &>(shell.w().state()) = lib.folders;
        controller().PopulateLibraryListbox();
        // ListCount() is read again on each pass because expanding a row adds rows below it, and
        // those have to be reached and expanded too.
        for (int r = 0; r < rows().ListCount(); ++r)
            rows().setExpanded(r, true);
    }

    LibraryListController &controller() { return shell.w().libraryList(); }
    LibraryRowModel &rows() { return controller().list().LibraryListbox(); }
    // Gives the first matching row, or -1 when there is none. A riff that also sits in a song has
    // more than one row. Row numbers shift when rows expand, collapse or move, so look the name up
    // again after such a step.
    int row(const QString &name) { return controller().list().GetLibraryListRowContainingName(name).value(0, -1); }

    // The window shown and painted, as the user first sees it.
    void show()
    {
        shell.w().show();
        // On failure QVERIFY does a bare return, so this helper has to return void. It leaves only
        // the helper: the calling test is marked failed but runs on.
        QVERIFY(QTest::qWaitForWindowExposed(&shell.w()));
        settle();
    }
    // The events posted so far handled: whatever the window repaints is painted.
    static void settle()
    {
        // Handling one event can post others, such as a repaint after a layout, so a single round
        // might stop too early.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // What the window shows now: the pixels it painted, not a fresh rendering.
    QImage seen() { return shell.w().screen()->grabWindow(shell.w().winId()).toImage(); }
    // A point of a list cell in the window.
    QPoint inWindow(int row, int column, QPoint inCell)
    {
        QTableView *list = shell.w().controls().LibraryListbox;
        // visualRect() answers in viewport coordinates, so the mapping starts at the viewport.
        // Starting at the list itself would miss any offset from its frame or header.
        const QRect cell = list->visualRect(rows().index(row, column));
        return list->viewport()->mapTo(&shell.w(), cell.topLeft() + inCell);
    }
    // How many pixels of a cell the window shows nearly white: the selected row's text.
    int whitePixels(int row, int column)
    {
        // Grabbed once before the loops, so that all pixels counted belong to the same picture.
        const QImage image = seen();
        QTableView *list = shell.w().controls().LibraryListbox;
        const QRect cell = list->visualRect(rows().index(row, column));
        int count = 0;
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                const QColor c = image.pixelColor(inWindow(row, column, QPoint(x, y)));
                // All three channels must pass 235. The plain fill #DADFE7 reaches only 231 and
                // the selection's top line #A5B1C9 only 201, so neither background is counted as
                // text.
                count += c.red() > 235 && c.green() > 235 && c.blue() > 235;
            }
        }
        return count;
    }

    QImage paint(int row, int column)
    {
        const QSize size = column == 0 ? NameCell : DateCell;
        QImage image(size, QImage::Format_RGB32);
        // Magenta is none of the expected colours, so a pixel the painter leaves untouched fails a
        // comparison with the fill.
        image.fill(Qt::magenta);
        QPainter g(&image);
        controller().LibraryListbox_CellBackgroundPaint(g, row, column, size);
        return image;
    }

    // Members are built in this order and destroyed in reverse, so the library is there before the
    // window and outlasts it.
    test::FixtureLibrary lib;
    ShellFixture shell;
    QString song;
};

QRgb at(const QImage &image, int x, int y)
{
    // pixel() returns alpha in the top byte, 0xFFDADFE7 for instance. Masking it off lets the
    // tests write plain 0xDADFE7.
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it
// supplies the rows for the slot of the same name, which then runs once per row.
class PaintTest : public QObject {
    Q_OBJECT
private slots:
    void cellBackgrounds()
    {
        Painted p;
        // An empty row below the last one: the fill alone, no badge.
        const QImage empty = p.paint(p.rows().ListCount() + 2, 1);
        // The first, a middle and the last pixel of the date cell.
        for (const QPoint probe : {QPoint(0, 0), QPoint(50, 14), QPoint(78, 27)})
            QCOMPARE(at(empty, probe.x(), probe.y()), QRgb(0xDADFE7));

        // The song's badge: 40 wide from x 30, its right edge at 70.
        const QImage badge = p.paint(p.row(QStringLiteral("First")), 1);
        // y 14 is the middle of the 28 high cell, where a rounded end reaches furthest out, so the
        // badge's full width can be measured there.
        QCOMPARE(at(badge, 31, 14), QRgb(0x80AFD9));
        QCOMPARE(at(badge, 68, 14), QRgb(0x80AFD9));
        QVERIFY(at(badge, 69, 14) != 0xDADFE7); // the rounded end, smoothed
        QCOMPARE(at(badge, 70, 14), QRgb(0xDADFE7));
        QCOMPARE(at(badge, 28, 14), QRgb(0xDADFE7));

        // Flag 1 at (3, 6); flag 9 draws nothing.
        const QImage flagged = p.paint(p.row(QStringLiteral("Intro")), 0);
        // The probe lies 3 right of and 3 below the flag's corner. The later probe at (6, 1) is
        // above y 6, so it must keep the fill even on the flagged row.
        QVERIFY(at(flagged, 6, 9) != 0xDADFE7);
        const QImage unflagged = p.paint(p.row(QStringLiteral("Coda")), 0);
        QCOMPARE(at(unflagged, 6, 9), QRgb(0xDADFE7));
        QCOMPARE(at(flagged, 6, 1), QRgb(0xDADFE7));

        // The selected row: the gradient under a top line of #A5B1C9.
        const int selected = p.row(QStringLiteral("Hook"));
        p.rows().setListIndex(selected);
        const QImage chosen = p.paint(selected, 0);
        QCOMPARE(at(chosen, 100, 0), QRgb(0xA5B1C9));
        // Only the blue byte is compared. The bottom colour has blue 0xB5, which is 181, and the
        // last pixel row is still one step short of it at 182.
        QCOMPARE(at(chosen, 100, 27) & 0xFF, QRgb(182)); // near the bottom colour #8696B5
    }

    void activeSongMark()
    {
        Painted p;
        const int songRow = p.row(QStringLiteral("First"));
        // With no song opened yet the mark's place shows the plain fill, which gives the last
        // check something to differ from.
        QCOMPARE(at(p.paint(songRow, 0), 9, 14), QRgb(0xDADFE7));
        p.rows().setListIndex(songRow);
        QCOMPARE(p.shell.w().state().ActiveSongFolder, p.song);
        // The mark stays on the song while a riff is selected.
        p.rows().setListIndex(p.row(QStringLiteral("Coda")));
        QCOMPARE(p.shell.w().state().ActiveSongFolder, p.song);
        // The song row is no longer selected here, so the changed pixel cannot come from the
        // selection gradient.
        QVERIFY(at(p.paint(songRow, 0), 9, 14) != 0xDADFE7);
    }

    void dragRowFirstInItsFolder()
    {
        Painted p;
        auto *list = qobject_cast<DragListbox *>(p.shell.w().controls().LibraryListbox);
        QVERIFY(list);
        p.shell.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.shell.w()));
        // The drag code takes the button state and position from this fake, and the test calls
        // tick() itself, so it need not wait for the timer.
        FakePointer &pointer = p.shell.fakes.pointer;
        const int coda = p.row(QStringLiteral("Coda"));
        const int riffs = p.row(QStringLiteral("RIFFS - ALL"));
        const auto centre = [list](int row) { return list->visualRect(list->model()->index(row, 0)).center(); };

        // A click released before the first tick is a click: nothing is dragged.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(coda));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(coda));
        // The release leaves the timer running. It is the first tick that tells a click from a
        // drag, by whether the button is still down.
        QVERIFY(list->DragTimer && list->DragTimer->isActive());
        QCOMPARE(list->DragTimer->interval(), 500);
        pointer.setButtonDown(false);
        list->tick();
        QVERIFY(!list->isDragging);
        QVERIFY(!list->DragTimer->isActive());
        QCOMPARE(p.rows().ListIndex(), coda);

        // Held at the tick: a drag, then ticks every 100 ms; the pointer in the lower half of the
        // "RIFFS - ALL" row puts the riff first in that folder.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(coda));
        pointer.setButtonDown(true);
        list->tick();
        QVERIFY(list->isDragging);
        QCOMPARE(list->DragTimer->interval(), 100);
        pointer.setGlobalPosition(list->viewport()->mapToGlobal(centre(riffs) + QPoint(0, 3)));
        list->CalculateRowNumberOfDragReorder();
        QCOMPARE(list->RowNumberDraggingOver, riffs);
        // No release event is sent this time. The tick finds the button up and carries out the
        // drop before it returns, so the folder can be read at once.
        pointer.setButtonDown(false);
        list->tick();
        QVERIFY(!list->isDragging);
        // The number before the dash is the riff's place. Coda moves from 3 to 1, so Intro and
        // Hook are renumbered to 2 and 3.
        QCOMPARE(QDir(p.lib.folders.AllRiffsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"1-Coda", "2-Intro", "3-Hook"}));
        QCOMPARE(p.rows().Cell(p.rows().ListIndex(), 0), QStringLiteral("Coda"));
        QCOMPARE(p.rows().ListIndex(), riffs + 1);
    }

    void renameInPlace_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("riffs");
        QTest::addColumn<int>("messages");
        QTest::newRow("riff renamed") << "Hook" << "Slow hook" << "Slow hook"
                                      << QStringList{"1-Intro", "2-Slow hook", "3-Coda"} << 0;
        QTest::newRow("slash refused") << "Hook" << "a/b" << "Hook" << QStringList{"1-Intro", "2-Hook", "3-Coda"} << 1;
        // "coda" differs from the existing "Coda" only in case, so a taken name is recognised
        // regardless of case.
        QTest::newRow("taken name refused") << "Hook" << "coda" << "Hook"
                                            << QStringList{"1-Intro", "2-Hook", "3-Coda"} << 1;
        QTest::newRow("song renamed") << "First" << "Later" << "Later" << QStringList{"1-Intro", "2-Hook", "3-Coda"} << 0;
    }
    void renameInPlace()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, riffs);
        QFETCH(int, messages);
        Painted p;
        p.shell.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.shell.w()));
        QTableView *list = p.shell.w().controls().LibraryListbox;
        const int at = p.row(row);
        // The handler is called without a real click and takes no row, so the clicked row is set
        // by hand.
        p.shell.w().state().mLastClickRow = at;
        p.controller().LibraryListbox_DoubleClick();
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // The whole name starts out selected, without the number that its folder carries on disk.
        QCOMPARE(editor->selectedText(), row);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view ends the edit on its next turn.
        QCoreApplication::processEvents();
        QCOMPARE(p.rows().Cell(at, 0), shown);
        // The cell is read-only again after the edit, whether the name was accepted or refused.
        QVERIFY(!p.rows().CellEditable(at, 0));
        QCOMPARE(p.shell.fakes.messageDialog.requests().size(), messages);
        QCOMPARE(QDir(p.lib.folders.AllRiffsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), riffs);
        // Every row of the item shows the name the disk holds.
        SongRiffDatabase database;
        PathRepointer journal;
        // A second list read from the same folders, with its own database and journal, shows what
        // the disk holds independently of the window. Hook appears both in the song and under all
        // riffs, so a rename that updated only one of its rows would make the lists differ.
        LibraryList rebuilt(p.lib.folders, database, journal);
        rebuilt.PopulateLibraryListbox();
        for (int i = 0; i < rebuilt.LibraryListbox().ListCount(); ++i)
            rebuilt.LibraryListbox().setExpanded(i, true);
        QStringList before, after;
        for (int i = 0; i < p.rows().ListCount(); ++i)
            before << p.rows().Cell(i, 0);
        for (int i = 0; i < rebuilt.LibraryListbox().ListCount(); ++i)
            after << rebuilt.LibraryListbox().Cell(i, 0);
        QCOMPARE(before, after);
    }

    void reconstructingOpensNothing()
    {
        Painted p;
        // While this is set, selecting a row must not open it. Without it, the same selection of
        // "First" fills ActiveSongFolder, as activeSongMark() checks.
        p.shell.w().state().IsReconstructingRows = true;
        p.rows().setListIndex(p.row(QStringLiteral("First")));
        QVERIFY(p.shell.w().state().ActiveSongFolder.isEmpty());
        p.rows().setListIndex(p.row(QStringLiteral("Coda")));
        QVERIFY(!p.shell.w().state().SelectedSongRiff);
    }

    void flagShownAtOnce()
    {
        Painted p;
        p.show();
        const int hook = p.row(QStringLiteral("Hook"));
        // Selected before the first grab, so that the flag is the only change between the two
        // pictures.
        p.rows().setListIndex(hook);
        p.settle();
        const QPoint cloth = p.inWindow(hook, 0, QPoint(8, 11));
        const QColor before = p.seen().pixelColor(cloth);
        p.shell.w().libraryOps().SetFlagColorOfSelectedItem(6);
        p.settle();
        // The green flag shows on the selected row without anything else happening.
        const QColor after = p.seen().pixelColor(cloth);
        // The margin of 40 rules out the selection itself, whose blue is above its green: #A5B1C9
        // has green 177 and blue 201.
        QVERIFY2(after.green() > after.red() + 40 && after.green() > after.blue() + 40 && after != before,
                 qPrintable(after.name()));
    }

    void newRiffShowsItsDate()
    {
        Painted p;
        p.show();
        p.shell.w().libraryOps().CreateRiffButtonPressed();
        p.settle();
        const int row = p.rows().ListIndex();
        QVERIFY(row >= 0);
        // Checks the text before the pixels, so a missing date fails here and not as a drawing
        // error.
        QVERIFY(ListGeometry::cellDate(p.rows().Cell(row, 1)).isValid());
        // The selected row's date is drawn in white on the selection.
        QVERIFY(p.whitePixels(row, 1) > 10);
    }

    void cellDates_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QDate>("date");
        QTest::newRow("date") << "2024-10-16" << QDate(2024, 10, 16);
        QTest::newRow("date and time") << "2026-12-17 12:20:00" << QDate(2026, 12, 17);
        QTest::newRow("single digits") << "2025-3-7" << QDate(2025, 3, 7);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("no date") << "Unspecified" << QDate();
        // A day that does not exist gives an invalid date; it does not roll over into March.
        QTest::newRow("no such day") << "2025-02-30" << QDate();
    }
    void cellDates()
    {
        QFETCH(QString, cell);
        QFETCH(QDate, date);
        QCOMPARE(ListGeometry::cellDate(cell), date);
    }

    void dropOpensTheSong_data()
    {
        QTest::addColumn<bool>("expanded");
        // Rows below the song's own row. The song already holds two riffs, so the last place is 3
        // and the first is 1.
        QTest::addColumn<int>("place");
        QTest::newRow("collapsed song: the riff comes last") << false << 3;
        QTest::newRow("open song: the riff comes first") << true << 1;
    }
    void dropOpensTheSong()
    {
        QFETCH(bool, expanded);
        QFETCH(int, place);
        Painted p;
        p.show();
        p.rows().setExpanded(p.row(QStringLiteral("First")), expanded);
        p.controller().LibraryListbox_DragReorderRows(p.row(QStringLiteral("Coda")), p.row(QStringLiteral("First")));
        p.settle();
        // Looked up again because the drop moves rows.
        const int song = p.row(QStringLiteral("First"));
        QVERIFY(p.rows().Expanded(song));
        QCOMPARE(p.rows().Cell(song + place, 0), QStringLiteral("Coda"));
        QCOMPARE(p.lib.names(p.song).size(), 3);
    }

    void flagPickerShowsPictures()
    {
        Painted p;
        // The answer is set before the menu opens, as no user is there to choose. Picking 5 leaves
        // the button on icon 6, one more than the value picked.
        p.shell.fakes.popupMenu.pick(5);
        p.shell.w().libraryOps().FlagPickerButton_Action();
        const PopupMenuRequest menu = p.shell.fakes.popupMenu.requests().last();
        QCOMPARE(menu.items.size(), 9);
        for (int i = 0; i < menu.items.size(); ++i) {
            QVERIFY(menu.items.at(i).text.isEmpty());
            QVERIFY(!menu.items.at(i).picture.isNull());
            // Comparing each picture with all earlier ones covers every pair, 36 for nine items.
            for (int j = 0; j < i; ++j)
                QVERIFY(menu.items.at(i).picture != menu.items.at(j).picture);
        }
        QCOMPARE(p.shell.w().controls().FlagButton->IconNumber, 6);
    }

    void expandCollapseKeepsSelection()
    {
        Painted p;
        const int coda = p.row(QStringLiteral("Coda"));
        p.rows().setListIndex(coda);
        const int top = p.row(QStringLiteral("SONGS - COMPLETED"));
        p.rows().setExpanded(top, false);
        // Compared by name because collapsing the folder changes the numbers of the rows below it.
        QCOMPARE(p.rows().Cell(p.rows().ListIndex(), 0), QStringLiteral("Coda"));
        p.rows().setExpanded(top, true);
        QCOMPARE(p.rows().Cell(p.rows().ListIndex(), 0), QStringLiteral("Coda"));
    }
};

// PaintTest is declared in a .cpp file, so the moc output included below is what defines its
// meta-object; it must come after the class.
LUMICORD_TEST_MAIN_WIDGETS(PaintTest)
#include "tst_paint.moc"
