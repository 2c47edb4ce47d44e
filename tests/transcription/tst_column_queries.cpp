/*
 * Tests the questions asked of a notation column: which rows it holds, which way its stems point,
 * whether a note head moves aside, whether a tie runs into the next column, and whether it holds a
 * kind of element. Most are put both to a free function that walks the slot and to a
 * TranscriptionColumnIndex built over it, and the two must agree. The table tests pin single
 * cases, and the last test compares both with the step-by-step reference versions over random
 * slots. Stem and displacement answers also depend on slot.BeamedNotes, so groups are stored
 * before the index is built.
 */
#include "library/RiffSlot.h"
#include "transcription/bars/BarDivision.h"
#include "transcription/bars/BarLines.h"
#include "transcription/layout/BeamGroups.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/LargeNoteGroups.h"
#include "transcription/layout/TranscriptionColumnIndex.h"

#include "LayoutReference.h"
#include "LayoutTestHelpers.h"
#include "TestMain.h"

#include <QRandomGenerator>

using namespace lumicord;
using namespace lumicord::test;

namespace {

/// A group over the slot's elements in the column, with the stem direction given.
void addGroupOverColumn(RiffSlot &slot, int column, bool stemsDown)
{
    // The group shares the slot's elements through their pointers and takes every element of the
    // column, whatever its kind, so the slot's list must be complete before the call. Its start
    // and end are that single column.
    auto group = std::make_shared<TranscriptionBeamGroup>();
    for (const TranscriptionObjectPtr &e : std::as_const(slot.TranscriptionItem)) {
        if (e->Column == column)
            group->Element << e;
    }
    group->StartColumn = group->EndColumn = column;
    group->IsInverted = stemsDown;
    slot.BeamedNotes << group;
}

/// The displaced rows of the column among the rows asked, by the walk and by the index (which must agree).
QList<int> displacedRows(const RiffSlot &slot, int column, const QList<int> &rows)
{
    const TranscriptionColumnIndex index(slot);
    QList<int> displaced;
    for (int row : rows) {
        // On a disagreement the result is a single value, such as -1006 for row 6. No expected
        // list holds a number like that, so the caller's comparison fails and shows the row.
        const bool walked = isNoteHeadDisplaced(row, column, slot);
        if (walked != index.isNoteHeadDisplaced(row, column))
            return {-1000 - row};
        if (walked)
            displaced << row;
    }
    return displaced;
}

QString randomKind(QRandomGenerator &random)
{
    // Repeated names weigh the draw: 8th Note stands three times among the 25 and 16th Note twice,
    // which favours kinds that take a beam. The odd letter cases check that kinds are matched
    // without regard to case.
    static const char *const kinds[] = {
        "8th Note",        "16th Note",      "32nd Note",       "Quarter Note",     "Half Note",
        "Whole Note",      "8th Triplet Note", "16th Triplet Note", "Quarter Triplet Note", "8th X Note",
        "16th Slash Note", "quarter note",   "8TH NOTE",        "8th Rest",         "Quarter Rest",
        "Bar Line",        "Manual Bar Line", "Repeat Bar",     "Whole Slash Note", "Fret 3",
        "Tab X Note",      "Half X Note",    "8th Note",        "16th Note",        "8th Note",
    };
    return QLatin1String(kinds[random.bounded(int(std::size(kinds)))]);
}

/// A standard-notation slot of random elements: mostly chords on even columns near the staff, now
/// and then an odd column or one off the grid.
RiffSlot randomSlot(QRandomGenerator &random)
{
    // The pair {0, 0}, and {0, 4} under half-bar grouping, give a beat length of 0, so the case
    // where every column closes a beat is compared with the reference too.
    static const std::pair<int, int> signatures[] = {{4, 4}, {3, 4}, {6, 8}, {7, 8}, {2, 2}, {0, 0}, {5, 16}, {0, 4}};
    const auto [upper, lower] = signatures[random.bounded(int(std::size(signatures)))];
    RiffSlot slot = notationSlot(QString(), 1 + random.bounded(2), upper, lower);
    const int count = random.bounded(60);
    const int columns = 1 + random.bounded(30);
    for (int i = 0; i < count; ++i) {
        auto e = std::make_shared<TranscriptionObject>();
        e->objectType = randomKind(random);
        const int pick = random.bounded(40);
        // Of the 40 values drawn, 0 gives column 70000, 1 gives -2 and 2 gives an odd column. The
        // other 37 give an even column below 2 * columns, at most 58.
        e->Column = pick == 0 ? 70000 : pick == 1 ? -2 : pick == 2 ? 2 * random.bounded(columns) + 1
                                                                     : 2 * random.bounded(columns);
        // At least three in four rows fall in 4 to 11. So narrow a band makes seconds and repeated
        // rows common, which the displacement rules need; the others range over 0 to 31.
        e->Row = random.bounded(4) == 0 ? random.bounded(32) : 4 + random.bounded(8);
        e->IsTiedToPrevious = random.bounded(3) == 0;
        e->IsDotted = random.bounded(8) == 0;
        slot.TranscriptionItem << e;
    }
    return slot;
}

} // namespace

