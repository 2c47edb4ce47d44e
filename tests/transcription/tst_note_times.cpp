/*
 * Checks how long elements last in units where a quarter note is 48, which column of a slot is the
 * last used one, and how a time signature turns into a beat unit and a bar length. Qt Test runs a
 * function ending in _data first and then calls its partner once for each row, which fetches the
 * columns by name. Elements and slots are built afresh inside each test, so no state passes from
 * one row to the next. Expected numbers are written out by hand, and a few sums check that the
 * values also fit one another.
 */
#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"

#include "TestMain.h"
#include "TranscriptionTestHelpers.h"

#include <limits>

using namespace lumicord;
using lumicord::test::element;

class NoteTimesTest : public QObject {
    Q_OBJECT
private slots:
    void noteTime_data();
    void noteTime();
    void everyValueOfEveryFamily();
    void lastColumn_data();
    void lastColumn();
    void tripletsAddUpToPlainValues();
    void beatUnit_data();
    void beatUnit();
};

// The dotted value is one and a half times the plain one, so a dotted quarter triplet (32 + 16 =
// 48) equals a plain quarter. The names next to each other differ by a word, by letter case or by
// a blank, since matching has to tell "Quarter Triplet" from "Quarter" and refuse near misses with
// 0.
void NoteTimesTest::noteTime_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("dotted");

    QTest::newRow("quarter") << "Quarter Note" << 48 << 72;
    QTest::newRow("quarter triplet is not a quarter") << "Quarter Triplet Note" << 32 << 48;
    QTest::newRow("8th triplet X") << "8th Triplet X Note" << 16 << 24;
    QTest::newRow("16th triplet slash") << "16th Triplet Slash Note" << 8 << 12;
    QTest::newRow("whole rest") << "Whole Rest" << 192 << 288;
    QTest::newRow("half slash") << "Half Slash Note" << 96 << 144;
    QTest::newRow("32nd") << "32nd Note" << 6 << 9;
    QTest::newRow("letter case ignored") << "qUARTER tRIPLET rEST" << 32 << 48;
    // Manual and repeat bars give negative numbers instead of durations: added blindly to a
    // quarter, a manual bar line would make 48 - 100 = -52. The dot factor applies to them too.
    QTest::newRow("manual bar line") << "Manual Bar Line" << -100 << -150;
    QTest::newRow("repeat bar left is not a repeat bar") << "Repeat Bar Left" << -100 << -150;
    QTest::newRow("repeat bar right") << "Repeat Bar Right" << -100 << -150;
    QTest::newRow("repeat bar") << "Repeat Bar" << -200 << -300;
    QTest::newRow("automatic bar line") << "Bar Line" << 0 << 0;
    QTest::newRow("tab X note") << "Tab X Note" << 0 << 0;
    QTest::newRow("fret 0") << "Fret 0" << 0 << 0;
    QTest::newRow("fret 26") << "Fret 26" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("words in another order") << "Quarter X Triplet Note" << 0 << 0;
    QTest::newRow("blank around") << " Quarter Note" << 0 << 0;
}

void NoteTimesTest::noteTime()
{
    QFETCH(QString, kind);
    QFETCH(int, plain);
    QFETCH(int, dotted);
    auto e = element(kind, 0, 14);
    QCOMPARE(GetNoteTimeInBar(*e), plain);
    // The same element serves both checks, so the dot may be set only after the plain value has
    // been compared.
    e->IsDotted = true;
    QCOMPARE(GetNoteTimeInBar(*e), dotted);
}

void NoteTimesTest::everyValueOfEveryFamily()
{
    // Nine values times four families make 36 names. A triplet value is two thirds of its plain
    // one: 48 gives 32, 24 gives 16 and 12 gives 8.
    const QList<QPair<QString, int>> values{{"Whole", 192},           {"Half", 96},      {"Quarter", 48},
                                            {"Quarter Triplet", 32}, {"8th", 24},       {"8th Triplet", 16},
                                            {"16th", 12},            {"16th Triplet", 8}, {"32nd", 6}};
    for (const auto &[value, time] : values) {
        // Each family starts with a blank, so the joined name has its words in the order the
        // lookup needs, such as "8th Triplet Slash Note".
        for (const QString family : {" Note", " X Note", " Slash Note", " Rest"})
            QCOMPARE(GetNoteTimeInBar(*element(value + family, 0, 14)), time);
    }
}

