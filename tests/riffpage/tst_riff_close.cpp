// The open riff closed for any reason (deleted, not found by a search, another riff selected by a
// preview): the page's picture on screen is the blank page under the start-up header, also after a
// minimise and after leaving search mode; the toolbar and the Riff menu offer exactly what the
// window's state allows; a click on a riff's row opens it.

#include "LibraryFixture.h"
#include "TestMain.h"

#include "../shell/ShellFixture.h"

#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "media/MediaController.h"
#include "media/MiniPickerViewCanvas.h"
#include "platform/fakes/FakeMessageDialog.h"
#include "riffpage/RiffHeaderPainter.h"
#include "search/SearchController.h"
#include "search/SearchCriteriaWindow.h"
#include "shell/Canvas.h"
#include "shell/CanvasToggleButton.h"
#include "shell/MenuBar1.h"
#include "shell/SlotControls.h"
#include "shell/TextField.h"
#include "slots/ExpandingFTC.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// A window over a library of two riffs, Blues with the keyword shuffle and Jazz with swing. The
// constructor pictures the page and header before a riff is opened, and the test compares later
// pictures with these.
struct ClosingWindow {
    ClosingWindow()
    {
        addRiffPagePictures(shell.pictures);
        // Assigns just the LibraryFolders part of the window's state and leaves its other fields
        // alone. It has to precede PopulateLibraryListbox(), which would otherwise list without
        // the fixture's folders.
        static_cast<LibraryFolders &>(w().state()) = fix.folders;
        w().slotControls().CloseControlArraysOnStartup();
        blues = fix.riff(1, QStringLiteral("Blues"), 0, QStringLiteral("shuffle"));
        jazz = fix.riff(2, QStringLiteral("Jazz"), 0, QStringLiteral("swing"));
        // Each riff gets one note, which is why the test expects exactly one text field once a
        // riff is open.
        for (const QString &folder : {blues, jazz}) {
            QFile note(folder + QStringLiteral("/1-Note.rtf"));
            if (!note.open(QIODevice::WriteOnly) || note.write("{\\rtf1\\ansi Lead sheet\\par}") < 0)
                qFatal("cannot write the fixture's note");
        }
        w().libraryList().PopulateLibraryListbox();
        w().show();
        // Adds what the window has beyond its central widget, so that the central widget itself is
        // asked to be 1242 by 843.
        w().resize(QSize(1242, 843) + (w().size() - w().centralWidget()->size()));
        w().ShowNormalView();
        settle();
        // Taken after settle(), when the window has been drawn, and before a click opens a riff.
        // The window must keep its size from here on, since images of different sizes never
        // compare equal.
        blankPage = onScreen(w().controls().SlotList);
        blankHeader = onScreen(w().controls().RiffHeader);
    }

