/*
 * Checks the main window's placing, tile, key, screen and zoom rules with plain numbers, without
 * building a window. Where a test has a _data partner, QtTest runs it once for each row and QFETCH
 * reads the columns by name. Some numbers link the tests: collageRect gives a width of 1227, which
 * collageColumns then divides into seven tiles. The zoom test carries state from one call to the
 * next, so its two zoomWindow calls must stay in order.
 */
#include "shell/ViewGeometry.h"
#include "shell/WindowKeys.h"
#include "shell/WindowZoom.h"

#include "TestMain.h"

using namespace lumicord;

// Q_OBJECT in a .cpp needs the moc include at the end of the file; QtTest finds the private slots
// through it. A test and its _data partner are paired by name alone, so rename both together.
class WindowGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void viewButtons_data();
    void viewButtons();
    void collageColumns_data();
    void collageColumns();
    void listViewColumns();
    void keys_data();
    void keys();
    void bestScreen_data();
    void bestScreen();
    void zoomAndBack();
};

void WindowGeometryTest::viewButtons_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("collage");

    // The Add Transcription button ends at 490; the buttons are 39, 40 and 39 wide.
    QTest::newRow("designed width") << 1242 << 750 << 789 << 829;
    // The expected left of the list button is half the width, a half rounded up, plus 129: 2000
    // gives 1000 + 129 = 1129, and 1243 gives 622 + 129 = 751. The next two follow at 39 and a
    // further 40.
    QTest::newRow("widest") << 2000 << 1129 << 1168 << 1208;
    QTest::newRow("one pixel more: a half rounds") << 1243 << 751 << 790 << 830;
    // No bound: in a window too narrow the group moves left over the buttons before it.
    QTest::newRow("narrow") << 400 << 329 << 368 << 408;
}

void WindowGeometryTest::viewButtons()
{
    QFETCH(int, width);
    QFETCH(int, list);
    QFETCH(int, normal);
    QFETCH(int, collage);
    const ViewButtonLefts lefts = viewButtonLefts(451 + 39, width, 39, 40);
    QCOMPARE(lefts.list, list);
    QCOMPARE(lefts.normal, normal);
    QCOMPARE(lefts.collage, collage);
}

void WindowGeometryTest::collageColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");

    // Tiles are 160 wide and only whole ones count: 1227 / 160 gives 7 and 1985 / 160 gives 12.
    // Below one tile, even at zero, the result stays 1.
    QTest::newRow("designed") << 1227 << 7;
    QTest::newRow("widest") << 1985 << 12;
    QTest::newRow("one tile") << 160 << 1;
    QTest::newRow("narrower than a tile") << 100 << 1;
    QTest::newRow("no width") << 0 << 1;
}

void WindowGeometryTest::collageColumns()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    // The qualifier is needed: inside this class the bare name finds the test slot, which hides
    // the function of the same name.
    QCOMPARE(lumicord::collageColumns(width), columns);
}

void WindowGeometryTest::listViewColumns()
{
    QCOMPARE(listViewHeadings().size(), 22);
    QCOMPARE(listViewColumnWidths().size(), 22);
    QCOMPARE(listViewHeadings().at(9), QStringLiteral("Scale Dir"));
    QCOMPARE(listViewHeadings().at(20), QStringLiteral("Tonal Char"));
    QCOMPARE(listViewHeadings().at(21), QStringLiteral("Keywords"));
    int total = 0;
    for (const int w : listViewColumnWidths())
        total += w;
    // Only the sum of the widths is compared, 1723, not each column's own width.
    QCOMPARE(total, 204 + 79 + 16 * 80 + 160);
    QCOMPARE(normalViewColumnWidths(283), qMakePair(203, 80));
    // The list's left, top and height are kept; the width becomes 1242 - 16 + 1 = 1227.
    QCOMPARE(collageRect(QRect(0, 0, 282, 815), 1242, 16), QRect(0, 0, 1227, 815));
}

