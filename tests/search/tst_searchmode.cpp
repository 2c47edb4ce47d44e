// Search mode on a main window with fake ports: the toolbar toggle opens the criteria window, a
// search narrows the list and the collage, the open riff closes (its notes kept) when it is not
// found, leaving rebuilds the list as it was; the date picker and the Change Date dialog.

#include "LibraryFixture.h"
#include "TestMain.h"

#include "../librarylist/ListTrees.h"
#include "../shell/ShellFixture.h"

#include "library/RiffInfoFile.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeModalWindows.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "search/CalBlock.h"
#include "search/CalendarDialog.h"
#include "search/SearchController.h"
#include "search/SearchCriteriaWindow.h"
#include "shell/CanvasToggleButton.h"
#include "shell/LibraryStorageController.h"
#include "shell/SlotControls.h"
#include "slots/ExpandingFTC.h"
#include "slots/SlotsController.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Lists the visible rows, indented by one blank per level, with "+" after an open one.
QStringList shown(const LibraryRowModel &rows)
{
    QStringList names;
    for (int r = 0; r < rows.ListCount(); ++r)
        names << QString(rows.depth(r), QLatin1Char(' ')) + rows.Cell(r, 0) + (rows.Expanded(r) ? "+" : "");
    return names;
}

struct SearchWindow {
    // Writes two riffs and a song that uses both, then populates the window's list from them. Only
    // "slow shuffle" contains the word the tests search for, so Slow blues is found and Jazz is
    // not.
    SearchWindow()
    {
        addRiffPagePictures(shell.pictures);
        // Assigns only the LibraryFolders part of the window state and leaves the rest alone. It
        // must come before the list is populated, or the build would not look in the fixture's
        // folders.
        static_cast<LibraryFolders &>(w().state()) = fix.folders;
        w().slotControls().CloseControlArraysOnStartup();
        blues = fix.riff(1, QStringLiteral("Slow blues"), 0, QStringLiteral("slow shuffle"));
        jazz = fix.riff(2, QStringLiteral("Jazz"), 0, QStringLiteral("swing"));
        const QString song = fix.song(false, 1, QStringLiteral("Tune"));
        fix.alias(blues, song, 1);
        fix.alias(jazz, song, 2);
        w().libraryList().PopulateLibraryListbox();
        // The date picker opens on the clock's day, so fixing it keeps the expected dates
        // independent of the day the test runs.
        clock().setNow(QDateTime(QDate(2009, 2, 17), QTime(10, 0)));
    }

    Window1 &w() { return shell.w(); }
    SearchController &search() { return w().search(); }
    LibraryRowModel &rows() { return w().libraryList().list().LibraryListbox(); }
    FakeClock &clock() { return static_cast<FakeClock &>(*shell.fakes.ports.clock); }
    FakeModalWindows &modal() { return static_cast<FakeModalWindows &>(*shell.fakes.ports.modalWindows); }
    // Opens every visible row with this text. The row count is read anew on each pass because
    // opening a row adds its children below it.
    void expand(const QString &text)
    {
        for (int r = 0; r < rows().ListCount(); ++r) {
            if (rows().Cell(r, 0) == text)
                rows().setExpanded(r, true);
        }
    }
    // Runs a whole search the way a user does: open the criteria window, type keywords, click
    // Search. Call it only outside search mode, because the same toolbar action leaves the mode
    // when it is on.
    void searchFor(const QString &keywords)
    {
        search().SearchButton_Action();
        SearchCriteriaWindow *criteria = search().criteriaWindow();
        // A failed check returns only from this helper; the calling test goes on.
        QVERIFY(criteria);
        criteria->KeywordField->setText(keywords);
        criteria->SearchButton->click();
    }
    // Looks a record up by its full folder path and gives null when the database has none.
    SongRiffPtr record(const QString &folder)
    {
        for (const SongRiffPtr &r : shell.database.riffs()) {
            if (r->SongRiffFolder == folder)
                return r;
        }
        return nullptr;
    }

    // Declared before the shell, so the library outlives the window that uses it.
    FixtureLibrary fix;
    ShellFixture shell;
    QString blues, jazz;
};

} // namespace

class SearchModeTest : public QObject {
    Q_OBJECT
private slots:
    // The criteria window opens ready for typing, in its name field.
    void criteriaWindowTakesTypingInItsNameField()
    {
        SearchWindow s;
        s.search().SearchButton_Action();
        SearchCriteriaWindow *criteria = s.search().criteriaWindow();
        QVERIFY(criteria);
        QCOMPARE(criteria->focusWidget(), static_cast<QWidget *>(criteria->NameField));
    }

