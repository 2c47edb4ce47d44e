/*
 * Checks how a span of time is cut into note values and how those values end up in a slot as tied
 * notes. Times count 48 to a quarter note, so 24 is an 8th and 16 an 8th triplet. The first table
 * feeds fillTimeSpan alone and compares its parts and the time it could not write. The second runs
 * AppendNotesOfTime on a slot built from text and compares the whole slot as text afterwards, so
 * notes that had to move are checked together with the new ones.
 */
#include "library/RiffSlot.h"
#include "transcription/bars/NoteValueTables.h"
#include "transcription/bars/TiedNotes.h"

#include "BarTestHelpers.h"
#include "TestMain.h"

using namespace lumicord;
using namespace lumicord::test;

class FillTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot once for each row of the slot with the same name plus _data, so the two
    // names of a pair have to change together.
    void steps_data();
    void steps();
    void appendNotesOfTime_data();
    void appendNotesOfTime();
};

void FillTest::steps_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<QString>("parts");
    QTest::addColumn<int>("unwritten");

    QTest::newRow("8th") << 24 << "8th" << 0;
    QTest::newRow("8th triplet on an exact match") << 16 << "8th Triplet" << 0;
    // A triplet is taken only when it equals all the time that is left: 32 is one quarter triplet,
    // while 56 first gives up 48 for a quarter and then matches 8 as a 16th triplet.
    QTest::newRow("quarter triplet on an exact match") << 32 << "Quarter Triplet" << 0;
    QTest::newRow("dotted quarter") << 72 << "dotted Quarter" << 0;
    QTest::newRow("half and 8th") << 120 << "Half + 8th" << 0;
    QTest::newRow("three values") << 282 << "Whole + dotted Quarter + dotted 16th" << 0;
    QTest::newRow("triplet as the last value") << 56 << "Quarter + 16th Triplet" << 0;
    QTest::newRow("dotted half and 8th triplet") << 160 << "dotted Half + 8th Triplet" << 0;
    QTest::newRow("dotted 8th and 16th triplet") << 44 << "dotted 8th + 16th Triplet" << 0;
    QTest::newRow("dotted whole") << 288 << "dotted Whole" << 0;
    QTest::newRow("dotted whole and half") << 384 << "dotted Whole + Half" << 0;
    // The eleven plain steps add up to 936: 288 + 192 + 144 + 96 + 72 + 48 + 36 + 24 + 18 + 12 +
    // 6.
    QTest::newRow("every plain step once") << 936
                                           << "dotted Whole + Whole + dotted Half + Half + dotted Quarter + Quarter + "
                                              "dotted 8th + 8th + dotted 16th + 16th + 32nd"
                                           << 0;
    // The steps are tried once each, greedily: these times are not written in full.
    QTest::newRow("40: no quarter triplet and 16th triplet") << 40 << "dotted 8th" << 4;
    // The 32nd takes 6 of the 9, and the 3 left match neither a step nor a triplet.
    QTest::newRow("dotted 32nd") << 9 << "32nd" << 3;
    QTest::newRow("beyond every step once") << 1000
                                            << "dotted Whole + Whole + dotted Half + Half + dotted Quarter + "
                                               "Quarter + dotted 8th + 8th + dotted 16th + 16th + 32nd"
                                            << 64;
    QTest::newRow("below the smallest value") << 5 << "" << 5;
    QTest::newRow("nothing") << 0 << "" << 0;
    // A negative time leaves 0 unwritten, unlike 5, which comes back whole.
    QTest::newRow("negative") << -6 << "" << 0;
}

void FillTest::steps()
{
    QFETCH(int, time);
    QFETCH(QString, parts);
    QFETCH(int, unwritten);
    const FilledTime filled = fillTimeSpan(time);
    QCOMPARE(describeParts({filled.parts.data(), std::size_t(filled.parts.size())}), parts);
    QCOMPARE(filled.unwritten, unwritten);
}