class ColumnQueriesTest : public QObject {
    Q_OBJECT
private slots:
    void tieIntoNextColumn_data();
    void tieIntoNextColumn();
    void rowsOfColumn_data();
    void rowsOfColumn();
    void rowsAfterBarDivisions();
    void rowlessKinds_data();
    void rowlessKinds();
    void displacedHeadsAfterBeaming();
    void displacedHeads_data();
    void displacedHeads();
    void stemDirection_data();
    void stemDirection();
    void columnContainsType_data();
    void columnContainsType();
    void indexAgreesWithTheSteps();
};

void ColumnQueriesTest::tieIntoNextColumn_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("tied");

    // A tie counts when a tied note in the next column, two further on, lies at another row than
    // the one asked. The note at 4/5 therefore answers yes for row 3 and no for row 5.
    const QString chord = QStringLiteral("8th Note 0/3; Quarter Note 2/5; Quarter Note 2/3; Quarter Note 4/5 tied");
    QTest::newRow("another row of the chord continues") << chord << 2 << 3 << true;
    QTest::newRow("the row itself does not count") << chord << 2 << 5 << false;
    QTest::newRow("no tied note in the next column") << chord << 0 << 3 << false;
    QTest::newRow("nothing in the next column") << chord << 4 << 3 << false;
    const QString untied = QStringLiteral("8th Note 0/3; Quarter Note 2/5; Quarter Note 2/3; Quarter Note 4/5");
    QTest::newRow("untied: row 3") << untied << 2 << 3 << false;
    QTest::newRow("untied: row 5") << untied << 2 << 5 << false;
    const QString both = chord + QLatin1String("; Quarter Note 4/3 tied");
    QTest::newRow("two tied: row 5") << both << 2 << 5 << true;
    QTest::newRow("two tied: row 3") << both << 2 << 3 << true;
    // Computed plainly, column + 2 would overflow a signed int here, which is undefined in C++, so
    // the answer must come without that sum.
    QTest::newRow("no overflow at the end of int") << chord << std::numeric_limits<int>::max() << 3 << false;
}

void ColumnQueriesTest::tieIntoNextColumn()
{
    QFETCH(QString, elements);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, tied);
    const RiffSlot slot = slotWith(elements);
    QCOMPARE(IsTiedNoteInNextColumn(slot, column, row), tied);
    QCOMPARE(TranscriptionColumnIndex(slot).isTiedNoteInNextColumn(column, row), tied);
}

