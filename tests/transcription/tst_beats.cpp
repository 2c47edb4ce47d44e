/*
 * Tests how a slot's notation is cut into beats: the length of one beat, the time each column
 * takes, and the beats that result. Three of the tests are table driven: Qt Test runs each one
 * once per row of the function with the same name ending in _data. Element strings read as kind,
 * column/row and an optional mark such as dotted, and expected beats are compared as text with a
 * bar between them. The last test takes forty notes through bar division and bar lines before it
 * builds beats.
 */
#include "library/RiffSlot.h"
#include "transcription/bars/BarDivision.h"
#include "transcription/bars/BarLines.h"
#include "transcription/layout/Beats.h"

#include "FortyNotesTable.h"
#include "LayoutTestHelpers.h"
#include "TestMain.h"

using namespace lumicord;
using namespace lumicord::test;

class BeatsTest : public QObject {
    Q_OBJECT
private slots:
    void beatLength_data();
    void beatLength();
    void maxTimes_data();
    void maxTimes();
    void beats_data();
    void beats();
    void fortyNotes();
};

void BeatsTest::beatLength_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("lower");
    QTest::addColumn<qint64>("length");

    // Lengths count in units where a whole note is 192, so setting 1 gives 192 / lower: 48 for a
    // quarter, 24 for an 8th. The qint64 wrappers are needed because Qt Test checks each value's
    // type against its column, and a plain 96 is an int.
    QTest::newRow("by beat, /2") << 1 << 2 << 2 << qint64(96);
    QTest::newRow("by beat, /4") << 1 << 4 << 4 << qint64(48);
    QTest::newRow("by beat, /8") << 1 << 6 << 8 << qint64(24);
    QTest::newRow("by beat, /16") << 1 << 7 << 16 << qint64(12);
    // Setting 2 takes half of upper * 192 / lower: 3/4 gives 3 * 48 / 2 = 72, and 7/8 gives 7 * 24
    // / 2 = 84, a half-bar that ends inside an 8th.
    QTest::newRow("half-bar 4/4") << 2 << 4 << 4 << qint64(96);
    QTest::newRow("half-bar 2/2") << 2 << 2 << 2 << qint64(96);
    QTest::newRow("half-bar 3/4") << 2 << 3 << 4 << qint64(72);
    QTest::newRow("half-bar 6/8") << 2 << 6 << 8 << qint64(72);
    QTest::newRow("half-bar 7/8") << 2 << 7 << 8 << qint64(84);
    QTest::newRow("half-bar 1/16") << 2 << 1 << 16 << qint64(6);
    QTest::newRow("half-bar, upper 0") << 2 << 0 << 4 << qint64(0);
    QTest::newRow("no beam grouping") << 0 << 4 << 4 << qint64(0);
    QTest::newRow("unknown setting") << 3 << 4 << 4 << qint64(0);
    // Without a time signature nothing is divided by zero; every column closes a beat.
    QTest::newRow("by beat, no time signature") << 1 << 0 << 0 << qint64(0);
    QTest::newRow("half-bar, lower 0") << 2 << 4 << 0 << qint64(0);
    // 192 / 3 would divide evenly to 64, yet a lower number of 3 must give 0, so an even division
    // is not enough to accept it.
    QTest::newRow("lower number from a damaged file") << 1 << 4 << 3 << qint64(0);
    QTest::newRow("negative upper number") << 2 << -4 << 4 << qint64(0);
    // 2000000000 * 48 / 2 is 48000000000, beyond the range of a 32-bit int, so the product has to
    // be formed in 64 bits.
    QTest::newRow("huge upper number") << 2 << 2000000000 << 4 << qint64(48000000000);
}

void BeatsTest::beatLength()
{
    QFETCH(int, setting);
    QFETCH(int, upper);
    QFETCH(int, lower);
    QFETCH(qint64, length);
    RiffSlot slot = notationSlot(QString(), setting, upper, lower);
    QCOMPARE(transcriptionBeatLength(slot), length);
}