    void searchAndLeave()
    {
        SearchWindow s;
        s.expand(QStringLiteral("SONGS - IN PROGRESS"));
        s.expand(QStringLiteral("RIFFS - ALL"));
        // This snapshot holds the rows and their nesting but not which of them are open; it still
        // matches at the end although Tune has been opened in between.
        const QStringList before = treeOf(s.rows());

        s.searchFor(QStringLiteral("SLOW"));
        QVERIFY(s.w().state().SearchIsShown);
        QVERIFY(s.w().controls().SearchButton->Value);
        // The criteria window does not have to be gone at once, so this keeps checking while
        // events are processed.
        QTRY_VERIFY(!s.search().criteriaWindow());
        QCOMPARE(s.w().collageList(), QList<SongRiffPtr>{s.record(s.blues)});
        QCOMPARE(shown(s.rows()), (QStringList{"SONGS - COMPLETED", "SONGS - IN PROGRESS+", " Tune", "RIFFS - ALL+",
                                               " Slow blues", "RIFFS - UNUSED"}));
        // Opened in the result list only. The full list must show it open after the search is
        // left.
        s.expand(QStringLiteral("Tune"));

        s.search().SearchButton_Action(); // leave
        QVERIFY(!s.w().state().SearchIsShown);
        QVERIFY(!s.w().controls().SearchButton->Value);
        QCOMPARE(treeOf(s.rows()), before);
        QCOMPARE(treeOf(s.rows()), rebuiltTree(s.fix.folders));
        QCOMPARE(shown(s.rows()), (QStringList{"SONGS - COMPLETED", "SONGS - IN PROGRESS+", " Tune+", "  Slow blues",
                                               "  Jazz", "RIFFS - ALL+", " Slow blues", " Jazz", "RIFFS - UNUSED"}));
        // The collage goes back to both riffs along with the list.
        QCOMPARE(s.w().collageList().size(), 2);
    }

    void cancelAndLeaveWhileOpen()
    {
        SearchWindow s;
        // The toggle is pressed as soon as the criteria window opens, while SearchIsShown waits
        // for an actual search. Cancelling therefore has to release the button again.
        s.w().RiffSearch_Action();
        QVERIFY(s.w().controls().SearchButton->Value);
        s.search().criteriaWindow()->CancelButton->click();
        QVERIFY(!s.w().controls().SearchButton->Value);
        QVERIFY(!s.w().state().SearchIsShown);
        // Only the four closed top folders, the same as before the search was opened.
        QCOMPARE(s.rows().ListCount(), 4);

        // Leaving search mode with the criteria window still open closes it.
        s.w().RiffSearch_Action();
        QVERIFY(s.search().criteriaWindow());
        // The same action that opened the window closes it on the second call.
        s.w().RiffSearch_Action();
        QVERIFY(!s.w().controls().SearchButton->Value);
        QTRY_VERIFY(!s.search().criteriaWindow());
    }

    void openRiffNotFoundClosesWithItsNotesSaved()
    {
        SearchWindow s;
        // Only the folder and name are filled in, which is enough for the page to have an open
        // riff whose notes can be saved to the Jazz folder.
        auto riff = std::make_shared<SongRiff>();
        riff->SongRiffFolder = s.jazz;
        riff->Name = QStringLiteral("Jazz");
        s.w().state().SelectedSongRiff = riff;
        s.w().riffSlots().CreateNoteSlot();
        // Writes straight into the slot's document. Nothing in the test saves it, so the text can
        // reach the disk only through the closing of the riff.
        QTextCursor cursor(s.w().slotControls().SlotTextField(0)->document());
        cursor.insertText(QStringLiteral("typed, not saved"));

        s.searchFor(QStringLiteral("slow"));
        QVERIFY(!s.w().state().SelectedSongRiff);
        QVERIFY(!s.w().state().ProgressionMenuState);
        // Joins the contents of all files in the riff's folder, so the check does not depend on
        // which file holds the notes.
        QByteArray saved;
        for (const QString &name : QDir(s.jazz).entryList(QDir::Files)) {
            QFile file(QDir(s.jazz).filePath(name));
            if (file.open(QIODevice::ReadOnly))
                saved += file.readAll();
        }
        QVERIFY(saved.contains("typed, not saved"));
    }

