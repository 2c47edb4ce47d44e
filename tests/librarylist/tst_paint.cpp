#include "../shell/ShellFixture.h"

#include "../library/LibraryFixture.h"

#include "library/NamedStrings.h"
#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/DragListbox.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "shell/Window1Controls.h"

#include "TestMain.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>

using namespace lumicord;
using test::ShellFixture;

namespace {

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
        static_cast<LibraryFolders &>(shell.w().state()) = lib.folders;
        controller().PopulateLibraryListbox();
        for (int r = 0; r < rows().ListCount(); ++r)
            rows().setExpanded(r, true);
    }

    LibraryListController &controller() { return shell.w().libraryList(); }
    LibraryRowModel &rows() { return controller().list().LibraryListbox(); }
    int row(const QString &name) { return controller().list().GetLibraryListRowContainingName(name).value(0, -1); }

    QImage paint(int row, int column)
    {
        const QSize size = column == 0 ? NameCell : DateCell;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter g(&image);
        controller().LibraryListbox_CellBackgroundPaint(g, row, column, size);
        return image;
    }

    test::FixtureLibrary lib;
    ShellFixture shell;
    QString song;
};

QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

class PaintTest : public QObject {
    Q_OBJECT
private slots:
    void cellBackgrounds()
    {
        Painted p;
        // An empty row below the last one: the fill alone, no badge.
        const QImage empty = p.paint(p.rows().ListCount() + 2, 1);
        for (const QPoint probe : {QPoint(0, 0), QPoint(50, 14), QPoint(78, 27)})
            QCOMPARE(at(empty, probe.x(), probe.y()), QRgb(0xDADFE7));

        // The song's badge: 40 wide from x 30, its right edge at 70.
        const QImage badge = p.paint(p.row(QStringLiteral("First")), 1);
        QCOMPARE(at(badge, 31, 14), QRgb(0x80AFD9));
        QCOMPARE(at(badge, 68, 14), QRgb(0x80AFD9));
        QVERIFY(at(badge, 69, 14) != 0xDADFE7); // the rounded end, smoothed
        QCOMPARE(at(badge, 70, 14), QRgb(0xDADFE7));
        QCOMPARE(at(badge, 28, 14), QRgb(0xDADFE7));

        // Flag 1 at (3, 6); flag 9 draws nothing.
        const QImage flagged = p.paint(p.row(QStringLiteral("Intro")), 0);
        QVERIFY(at(flagged, 6, 9) != 0xDADFE7);
        const QImage unflagged = p.paint(p.row(QStringLiteral("Coda")), 0);
        QCOMPARE(at(unflagged, 6, 9), QRgb(0xDADFE7));
        QCOMPARE(at(flagged, 6, 1), QRgb(0xDADFE7));

        // The selected row: the gradient under a top line of #A5B1C9.
        const int selected = p.row(QStringLiteral("Hook"));
        p.rows().setListIndex(selected);
        const QImage chosen = p.paint(selected, 0);
        QCOMPARE(at(chosen, 100, 0), QRgb(0xA5B1C9));
        QCOMPARE(at(chosen, 100, 27) & 0xFF, QRgb(182)); // near the bottom colour #8696B5
    }

    void activeSongMark()
    {
        Painted p;
        const int songRow = p.row(QStringLiteral("First"));
        QCOMPARE(at(p.paint(songRow, 0), 9, 14), QRgb(0xDADFE7));
        p.rows().setListIndex(songRow);
        QCOMPARE(p.shell.w().state().ActiveSongFolder, p.song);
        // The mark stays on the song while a riff is selected.
        p.rows().setListIndex(p.row(QStringLiteral("Coda")));
        QCOMPARE(p.shell.w().state().ActiveSongFolder, p.song);
        QVERIFY(at(p.paint(songRow, 0), 9, 14) != 0xDADFE7);
    }

    void dragRowFirstInItsFolder()
    {
        Painted p;
        auto *list = qobject_cast<DragListbox *>(p.shell.w().controls().LibraryListbox);
        QVERIFY(list);
        p.shell.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.shell.w()));
        FakePointer &pointer = p.shell.fakes.pointer;
        const int coda = p.row(QStringLiteral("Coda"));
        const int riffs = p.row(QStringLiteral("RIFFS - ALL"));
        const auto centre = [list](int row) { return list->visualRect(list->model()->index(row, 0)).center(); };

        // A click released before the first tick is a click: nothing is dragged.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(coda));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(coda));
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
        pointer.setButtonDown(false);
        list->tick();
        QVERIFY(!list->isDragging);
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
        p.shell.w().state().mLastClickRow = at;
        p.controller().LibraryListbox_DoubleClick();
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->selectedText(), row);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view ends the edit on its next turn.
        QCoreApplication::processEvents();
        QCOMPARE(p.rows().Cell(at, 0), shown);
        QVERIFY(!p.rows().CellEditable(at, 0));
        QCOMPARE(p.shell.fakes.messageDialog.requests().size(), messages);
        QCOMPARE(QDir(p.lib.folders.AllRiffsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), riffs);
        // Every row of the item shows the name the disk holds.
        SongRiffDatabase database;
        PathRepointer journal;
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
        p.shell.w().state().IsReconstructingRows = true;
        p.rows().setListIndex(p.row(QStringLiteral("First")));
        QVERIFY(p.shell.w().state().ActiveSongFolder.isEmpty());
        p.rows().setListIndex(p.row(QStringLiteral("Coda")));
        QVERIFY(!p.shell.w().state().SelectedSongRiff);
    }

    void expandCollapseKeepsSelection()
    {
        Painted p;
        const int coda = p.row(QStringLiteral("Coda"));
        p.rows().setListIndex(coda);
        const int top = p.row(QStringLiteral("SONGS - COMPLETED"));
        p.rows().setExpanded(top, false);
        QCOMPARE(p.rows().Cell(p.rows().ListIndex(), 0), QStringLiteral("Coda"));
        p.rows().setExpanded(top, true);
        QCOMPARE(p.rows().Cell(p.rows().ListIndex(), 0), QStringLiteral("Coda"));
    }
};

LUMICORD_TEST_MAIN_WIDGETS(PaintTest)
#include "tst_paint.moc"