    Window1 &w() { return shell.w(); }
    LibraryRowModel &rows() { return w().libraryList().list().LibraryListbox(); }
    static void settle()
    {
        // Several rounds, because handling one event can post others, such as a layout that asks
        // for a repaint.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    // What the window last drew of `widget`: its part of the window's own picture, not a fresh paint.
    QImage onScreen(QWidget *widget)
    {
        // Positions are in logical pixels but the grabbed pixmap is in device pixels. At a ratio
        // of 2, a 100 by 50 widget at (10, 20) is cut out as 200 by 100 at (40 / 2, 40).
        const QPoint at = widget->mapTo(&w(), QPoint(0, 0));
        const QPixmap all = w().screen()->grabWindow(w().winId());
        const qreal ratio = all.devicePixelRatio();
        return all.copy(QRect(at * ratio, widget->size() * ratio)).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Returns the first row whose first column is this name, or -1 when the list does not show it,
    // as with a riff in a collapsed group.
    int rowOf(const QString &name)
    {
        for (int r = 0; r < rows().ListCount(); ++r) {
            if (rows().Cell(r, 0) == name)
                return r;
        }
        return -1;
    }
    // Opens RIFFS - ALL and clicks the riff's row as the user does.
    void clickRow(const QString &name)
    {
        const int all = rowOf(QStringLiteral("RIFFS - ALL"));
        if (all >= 0 && !rows().Expanded(all))
            rows().setExpanded(all, true);
        // The riff's row is looked up after the expansion above, which can add rows and so change
        // the numbers.
        QTableView *view = w().controls().LibraryListbox;
        const int row = rowOf(name);
        // A failure here returns from this helper only; the test goes on and its own checks of the
        // selection then fail.
        QVERIFY2(row >= 0, qPrintable(name));
        // visualRect() gives viewport coordinates, so the click goes to the viewport and not to
        // the view.
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
    }
    void searchFor(const QString &keywords)
    {
        w().search().SearchButton_Action();
        SearchCriteriaWindow *criteria = w().search().criteriaWindow();
        QVERIFY(criteria);
        criteria->KeywordField->setText(keywords);
        criteria->SearchButton->click();
        settle();
    }
    // Plays the preview of each collage entry with this name. The player is given the entry's
    // index in the collage list, not its row in the library list.
    void previewInCollage(const QString &name)
    {
        w().ShowCollageView();
        // A copy of the list, so the loop's indexes hold even if a preview changes the window's
        // own list.
        const QList<SongRiffPtr> collage = w().collageList();
        for (int i = 0; i < collage.size(); ++i) {
            if (collage.at(i)->Name == name)
                w().media().PreviewPlayer_Play(i);
        }
        // Stopped before settle() runs the event loop, so that what it would start later stays out
        // of the test.
        w().controls().LoadMiniPickerMovieAndPlay->stop();
        settle();
    }

    // Declared before the window, hence built first and destroyed last: the library is there for
    // as long as the window is.
    FixtureLibrary fix;
    ShellFixture shell;
    QString blues, jazz;
    QImage blankPage, blankHeader;
};

// The commands that act on the open riff's page: toolbar button and menu items.
struct PageCommand {
    const char *button;
    // One button can stand for several menu items; the external file button goes with two, and
    // they must be enabled or disabled together with it.
    QList<const char *> items;
};
const QList<PageCommand> &addCommands()
{
    static const QList<PageCommand> commands{
        {"AddNoteButton", {"RiffAddNote"}},
        {"AddAudioButton", {"RiffRecordAudio"}},
        {"AddVideoButton", {"RiffRecordVideo"}},
        {"AddTranscriptionButton", {"RiffAddTranscription"}},
        {"AddExternalFileLinkButton", {"RiffAddLinkedFile", "FileImporttoCurrentRiff"}},
    };
    return commands;
}

// LeaveSearch and PreviewBack repeat SearchExcluding and PreviewOther with one more action, so
// each pair shows the state before and after the return.
enum class Step { DeleteOpen, SearchExcluding, SearchKeeping, LeaveSearch, PreviewOther, PreviewBack, PreviewOpen, ListView, CollageView };

} // namespace

// Every row opens Blues in a new window, performs one step, then checks which commands are
// enabled. Rows that end on the blank page go on to compare pictures and to open a riff again.
class RiffCloseTest : public QObject {
    Q_OBJECT
private slots:
    void enablingAndPageAfterEachStep_data()
    {
        // The flags are separate because a riff can be selected while its page is not in view: in
        // the list view open is true, yet add is false.
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("open");  // a riff stays selected
        QTest::addColumn<bool>("add");   // the page takes new slots
        QTest::addColumn<bool>("blank"); // the normal view shows the blank page
        QTest::newRow("Riff > Delete of the open riff") << Step::DeleteOpen << false << false << true;
        QTest::newRow("search not finding it") << Step::SearchExcluding << false << false << true;
        QTest::newRow("search finding it") << Step::SearchKeeping << true << true << false;
        QTest::newRow("search not finding it, then left") << Step::LeaveSearch << false << false << true;
        QTest::newRow("another riff's preview (collage)") << Step::PreviewOther << true << false << false;
        // In the collage the previewed Jazz counts as selected, but going back to the normal view
        // leaves no riff selected, not Blues again.
        QTest::newRow("another riff's preview, back to normal") << Step::PreviewBack << false << false << true;
        QTest::newRow("the open riff's preview, back to normal") << Step::PreviewOpen << true << true << false;
        QTest::newRow("list view") << Step::ListView << true << false << false;
        QTest::newRow("collage and back to normal") << Step::CollageView << true << true << false;
    }
    void enablingAndPageAfterEachStep()
    {
        QFETCH(Step, step);
        QFETCH(bool, open);
        QFETCH(bool, add);
        QFETCH(bool, blank);
        ClosingWindow c;
        c.clickRow(QStringLiteral("Blues"));
        QVERIFY(c.w().state().SelectedSongRiff);
        QCOMPARE(c.w().slotControls().SlotTextField.count(), 1);
        // Shows that an open riff looks different from the blank page; without this the later
        // comparisons could pass on a page that never changed.
        QVERIFY(c.onScreen(c.w().controls().SlotList) != c.blankPage);

        switch (step) {
        case Step::DeleteOpen:
            // The answer must be set before the command is chosen, because the deletion asks for
            // it while choose() runs.
            c.shell.fakes.messageDialog.press(MessageButton::Action);
            QVERIFY(c.w().menuBar1().choose(QStringLiteral("RiffDelete")));
            break;
        case Step::SearchExcluding:
        case Step::LeaveSearch:
            // The keyword belongs to Jazz, so the open Blues drops out of the result.
            c.searchFor(QStringLiteral("swing"));
            // The same action that opened the search leaves it when called again.
            if (step == Step::LeaveSearch)
                c.w().search().SearchButton_Action();
            break;
        case Step::SearchKeeping:
            c.searchFor(QStringLiteral("shuffle"));
            break;
        case Step::PreviewOther:
        case Step::PreviewBack:
            c.previewInCollage(QStringLiteral("Jazz"));
            if (step == Step::PreviewBack)
                c.w().ShowNormalView();
            break;
        case Step::PreviewOpen:
            c.previewInCollage(QStringLiteral("Blues"));
            c.w().ShowNormalView();
            // Previewing the riff that is already open must neither drop its note's control nor
            // add a second one.
            QCOMPARE(c.w().slotControls().SlotTextField.count(), 1);
            break;
        case Step::ListView:
            c.w().ShowListView();
            break;
        case Step::CollageView:
            c.w().ShowCollageView();
            c.w().ShowNormalView();
            break;
        }
        c.settle();

        // A reference, so the checks after the last click read the selection as it is then.
        const Window1State &state = c.w().state();
        QCOMPARE(bool(state.SelectedSongRiff), open);
        for (const PageCommand &command : addCommands()) {
            QCOMPARE(qobject_cast<QWidget *>(c.w().named(QLatin1String(command.button)))->isEnabled(), add);
            for (const char *item : command.items)
                QVERIFY2(c.w().menuBar1().item(QLatin1String(item))->isEnabled() == add, item);
        }
        // These two need a selected riff but not its page, so they stay enabled in the list view
        // and the collage.
        for (const char *item : {"RiffChangeDate", "FileExport"})
            QVERIFY2(c.w().menuBar1().item(QLatin1String(item))->isEnabled() == open, item);
        if (!blank)
            return;

        // The window's picture, not a fresh paint: nothing of the closed riff is left in it.
        QCOMPARE(c.w().slotControls().SlotTextField.count(), 0);
        QVERIFY(!c.w().controls().KeywordField->isVisible());
        QCOMPARE(c.onScreen(c.w().controls().SlotList), c.blankPage);
        QCOMPARE(c.onScreen(c.w().controls().RiffHeader), c.blankHeader);
        // Restoring makes the window draw itself again, which must not bring the closed riff back.
        c.w().showMinimized();
        c.settle();
        c.w().showNormal();
        c.settle();
        QCOMPARE(c.onScreen(c.w().controls().SlotList), c.blankPage);

        // Whatever closed it, a click on a riff's row opens that riff.
        const QString again = step == Step::DeleteOpen || step == Step::SearchExcluding ? QStringLiteral("Jazz")
                                                                                         : QStringLiteral("Blues");
        // Jazz is clicked where Blues is gone or filtered out, after the deletion and during the
        // excluding search. In the other blank rows Blues is listed again and is itself reopened.
        c.clickRow(again);
        QVERIFY(state.SelectedSongRiff);
        QCOMPARE(state.SelectedSongRiff->Name, again);
        QCOMPARE(c.w().slotControls().SlotTextField.count(), 1);
        QVERIFY(qobject_cast<QWidget *>(c.w().named(QStringLiteral("AddNoteButton")))->isEnabled());
        QVERIFY(c.onScreen(c.w().controls().SlotList) != c.blankPage);
    }
};

LUMICORD_TEST_MAIN_WIDGETS(RiffCloseTest)
#include "tst_riff_close.moc"
