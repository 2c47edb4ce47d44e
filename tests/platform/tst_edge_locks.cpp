/*
 * Checks how a rectangle laid out for a 1242 by 843 window moves or stretches when the window has
 * another size. Each row gives the design rectangle, the locked edges as letters, the new window
 * size and the expected rectangle; the test turns the letters into locks and compares the computed
 * geometry.
 */
#include "platform/EdgeLocks.h"

#include "TestMain.h"

using namespace lumicord;

class EdgeLocksTest : public QObject {
    Q_OBJECT
private slots:
    void anchoring_data();
    void anchoring();
};

void EdgeLocksTest::anchoring_data()
{
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QString>("locks");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("expected");

    const QSize grown(1342, 943);
    // The grown window adds 100 both ways. Locks on opposite edges stretch: with L and R, width
    // 959 becomes 1059. A lock on the far edge alone moves: with R, x 1227 becomes 1327.
    QTest::newRow("L T stays") << QRect(10, 20, 30, 40) << "L T" << grown << QRect(10, 20, 30, 40);
    QTest::newRow("L T R stretches across") << QRect(283, 0, 959, 182) << "L T R" << grown << QRect(283, 0, 1059, 182);
    QTest::newRow("T R moves right") << QRect(1227, 182, 16, 633) << "T R B" << grown << QRect(1327, 182, 16, 733);
    QTest::newRow("L R B stretches, moves down") << QRect(0, 815, 1242, 28) << "L R B" << grown << QRect(0, 915, 1342, 28);
    QTest::newRow("R B moves both ways") << QRect(728, 820, 39, 20) << "R B" << grown << QRect(828, 920, 39, 20);
    QTest::newRow("no locks stays") << QRect(5, 5, 5, 5) << "" << grown << QRect(5, 5, 5, 5);
    QTest::newRow("shrinks") << QRect(283, 182, 944, 633) << "L T R B" << QSize(1242, 740) << QRect(283, 182, 944, 530);
    QTest::newRow("design size") << QRect(283, 182, 944, 633) << "LTRB" << QSize(1242, 843) << QRect(283, 182, 944, 633);
}

void EdgeLocksTest::anchoring()
{
    QFETCH(QRect, design);
    QFETCH(QString, locks);
    QFETCH(QSize, window);
    QFETCH(QRect, expected);
    QCOMPARE(anchoredGeometry(design, EdgeLocks::fromLetters(locks.toLatin1().constData()), QSize(1242, 843), window),
             expected);
}

LUMICORD_TEST_MAIN_CORE(EdgeLocksTest)
#include "tst_edge_locks.moc"
