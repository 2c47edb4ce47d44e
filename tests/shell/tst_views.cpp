#include "ShellFixture.h"

#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "media/MiniPickerViewCanvas.h"
#include "shell/Canvas.h"
#include "shell/CanvasToggleButton.h"
#include "shell/MenuBar1.h"
#include "shell/TextField.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

using namespace lumicord;
using test::ShellFixture;

namespace {

void resizeContent(Window1 &w, QSize content)
{
    w.resize(content + (w.size() - w.contentSize()));
    QTRY_COMPARE(w.contentSize(), content);
}

QString downButtons(const Window1 &w)
{
    QStringList down;
    if (w.controls().ViewListButton->Value)
        down << "list";
    if (w.controls().ViewNormalButton->Value)
        down << "normal";
    if (w.controls().ViewMiniPickerButton->Value)
        down << "collage";
    return down.join(' ');
}

} // namespace

class ViewsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { test::forgetPreferences(); }
    void geometry_data();
    void geometry();
    void viewButtonsStayDownOnASecondClick();
    void collageKeysOpenTheNeighbour();
    void escapeCancelsACapture_data();
    void escapeCancelsACapture();
};

void ViewsTest::geometry_data()
{
    QTest::addColumn<QSize>("content");
    QTest::newRow("designed") << QSize(1242, 843);
    QTest::newRow("widest, lowest") << QSize(2000, 740);
}

