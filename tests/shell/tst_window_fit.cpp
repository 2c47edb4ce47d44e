/*
 * Checks two pure calculations of window placement with tables of rectangles and numbers, without
 * opening a window. The first takes a window, the free area of the screen and a margin for the
 * title bar, and must answer with the bounds to use, whether they changed and whether to warn of a
 * small screen. The second must give the left edge of an entry field from the header's place and a
 * column number. Each `_data` function fills the rows that its test function then fetches by
 * column name.
 */
#include "shell/WindowPlacement.h"

#include "TestMain.h"

using namespace lumicord;

class WindowFitTest : public QObject {
    Q_OBJECT
private slots:
    void fit_data();
    void fit();
    void progressionField_data();
    void progressionField();
};

void WindowFitTest::fit_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("warn");

    // The free area ends at x 1920 and y 25 + 1055 = 1080. With a margin of 22 a window may start
    // at y 47 and be 1033 high, which is the result wherever a window on this screen is moved.
    const QRect screen(0, 25, 1920, 1055);
    QTest::newRow("fits") << QRect(100, 100, 1242, 843) << screen << 22 << QRect(100, 100, 1242, 843) << false
                          << false;
    // Touching all four limits still counts as fitting: 47 + 1033 = 1080.
    QTest::newRow("fits exactly") << QRect(0, 47, 1920, 1033) << screen << 22 << QRect(0, 47, 1920, 1033) << false
                                  << false;
    QTest::newRow("left of the screen") << QRect(-10, 100, 1242, 843) << screen << 22 << QRect(0, 47, 1920, 1033)
                                        << true << false;
    // 700 + 1242 = 1942, past 1920. The window is not just shifted: it is given the whole usable
    // area.
    QTest::newRow("past the right edge") << QRect(700, 100, 1242, 843) << screen << 22
                                         << QRect(0, 47, 1920, 1033) << true << false;
    // One pixel above the limit of 25 + 22 = 47.
    QTest::newRow("title bar under the panel") << QRect(100, 46, 1242, 843) << screen << 22
                                               << QRect(0, 47, 1920, 1033) << true << false;
    QTest::newRow("no title bar known") << QRect(100, 25, 1242, 843) << screen << 0 << QRect(100, 25, 1242, 843)
                                        << false << false;
    QTest::newRow("too tall") << QRect(100, 100, 1242, 1034) << screen << 22 << QRect(0, 47, 1920, 1033) << true
                              << false;
    // A window whose bottom hangs off the screen is brought back too, wherever its top is.
    QTest::newRow("past the bottom edge") << QRect(100, 400, 1242, 843) << screen << 22
                                          << QRect(0, 47, 1920, 1033) << true << false;
    // The right edge is measured from where the free area begins, a panel at the left too.
    const QRect leftPanel(64, 0, 1856, 1080);
    QTest::newRow("beside a left panel") << QRect(64, 22, 1856, 1058) << leftPanel << 22
                                         << QRect(64, 22, 1856, 1058) << false << false;
    QTest::newRow("over a left panel") << QRect(10, 100, 1242, 843) << leftPanel << 22
                                       << QRect(64, 22, 1856, 1058) << true << false;
    // A screen narrower than the window can be: fitted and warned about, though wider than 1200.
    QTest::newRow("1240 wide") << QRect(0, 47, 1242, 843) << QRect(0, 25, 1240, 1000) << 22
                               << QRect(0, 47, 1240, 978) << true << true;
    // 760 - 22 leaves 738, under the minimum height of 740, so the warning is due. The next row
    // has 762 - 22 = 740 and gets none, though its window is still resized.
    QTest::newRow("too low") << QRect(0, 47, 1242, 843) << QRect(0, 25, 1280, 760) << 22 << QRect(0, 47, 1280, 738)
                             << true << true;
    QTest::newRow("just high enough") << QRect(0, 47, 1242, 843) << QRect(0, 25, 1280, 762) << 22
                                      << QRect(0, 47, 1280, 740) << true << false;
}

void WindowFitTest::fit()
{
    QFETCH(QRect, window);
    QFETCH(QRect, available);
    QFETCH(int, margin);
    QFETCH(QRect, bounds);
    QFETCH(bool, moved);
    QFETCH(bool, warn);

    // The last argument is the smallest size the window can have, the same for every row; the
    // warning rows are those whose usable area is below it.
    const WindowFit fit = fitWindowToScreen(window, available, margin, QSize(1242, 740));
    QCOMPARE(fit.bounds, bounds);
    QCOMPARE(fit.moved, moved);
    QCOMPARE(fit.warnSmallScreen, warn);
}

void WindowFitTest::progressionField_data()
{
    QTest::addColumn<int>("headerLeft");
    QTest::addColumn<int>("headerWidth");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("left");

    QTest::newRow("designed, column 1") << 283 << 959 << 1 << 357;
    // Eleven columns after the first: (1105 - 357) / 11 = 68 px for each column.
    QTest::newRow("designed, column 12") << 283 << 959 << 12 << 1105;
    // The field moves by half of the extra width: 357 + 50 = 407.
    QTest::newRow("wider by 100, column 1") << 283 << 1059 << 1 << 407;
    // Column 0 lands one step of 68 before column 1: 407 - 68 = 339.
    QTest::newRow("no column") << 283 << 1059 << 0 << 339;
    // One pixel more than the designed width already moves the field by a whole pixel, which pins
    // down how the half is rounded.
    QTest::newRow("even difference") << 283 << 960 << 1 << 358;
}

void WindowFitTest::progressionField()
{
    QFETCH(int, headerLeft);
    QFETCH(int, headerWidth);
    QFETCH(int, column);
    QFETCH(int, left);

    QCOMPARE(progressionEntryFieldLeft(headerLeft, headerWidth, column), left);
}

LUMICORD_TEST_MAIN_CORE(WindowFitTest)
#include "tst_window_fit.moc"