void BeatsTest::maxTimes_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QList<int>>("times");

    QTest::newRow("empty slot") << "" << QList<int>();
    // The list is indexed by column, with 0 for the unused odd columns. A dot adds half, 24 to 36,
    // and a triplet takes two thirds, 24 to 16.
    QTest::newRow("bar kinds read 0, dots and triplets count")
        << "Manual Bar Line 0/18; Repeat Bar 2/18; 8th Note 4/5 dotted; 8th Triplet Note 6/5"
        << QList<int>{0, 0, 0, 0, 36, 0, 16};
    QTest::newRow("the longest member of a chord") << "8th Note 0/3; Quarter Note 0/5; 16th Note 0/7" << QList<int>{48};
    QTest::newRow("up to the last column") << "16th Note 6/5" << QList<int>{0, 0, 0, 0, 0, 0, 12};
    QTest::newRow("a bar line beside a note") << "Repeat Bar 2/18; Half Note 2/5" << QList<int>{0, 0, 96};
    // Columns 70000 and -2 must neither size nor index the list; it ends at column 2, the last one
    // on the grid that holds an element.
    QTest::newRow("columns off the grid are left out")
        << "Quarter Note 70000/5; 8th Note 2/5; Whole Note -2/5" << QList<int>{0, 0, 24};
}

void BeatsTest::maxTimes()
{
    QFETCH(QString, elements);
    QFETCH(QList<int>, times);
    QCOMPARE(CalculateMaxTimeInEachTranscriptionColumn(slotWith(elements)), times);
}

void BeatsTest::beats_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("lower");
    QTest::addColumn<QString>("beats");

    const int byBeat = 1;
    const int byHalfBar = 2;
    QTest::newRow("empty slot") << "" << byBeat << 4 << 4 << "";
    QTest::newRow("six 8ths by beat")
        << "8th Note 0/5; 8th Note 2/5; 8th Note 4/5; 8th Note 6/5; 8th Note 8/5; 8th Note 10/5" << byBeat << 4 << 4
        << "8th Note 0/5; 8th Note 2/5 | 8th Note 4/5; 8th Note 6/5 | 8th Note 8/5; 8th Note 10/5";
    QTest::newRow("a half note takes two beats") << "Half Note 0/5; 8th Note 2/5; 8th Note 4/5" << byBeat << 4 << 4
                                                 << "Half Note 0/5 |  | 8th Note 2/5; 8th Note 4/5";
    // A whole note passes four beat ends in one column: one beat for each, so the 8ths after it
    // stand together in the beats where they sound.
    QTest::newRow("after a whole note")
        << "Whole Note 0/5; 8th Note 2/5; 8th Note 4/5; 8th Note 6/5; 8th Note 8/5" << byBeat << 4 << 4
        << "Whole Note 0/5 |  |  |  | 8th Note 2/5; 8th Note 4/5 | 8th Note 6/5; 8th Note 8/5";
    // A beat is 24 here, so the whole note's 192 units span eight beats, one with the note and
    // seven empty. Each 8th then fills a beat alone.
    QTest::newRow("after a whole note in 3/8")
        << "Whole Note 0/5; 8th Note 2/5; 8th Note 4/5" << byBeat << 3 << 8
        << "Whole Note 0/5 |  |  |  |  |  |  |  | 8th Note 2/5 | 8th Note 4/5";
    // Time runs on across a beat end: 72 passes the first end at 48, and the 8th brings the total
    // to 96, the end of the second beat.
    QTest::newRow("dotted quarter then an 8th") << "Quarter Note 0/5 dotted; 8th Note 2/5" << byBeat << 4 << 4
                                                << "Quarter Note 0/5 dotted | 8th Note 2/5";
    QTest::newRow("three 8th triplets make a beat")
        << "8th Triplet Note 0/5; 8th Triplet Note 2/5; 8th Triplet Note 4/5; 8th Note 6/5" << byBeat << 4 << 4
        << "8th Triplet Note 0/5; 8th Triplet Note 2/5; 8th Triplet Note 4/5 | 8th Note 6/5";
    QTest::newRow("a rest counts like a note")
        << "8th Note 0/5; 8th Rest 2/18; 8th Note 4/5; 8th Note 6/5" << byBeat << 4 << 4
        << "8th Note 0/5; 8th Rest 2/18 | 8th Note 4/5; 8th Note 6/5";
    // Two quarters reach 96 and close a beat. The bar line takes no time and comes after that
    // close, so it starts the third beat instead of ending the second.
    QTest::newRow("a bar line opens the next beat")
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; Bar Line 8/18; Quarter Note 10/5"
        << byHalfBar << 4 << 4
        << "Quarter Note 0/5; Quarter Note 2/5 | Quarter Note 4/5; Quarter Note 6/5 | Bar Line 8/18; Quarter Note 10/5";
    // Column 0 lasts 48, the length of its quarter, and closes the beat although an 8th also
    // stands there. Columns go in ascending order; the list order counts only within a column.
    QTest::newRow("a chord in list order, timed by its longest member")
        << "8th Note 2/5; Quarter Note 0/5; 8th Note 0/3; 8th Note 2/3" << byBeat << 4 << 4
        << "Quarter Note 0/5; 8th Note 0/3 | 8th Note 2/5; 8th Note 2/3";
    // The empty middle beat is odd column 1: with a beat length of 0, a column without elements
    // closes a beat too.
    QTest::newRow("half-bar with upper 0: every column closes a beat")
        << "8th Note 0/5; 8th Note 2/5" << byHalfBar << 0 << 4 << "8th Note 0/5 |  | 8th Note 2/5";
    QTest::newRow("no time signature: every column closes a beat")
        << "8th Note 0/5; 8th Note 2/5" << byBeat << 0 << 0 << "8th Note 0/5 |  | 8th Note 2/5";
    QTest::newRow("only a bar line") << "Bar Line 0/18" << byHalfBar << 4 << 4 << "Bar Line 0/18";
    QTest::newRow("elements off the grid are in no beat")
        << "8th Note -2/5; 8th Note 0/5; 8th Note 70000/5; 8th Note 2/5" << byBeat << 4 << 4
        << "8th Note 0/5; 8th Note 2/5";
}

