/*
 * Checks how notes are joined under beams: which elements form a group, which way the stems point,
 * how far the beam rises and where the 16th and 32nd lines run. Most tests are tables: a slot or
 * group is built from text, handed to the layout functions and turned back into text for the
 * comparison. AutoBeamNotationNotes is tested as a whole, storing the groups in the slot and
 * marking their members as bare heads, and the steps behind it are also called directly. Rows
 * count upward with row 14 as the middle line, on which the expected stem directions rest.
 */
#include "library/RiffSlot.h"
#include "transcription/bars/BarDivision.h"
#include "transcription/bars/BarLines.h"
#include "transcription/layout/BeamGroups.h"
#include "transcription/layout/LargeNoteGroups.h"
#include "transcription/layout/SecondaryBeamLines.h"

#include "FortyNotesTable.h"
#include "LayoutTestHelpers.h"
#include "TestMain.h"

#include <span>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Wide enough to keep a hundred columns on the first staff line.
constexpr int Wide = 2000;

/// The elements drawn as bare heads, in list order.
QString headOnly(const RiffSlot &slot)
{
    QList<TranscriptionObjectPtr> marked;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        if (e->DrawHeadOnly)
            marked << e;
    }
    return longForm(marked);
}

/// The members of the groups, in list order of the slot.
QString membersOf(const RiffSlot &slot)
{
    QList<TranscriptionObjectPtr> members;
    // Walks the slot and not the groups, so the text has the same order as that of headOnly and
    // the two can be compared directly. The break keeps an element that sits in two groups from
    // being listed twice.
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        for (const TranscriptionBeamGroupPtr &group : slot.BeamedNotes) {
            if (group->Element.contains(e)) {
                members << e;
                break;
            }
        }
    }
    return longForm(members);
}

TranscriptionBeamGroupPtr groupOf(const QString &elements)
{
    // Only the element list is filled in. StartColumn and EndColumn stay as constructed, so a test
    // that needs the slope has to set them itself.
    auto group = std::make_shared<TranscriptionBeamGroup>();
    group->Element = slotWith(elements).TranscriptionItem;
    return group;
}

/// One row of a table of expected groups: columns "start-end", rise, members in the short form and
/// the 16th-line pairs as describePairs writes them. All groups of these tables point their stems up.
struct GroupRow {
    const char *columns;
    int rise;
    const char *members;
    // Empty for a group without a 16th line. A 16th with no neighbour to join is written as a pair
    // with itself, such as "28/5-28/5", and several runs are separated by commas.
    const char *sixteenthPairs;
};

/// The groups of the table as describeGroups writes them.
QStringList expectedGroups(std::span<const GroupRow> table)
{
    QStringList groups;
    for (const GroupRow &row : table) {
        groups << QStringLiteral("%1 up %2: %3")
                      .arg(QLatin1String(row.columns))
                      .arg(row.rise)
                      .arg(longForm(tableElements(QLatin1String(row.members))));
    }
    return groups;
}

/// The 16th-line pairs of the table, one entry per group.
QStringList expectedSixteenths(std::span<const GroupRow> table)
{
    // A group without 16ths still adds an empty entry, as it does in sixteenthsOf, so the entry at
    // an index belongs to the group at that index in both lists.
    QStringList pairs;
    for (const GroupRow &row : table)
        pairs << QLatin1String(row.sixteenthPairs);
    return pairs;
}

QStringList sixteenthsOf(const QList<TranscriptionBeamGroupPtr> &groups)
{
    QStringList pairs;
    for (const TranscriptionBeamGroupPtr &group : groups)
        pairs << describePairs(group->SixteenthLineStartElement, group->SixteenthLineEndElement);
    return pairs;
}

} // namespace

