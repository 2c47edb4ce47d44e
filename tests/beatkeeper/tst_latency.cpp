#include "beatkeeper/LatencyLadder.h"

#include "TestMain.h"

using namespace lumicord;

class LatencyLadderTest : public QObject {
    Q_OBJECT
private slots:
    void growsAStepAHiccup_data();
    void growsAStepAHiccup();
    void startsWhereAStreamBeforeGotTo_data();
    void startsWhereAStreamBeforeGotTo();
};

void LatencyLadderTest::growsAStepAHiccup_data()
{
    // The times (ms) at which the server fell behind; the target after each.
    QTest::addColumn<QList<int>>("fallsAt");
    QTest::addColumn<QList<int>>("targets");
    QTest::newRow("never") << QList<int>{} << QList<int>{};
    QTest::newRow("once") << QList<int>{1000} << QList<int>{80};
    // An underrun and its late request a moment apart are one hiccup: one step.
    QTest::newRow("one hiccup seen twice") << QList<int>{1000, 1001, 1030} << QList<int>{80, 80, 80};
    // Once the larger buffer had time to fill (twice its length), running short again is a new
    // hiccup.
    QTest::newRow("again after the larger buffer filled")
        << QList<int>{1000, 1159, 1161, 1400, 1462, 2000} << QList<int>{80, 80, 150, 150, 250, 250};
    QTest::newRow("the top is kept for the rest of the run")
        << QList<int>{0, 1000, 2000, 3000, 4000, 60000} << QList<int>{80, 150, 250, 250, 250, 250};
}

void LatencyLadderTest::growsAStepAHiccup()
{
    QFETCH(QList<int>, fallsAt);
    QFETCH(QList<int>, targets);
    LatencyLadder ladder;
    QCOMPARE(ladder.targetMilliseconds(), 40); // the first click follows Start within 100 ms
    QList<int> seen;
    int raises = 0;
    for (const int ms : fallsAt) {
        raises += ladder.fellBehind(qint64(ms) * 1000) ? 1 : 0;
        seen << ladder.targetMilliseconds();
    }
    QCOMPARE(seen, targets);
    QCOMPARE(ladder.fallsBehind(), qint64(fallsAt.size()));
    QCOMPARE(raises, int(std::find(LatencyLadder::kStepsMilliseconds.begin(), LatencyLadder::kStepsMilliseconds.end(),
                                   ladder.targetMilliseconds())
                         - LatencyLadder::kStepsMilliseconds.begin()));
}

void LatencyLadderTest::startsWhereAStreamBeforeGotTo_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("afterAHiccup");
    QTest::newRow("the lowest step") << 40 << 40 << 80;
    QTest::newRow("a middle step") << 150 << 150 << 250;
    QTest::newRow("the top") << 250 << 250 << 250;
    QTest::newRow("not a step: the lowest") << 100 << 40 << 80;
}

void LatencyLadderTest::startsWhereAStreamBeforeGotTo()
{
    QFETCH(int, start);
    QFETCH(int, target);
    QFETCH(int, afterAHiccup);
    LatencyLadder ladder(start);
    QCOMPARE(ladder.targetMilliseconds(), target);
    ladder.fellBehind(5'000'000);
    QCOMPARE(ladder.targetMilliseconds(), afterAHiccup);
}

LUMICORD_TEST_MAIN_CORE(LatencyLadderTest)
#include "tst_latency.moc"
