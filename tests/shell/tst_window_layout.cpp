#include "shell/Window1.h"

#include "TestMain.h"

using namespace lumicord;

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void frame();
    void regions_data();
    void regions();
};

void WindowLayoutTest::frame()
{
    Window1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Lumicord"));
    QCOMPARE(w.centralWidget()->size(), QSize(1242, 843));
    QCOMPARE(w.centralWidget()->minimumSize(), QSize(1242, 740));
    QCOMPARE(w.centralWidget()->maximumSize(), QSize(2000, 32000));
}

void WindowLayoutTest::regions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("atStart");
    QTest::addColumn<QRect>("grown");

    QTest::newRow("list") << "LibraryListbox" << QRect(0, 0, 282, 815) << QRect(0, 0, 282, 915);
    QTest::newRow("header") << "RiffHeader" << QRect(283, 0, 959, 182) << QRect(283, 0, 1059, 182);
    QTest::newRow("scroll bar") << "ScrollBar1" << QRect(1227, 182, 16, 633) << QRect(1327, 182, 16, 733);
    QTest::newRow("slot list") << "SlotList" << QRect(283, 182, 944, 633) << QRect(283, 182, 1044, 733);
    QTest::newRow("toolbar") << "LowerToolbarBackground" << QRect(0, 815, 1242, 28) << QRect(0, 915, 1342, 28);
}

void WindowLayoutTest::regions()
{
    QFETCH(QString, name);
    QFETCH(QRect, atStart);
    QFETCH(QRect, grown);

    Window1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget *region = w.control(name);
    QVERIFY(region);
    QCOMPARE(region->geometry(), atStart);

    const QSize frameExtra = w.size() - w.centralWidget()->size();
    w.resize(QSize(1342, 943) + frameExtra);
    QTRY_COMPARE(w.centralWidget()->size(), QSize(1342, 943));
    QCOMPARE(region->geometry(), grown);
}

LUMICORD_TEST_MAIN_WIDGETS(WindowLayoutTest)
#include "tst_window_layout.moc"