class BeamGroupsTest : public QObject {
    Q_OBJECT
private slots:
    void driver_data();
    void driver();
    void leftAlone_data();
    void leftAlone();
    void twentyFourBeats();
    void fortyNotes();
    void secondaryLines_data();
    void secondaryLines();
    void secondaryLinesPerGroup();
    void largeNotes_data();
    void largeNotes();
    void slopeAndDirection_data();
    void slopeAndDirection();
};

void BeamGroupsTest::driver_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("groups");

    // The rows run in 4/4 unless their name starts with "no time", so a beat is a quarter and a
    // half-bar is two.
    const int byBeat = 1;
    const int byHalfBar = 2;
    QTest::newRow("empty slot") << "" << byHalfBar << Wide << QStringList();
    // Rows 10 and 11 lie 4 and 3 below the middle row 14, so the stems point up. The rise is the
    // last row minus the first, 11 - 10 = 1, which is less than the two columns it spans.
    QTest::newRow("two 8ths below the middle: stems up, rise 1")
        << "8th Note 0/10; 8th Note 2/11" << byBeat << Wide << QStringList{"0-2 up 1: 8th Note 0/10; 8th Note 2/11"};
    QTest::newRow("two 8ths above: stems down, slope exactly 1")
        << "8th Note 0/16; 8th Note 2/18" << byBeat << Wide << QStringList{"0-2 down 2: 8th Note 0/16; 8th Note 2/18"};
    // Rows 12 and 16 are both 2 away from row 14, and the tie goes to stems down. A rise of 4 over
    // 2 columns is more than one row per column, so the beam becomes level instead of being cut to
    // the limit.
    QTest::newRow("equally far: stems down; too steep: level")
        << "8th Note 0/12; 8th Note 2/16" << byBeat << Wide << QStringList{"0-2 down 0: 8th Note 0/12; 8th Note 2/16"};
    QTest::newRow("a rest between leaves runs of one")
        << "8th Note 0/5; 8th Rest 2/18; 8th Note 4/5" << byHalfBar << Wide << QStringList();
    QTest::newRow("a quarter then an 8th") << "Quarter Note 0/5; 8th Note 2/5" << byHalfBar << Wide << QStringList();
    // The dotted quarter lasts one and a half beats, so the first 8th closes beat two and the
    // second opens beat three. Grouped by beat each stands alone, and one note makes no group.
    QTest::newRow("8ths in neighbouring beats")
        << "Quarter Note 0/5 dotted; 8th Note 2/5; 8th Note 4/5" << byBeat << Wide << QStringList();
    QTest::newRow("8ths after a whole note")
        << "Whole Note 0/5; 8th Note 2/5; 8th Note 4/6; 8th Note 6/5; 8th Note 8/5" << byBeat << Wide
        << QStringList{"2-4 up 1: 8th Note 2/5; 8th Note 4/6", "6-8 up 0: 8th Note 6/5; 8th Note 8/5"};
    QTest::newRow("three 8th triplets")
        << "8th Triplet Note 0/5; 8th Triplet Note 2/6; 8th Triplet Note 4/7" << byBeat << Wide
        << QStringList{"0-4 up 2: 8th Triplet Note 0/5; 8th Triplet Note 2/6; 8th Triplet Note 4/7"};
    // Three quarter triplets last exactly two quarters, so they do share a half-bar. They stay
    // ungrouped because of their value, not because of where they fall.
    QTest::newRow("quarter triplets never")
        << "Quarter Triplet Note 0/5; Quarter Triplet Note 2/5; Quarter Triplet Note 4/5" << byHalfBar << Wide
        << QStringList();
    QTest::newRow("X and slash notes, any letter case")
        << "8th X Note 0/5; 16TH SLASH NOTE 2/5; 32nd note 4/5" << byBeat << Wide
        << QStringList{"0-4 up 0: 8th X Note 0/5; 16TH SLASH NOTE 2/5; 32nd note 4/5"};
    // The three 8ths fit into one half-bar, so only the bar line parts them. The first is then
    // alone and gets no group.
    QTest::newRow("a bar line splits a beat's run")
        << "8th Note 0/5; Bar Line 2/18; 8th Note 4/5; 8th Note 6/5" << byHalfBar << Wide
        << QStringList{"4-6 up 0: 8th Note 4/5; 8th Note 6/5"};
    // At 400 px the first staff line ends with column 11; at 350 with column 8.
    QTest::newRow("a staff-line break before the third note")
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; "
           "8th Note 8/5; 8th Note 10/5; 8th Note 12/5; 8th Note 14/5"
        << byHalfBar << 400
        << QStringList{"8-10 up 0: 8th Note 8/5; 8th Note 10/5", "12-14 up 0: 8th Note 12/5; 8th Note 14/5"};
    // The four quarters fill the first bar and the four 8ths one half-bar of the next. Here the
    // staff line ends between columns 8 and 10, which leaves the first 8th alone and groups the
    // other three; in the row before, the break falls between 10 and 12 and leaves two pairs.
    QTest::newRow("a staff-line break after the first note")
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; "
           "8th Note 8/5; 8th Note 10/5; 8th Note 12/5; 8th Note 14/5"
        << byHalfBar << 350 << QStringList{"10-14 up 0: 8th Note 10/5; 8th Note 12/5; 8th Note 14/5"};
    QTest::newRow("a chord of 8ths alone in its beat")
        << "8th Note 0/5; 8th Note 0/8; Quarter Note 2/5" << byBeat << Wide
        << QStringList{"0-0 up 0: 8th Note 0/5; 8th Note 0/8"};
    // The slot lists column 4 first, yet the beamed pair leads the result. Inside the chord the
    // list order stays, 16, 18, 11. Its stems point down because row 18 is 4 above the middle and
    // row 11 only 3 below.
    QTest::newRow("the beam groups, then the chords of large notes")
        << "Quarter Note 4/16; Half Note 4/18; 8th Note 0/5; 8th Note 2/6; Quarter Note 4/11" << byBeat << Wide
        << QStringList{"0-2 up 1: 8th Note 0/5; 8th Note 2/6",
                       "4-4 down 0: Quarter Note 4/16; Half Note 4/18; Quarter Note 4/11"};
    // The chord at column 8 ends the bar, 0.5 + 3 + 0.5 = 4 beats, and its tied continuation opens
    // the next. Each becomes a group of its own that starts and ends in one column.
    QTest::newRow("tied continuations of a chord after a bar line")
        << "8th Note 0/3; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; 8th Note 8/5; 8th Note 8/3; "
           "Bar Line 10/18; 8th Note 12/5 tied; 8th Note 12/3 tied"
        << byHalfBar << Wide
        << QStringList{"8-8 up 0: 8th Note 8/5; 8th Note 8/3", "12-12 up 0: 8th Note 12/5 tied; 8th Note 12/3 tied"};
    const int noGrouping = 0;
    QTest::newRow("no beam grouping: only chords, each on one stem")
        << "8th Note 0/5; 8th Note 2/5; 16th Note 4/5; 16th Note 4/6; Quarter Note 6/5; Quarter Note 6/7" << noGrouping
        << Wide << QStringList{"4-4 up 0: 16th Note 4/5; 16th Note 4/6", "6-6 up 0: Quarter Note 6/5; Quarter Note 6/7"};
    QTest::newRow("no beam grouping: 32nd chord with its lines")
        << "32nd Note 0/16; 32nd Note 0/20" << noGrouping << Wide << QStringList{"0-0 down 0: 32nd Note 0/16; 32nd Note 0/20"};
    // The driver test knows this row by the start of its name and gives it the signature 0/0.
    // Under another name it would run in 4/4, where the two 8ths share a beat and would be joined.
    QTest::newRow("no time signature: only chords")
        << "8th Note 0/5; 8th Note 2/5; 16th Note 4/5; 16th Note 4/7" << byBeat << Wide
        << QStringList{"4-4 up 0: 16th Note 4/5; 16th Note 4/7"};
}

