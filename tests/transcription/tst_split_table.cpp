/*
 * Checks how a note or rest is cut down to a shorter time and how that time is spelled in note
 * values, counted at 48 to a quarter note. The table of parts is tested by itself first, row by
 * row and then over a range of times. The split tests build a slot from a short text, let
 * splitElementAtBoundary rewrite it in place and compare the elements, the column for the
 * remainder and the calls to the picture chooser. The last test covers the type ending that marks
 * a note's family, which a split has to preserve.
 */
#include "library/RiffSlot.h"
#include "transcription/bars/NoteValueTables.h"
#include "transcription/bars/TiedNotes.h"

#include "BarTestHelpers.h"
#include "TestMain.h"

using namespace lumicord;
using namespace lumicord::test;

// Qt Test calls the slot ending in _data first and then runs the slot of the same name once for
// each row it added, so the two names must stay paired.
class SplitTableTest : public QObject {
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void onlyTheListedTimesHaveRows();
    void splitStep_data();
    void splitStep();
    void everyWrittenElementGetsItsPictures();
    void familyEnding_data();
    void familyEnding();
};

void SplitTableTest::rows_data()
{
    QTest::addColumn<int>("fittingTime");
    QTest::addColumn<QString>("parts");

    // A dot adds half a value and a triplet takes two thirds of it: a dotted quarter is 72, a
    // quarter triplet 32. The order of the parts matters, as the text is compared whole. At 174
    // the spelling changes from a dotted half first to a half and a dotted quarter: 96 + 72 + 6.
    const QList<QPair<int, const char *>> table{
        {6, "32nd"},
        {8, "16th Triplet"},
        {12, "16th"},
        {16, "8th Triplet"},
        {18, "dotted 16th"},
        {24, "8th"},
        {30, "8th + 32nd"},
        {32, "Quarter Triplet"},
        {36, "dotted 8th"},
        {42, "dotted 8th + 32nd"},
        {48, "Quarter"},
        {54, "Quarter + 32nd"},
        {60, "Quarter + 16th"},
        {66, "Quarter + dotted 16th"},
        {72, "dotted Quarter"},
        {78, "dotted Quarter + 32nd"},
        {84, "dotted Quarter + 16th"},
        {90, "dotted Quarter + dotted 16th"},
        {96, "Half"},
        {102, "Half + 32nd"},
        {108, "Half + 16th"},
        {114, "Half + dotted 16th"},
        {120, "Half + 8th"},
        {126, "Half + 8th + 32nd"},
        {132, "Half + dotted 8th"},
        {138, "Half + dotted 8th + 32nd"},
        {144, "dotted Half"},
        {150, "dotted Half + 32nd"},
        {156, "dotted Half + 16th"},
        {162, "dotted Half + dotted 16th"},
        {168, "dotted Half + 8th"},
        {174, "Half + dotted Quarter + 32nd"},
        {180, "Half + dotted Quarter + 16th"},
        {186, "Half + dotted Quarter + dotted 16th"},
    };
    for (const auto &[time, parts] : table)
        QTest::addRow("%d", time) << time << QString::fromLatin1(parts);
}

void SplitTableTest::rows()
{
    QFETCH(int, fittingTime);
    QFETCH(QString, parts);
    const std::span<const NotePart> row = splitTableRow(fittingTime);
    QCOMPARE(describeParts(row), parts);
    int sum = 0;
    for (const NotePart &part : row)
        sum += part.time;
    // The text alone would not catch a part whose time disagrees with its name.
    QCOMPARE(sum, fittingTime);
}

void SplitTableTest::onlyTheListedTimesHaveRows()
{
    int rows = 0;
    for (qint64 time = -12; time <= 400; ++time) {
        // The multiples of 6 from 6 to 186 give 31 rows and the three triplet times the other 3.
        // Zero, negative times and values between rows, such as 10, must come back empty.
        const bool listed = (time % 6 == 0 && time >= 6 && time <= 186) || time == 8 || time == 16 || time == 32;
        QVERIFY2(splitTableRow(time).empty() != listed, qPrintable(QString::number(time)));
        rows += listed ? 1 : 0;
    }
    QCOMPARE(rows, 34);
    // A time far beyond the table must be rejected too, not wrapped or used as an index.
    QVERIFY(splitTableRow(std::numeric_limits<qint64>::max()).empty());
}