void WindowGeometryTest::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("recording"); // slot being recorded to
    QTest::addColumn<bool>("collage");  // the collage is shown
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("outcome");

    // The arrow keys arrive as control characters 28 to 31, and Escape as 27.
    const QString esc(QChar(27)), left(QChar(28)), right(QChar(29)), up(QChar(30)), down(QChar(31));
    // Seven riffs, three tiles a row (a collage 480 wide).
    QTest::newRow("escape cancels the capture") << esc << 2 << false << -1 << "cancel";
    QTest::newRow("escape in the collage too") << esc << 2 << true << 2 << "cancel";
    QTest::newRow("escape without capture") << esc << -1 << false << -1 << "";
    QTest::newRow("right to the next row") << right << -1 << true << 2 << "tile 3";
    QTest::newRow("left to the row above") << left << -1 << true << 3 << "tile 2";
    QTest::newRow("down") << down << -1 << true << 1 << "tile 4";
    // Tiles count from 0 to 6, and down adds a row of three: 5 + 3 = 8 is beyond the last, so
    // nothing is selected rather than the nearest tile.
    QTest::newRow("down past the end") << down << -1 << true << 5 << "";
    QTest::newRow("up past the start") << up << -1 << true << 1 << "";
    QTest::newRow("left of the first") << left << -1 << true << 0 << "";
    QTest::newRow("right of the last") << right << -1 << true << 6 << "";
    QTest::newRow("space plays") << " " << -1 << true << 4 << "preview";
    QTest::newRow("no tile selected") << right << -1 << true << -1 << "";
    QTest::newRow("space, no tile") << " " << -1 << true << -1 << "";
    QTest::newRow("arrows outside the collage") << right << -1 << false << 2 << "";
    QTest::newRow("other key") << "a" << -1 << true << 2 << "";
    QTest::newRow("no key") << "" << -1 << true << 2 << "";
}

void WindowGeometryTest::keys()
{
    QFETCH(QString, key);
    QFETCH(int, recording);
    QFETCH(bool, collage);
    QFETCH(int, selected);
    QFETCH(QString, outcome);

    WindowKeyInput in;
    in.slotNumberBeingRecordedTo = recording;
    in.collageVisible = collage;
    in.selectedTile = selected;
    in.tileCount = 7;
    in.collageWidth = 480;
    const WindowKeyOutcome out = windowKeyDown(key, in);
    // Every effect is collected into one string, so a row also fails when an effect it does not
    // name occurs as well.
    QStringList what;
    if (out.cancelCapture)
        what << "cancel";
    if (out.playOrStopPreview)
        what << "preview";
    if (out.selectTile >= 0)
        what << QStringLiteral("tile %1").arg(out.selectTile);
    QCOMPARE(what.join(' '), outcome);
    // Only the collage's keys go no further.
    QCOMPARE(out.handled, out.playOrStopPreview || out.selectTile >= 0);
}

void WindowGeometryTest::bestScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<int>("screen");

    // Two screens of 1000 by 800 side by side.
    QTest::newRow("mostly on the second") << QRect(700, 100, 800, 400) << 1;
    // The window spans 600 to 1399, so 400 columns lie on each screen, and the tie goes to the
    // higher index.
    QTest::newRow("equal overlap: the later") << QRect(600, 100, 800, 400) << 1;
    QTest::newRow("mostly on the first") << QRect(100, 100, 1000, 400) << 0;
    // This window overlaps only the second screen, yet its top of -50 lies above both, so the
    // answer falls back to 0.
    QTest::newRow("top above every screen") << QRect(1200, -50, 400, 400) << 0;
    QTest::newRow("on no screen") << QRect(3000, 100, 400, 400) << 0;
}

void WindowGeometryTest::bestScreen()
{
    QFETCH(QRect, window);
    QFETCH(int, screen);
    QCOMPARE(FindBestScreen(window, {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)}), screen);
    QCOMPARE(FindBestScreen(window, {QRect(0, 0, 1000, 800)}), 0);
}

void WindowGeometryTest::zoomAndBack()
{
    WindowZoomState state;
    const QRect before(200, 100, 1242, 843);
    // The title bar of 22 is taken out of the available area: the top is 22 + 22 = 44 and the
    // height 856 - 22 = 834. The same call keeps the old bounds in the state for the way back.
    const QRect zoomed = zoomWindow(before, QRect(0, 22, 1440, 856), 22, state);
    QCOMPARE(zoomed, QRect(0, 44, 1440, 834));
    QVERIFY(state.IsZoomed);
    // A manual change while zoomed does not touch the bounds kept from before.
    QCOMPARE(zoomWindow(QRect(10, 10, 1300, 900), QRect(0, 22, 1440, 856), 22, state), before);
    QVERIFY(!state.IsZoomed);
}

LUMICORD_TEST_MAIN_CORE(WindowGeometryTest)
#include "tst_window_geometry.moc"