void NoteTimesTest::lastColumn_data()
{
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<int>("last");

    const int max = std::numeric_limits<int>::max();
    // An empty slot gives -1, so last column plus one is then a column count of 0.
    QTest::newRow("no elements") << QList<int>{} << -1;
    QTest::newRow("one in column 0") << QList<int>{0} << 0;
    QTest::newRow("list order plays no part") << QList<int>{6, 2, 10, 4} << 10;
    QTest::newRow("chord in the last column") << QList<int>{6, 10, 2, 10, 10} << 10;
    QTest::newRow("odd column") << QList<int>{0, 7} << 7;
    // Columns a damaged file may hold never become the bound of a loop or a size.
    QTest::newRow("negative columns only") << QList<int>{-2, -6} << -1;
    // Columns that are too large are skipped, not clamped: 70000 and the largest int drop out and
    // 4 remains. Together with the next row this puts the cut somewhere above 65534 and at or
    // below 70000.
    QTest::newRow("column beyond the grid") << QList<int>{4, 70000, max} << 4;
    QTest::newRow("last column of the grid") << QList<int>{2, 65534} << 65534;
}

void NoteTimesTest::lastColumn()
{
    QFETCH(QList<int>, columns);
    QFETCH(int, last);
    RiffSlot slot;
    for (int column : columns)
        slot.TranscriptionItem << element(QStringLiteral("Fret 1"), column, 0);
    QCOMPARE(getLastColumnInTranscription(slot), last);
}

void NoteTimesTest::tripletsAddUpToPlainValues()
{
    const auto time = [](const char *kind) { return GetNoteTimeInBar(*element(QLatin1String(kind), 0, 14)); };
    // In numbers the three sums are 3 * 32 = 96, 32 + 16 = 48 and 3 * 8 = 24.
    QCOMPARE(3 * time("Quarter Triplet Note"), time("Half Note"));
    QCOMPARE(time("Quarter Triplet Note") + time("8th Triplet Note"), time("Quarter Note"));
    QCOMPARE(3 * time("16th Triplet Rest"), time("8th Note"));
    // Two quarters and three quarter triplets fill one 4/4 bar.
    QCOMPARE(2 * time("Quarter Note") + 3 * time("Quarter Triplet Note"), 192);
}

void NoteTimesTest::beatUnit_data()
{
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("beatUnit");
    QTest::addColumn<qint64>("bar");

    QTest::newRow("4/4") << 4 << 4 << 48 << qint64(192);
    QTest::newRow("3/4") << 3 << 4 << 48 << qint64(144);
    QTest::newRow("6/8") << 6 << 8 << 24 << qint64(144);
    QTest::newRow("2/2") << 2 << 2 << 96 << qint64(192);
    QTest::newRow("7/16") << 7 << 16 << 12 << qint64(84);
    QTest::newRow("no time signature") << 0 << 0 << 0 << qint64(0);
    QTest::newRow("upper number only") << 4 << 0 << 0 << qint64(0);
    // The beat unit depends on the lower number alone, so it is still 48 here, while the bar
    // length needs both numbers and is 0.
    QTest::newRow("lower number only") << 0 << 4 << 48 << qint64(0);
    QTest::newRow("lower 3") << 4 << 3 << 0 << qint64(0);
    QTest::newRow("lower 32 is not a 32nd") << 4 << 32 << 0 << qint64(0);
    QTest::newRow("lower 1 is not a whole") << 4 << 1 << 0 << qint64(0);
    // A negative upper number gives an empty bar, not -3 * 48 = -144.
    QTest::newRow("negative upper from a file") << -3 << 4 << 48 << qint64(0);
    // The product is 206158430112, far beyond 32 bits. The expected value is therefore widened
    // before it is multiplied, and the bar length is compared as a 64-bit number.
    QTest::newRow("huge upper from a file") << std::numeric_limits<int>::max() << 2 << 96
                                            << qint64(std::numeric_limits<int>::max()) * 96;
}

void NoteTimesTest::beatUnit()
{
    QFETCH(int, upper);
    QFETCH(int, lower);
    QFETCH(int, beatUnit);
    QFETCH(qint64, bar);
    RiffSlot slot;
    slot.TranscriptionTimeSignatureUpper = upper;
    slot.TranscriptionTimeSignatureLower = lower;
    QCOMPARE(GetNoteTimeOfTimeSignatureDenominator(slot), beatUnit);
    QCOMPARE(barLength(slot), bar);
}

LUMICORD_TEST_MAIN_CORE(NoteTimesTest)
#include "tst_note_times.moc"