void BeamGroupsTest::driver()
{
    QFETCH(QString, elements);
    QFETCH(int, setting);
    QFETCH(int, width);
    QFETCH(QStringList, groups);
    const bool noTimeSignature = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("no time"));
    RiffSlot slot = notationSlot(elements, setting, noTimeSignature ? 0 : 4, noTimeSignature ? 0 : 4);
    // What an earlier run left is replaced, marks included.
    slot.BeamedNotes << groupOf(QStringLiteral("8th Note 0/5; 8th Note 2/5"));
    for (const TranscriptionObjectPtr &e : std::as_const(slot.TranscriptionItem))
        e->DrawHeadOnly = true;

    AutoBeamNotationNotes(slot, width);
    QCOMPARE(describeGroups(slot.BeamedNotes), groups);
    // Exactly the members of the stored groups are drawn as bare heads.
    QCOMPARE(headOnly(slot), membersOf(slot));
    // The text comparison of the groups cannot tell an element from a copy of it. Here each member
    // has to be the very object in the slot's list, since that is the one that carries the head
    // mark.
    for (const TranscriptionBeamGroupPtr &group : std::as_const(slot.BeamedNotes)) {
        for (const TranscriptionObjectPtr &member : std::as_const(group->Element))
            QVERIFY(slot.TranscriptionItem.contains(member));
    }
}