void BeatsTest::beats()
{
    QFETCH(QString, elements);
    QFETCH(int, setting);
    QFETCH(int, upper);
    QFETCH(int, lower);
    QFETCH(QString, beats);
    const QList<TranscriptionBeat> made = CreateTranscriptionBeatArray(notationSlot(elements, setting, upper, lower));
    QCOMPARE(describeBeats(made), beats);
}

void BeatsTest::fortyNotes()
{
    RiffSlot slot;
    slot.TranscriptionLineCount = 5;
    slot.TranscriptionClef = 1;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    slot.TranscriptionItem = tableElements(QLatin1String(FortyNotesTable));
    QCOMPARE(slot.TranscriptionItem.size(), 40);

    CalculateBarDivisionsInTranscription(slot, true);
    AddBarLines(slot);
    QCOMPARE(slot.TranscriptionItem.size(), 57);

    const QList<TranscriptionBeat> beats = CreateTranscriptionBeatArray(slot);
    QCOMPARE(beats.size(), 13);
    QCOMPARE(describeBeats(beats), tableBeatsInLongForm(QLatin1String(FortyNotesBeats)));
    QCOMPARE(beats.at(12).element.at(1)->objectType, QStringLiteral("16th Note"));
    for (const TranscriptionBeat &beat : beats) {
        // The builder leaves these six fields at 0, so code that needs a beat's duration or
        // columns cannot read them from its result.
        QCOMPARE(beat.Duration, 0);
        QCOMPARE(beat.ElementDurationSum, 0);
        QCOMPARE(beat.MeasureNumber, 0);
        QCOMPARE(beat.BeatNumberInMeasure, 0);
        QCOMPARE(beat.StartColumn, 0);
        QCOMPARE(beat.EndColumn, 0);
    }
    // The beats share the slot's elements.
    QVERIFY(slot.TranscriptionItem.contains(beats.first().element.first()));
}

LUMICORD_TEST_MAIN_CORE(BeatsTest)
#include "tst_beats.moc"