void ColumnQueriesTest::rowsOfColumn_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("an odd column") << "8th Note 0/3; 8th Note 2/5" << 1 << QList<int>();
    QTest::newRow("an empty even column") << "8th Note 0/3; 8th Note 4/5" << 2 << QList<int>();
    QTest::newRow("beyond the last column") << "8th Note 0/3" << 8 << QList<int>();
    // Row 18 is stored with the rest, but the answer is 3: kinds without a row of their own report
    // that fixed value. In the next case the half slash note keeps its stored 12, unlike the whole
    // one.
    QTest::newRow("a rest enters as 3") << "Quarter Rest 0/18" << 0 << QList<int>{3};
    QTest::newRow("bar kinds and whole slash notes enter as 3")
        << "Bar Line 0/18; Repeat Bar 0/18; Whole Slash Note 0/18; Half Slash Note 0/12" << 0
        << QList<int>{3, 3, 3, 12};
    QTest::newRow("a fret keeps its row") << "Fret 5 0/6" << 0 << QList<int>{6};
    QTest::newRow("list order, not sorted, duplicates kept") << "8th Note 2/7; 8th Note 0/3; 8th Note 2/3; 8th Note 2/7"
                                                             << 2 << QList<int>{7, 3, 7};
}

void ColumnQueriesTest::rowsOfColumn()
{
    QFETCH(QString, elements);
    QFETCH(int, column);
    QFETCH(QList<int>, rows);
    const RiffSlot slot = slotWith(elements);
    QCOMPARE(GetNotesInColumn(column, slot), rows);
    QCOMPARE(TranscriptionColumnIndex(slot).notesInColumn(column), rows);
}

void ColumnQueriesTest::rowsAfterBarDivisions()
{
    RiffSlot slot = notationSlot(QStringLiteral("8th Note 0/3; 8th Note 2/2; 8th Note 2/4; 8th Note 4/5; 8th Note 6/3; "
                                                "8th Note 6/5; 8th Note 6/7; 8th Note 8/9"));
    // Both bar steps run on the slot before the rows are read, and they must neither shift these
    // notes nor add an entry to columns 2 and 6.
    CalculateBarDivisionsInTranscription(slot, true);
    AddBarLines(slot);
    QCOMPARE(GetNotesInColumn(2, slot), (QList<int>{2, 4}));
    QCOMPARE(GetNotesInColumn(6, slot), (QList<int>{3, 5, 7}));
}

void ColumnQueriesTest::rowlessKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("rowless");

    QTest::newRow("whole slash note, lower case") << "whole slash note" << true;
    QTest::newRow("half slash note") << "Half Slash Note" << false;
    QTest::newRow("repeat bar left") << "Repeat Bar Left" << true;
    QTest::newRow("16th triplet rest") << "16th Triplet Rest" << true;
    QTest::newRow("bar line, upper case") << "BAR LINE" << true;
    QTest::newRow("tab X note") << "Tab X Note" << false;
    QTest::newRow("fret") << "Fret 3" << false;
    QTest::newRow("ornament") << "Ornament Fermata" << false;
    // The name ends in Rest and still counts as a kind with a row of its own, so a plain search
    // for Rest within the name would give the wrong answer.
    QTest::newRow("a note before a rest in the name") << "Note Rest" << false;
    QTest::newRow("empty") << "" << false;
}

void ColumnQueriesTest::rowlessKinds()
{
    QFETCH(QString, kind);
    QTEST(NoteTypeDoesNotHaveAUserDefinedRow(kind), "rowless");
}