void BeamGroupsTest::leftAlone_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("clef");
    QTest::addColumn<int>("setting");

    // Each row fails a different condition for notation: the first has five lines but clef 0, the
    // second has a clef but six lines. Either one has to be enough to stop the beaming.
    QTest::newRow("tablature, clef 0") << 5 << 0 << 2;
    QTest::newRow("tablature of six lines with a clef") << 6 << 1 << 1;
}

void BeamGroupsTest::leftAlone()
{
    QFETCH(int, lines);
    QFETCH(int, clef);
    QFETCH(int, setting);
    // The slot holds a pair of 8ths and a chord of quarters, so a run that went ahead would
    // replace the earlier group and change the marks. The earlier group uses columns that the slot
    // does not have, which makes it easy to tell from a new one.
    RiffSlot slot = notationSlot(QStringLiteral("8th Note 0/5; 8th Note 2/5; Quarter Note 4/5; Quarter Note 4/7"), setting);
    slot.TranscriptionLineCount = lines;
    slot.TranscriptionClef = clef;
    const TranscriptionBeamGroupPtr earlier = groupOf(QStringLiteral("16th Note 8/5; 16th Note 10/5"));
    slot.BeamedNotes << earlier;
    slot.TranscriptionItem.at(2)->DrawHeadOnly = true;

    AutoBeamNotationNotes(slot, Wide);
    QCOMPARE(slot.BeamedNotes.size(), 1);
    // Compares the pointers, so an equal group built anew would fail as well.
    QCOMPARE(slot.BeamedNotes.first(), earlier);
    QCOMPARE(headOnly(slot), QStringLiteral("Quarter Note 4/5"));
}

