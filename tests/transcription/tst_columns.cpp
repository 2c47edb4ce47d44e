/*
 * Checks how elements shift right when room is made in a transcription. One pair of methods
 * applies a single increment to a slot built from a short text list and compares the list
 * afterwards. The other checks the direct calculation of many increments, then replays smaller
 * counts one increment at a time, so the two library functions have to agree. Qt Test calls each
 * _data method first and runs its partner once per row.
 */
#include "library/RiffSlot.h"
#include "transcription/edit/TranscriptionColumns.h"
#include "transcription/model/TranscriptionGrid.h"

#include "BarTestHelpers.h"
#include "TestMain.h"

#include <limits>

using namespace lumicord;
using namespace lumicord::test;

class ColumnsTest : public QObject {
    Q_OBJECT
private slots:
    void increment_data();
    void increment();
    void afterIncrements_data();
    void afterIncrements();
};

void ColumnsTest::increment_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("after");

    QTest::newRow("right of the column moves, in list order")
        << "Quarter Note 6/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 4/3" << 2
        << "Quarter Note 8/5; Quarter Note 2/5; Quarter Note 6/5; Quarter Note 6/3";
    // Nothing needs to stand in column 3 itself: 4 is greater than 3 and becomes 6, while 2 stays.
    QTest::newRow("an odd column makes room in front of the next one")
        << "Quarter Note 2/5; Quarter Note 4/5" << 3 << "Quarter Note 2/5; Quarter Note 6/5";
    QTest::newRow("before the first column") << "Quarter Note 0/5" << -1 << "Quarter Note 2/5";
    QTest::newRow("nothing right of it") << "Quarter Note 0/5; Quarter Note 2/5" << 2
                                         << "Quarter Note 0/5; Quarter Note 2/5";
    QTest::newRow("no elements") << "" << 0 << "";
    // 65534 is still on the grid, so it moves by the usual 2 and ends up outside.
    QTest::newRow("the last grid column moves off the grid")
        << "Quarter Note 65534/5" << 0 << "Quarter Note 65536/5";
    const int max = std::numeric_limits<int>::max();
    // All three are right of -10, so it is the grid's limits that hold them; adding 2 to the
    // largest int would overflow.
    QTest::newRow("columns off the grid stay")
        << QStringLiteral("Quarter Note 65536/5; Fret 1 %1/0; Fret 2 -4/0").arg(max) << -10
        << QStringLiteral("Quarter Note 65536/5; Fret 1 %1/0; Fret 2 -4/0").arg(max);
}

void ColumnsTest::increment()
{
    QFETCH(QString, before);
    QFETCH(int, column);
    QFETCH(QString, after);
    RiffSlot slot = slotWith(before);
    incrementTranscriptionColumns(slot, column);
    QCOMPARE(shortList(slot), after);
}

void ColumnsTest::afterIncrements_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<qint64>("increments");
    QTest::addColumn<int>("after");

    QTest::newRow("none") << 10 << qint64(0) << 10;
    QTest::newRow("three") << 10 << qint64(3) << 16;
    QTest::newRow("stops once off the grid, even") << 65530 << qint64(5) << 65536;
    // 65531 goes to 65533 and 65535; the other three increments do nothing, since 65535 is already
    // past the last grid column.
    QTest::newRow("stops once off the grid, odd") << 65531 << qint64(5) << 65535;
    QTest::newRow("one") << 0 << qint64(1) << 2;
    // Too many steps to loop over, so the replay below skips this row; 32768 increments of 2
    // already reach 65536.
    QTest::newRow("more than the grid holds") << 0 << std::numeric_limits<qint64>::max() << 65536;
    QTest::newRow("off the grid") << -2 << qint64(4) << -2;
}

void ColumnsTest::afterIncrements()
{
    QFETCH(int, column);
    QFETCH(qint64, increments);
    QFETCH(int, after);
    QCOMPARE(columnAfterIncrements(column, increments), after);
    // The same as that many increments that each had it right of their column.
    if (increments < 40000) {
        RiffSlot slot = slotWith(QStringLiteral("Fret 1 %1/0").arg(column));
        // Each grid column is right of -1, so a pass moves the fret until it leaves the grid; a
        // fret at -2 is never moved.
        for (qint64 i = 0; i < increments; ++i)
            incrementTranscriptionColumns(slot, -1);
        QCOMPARE(slot.TranscriptionItem.at(0)->Column, after);
    }
}

LUMICORD_TEST_MAIN_CORE(ColumnsTest)
#include "tst_columns.moc"