// An element is written as type, column/row and then its marks. Parts stand two columns apart, new
// ones go to the end of the list, and the remainder's column is two past the last part.
void SplitTableTest::splitStep_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<int>>("indexes"); // elements split in turn, all with the same time
    QTest::addColumn<int>("fittingTime");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("remainderColumn"); // -1: none

    QTest::newRow("one part, nothing moves")
        << "Quarter Note 4/5; Half Note 6/5" << QList<int>{0} << 24 << "8th Note 4/5; Half Note 6/5" << 6;
    QTest::newRow("dotted value written plain loses its dot")
        << "Quarter Note 4/5 dotted" << QList<int>{0} << 48 << "Quarter Note 4/5" << 6;
    QTest::newRow("plain value written dotted gets a dot")
        << "Half Note 0/7" << QList<int>{0} << 72 << "Quarter Note 0/7 dotted" << 2;
    // 30 is 24 + 6, so the 32nd needs column 6: the quarter there moves to 8, while the one at
    // column 2, left of the split, stays. The remainder then starts at 8.
    QTest::newRow("two parts make room right of the column")
        << "Half Note 4/5; Quarter Note 6/7; Quarter Note 2/3" << QList<int>{0} << 30
        << "8th Note 4/5; Quarter Note 8/7; Quarter Note 2/3; 32nd Note 6/5 tied" << 8;
    QTest::newRow("rest parts are not tied")
        << "Half Rest 0/18" << QList<int>{0} << 30 << "8th Rest 0/18; 32nd Rest 2/18" << 4;
    QTest::newRow("X note keeps its family")
        << "Half X Note 0/5" << QList<int>{0} << 42 << "8th X Note 0/5 dotted; 32nd X Note 2/5 tied" << 4;
    QTest::newRow("slash note keeps its family")
        << "Half Slash Note 0/5" << QList<int>{0} << 42 << "8th Slash Note 0/5 dotted; 32nd Slash Note 2/5 tied" << 4;
    // Two added parts take columns 4 and 6, so the 8th moves by four, from 4 to 8.
    QTest::newRow("three parts")
        << "Whole Note 2/5; 8th Note 4/5" << QList<int>{0} << 174
        << "Half Note 2/5; 8th Note 8/5; Quarter Note 4/5 dotted tied; 32nd Note 6/5 tied" << 8;
    QTest::newRow("32 left becomes a quarter triplet")
        << "Quarter Note 10/5" << QList<int>{0} << 32 << "Quarter Triplet Note 10/5" << 12;
    QTest::newRow("X family in a triplet value")
        << "Quarter X Note 10/5" << QList<int>{0} << 32 << "Quarter Triplet X Note 10/5" << 12;
    // Only the family survives from the old type; the triplet goes, because the row for 6 is a
    // plain 32nd.
    QTest::newRow("triplet written with a plain value")
        << "8th Triplet X Note 0/5" << QList<int>{0} << 6 << "32nd X Note 0/5" << 2;
    QTest::newRow("letter case of the type is not read")
        << "hALF nOTE 0/5" << QList<int>{0} << 48 << "Quarter Note 0/5" << 2;
    // The second note of a chord finds the first one's tied part of another row and joins it.
    QTest::newRow("chord continues in one column")
        << "Half Note 0/3; Half Note 0/5; Quarter Note 2/5" << QList<int>{0, 1} << 30
        << "8th Note 0/3; 8th Note 0/5; Quarter Note 4/5; 32nd Note 2/3 tied; 32nd Note 2/5 tied" << 4;
    // The tied 32nd has the split note's own row, so it is pushed from column 2 to 4 like any
    // later element instead of sharing its column.
    QTest::newRow("a tied part on the same row is no chord")
        << "Half Note 0/5; 32nd Note 2/5 tied; Quarter Note 4/5" << QList<int>{0} << 30
        << "8th Note 0/5; 32nd Note 4/5 tied; Quarter Note 6/5; 32nd Note 2/5 tied" << 4;
    // A time without a row must leave the slot untouched, dot included, and return no column.
    QTest::newRow("no row for 10: unchanged")
        << "Half Note 0/5 dotted; Quarter Note 2/5" << QList<int>{0} << 10 << "Half Note 0/5 dotted; Quarter Note 2/5" << -1;
    QTest::newRow("no row above 186: unchanged") << "Whole Note 0/5 dotted" << QList<int>{0} << 192 << "Whole Note 0/5 dotted" << -1;
    QTest::newRow("neither note nor rest: unchanged") << "Fret 3 0/2" << QList<int>{0} << 24 << "Fret 3 0/2" << -1;
}