void BeamGroupsTest::twentyFourBeats()
{
    // Beats handed over directly, for a slot without elements (so no chords of large notes).
    const QList<TranscriptionBeat> beats = tableBeats(QStringLiteral(
        "0 Q 5 | 2 E 3; 4 E 6 | 6 Q 8 | 8 Q 6 | 10 B 12; 12 Q 6 | 14 S 11; 16 S 10; 18 S 5; 20 E 5 | "
        "22 E 7; 24 E 4 | 26 E 6; 28 S 5 | 30 B 5; 32 S 5 tied; 34 S 7; 36 E 4 | 38 E 5; 40 S 5; 42 S 4 | "
        "44 Q 6 | 46 Q 5 | 48 B 8; 50 H 8 |  | 52 E 9; 54 Q 5; 56 E 10 | 58 B 9; 60 E 9; 62 Q 7 | "
        "64 S 4; 66 S 5 | 68 S 4; 70 S 7; 72 S 8; 74 E 8 | 76 E 6; 78 S 5 | 80 B 5; 82 S 5 tied; 84 Q 5 | "
        "86 E 6; 88 S 9 | 90 S 11; 92 Q 6 | 94 E 8 | 96 B 8; 98 E 8 tied"));
    // The 14th beat of the text is empty and has to be kept as a beat of its own for the count to
    // reach 24.
    QCOMPARE(beats.size(), 24);
    const RiffSlot slot = notationSlot(QString());
    const QList<TranscriptionBeamGroupPtr> groups = CreateTranscriptionBeams(beats, slot, Wide);

    // The rise is kept up to one row per column: 14-20 falls from row 11 to 5, -6 over 6 columns,
    // and stays, while 22-24 falls by 3 over 2 columns and becomes 0. A group may also begin
    // inside a beat: the one at 32 leaves out the element at column 30 before it. In the beat of
    // columns 52 to 56 the element in the middle parts the other two, so neither is grouped.
    const GroupRow table[] = {
        {"2-4", 0, "2 E 3; 4 E 6", ""},
        {"14-20", -6, "14 S 11; 16 S 10; 18 S 5; 20 E 5", "14/11-18/5"},
        {"22-24", 0, "22 E 7; 24 E 4", ""},
        {"26-28", -1, "26 E 6; 28 S 5", "28/5-28/5"},
        {"32-36", -1, "32 S 5 tied; 34 S 7; 36 E 4", "32/5-34/7"},
        {"38-42", -1, "38 E 5; 40 S 5; 42 S 4", "40/5-42/4"},
        {"64-66", 1, "64 S 4; 66 S 5", "64/4-66/5"},
        {"68-74", 4, "68 S 4; 70 S 7; 72 S 8; 74 E 8", "68/4-72/8"},
        {"76-78", -1, "76 E 6; 78 S 5", "78/5-78/5"},
        {"86-88", 0, "86 E 6; 88 S 9", "88/9-88/9"},
    };
    QCOMPARE(describeGroups(groups), expectedGroups(table));
    QCOMPARE(sixteenthsOf(groups), expectedSixteenths(table));
    for (const TranscriptionBeamGroupPtr &group : groups) {
        QVERIFY(group->ThirtysecondLineStartElement.isEmpty());
        QVERIFY(group->ThirtysecondLineEndElement.isEmpty());
    }
}

void BeamGroupsTest::fortyNotes()
{
    // The long example after cutting at beats and placing bar lines, grouped by half-bar on the
    // slot list (944 px: columns 0 to 41 on the first staff line, 42 to 85 on the second).
    RiffSlot slot = notationSlot(QString());
    // The order matters. Cutting can split an element into tied parts, bar lines take up columns,
    // and the beaming reads the columns and elements that result; the expected table is written in
    // those final columns.
    slot.TranscriptionItem = tableElements(QLatin1String(FortyNotesTable));
    CalculateBarDivisionsInTranscription(slot, true);
    AddBarLines(slot);
    AutoBeamNotationNotes(slot, 944);

    // The groups 36-40 and 42-46 share a half-bar but stay apart, because the first staff line
    // ends with column 41. In 22-32 the 8ths at columns 24 and 30 interrupt the 16th line, which
    // gives three entries: a stub at 22, a run from 26 to 28 and a stub at 32. The element at 22
    // is tied to the one at 20 although they are in different groups: a tie does not carry a beam
    // over the end of a half-bar.
    const GroupRow table[] = {
        {"2-4", 0, "2 E 3; 4 E 6", ""},
        {"14-20", -6, "14 S 11; 16 S 10; 18 S 5; 20 S 5", "14/11-20/5"},
        {"22-32", 0, "22 S 5 tied; 24 E 7; 26 S 4; 28 S 4 tied; 30 E 6; 32 S 5", "22/5-22/5, 26/4-28/4, 32/5-32/5"},
        {"36-40", -1, "36 S 5 tied; 38 S 7; 40 E 4", "36/5-38/7"},
        {"42-46", -1, "42 E 5; 44 S 5; 46 S 4", "44/5-46/4"},
        {"56-62", 1, "56 E 9; 58 E 5; 60 E 5 tied; 62 E 10", ""},
        {"66-74", -4, "66 E 9; 68 E 7; 70 E 7 tied; 72 S 4; 74 S 5", "72/4-74/5"},
        {"76-84", 4, "76 S 4; 78 S 7; 80 S 8; 82 S 8; 84 S 8 tied", "76/4-84/8"},
        {"86-88", -1, "86 E 6; 88 S 5", "88/5-88/5"},
        {"92-100", 4, "92 S 5 tied; 94 E 5 dotted; 96 S 5 tied; 98 E 6; 100 S 9", "92/5-92/5, 96/5-96/5, 100/9-100/9"},
        {"102-108", -3, "102 S 11; 104 E 6 dotted; 106 S 6 tied; 108 E 8 dotted", "102/11-102/11, 106/6-106/6"},
    };
    QCOMPARE(describeGroups(slot.BeamedNotes), expectedGroups(table));
    QCOMPARE(sixteenthsOf(slot.BeamedNotes), expectedSixteenths(table));
    QCOMPARE(headOnly(slot), membersOf(slot));
}