void ViewsTest::geometry()
{
    QFETCH(QSize, content);
    ShellFixture f;
    Window1 &w = f.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    resizeContent(w, content);
    const Window1Controls &c = w.controls();
    const int listHeight = content.height() - 28;
    const int pageHeight = content.height() - 28 - 182;

    // The view buttons stand centred between the Add Transcription button and the right edge
    // (placed when the window opens and whenever it is resized).
    w.PositionViewButtons();
    const int list = qRound(490 + (content.width() - 115 - 490) / 2.0 - 58.5);
    QCOMPARE(w.controlRect("ViewListButton").left(), list);
    QCOMPARE(w.controlRect("ViewNormalButton").left(), list + 39);
    QCOMPARE(w.controlRect("ViewMiniPickerButton").left(), list + 79);

    // List view: the list alone across the window, with its heading row.
    w.ShowListView();
    QCOMPARE(downButtons(w), QStringLiteral("list"));
    QCOMPARE(w.controlRect("LibraryListbox"), QRect(0, 0, content.width(), listHeight));
    QVERIFY(!c.SlotList->isVisible() && !c.ScrollBar1->isVisible() && !c.RiffHeader->isVisible());
    QVERIFY(!c.KeywordField->isVisible() && !c.MiniPickerView->isVisible());
    QVERIFY(c.LibraryListbox->horizontalHeader()->isVisible());
    QCOMPARE(c.LibraryListbox->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Scale Dir"));
    QCOMPARE(c.LibraryListbox->columnWidth(0), 204);
    QCOMPARE(c.LibraryListbox->columnWidth(21), 160);
    QVERIFY(c.LibraryListbox->isColumnHidden(2) && c.LibraryListbox->isColumnHidden(4));
    QVERIFY(!c.LibraryListbox->isColumnHidden(5));
    QCOMPARE(w.state().RepetitionCount, 10);
    QVERIFY(c.RefreshWindowWithRepeat->isActive());
    // The list follows the window while it is shown.
    resizeContent(w, content + QSize(0, 100));
    QCOMPARE(w.controlRect("LibraryListbox"), QRect(0, 0, content.width(), listHeight + 100));
    resizeContent(w, content);

    // Collage view: the collage from the left edge to the scroll bar, as high as the list.
    w.ShowCollageView();
    QCOMPARE(downButtons(w), QStringLiteral("collage"));
    QCOMPARE(w.controlRect("MiniPickerView"), QRect(0, 0, content.width() - 15, listHeight));
    QCOMPARE(w.controlRect("ScrollBar1"), QRect(content.width() - 15, 0, 16, listHeight));
    QVERIFY(c.MiniPickerView->isVisible() && c.ScrollBar1->isVisible());
    QVERIFY(!c.LibraryListbox->isVisible() && !c.SlotList->isVisible() && !c.RiffHeader->isVisible());
    QCOMPARE(w.state().RepetitionCount, 5);

    // Normal view: the list as a column, the riff page beside it.
    w.ShowNormalView();
    QCOMPARE(downButtons(w), QStringLiteral("normal"));
    QCOMPARE(w.controlRect("LibraryListbox"), QRect(0, 0, 283, listHeight));
    QCOMPARE(w.controlRect("SlotList"), QRect(283, 182, content.width() - 298, pageHeight));
    QCOMPARE(w.controlRect("ScrollBar1"), QRect(content.width() - 15, 182, 16, pageHeight));
    QVERIFY(c.SlotList->isVisible() && c.RiffHeader->isVisible());
    // No riff is open: the header shows the start-up hint, and no keyword field over it.
    QVERIFY(!c.KeywordField->isVisible());
    QVERIFY(!c.MiniPickerView->isVisible());
    QVERIFY(!c.LibraryListbox->horizontalHeader()->isVisible());
    QVERIFY(c.LibraryListbox->isColumnHidden(5));
    // Its right edge is free again: the list keeps its width when the window grows.
    resizeContent(w, QSize(qMin(content.width() + 50, 2000), content.height()));
    QCOMPARE(w.controlRect("LibraryListbox").width(), 283);
    QCOMPARE(w.menuBar1().item("ViewNormalView")->isChecked(), true);
}

void ViewsTest::viewButtonsStayDownOnASecondClick()
{
    ShellFixture f;
    Window1 &w = f.w();
    // The button's handler answers whether the release flips it.
    QVERIFY(!w.ViewNormalButton_Action());
    QCOMPARE(downButtons(w), QStringLiteral("normal"));
    QVERIFY(w.ViewListButton_Action());
    w.controls().ViewListButton->Value = !w.controls().ViewListButton->Value; // the release
    QCOMPARE(downButtons(w), QStringLiteral("list"));
    QVERIFY(!w.ViewListButton_Action());
    QCOMPARE(downButtons(w), QStringLiteral("list"));
    QVERIFY(w.ViewMiniPickerButton_Action());
    w.controls().ViewMiniPickerButton->Value = !w.controls().ViewMiniPickerButton->Value;
    QCOMPARE(downButtons(w), QStringLiteral("collage"));
    QVERIFY(w.menuBar1().item("ViewCollageView")->isChecked());
    QVERIFY(!w.menuBar1().item("ViewListView")->isChecked());
}

void ViewsTest::collageKeysOpenTheNeighbour()
{
    ShellFixture f;
    Window1 &w = f.w();
    QTemporaryDir riffs;
    for (const char *name : {"Verse", "Chorus", "Bridge"}) {
        auto riff = std::make_shared<SongRiff>();
        riff->Name = QLatin1String(name);
        riff->SongRiffFolder = riffs.filePath(QLatin1String(name));
        QDir().mkpath(riff->SongRiffFolder);
        f.database.append(riff);
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowCollageView();
    const QString right(QChar(29)), left(QChar(28));
    // No tile selected: the key goes on.
    QVERIFY(!w.Event_KeyDown(right));
    w.controls().MiniPickerView->SelectedItem = 1;
    QVERIFY(w.Event_KeyDown(right));
    QCOMPARE(w.controls().MiniPickerView->SelectedItem, 2);
    QCOMPARE(w.state().SelectedSongRiff, f.database.at(2));
    QCOMPARE(w.libraryList().list().LibraryListbox().ListIndex(), -1);
    // The last tile has no right neighbour.
    QVERIFY(!w.Event_KeyDown(right));
    QCOMPARE(w.state().SelectedSongRiff, f.database.at(2));
    QVERIFY(w.Event_KeyDown(left));
    QCOMPARE(w.state().SelectedSongRiff, f.database.at(1));
    // A riff open in the collage enables the riff's menu items.
    QVERIFY(w.menuBar1().item("FileExport")->isEnabled());
    // Escape with no capture changes nothing.
    QVERIFY(!w.Event_KeyDown(QString(QChar(27))));
    QCOMPARE(w.state().SelectedSongRiff, f.database.at(1));
}

void ViewsTest::escapeCancelsACapture_data()
{
    QTest::addColumn<bool>("recording");
    QTest::newRow("counting down") << false;
    QTest::newRow("recording") << true;
}

void ViewsTest::escapeCancelsACapture()
{
    QFETCH(bool, recording);
    ShellFixture f;
    Window1 &w = f.w();
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("3-Movie.mov"));
    QFile file(movie);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    static int token = 0;
    Window1State &s = w.state();
    s.q = std::shared_ptr<MyGrabber>(std::shared_ptr<MyGrabber>(), reinterpret_cast<MyGrabber *>(&token));
    s.SlotNumberBeingRecordedTo = 2;
    s.IsRecording = recording;
    s.MovieFileBeingRecorded = movie;
    s.RecordCountDownNumber = 1;
    s.TrashSound = QStringLiteral("trash.wav");
    w.controls().RecordingCountdownTimer->start();

    // The key goes on after the capture is cancelled.
    QVERIFY(!w.Event_KeyDown(QString(QChar(27))));
    QCOMPARE(f.fakes.sound.played(), QStringList{"trash.wav"});
    QVERIFY(!w.controls().RecordingCountdownTimer->isActive());
    QCOMPARE(s.RecordCountDownNumber, 3);
    // Only a recording has a movie of its own to delete; before that the slot's removal ends
    // the capture.
    QCOMPARE(QFile::exists(movie), !recording);
    QCOMPARE(s.IsRecording, false);
    QCOMPARE(s.q == nullptr, recording);
    QCOMPARE(s.SlotNumberBeingRecordedTo, recording ? -1 : 2);
}

LUMICORD_TEST_MAIN_WIDGETS(ViewsTest)
#include "tst_views.moc"