void SplitTableTest::splitStep()
{
    QFETCH(QString, before);
    QFETCH(QList<int>, indexes);
    QFETCH(int, fittingTime);
    QFETCH(QString, after);
    QFETCH(int, remainderColumn);
    RiffSlot slot = slotWith(before);
    std::optional<int> remainder;
    // Each index is looked up afresh and still fits after earlier splits, since new parts are
    // appended. Only the last split's remainder is kept; in the chord case that shows the second
    // note made no further room.
    for (int index : indexes)
        remainder = splitElementAtBoundary(slot, *slot.TranscriptionItem.at(index), fittingTime);
    QCOMPARE(shortList(slot), after);
    QCOMPARE(remainder.value_or(-1), remainderColumn);
}

void SplitTableTest::everyWrittenElementGetsItsPictures()
{
    // A sharp, accented note keeps its ornaments; its new part has none, and both get their
    // pictures once their type and row are set.
    QStringList calls;
    // The chooser is shared state outside the slot. This one logs type and position at the moment
    // of the call, so a call made too early would show the old type, and it sets an offset as
    // proof that it reached the element.
    setTranscriptionIconChooser([&calls](TranscriptionObject &e, const RiffSlot &) {
        calls << QStringLiteral("%1 %2/%3").arg(e.objectType).arg(e.Column).arg(e.Row);
        e.iconXOffset = 1;
    });
    RiffSlot slot = slotWith(QStringLiteral("Half Note 0/5"));
    TranscriptionObject &note = *slot.TranscriptionItem.at(0);
    note.IsSharp = true;
    note.IsAccented = true;
    splitElementAtBoundary(slot, note, 60);
    // Reset before the first check: a failing check returns at once and would leave a chooser
    // holding a reference to the dead local list.
    setTranscriptionIconChooser({});
    // 60 is 48 + 12. The new 16th gets its pictures before the shortened original.
    QCOMPARE(calls, (QStringList{"16th Note 2/5", "Quarter Note 0/5"}));
    const TranscriptionObject &part = *slot.TranscriptionItem.at(1);
    QVERIFY(note.IsSharp && note.IsAccented && note.iconXOffset == 1);
    QVERIFY(!part.IsSharp && !part.IsAccented && part.iconXOffset == 1);
}

void SplitTableTest::familyEnding_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ending");

    QTest::newRow("plain") << "Quarter Note" << "Note";
    QTest::newRow("triplet plain") << "8th Triplet Note" << "Note";
    QTest::newRow("X") << "Half X Note" << "X Note";
    QTest::newRow("triplet X") << "16th Triplet X Note" << "X Note";
    QTest::newRow("slash") << "Whole Slash Note" << "Slash Note";
    // The ending comes back in its standard spelling whatever the case of the input.
    QTest::newRow("letter case") << "quarter x note" << "X Note";
}

void SplitTableTest::familyEnding()
{
    QFETCH(QString, type);
    QFETCH(QString, ending);
    QCOMPARE(noteFamilyEnding(type), ending);
}

LUMICORD_TEST_MAIN_CORE(SplitTableTest)
#include "tst_split_table.moc"