void BeamGroupsTest::secondaryLines_data()
{
    QTest::addColumn<QString>("members");
    QTest::addColumn<QString>("sixteenths");
    QTest::addColumn<QString>("thirtySeconds");

    QTest::newRow("8ths only") << "8th Note 0/5; 8th Note 2/5" << "" << "";
    QTest::newRow("four 16ths") << "16th Note 0/5; 16th Note 2/5; 16th Note 4/5; 16th Note 6/5" << "0/5-6/5" << "";
    QTest::newRow("8th 16th 16th 8th") << "8th Note 0/5; 16th Note 2/5; 16th Note 4/5; 8th Note 6/5" << "2/5-4/5" << "";
    // A 16th line never passes over an 8th, so each 16th gets a stub, a pair that starts and ends
    // on the same element.
    QTest::newRow("16th 8th 16th: two stubs") << "16th Note 0/5; 8th Note 2/5; 16th Note 4/5" << "0/5-0/5, 4/5-4/5"
                                              << "";
    QTest::newRow("a dotted 8th then a 16th") << "8th Note 0/5 dotted; 16th Note 2/5" << "2/5-2/5" << "";
    // The dot makes the 16th longer but does not change the number of its lines. The 32nd needs
    // both lines, so the 16th line runs over the two notes and the 32nd line is a stub on the
    // second.
    QTest::newRow("a dotted 16th is a 16th") << "16th Note 0/5 dotted; 32nd Note 2/5" << "0/5-2/5" << "2/5-2/5";
    QTest::newRow("16th 32nd 32nd 16th") << "16th Note 0/5; 32nd Note 2/5; 32nd Note 4/5; 16th Note 6/5" << "0/5-6/5"
                                         << "2/5-4/5";
    QTest::newRow("a 32nd X note between 8ths") << "8th Note 0/5; 32nd X Note 2/5; 8th Note 4/5" << "2/5-2/5"
                                                << "2/5-2/5";
    QTest::newRow("triplets carry no 32nd line")
        << "8th Triplet Note 0/5; 16th Triplet Note 2/5; 16th Triplet Slash Note 4/5" << "2/5-4/5" << "";
    // Runs follow the elements, not the columns: the two heads of the chord start and end the run,
    // 0/5-0/7, although both are in column 0.
    QTest::newRow("a chord of 16ths then an 8th") << "16th Note 0/5; 16th Note 0/7; 8th Note 2/5" << "0/5-0/7" << "";
    QTest::newRow("letter case ignored") << "16TH NOTE 0/5; 32ND X NOTE 2/5" << "0/5-2/5" << "2/5-2/5";
}