void FillTest::appendNotesOfTime_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("calls"); // "time|column|row|type suffix", in turn
    QTest::addColumn<QString>("after");

    // One value takes two columns, so the notes at 10 and 12 move to 12 and 14. The new note
    // stands last in the expected text because the order is that of the slot's list, not of the
    // columns.
    QTest::newRow("makes room from its column on")
        << "Quarter Note 8/5; Quarter Note 10/5; Quarter Note 12/5" << QStringList{"24|10|3|Note"}
        << "Quarter Note 8/5; Quarter Note 12/5; Quarter Note 14/5; 8th Note 10/3 tied";
    QTest::newRow("second chord note joins the first one's continuation")
        << "Quarter Note 8/5; Quarter Note 10/5" << QStringList{"24|10|5|Note", "24|10|3|Note"}
        << "Quarter Note 8/5; Quarter Note 12/5; 8th Note 10/5 tied; 8th Note 10/3 tied";
    QTest::newRow("a tied element on the same row is no chord")
        << "Quarter Note 8/3; 8th Note 10/3 tied" << QStringList{"24|10|3|Note"}
        << "Quarter Note 8/3; 8th Note 12/3 tied; 8th Note 10/3 tied";
    QTest::newRow("an untied element alone moves")
        << "Quarter Note 10/7" << QStringList{"24|10|3|Note"} << "Quarter Note 12/7; 8th Note 10/3 tied";
    QTest::newRow("an untied element shares the column with a tied one of another row")
        << "8th Note 10/5 tied; Quarter Note 10/7" << QStringList{"24|10|3|Note"}
        << "8th Note 10/5 tied; Quarter Note 10/7; 8th Note 10/3 tied";
    QTest::newRow("the cut element became a triplet")
        << "" << QStringList{"16|4|5|Triplet Note"} << "8th Triplet Note 4/5 tied";
    QTest::newRow("triplet of the X family")
        << "" << QStringList{"16|4|5|Triplet X Note"} << "8th Triplet X Note 4/5 tied";
    QTest::newRow("X family") << "" << QStringList{"32|4|5|X Note"} << "Quarter Triplet X Note 4/5 tied";
    QTest::newRow("rests are never tied") << "" << QStringList{"72|4|18|Rest"} << "Quarter Rest 4/18 dotted";
    QTest::newRow("slash family, two values")
        << "" << QStringList{"120|4|5|Slash Note"} << "Half Slash Note 4/5 tied; 8th Slash Note 6/5 tied";
    // 282 is 192 + 72 + 18, three values at columns 4, 6 and 8, so the note at column 4 moves by
    // six to 10.
    QTest::newRow("three values in consecutive columns")
        << "Quarter Note 2/5; Quarter Note 4/5" << QStringList{"282|4|5|Note"}
        << "Quarter Note 2/5; Quarter Note 10/5; Whole Note 4/5 tied; Quarter Note 6/5 dotted tied; "
           "16th Note 8/5 dotted tied";
    QTest::newRow("40 drops its last 4") << "" << QStringList{"40|0|5|Note"} << "8th Note 0/5 dotted tied";
    QTest::newRow("too little to write moves nothing")
        << "Quarter Note 10/5" << QStringList{"5|10|3|Note", "0|10|3|Note", "-24|10|3|Note"} << "Quarter Note 10/5";
}

void FillTest::appendNotesOfTime()
{
    QFETCH(QString, before);
    QFETCH(QStringList, calls);
    QFETCH(QString, after);
    RiffSlot slot = slotWith(before);
    // The calls share one slot, so each finds what the one before left there; the chord row
    // depends on this.
    for (const QString &call : calls) {
        const QStringList a = call.split(QLatin1Char('|'));
        AppendNotesOfTime(slot, a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3));
    }
    QCOMPARE(shortList(slot), after);
}

// The class with Q_OBJECT is declared in this source file, so its generated .moc has to be
// included here, after the class.
LUMICORD_TEST_MAIN_CORE(FillTest)
#include "tst_fill.moc"