void ColumnQueriesTest::displacedHeadsAfterBeaming()
{
    // The quarter in column 4 cannot take a beam, so it parts the 8ths into two groups, over
    // columns 0 to 2 and 6 to 8, and column 4 itself stays without a group.
    RiffSlot slot = notationSlot(QStringLiteral(
        "8th Note 0/1; 8th Note 2/1; 8th Note 2/2; 8th Note 2/4; 8th Note 2/6; 8th Note 2/7; 8th Note 2/8; "
        "Quarter Note 4/8; 8th Note 6/5; 8th Note 8/5; 8th Note 8/6; 8th Note 8/7; 8th Note 8/10; 8th Note 8/11; "
        "8th Note 8/12"));
    CalculateBarDivisionsInTranscription(slot, true);
    AddBarLines(slot);
    AutoBeamNotationNotes(slot, 944);
    QCOMPARE(slot.BeamedNotes.size(), 2);
    QCOMPARE(slot.BeamedNotes.at(0)->StartColumn, 0);
    QCOMPARE(slot.BeamedNotes.at(0)->EndColumn, 2);
    QCOMPARE(slot.BeamedNotes.at(1)->StartColumn, 6);
    QCOMPARE(slot.BeamedNotes.at(1)->EndColumn, 8);
    QVERIFY(!slot.BeamedNotes.at(0)->IsInverted);
    QVERIFY(!slot.BeamedNotes.at(1)->IsInverted);

    QList<int> allRows;
    for (int row = -1; row <= 20; ++row)
        allRows << row;
    // Stems point up, so in the lowest second, 1-2, the upper note moves, and with it the even
    // rows of the next cluster: 6 and 8 around 7. Row 4 is even too but has no neighbour, so it
    // stays.
    QCOMPARE(displacedRows(slot, 2, allRows), (QList<int>{2, 6, 8}));
    // Row 10, the lower note of its second, moves: the lowest second 5-6 made the even rows move.
    QCOMPARE(displacedRows(slot, 8, allRows), (QList<int>{6, 10, 12}));
    QCOMPARE(displacedRows(slot, 4, allRows), QList<int>());
}

void ColumnQueriesTest::displacedHeads_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("stemsDown");
    QTest::addColumn<QList<int>>("displaced");

    QTest::newRow("stems down: the lower note of a second") << "5 6" << true << QList<int>{5};
    QTest::newRow("stems up: the upper note") << "5 6" << false << QList<int>{6};
    // The lowest second, 5-6, sets the parity. With stems down its lower note moves, so the odd
    // rows 5 and 7 move and 6 stays; with stems up the same three rows move only 6.
    QTest::newRow("stems down, three in a row") << "5 6 7" << true << QList<int>{5, 7};
    QTest::newRow("stems up, three in a row") << "7 6 5" << false << QList<int>{6};
    QTest::newRow("a row twice forms no second") << "5 5 7" << false << QList<int>();
    QTest::newRow("a row twice beside a second") << "6 5 6" << false << QList<int>{6};
    QTest::newRow("thirds only") << "3 5 7 9" << false << QList<int>();
    QTest::newRow("a higher cluster takes the lowest second's parity") << "5 6 10 11" << false << QList<int>{6, 10};
    // The lowest second is -2 and -1, so odd rows move. In C++ -1 % 2 is -1, so an oddness check
    // against 1 would miss this row.
    QTest::newRow("rows below 0") << "-2 -1 0" << false << QList<int>{-1};
}

void ColumnQueriesTest::displacedHeads()
{
    QFETCH(QString, rows);
    QFETCH(bool, stemsDown);
    QFETCH(QList<int>, displaced);
    QStringList notes;
    for (const QString &row : rows.split(QLatin1Char(' ')))
        notes << QStringLiteral("8th Note 4/%1").arg(row);
    RiffSlot slot = slotWith(notes.join(QLatin1String("; ")));
    // Rows -3 to 14 reach past the outermost notes of the table, -2 and 11, so rows without a note
    // are asked too and must come out as not displaced.
    QList<int> asked;
    for (int row = -3; row <= 14; ++row)
        asked << row;
    // A column no group holds has no displaced heads, however close its notes lie.
    QCOMPARE(displacedRows(slot, 4, asked), QList<int>());
    addGroupOverColumn(slot, 4, stemsDown);
    QCOMPARE(displacedRows(slot, 4, asked), displaced);
}