void BeamGroupsTest::secondaryLines()
{
    QFETCH(QString, members);
    QFETCH(QString, sixteenths);
    QFETCH(QString, thirtySeconds);
    const TranscriptionBeamGroupPtr group = groupOf(members);
    AddSixteenthBarPlacementToBeamGroup({group});
    AddThirtySecondBarPlacementToBeamGroup({group});
    QCOMPARE(describePairs(group->SixteenthLineStartElement, group->SixteenthLineEndElement), sixteenths);
    QCOMPARE(describePairs(group->ThirtysecondLineStartElement, group->ThirtysecondLineEndElement), thirtySeconds);
    // The pairs name the group's own elements.
    for (const TranscriptionObjectPtr &end : std::as_const(group->SixteenthLineEndElement))
        QVERIFY(group->Element.contains(end));
}

void BeamGroupsTest::secondaryLinesPerGroup()
{
    // A run never continues from one group into the next, at either line: the first group's runs
    // end on its last member and the second's begin on its first.
    const TranscriptionBeamGroupPtr first = groupOf(QStringLiteral("8th Note 0/5; 16th Note 2/5; 32nd Note 4/5"));
    // The two groups mirror each other, with 32nds on both sides of the border. If a run were
    // carried over, the 16th line would be one pair 2/5-8/5 and the 32nd line one pair 4/5-6/5,
    // instead of a pair per group.
    const TranscriptionBeamGroupPtr second = groupOf(QStringLiteral("32nd Note 6/5; 16th Note 8/5; 8th Note 10/5"));
    AddSixteenthBarPlacementToBeamGroup({first, second});
    AddThirtySecondBarPlacementToBeamGroup({first, second});
    QCOMPARE(describePairs(first->SixteenthLineStartElement, first->SixteenthLineEndElement), QStringLiteral("2/5-4/5"));
    QCOMPARE(describePairs(first->ThirtysecondLineStartElement, first->ThirtysecondLineEndElement),
             QStringLiteral("4/5-4/5"));
    QCOMPARE(describePairs(second->SixteenthLineStartElement, second->SixteenthLineEndElement),
             QStringLiteral("6/5-8/5"));
    QCOMPARE(describePairs(second->ThirtysecondLineStartElement, second->ThirtysecondLineEndElement),
             QStringLiteral("6/5-6/5"));
    // Each group's pairs name its own members only.
    for (const TranscriptionBeamGroupPtr &group : {first, second}) {
        // Pointers to the four lists let one loop check the starts and the ends of both lines
        // without copying any list.
        for (const auto *list : {&group->SixteenthLineStartElement, &group->SixteenthLineEndElement,
                                 &group->ThirtysecondLineStartElement, &group->ThirtysecondLineEndElement}) {
            for (const TranscriptionObjectPtr &e : *list)
                QVERIFY(group->Element.contains(e));
        }
    }
}