    void datePicker_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("after");
        // 17 February 2009 is shown first; February 2009 starts on a Sunday.
        QTest::newRow("OK without a day empties") << "1/1/09" << QList<QPoint>{} << true << "";
        // The click at (160, 10) steps on to March 2009, which also starts on a Sunday. Then (40,
        // 30) hits column 1 of row 0, Monday the 2nd.
        QTest::newRow("step on, a day, OK") << "" << QList<QPoint>{{160, 10}, {40, 30}} << true << "3/2/09";
        // Column 4 of row 5 has no day in February 2009. The click still counts as a choice and
        // yields the day already shown, the 17th.
        QTest::newRow("empty cell keeps today's day") << "" << QList<QPoint>{{100, 130}} << true << "2/17/09";
        QTest::newRow("below the grid chooses nothing") << "" << QList<QPoint>{{100, 140}} << true << "";
        // Two clicks at (5, 10) lead from February 2009 to December 2008, which starts on a
        // Monday. The click at (140, 30) hits Saturday in the first row, the 6th.
        QTest::newRow("back from January") << "" << QList<QPoint>{{5, 10}, {5, 10}, {140, 30}} << true << "12/6/08";
        QTest::newRow("cancel keeps the field") << "1/1/09" << QList<QPoint>{{40, 30}} << false << "1/1/09";
    }
    void datePicker()
    {
        QFETCH(QString, before);
        QFETCH(QList<QPoint>, clicks);
        QFETCH(bool, ok);
        QFETCH(QString, after);
        SearchWindow s;
        s.search().SearchButton_Action();
        SearchCriteriaWindow *criteria = s.search().criteriaWindow();
        criteria->ToDateField->setText(before);
        // Only stores the script for the next dialog. It runs during the button click further
        // down, so the locals it captures by reference are still alive.
        s.modal().play([&](QDialog &dialog) {
            QCOMPARE(dialog.windowModality(), Qt::WindowModal);
            auto &calendar = *static_cast<CalendarDialog &>(dialog).CalBlock1;
            for (const QPoint &at : clicks)
                calendar.MouseDown(at.x(), at.y());
            (ok ? static_cast<CalendarDialog &>(dialog).OKButton : static_cast<CalendarDialog &>(dialog).CancelButton)->click();
        });
        criteria->DateToButton->click();
        // Proves that the dialog was really shown; without it, the rows that expect an unchanged
        // field could pass with no dialog at all.
        QCOMPARE(s.modal().shownCount(), 1);
        QCOMPARE(criteria->ToDateField->text(), after);
        // The button beside the To field must not touch the From field.
        QVERIFY(criteria->FromDateField->text().isEmpty());
    }

    void changeRiffDate_data()
    {
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QDate>("date");
        // The fixture's riffs are dated 5 April 2023.
        QTest::newRow("step on two months, cancel") << QList<QPoint>{{160, 10}, {160, 10}} << false << QDate(2023, 4, 5);
        // Unlike the picker for the search fields, OK without a chosen day still gives a date
        // here: the 5th is carried over into May.
        QTest::newRow("step on a month, OK") << QList<QPoint>{{160, 10}} << true << QDate(2023, 5, 5);
        // April 2023 starts on a Saturday, so its 30th is a Sunday alone in the sixth row: column
        // 0, row 5.
        QTest::newRow("a day, OK") << QList<QPoint>{{20, 130}} << true << QDate(2023, 4, 30);
    }
    void changeRiffDate()
    {
        QFETCH(QList<QPoint>, clicks);
        QFETCH(bool, ok);
        QFETCH(QDate, date);
        SearchWindow s;
        s.expand(QStringLiteral("RIFFS - ALL"));
        // The database's own record, not a copy, so the new date can be read from it afterwards.
        const SongRiffPtr riff = s.record(s.blues);
        s.w().state().SelectedSongRiff = riff;
        s.modal().play([&](QDialog &dialog) {
            auto &d = static_cast<CalendarDialog &>(dialog);
            // Another riff opening meanwhile does not change which riff the dialog dates.
            s.w().state().SelectedSongRiff = s.record(s.jazz);
            for (const QPoint &at : clicks)
                d.CalBlock1->MouseDown(at.x(), at.y());
            (ok ? d.OKButton : d.CancelButton)->click();
        });
        s.w().riffPage().ChangeRiffDate();
        QCOMPARE(riff->CreationDate, std::optional<QDate>(date));
        // Jazz was the selected riff when the dialog closed and must still have its old date.
        QCOMPARE(s.record(s.jazz)->CreationDate, std::optional<QDate>(QDate(2023, 4, 5)));
        // The date has to reach the riff's info file on disk, not just the record in memory.
        QFile info(QDir(s.blues).filePath(riffInfoFileName()));
        QVERIFY(info.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(info.readAll()).contains(date.toString(Qt::ISODate)));
        // Row 3 is Slow blues: the first three rows are top folders, and the third, RIFFS - ALL,
        // is open.
        QCOMPARE(s.rows().CellTag(3)->field(RowField::CreationDate), date.toString(Qt::ISODate));
    }
};

// The widgets variant is needed because these tests create real windows, which Qt allows only
// under a QApplication. The moc file is included below because the Q_OBJECT class is defined in a
// source file.
LUMICORD_TEST_MAIN_WIDGETS(SearchModeTest)
#include "tst_searchmode.moc"