void ColumnQueriesTest::stemDirection_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<int>("groupStemsDown"); // -1: no group
    QTest::addColumn<bool>("down");

    QTest::newRow("first row above the middle line") << "8th Note 0/15" << -1 << true;
    // Without a group the first element in the list decides: row 14 or higher gives stems down, 13
    // gives stems up.
    QTest::newRow("on the middle line, drawn stem down") << "8th Note 0/14" << -1 << true;
    QTest::newRow("below it") << "8th Note 0/13" << -1 << false;
    // Both stored rows, 18 and 20, lie above 14, yet the answer is up: the rest comes first, and
    // its stored row does not count.
    QTest::newRow("a rest first") << "Quarter Rest 0/18; 8th Note 0/20" << -1 << false;
    QTest::newRow("a bar first") << "Bar Line 0/18" << -1 << false;
    QTest::newRow("16 then 5") << "Quarter Note 0/16; Quarter Note 0/5" << -1 << true;
    QTest::newRow("5 then 16") << "Quarter Note 0/5; Quarter Note 0/16" << -1 << false;
    QTest::newRow("an empty column") << "Quarter Note 2/16" << -1 << false;
    // A group overrides the row: 5 alone would point up and 20 down, and each is reversed here.
    QTest::newRow("the group decides, down") << "8th Note 0/5" << 1 << true;
    QTest::newRow("the group decides, up") << "8th Note 0/20" << 0 << false;
}

void ColumnQueriesTest::stemDirection()
{
    QFETCH(QString, elements);
    QFETCH(int, groupStemsDown);
    QFETCH(bool, down);
    RiffSlot slot = slotWith(elements);
    if (groupStemsDown >= 0)
        addGroupOverColumn(slot, 0, groupStemsDown == 1);
    QCOMPARE(isNoteColumnInverted(0, slot), down);
    QCOMPARE(TranscriptionColumnIndex(slot).isNoteColumnInverted(0), down);
}

void ColumnQueriesTest::columnContainsType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QList<int>>("columns");

    // Columns 0 to 10: "Bar Line", "Manual Bar Line", "Repeat Bar", "Repeat Bar Left", "Repeat Bar Right", a note.
    QTest::newRow("bar line, whole name") << "Bar Line" << false << QList<int>{0};
    // Whole-name matching takes only column 0, although Manual Bar Line contains the same words; a
    // partial match on Bar finds each of the five bar kinds.
    QTest::newRow("bar, part of the name") << "Bar" << true << QList<int>{0, 2, 4, 6, 8};
    QTest::newRow("letter case ignored") << "bar line" << false << QList<int>{0};
    QTest::newRow("letter case ignored, part") << "REPEAT" << true << QList<int>{4, 6, 8};
    QTest::newRow("a part without partial match") << "Bar" << false << QList<int>();
    QTest::newRow("the note") << "quarter note" << false << QList<int>{10};
}

void ColumnQueriesTest::columnContainsType()
{
    QFETCH(QString, type);
    QFETCH(bool, partial);
    QFETCH(QList<int>, columns);
    const RiffSlot slot = slotWith(QStringLiteral("Bar Line 0/18; Manual Bar Line 2/18; Repeat Bar 4/18; "
                                                  "Repeat Bar Left 6/18; Repeat Bar Right 8/18; Quarter Note 10/5"));
    const TranscriptionColumnIndex index(slot);
    // Two lists keep the results apart, so a failure shows whether the free function or the index
    // gave the wrong columns. Columns -2 to 12 include negative, odd and empty ones.
    QList<int> found;
    QList<int> indexed;
    for (int column = -2; column <= 12; ++column) {
        if (DoesColumnContainObjectType(slot, column, type, partial))
            found << column;
        if (index.columnContainsObjectType(column, type, partial))
            indexed << column;
    }
    QCOMPARE(found, columns);
    QCOMPARE(indexed, columns);
}

