/*
 * Drives LatencyLadder, the steps of buffer length (40, 80, 150 and 250 ms), with made-up event
 * times, so no sound server or real clock is involved. Each data row gets a ladder of its own,
 * feeds it falls and calm spells in time order and compares the target after each event with a
 * list. The three tests cover climbing after falls, the choice of the first step, and coming down
 * again after 30 s without a fall. Rows give times in milliseconds or seconds, and the test bodies
 * turn them into the microseconds the ladder takes.
 */
#include "beatkeeper/LatencyLadder.h"

#include "TestMain.h"

using namespace lumicord;

// Qt Test pairs the slots by name: it runs the one ending in _data first, then calls its partner
// once for each row. Q_OBJECT in a .cpp file is why the .moc is included at the end.
class LatencyLadderTest : public QObject {
    Q_OBJECT
private slots:
    void growsAStepAHiccup_data();
    void growsAStepAHiccup();
    void startsWhereAStreamBeforeGotTo_data();
    void startsWhereAStreamBeforeGotTo();
    void shrinksAStepWhenTheServerKeepsUp_data();
    void shrinksAStepWhenTheServerKeepsUp();
};

void LatencyLadderTest::growsAStepAHiccup_data()
{
    // The times (ms) at which the server fell behind, "dry" when it played past what was
    // written; the target after each.
    QTest::addColumn<QStringList>("fallsAt");
    QTest::addColumn<QList<int>>("targets");
    // With no falls the loop is skipped, leaving just the starting target and a count of zero to
    // check.
    QTest::newRow("never") << QStringList{} << QList<int>{};
    QTest::newRow("left short once") << QStringList{"1000"} << QList<int>{80};
    QTest::newRow("ran dry once: two steps") << QStringList{"1000 dry"} << QList<int>{150};
    // An underrun and its late request a moment apart are one hiccup: one raise.
    QTest::newRow("one hiccup seen twice") << QStringList{"1000", "1001 dry", "1030"} << QList<int>{80, 80, 80};
    QTest::newRow("one dry hiccup seen twice") << QStringList{"1000 dry", "1001 dry"} << QList<int>{150, 150};
    // Once the larger buffer had time to fill (twice its length), running short again is a new
    // hiccup.
    QTest::newRow("again after the larger buffer filled")
        << QStringList{"1000", "1159", "1161", "1400", "1462", "2000"} << QList<int>{80, 80, 150, 150, 250, 250};
    QTest::newRow("dry at the step below the top: the top")
        << QStringList{"1000", "2000 dry"} << QList<int>{80, 250};
    QTest::newRow("the top is kept for the rest of the run")
        << QStringList{"0", "1000", "2000", "3000 dry", "4000", "60000 dry"} << QList<int>{80, 150, 250, 250, 250, 250};
}

void LatencyLadderTest::growsAStepAHiccup()
{
    QFETCH(QStringList, fallsAt);
    QFETCH(QList<int>, targets);
    LatencyLadder ladder;
    QCOMPARE(ladder.targetMilliseconds(), 40); // the first click follows Start within 100 ms
    QList<int> seen;
    for (const QString &fall : fallsAt) {
        const int before = ladder.targetMilliseconds();
        // The first word is the time, in milliseconds made microseconds: "1001 dry" becomes
        // 1001000 with the dry flag set.
        const bool raised = ladder.fellBehind(fall.section(QLatin1Char(' '), 0, 0).toLongLong() * 1000,
                                              fall.endsWith(QLatin1String(" dry")));
        QCOMPARE(raised, ladder.targetMilliseconds() != before);
        seen << ladder.targetMilliseconds();
    }
    QCOMPARE(seen, targets);
    // Falls that raise nothing count too: the row with 1000, 1001 and 1030 gives three falls for a
    // single raise.
    QCOMPARE(ladder.fallsBehind(), qint64(fallsAt.size()));
}

void LatencyLadderTest::startsWhereAStreamBeforeGotTo_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("afterAHiccup");
    QTest::newRow("the lowest step") << 40 << 40 << 80;
    QTest::newRow("a middle step") << 150 << 150 << 250;
    QTest::newRow("the top") << 250 << 250 << 250;
    // An unknown length is not rounded to a neighbour: 100 lies between 80 and 150, yet gives 40.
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

void LatencyLadderTest::shrinksAStepWhenTheServerKeepsUp_data()
{
    // "fall <s>" (with " dry" when it ran dry) or "calm <s>", the server keeping up at that
    // time; the target after each.
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<int>>("targets");
    QTest::newRow("the lowest step stays") << 40 << QStringList{"calm 0", "calm 100"} << QList<int>{40, 40};
    QTest::newRow("a step down each 30 s without a fall")
        << 40 << QStringList{"fall 1 dry", "calm 30.9", "calm 31", "calm 60.9", "calm 61", "calm 200"}
        << QList<int>{150, 150, 80, 80, 40, 40};
    // The fall at 25 moves the earliest step down to 55; counted from the fall at 0, calm 54.9
    // would already have lowered it.
    QTest::newRow("a fall starts the wait again")
        << 40 << QStringList{"fall 0 dry", "calm 20", "fall 25", "calm 54.9", "calm 55"} << QList<int>{150, 150, 250, 250, 150};
    QTest::newRow("a fall that raises nothing starts it again too")
        << 250 << QStringList{"calm 0", "fall 20", "calm 49.9", "calm 50"} << QList<int>{250, 250, 250, 150};
    QTest::newRow("a stream that starts high comes down") << 250 << QStringList{"calm 0", "calm 30"} << QList<int>{250, 150};
}

void LatencyLadderTest::shrinksAStepWhenTheServerKeepsUp()
{
    QFETCH(int, start);
    QFETCH(QStringList, events);
    QFETCH(QList<int>, targets);
    LatencyLadder ladder(start);
    QList<int> seen;
    for (const QString &event : events) {
        // Fractions such as 54.9 may lose a microsecond here, which is harmless as they lie 0.1 s
        // short of the limit; the whole seconds that must hit it exactly convert exactly.
        const qint64 at = qint64(event.section(QLatin1Char(' '), 1, 1).toDouble() * 1'000'000);
        const int before = ladder.targetMilliseconds();
        if (event.startsWith(QLatin1String("calm"))) {
            const bool lowered = ladder.calmed(at);
            QCOMPARE(lowered, ladder.targetMilliseconds() != before);
        } else {
            ladder.fellBehind(at, event.endsWith(QLatin1String(" dry")));
        }
        seen << ladder.targetMilliseconds();
    }
    QCOMPARE(seen, targets);
}

LUMICORD_TEST_MAIN_CORE(LatencyLadderTest)
#include "tst_latency.moc"