void BeamGroupsTest::largeNotes_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QStringList>("groups");

    QTest::newRow("a single quarter") << "Quarter Note 0/5" << QStringList();
    // Members keep the order of the slot list and are not sorted by row: row 9 comes before row 5.
    // The 8th in column 0 takes no part.
    QTest::newRow("quarter and half, in list order") << "Half Note 2/9; 8th Note 0/5; Quarter Note 2/5"
                                                     << QStringList{"2-2 up 0: Half Note 2/9; Quarter Note 2/5"};
    QTest::newRow("three whole notes") << "Whole Note 0/5; Whole Note 0/7; Whole Note 0/9"
                                       << QStringList{"0-0 up 0: Whole Note 0/5; Whole Note 0/7; Whole Note 0/9"};
    // Two heads share the column, but only one of them is a large note, and a group needs at least
    // two.
    QTest::newRow("quarter and 8th") << "Quarter Note 0/5; 8th Note 0/7" << QStringList();
    QTest::newRow("quarter triplet X and quarter") << "Quarter Triplet X Note 0/5; Quarter Note 0/7"
                                                   << QStringList{"0-0 up 0: Quarter Triplet X Note 0/5; Quarter Note 0/7"};
    QTest::newRow("rests are no large notes") << "Quarter Rest 0/18; Quarter Note 0/7; Whole Rest 0/18"
                                              << QStringList();
    // The list has column 6 first and the groups come back with column 2 first, so the groups are
    // ordered by column while the members inside them keep the list order.
    QTest::newRow("in column order")
        << "Quarter Note 6/5; Quarter Note 6/7; Half Slash Note 2/5; whole x note 2/7"
        << QStringList{"2-2 up 0: Half Slash Note 2/5; whole x note 2/7", "6-6 up 0: Quarter Note 6/5; Quarter Note 6/7"};
    // Both pairs would make a chord if their columns were on the grid. Columns below zero or past
    // its end have to be passed over without an error.
    QTest::newRow("columns off the grid") << "Quarter Note -2/5; Quarter Note -2/7; Half Note 70000/5; Half Note 70000/7"
                                          << QStringList();
    QTest::newRow("no elements") << "" << QStringList();
}

void BeamGroupsTest::largeNotes()
{
    QFETCH(QString, elements);
    QFETCH(QStringList, groups);
    QCOMPARE(describeGroups(CreateBeamGroupsForLargeNotes(slotWith(elements))), groups);
}

void BeamGroupsTest::slopeAndDirection_data()
{
    QTest::addColumn<QString>("members");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("rise");

    // With each note on row 14 neither side is farther away, so the tie rule applies and the stems
    // point down.
    QTest::newRow("all on the middle line") << "8th Note 0/14; 8th Note 2/14" << 0 << 2 << true << 0;
    // Row 19 is 5 above the middle and row 8 is 6 below, so the lower note decides and the stems
    // point up. The fall of 11 over 2 columns is too steep, which leaves the rise at 0.
    QTest::newRow("farthest below wins") << "8th Note 0/19; 8th Note 2/8" << 0 << 2 << false << 0;
    QTest::newRow("farthest above wins") << "8th Note 0/13; 8th Note 2/20" << 0 << 2 << true << 0;
    // The rows differ by 4, but start and end are the same column. There is no width to spread a
    // rise over, so it has to be 0.
    QTest::newRow("a chord with a rise") << "8th Note 4/5; 8th Note 4/9" << 4 << 4 << false << 0;
    QTest::newRow("falling at slope 1") << "8th Note 0/9; 8th Note 2/8; 8th Note 4/7" << 0 << 4 << false << -2;
    // The difference between these rows does not fit into an int, and neither does the distance
    // from the lowest int to row 14, so both have to be worked out in a wider type. The lowest int
    // is farther from row 14 than the highest, so the stems point up, and the steep rise becomes
    // 0.
    QTest::newRow("rows far off the grid") << QStringLiteral("8th Note 0/%1; 8th Note 2/%2")
                                                  .arg(std::numeric_limits<int>::min())
                                                  .arg(std::numeric_limits<int>::max())
                                           << 0 << 2 << false << 0;
}

void BeamGroupsTest::slopeAndDirection()
{
    QFETCH(QString, members);
    QFETCH(int, start);
    QFETCH(int, end);
    const TranscriptionBeamGroupPtr group = groupOf(members);
    group->StartColumn = start;
    group->EndColumn = end;
    SetBeamGroupInvertedProperty({group});
    SetBeamGroupSlopeRise({group});
    // QTEST fetches the expected value from the named column itself, which is why "down" and
    // "rise" are not fetched above.
    QTEST(group->IsInverted, "down");
    QTEST(group->SlopeRise, "rise");
}

LUMICORD_TEST_MAIN_CORE(BeamGroupsTest)
#include "tst_beam_groups.moc"