void ColumnQueriesTest::indexAgreesWithTheSteps()
{
    // Random slots, beamed at random widths; now and then an element is picked up afterwards, so
    // that the stored groups hold an element the list no longer has. Every question is asked of the
    // index, of the single walks and of the step-by-step rules.
    static const int widths[] = {150, 400, 944, 2000};
    // A fixed seed gives the same slots in each run, so a failure can be repeated from its round
    // number. Adding, removing or reordering a draw in randomSlot changes the slots that follow
    // and may move the counts checked at the end.
    QRandomGenerator random(20240611);
    int displacedSeen = 0;
    int tiedSeen = 0;
    int groupedColumnsSeen = 0;
    for (int round = 0; round < 400; ++round) {
        RiffSlot slot = randomSlot(random);
        const int width = widths[random.bounded(int(std::size(widths)))];
        const QString where = QStringLiteral("round %1").arg(round);

        QCOMPARE(describeBeats(CreateTranscriptionBeatArray(slot)), describeBeats(reference::beatArray(slot)));
        QCOMPARE(describeGroups(CreateBeamGroupsForLargeNotes(slot)),
                 describeGroups(reference::largeNoteGroups(slot)));
        AutoBeamNotationNotes(slot, width);
        if (!slot.TranscriptionItem.isEmpty() && random.bounded(4) == 0)
            slot.TranscriptionItem.removeAt(random.bounded(int(slot.TranscriptionItem.size())));

        const TranscriptionColumnIndex index(slot);
        // Elements on the grid stand at columns 0 to 59 and rows 0 to 31, so this loop and the row
        // loop inside it both run past the edges.
        for (int column = -3; column <= 64; ++column) {
            const QString at = where + QStringLiteral(" column %1").arg(column);
            QVERIFY2(index.notesInColumn(column) == reference::notesInColumn(column, slot), qPrintable(at));
            QVERIFY2(GetNotesInColumn(column, slot) == reference::notesInColumn(column, slot), qPrintable(at));
            const bool down = reference::isNoteColumnInverted(column, slot);
            groupedColumnsSeen += reference::groupOfColumn(column, slot) ? 1 : 0;
            QVERIFY2(index.isNoteColumnInverted(column) == down, qPrintable(at));
            QVERIFY2(isNoteColumnInverted(column, slot) == down, qPrintable(at));
            for (int row = -1; row <= 32; ++row) {
                const QString cell = at + QStringLiteral(" row %1").arg(row);
                const bool displaced = reference::isNoteHeadDisplaced(row, column, slot);
                displacedSeen += displaced ? 1 : 0;
                QVERIFY2(index.isNoteHeadDisplaced(row, column) == displaced, qPrintable(cell));
                QVERIFY2(isNoteHeadDisplaced(row, column, slot) == displaced, qPrintable(cell));
                const bool tied = reference::isTiedNoteInNextColumn(slot, column, row);
                tiedSeen += tied ? 1 : 0;
                QVERIFY2(index.isTiedNoteInNextColumn(column, row) == tied, qPrintable(cell));
                QVERIFY2(IsTiedNoteInNextColumn(slot, column, row) == tied, qPrintable(cell));
            }
            // The four pairs cover whole and partial matches, with names whose letter case differs
            // from that of some drawn kinds.
            for (const auto &[type, partial] : {std::pair{"Bar Line", false}, std::pair{"bar", true},
                                                 std::pair{"8th note", false}, std::pair{"Triplet", true}}) {
                const QString name = QLatin1String(type);
                const bool contains = reference::columnContainsObjectType(slot, column, name, partial);
                QVERIFY2(index.columnContainsObjectType(column, name, partial) == contains, qPrintable(at));
                QVERIFY2(DoesColumnContainObjectType(slot, column, name, partial) == contains, qPrintable(at));
            }
        }
        // Columns off the grid are answered alike too.
        for (int column : {70000, 69998}) {
            QVERIFY2(index.notesInColumn(column) == reference::notesInColumn(column, slot), qPrintable(where));
            QVERIFY2(index.isNoteColumnInverted(column) == reference::isNoteColumnInverted(column, slot),
                     qPrintable(where));
            // From column 69998 the next column is 70000, where randomSlot puts some elements, so
            // a tie between columns off the grid is asked as well.
            QVERIFY2(index.isTiedNoteInNextColumn(column, 5) == reference::isTiedNoteInNextColumn(slot, column, 5),
                     qPrintable(where));
        }
    }
    // The slots were varied enough to make every kind of answer.
    QVERIFY(groupedColumnsSeen > 500);
    // If almost every answer were false or empty, the comparisons above would agree without
    // testing much; these minimum counts rule that out.
    QVERIFY(displacedSeen > 300);
    QVERIFY(tiedSeen > 1000);
}

LUMICORD_TEST_MAIN_CORE(ColumnQueriesTest)
#include "tst_column_queries.moc"
