/*
 * Checks how transcription columns are broken into staff lines and where those lines stand in
 * pixels. Table functions hand slots, widths and expected numbers to the test that shares their
 * name, while two nested-loop tests check rules over many combinations. A column count here is the
 * highest local column a staff line holds, so a count of 27 means columns 0 to 27, 28 in all. The
 * last test reads the combined StaffGeometry, whose numbers have to agree with the single
 * functions checked before it.
 */
#include "library/RiffSlot.h"
#include "transcription/layout/StaffLayout.h"

#include "LayoutTestHelpers.h"
#include "TestMain.h"

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Clef 0 is what makes the slot tablature; the line count does not decide it, as the five-line row
// in columnCounts_data shows.
RiffSlot tablature(int lines = 6)
{
    RiffSlot slot;
    slot.TranscriptionLineCount = lines;
    slot.TranscriptionClef = 0;
    return slot;
}

// Key 1 is C major without accidentals, 4 has three sharps, 8 seven sharps and 15 seven flats. A 0
// in either half of the time signature counts as having none, which moves the start of the first
// staff line to the left.
RiffSlot notation(int key = 1, int upper = 4, int lower = 4)
{
    RiffSlot slot = slotWith(QString(), upper, lower);
    slot.TranscriptionKey = key;
    return slot;
}

// The staff-line rules step by step: a column is taken off one staff line after another.
int staffByLoop(int column, int first, int later)
{
    // The first staff line takes columns 0 to first, each later one takes later + 1 columns. With
    // first 27 and later 29, column 58 gives d = 31, then 1, then -29, so two steps lead to staff
    // 3. later has to be at least 0, or d would not shrink and the loop would not end.
    int staff = 1;
    for (int d = column - first; d > 0; d -= later + 1)
        ++staff;
    return staff;
}

int localByLoop(int column, int first, int later)
{
    // Negative columns leave here unchanged too, matching staffByLoop, which takes no step for
    // them and keeps them on staff 1.
    if (column <= first)
        return column;
    // The extra 1 makes d count from 0 on the second staff line. With 27 and 29, column 58 gives
    // 30, which is past 29; taking off 30 leaves local column 0, now on staff 3.
    int d = column - first - 1;
    while (d > later)
        d -= later + 1;
    return d;
}

} // namespace

// Lets a RiffSlot be a column type in the data tables. The macro specializes a Qt template, so it
// has to stand outside any namespace and ahead of the first addColumn or QFETCH that uses the
// type.
Q_DECLARE_METATYPE(lumicord::RiffSlot)

class StaffLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the table for a test by its name plus _data and runs the test once per row, so
    // the two have to be renamed together.
    void columnCounts_data();
    void columnCounts();
    void lineStart_data();
    void lineStart();
    void withoutTimeSignature();
    void staffCount_data();
    void staffCount();
    void columnOnStaff_data();
    void columnOnStaff();
    void staffRulesMatchTheSteps();
    void vertical_data();
    void vertical();
    void geometry();
};

void StaffLayoutTest::columnCounts_data()
{
    QTest::addColumn<RiffSlot>("slot");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("later");

    QTest::newRow("tablature") << tablature() << 700 << 28 << 30;
    QTest::newRow("notation 4/4 C major") << notation(1) << 700 << 27 << 29;
    // The margin is 100 px plus 12 for each accidental, and what is left is divided into 18 px
    // columns, rounded down: (700 - 136 - 99) / 18 = 25 and (700 - 136 - 63) / 18 = 27. The first
    // staff line has 36 px less because the time signature stands there.
    QTest::newRow("notation, three sharps") << notation(4) << 700 << 25 << 27;
    QTest::newRow("no key display lays out as C major") << notation(0) << 700 << 27 << 29;
    QTest::newRow("seven sharps: margin 184") << notation(8) << 700 << (700 - 184 - 99) / 18 << (700 - 184 - 63) / 18;
    QTest::newRow("seven flats: margin 184") << notation(15) << 700 << (700 - 184 - 99) / 18 << (700 - 184 - 63) / 18;
    QTest::newRow("a key outside 0 to 15 shows none") << notation(16) << 700 << 27 << 29;
    // The helper has no parameter for the key, so the lambda sets one. Seven sharps would cost a
    // notation slot 84 px, but the counts stay those of the plain tablature row.
    QTest::newRow("tablature ignores the key") << [] { RiffSlot s = tablature(); s.TranscriptionKey = 8; return s; }()
                                               << 700 << 28 << 30;
    QTest::newRow("five lines with clef 0 is tablature") << tablature(5) << 700 << 28 << 30;
    QTest::newRow("the slot list's width") << notation(1) << 944 << 41 << 43;
    // Too narrow for the margins: every staff line still holds one column, and nothing loops.
    QTest::newRow("tablature at 140") << tablature() << 140 << 0 << 0;
    // The division would give (145 - 100 - 99) / 18 = -3 and (145 - 100 - 63) / 18 = -1; both are
    // held at 0.
    QTest::newRow("notation at 145") << notation(1) << 145 << 0 << 0;
    QTest::newRow("width 0") << notation(8) << 0 << 0 << 0;
    QTest::newRow("negative width") << tablature() << -500 << 0 << 0;
}

void StaffLayoutTest::columnCounts()
{
    QFETCH(RiffSlot, slot);
    QFETCH(int, width);
    QFETCH(int, first);
    QCOMPARE(GetNumberOfColumnsOnFirstStaffLine(slot, width), first);
    QFETCH(int, later);
    QCOMPARE(GetNumberOfColumnsOnSecondStaffLine(slot, width), later);
}

void StaffLayoutTest::lineStart_data()
{
    QTest::addColumn<RiffSlot>("slot");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("later");

    QTest::newRow("tablature") << tablature() << 95 << 95;
    // A later staff line starts at 100 + 12 per accidental + 18, the first one 36 px further right
    // for the time signature: 118 and 154 here, 202 and 238 with seven accidentals.
    QTest::newRow("4/4 C major") << notation(1) << 154 << 118;
    QTest::newRow("seven sharps") << notation(8) << 238 << 202;
    QTest::newRow("seven flats") << notation(15) << 238 << 202;
    QTest::newRow("no time signature: like a later line") << notation(1, 0, 0) << 118 << 118;
    // Half a time signature gets no room, so both starts are 100 + 3 * 12 + 18 = 154. That this
    // equals the first start in C major with 4/4 is a coincidence of the numbers.
    QTest::newRow("only the upper number set") << notation(4, 3, 0) << 154 << 154;
}

void StaffLayoutTest::lineStart()
{
    QFETCH(RiffSlot, slot);
    QFETCH(int, first);
    QCOMPARE(lineStartX(slot, 1), first);
    QFETCH(int, later);
    QCOMPARE(lineStartX(slot, 2), later);
    // Staff lines from the second on share one start, whatever their number.
    QCOMPARE(lineStartX(slot, 7), lineStartX(slot, 2));
}

void StaffLayoutTest::withoutTimeSignature()
{
    // Without a time signature the first column lies right of the key signature and the last local
    // column of every staff line within the staff lines (which end at width - 45).
    for (int key = 0; key <= 15; ++key) {
        // The narrowest width still has room for seven accidentals: a later line starts at 202,
        // its last local column is (300 - 184 - 63) / 18 = 2, and 202 + 36 = 238 stays within 255.
        // Where the counts are held at 0, the start itself can lie past width - 45, so much
        // smaller widths would fail the second check.
        for (int width : {300, 700, 944, 2000}) {
            for (const auto &[upper, lower] : {std::pair{0, 0}, std::pair{3, 0}, std::pair{0, 8}}) {
                const RiffSlot slot = notation(key, upper, lower);
                const int accidentals = keySignatureAccidentalCount(slot);
                const StaffGeometry geometry = transcriptionStaffGeometry(slot, width, 0);
                const QString where = QStringLiteral("key %1 width %2").arg(key).arg(width);
                for (int staff = 1; staff <= 3; ++staff) {
                    QVERIFY2(lineStartX(slot, staff) >= 100 + 12 * accidentals, qPrintable(where));
                    const int lastLocal = staff == 1 ? geometry.firstLineColumns : geometry.laterLineColumns;
                    QVERIFY2(lineStartX(slot, staff) + 18 * lastLocal <= width - 45, qPrintable(where));
                }
            }
        }
    }
}

void StaffLayoutTest::staffCount_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("staffs");
    QTest::addColumn<int>("height");

    // At 700 a 4/4 slot in C major holds columns 0 to 27 on its first staff line, 30 on each later one.
    QTest::newRow("no elements") << "" << 700 << 1 << 210;
    QTest::newRow("last column F") << "Quarter Note 27/5" << 700 << 1 << 210;
    QTest::newRow("last column F + 1") << "Quarter Note 0/5; Quarter Note 28/5" << 700 << 2 << 380;
    QTest::newRow("last column F + L + 1") << "Quarter Note 57/5" << 700 << 2 << 380;
    // The highest column decides, not the last one listed. Each staff line after the first adds
    // 170 px to the 210 of a single one, so three need 550.
    QTest::newRow("last column F + L + 2") << "Quarter Note 58/5; Quarter Note 2/5" << 700 << 3 << 550;
    QTest::newRow("columns off the grid are not counted") << "Quarter Note 0/5; Quarter Note 70000/5" << 700 << 1
                                                          << 210;
    QTest::newRow("only negative columns") << "Quarter Note -40/5" << 700 << 1 << 210;
    QTest::newRow("too narrow: one column per staff line") << "Quarter Note 100/5" << 100 << 101 << 210 + 170 * 100;
}

void StaffLayoutTest::staffCount()
{
    QFETCH(QString, elements);
    QFETCH(int, width);
    // Only the key of this slot is used; the elements come from slotWith below.
    const RiffSlot slot = notation(1);
    RiffSlot filled = slotWith(elements);
    filled.TranscriptionKey = slot.TranscriptionKey;
    QFETCH(int, staffs);
    QCOMPARE(GetNumberOfStaffsToDraw(filled, width), staffs);
    QFETCH(int, height);
    QCOMPARE(transcriptionStaffGeometry(filled, width, 0).slotHeight, height);
}

void StaffLayoutTest::columnOnStaff_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("staff");
    QTest::addColumn<int>("local");

    // F = 27, L = 29.
    QTest::newRow("0") << 0 << 1 << 0;
    QTest::newRow("F") << 27 << 1 << 27;
    QTest::newRow("F + 1") << 28 << 2 << 0;
    QTest::newRow("F + L + 1") << 57 << 2 << 29;
    QTest::newRow("F + L + 2") << 58 << 3 << 0;
    // Checks the formulas at a large column: 65536 / 30 rounds down to 2184, giving staff 2185,
    // and 65506 % 30 leaves local column 16.
    QTest::newRow("far right") << 65534 << 1 + (65534 - 27 + 29) / 30 << (65534 - 28) % 30;
}

void StaffLayoutTest::columnOnStaff()
{
    QFETCH(int, column);
    QFETCH(int, staff);
    QCOMPARE(GetStaffNumberOfTranscriptionElement(column, 27, 29), staff);
    QFETCH(int, local);
    QCOMPARE(GetLocalColumnNumberOnStaffForColumn(column, 27, 29), local);
}

void StaffLayoutTest::staffRulesMatchTheSteps()
{
    for (int first = 0; first <= 6; ++first) {
        for (int later = 0; later <= 6; ++later) {
            // Starting below 0 covers the columns left of the grid. With both counts 0 each column
            // from 0 to 80 has a staff line to itself.
            for (int column = -3; column <= 80; ++column) {
                const QString where = QStringLiteral("F %1 L %2 column %3").arg(first).arg(later).arg(column);
                QVERIFY2(GetStaffNumberOfTranscriptionElement(column, first, later)
                             == staffByLoop(column, first, later),
                         qPrintable(where));
                QVERIFY2(GetLocalColumnNumberOnStaffForColumn(column, first, later)
                             == localByLoop(column, first, later),
                         qPrintable(where));
            }
        }
    }
    // Counts below 0 (never returned by the count functions) are taken as 0 instead of looping.
    QCOMPARE(GetStaffNumberOfTranscriptionElement(5, -3, -3), 6);
    // With one column per staff line, column 5 is the sole column of staff 6 and so has local
    // number 0.
    QCOMPARE(GetLocalColumnNumberOnStaffForColumn(5, -3, -3), 0);
}

void StaffLayoutTest::vertical_data()
{
    QTest::addColumn<RiffSlot>("slot");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("topLine");
    QTest::addColumn<int>("rowZero");

    // Row 0 lies nine line spacings under the top line: 82 + 9 * 12 = 190.
    QTest::newRow("notation") << notation(1) << 0 << 12 << 82 << 190;
    QTest::newRow("notation lower down") << notation(1) << 300 << 12 << 382 << 490;
    // Tablature lines share a height of 70 px, rounded to whole pixels per gap: 70 / 3 gives 23,
    // 70 / 4 gives 18. Row 0 follows the rounded spacing, so it lands on 70 + 3 * 23 = 139 here
    // and on 142 with five lines.
    QTest::newRow("tablature of 4 lines") << tablature(4) << 0 << 23 << 70 << 139;
    QTest::newRow("tablature of 5 lines") << tablature(5) << 0 << 18 << 70 << 142;
    QTest::newRow("tablature of 6 lines") << tablature(6) << 0 << 14 << 70 << 140;
    QTest::newRow("tablature of 7 lines") << tablature(7) << 0 << 12 << 70 << 142;
    QTest::newRow("one line is drawn as two") << tablature(1) << 0 << 70 << 70 << 140;
}

void StaffLayoutTest::vertical()
{
    QFETCH(RiffSlot, slot);
    QFETCH(int, top);
    QFETCH(int, topLine);
    QFETCH(int, rowZero);
    QFETCH(int, spacing);
    QCOMPARE(staffLineSpacing(slot), spacing);
    QCOMPARE(staffTopLineY(slot, top, 1), topLine);
    QCOMPARE(rowZeroY(slot, top, 1), rowZero);
    // Every further staff line lies 170 px lower, whatever the notation.
    QCOMPARE(staffTopLineY(slot, top, 2), topLine + 170);
    QCOMPARE(rowZeroY(slot, top, 3), rowZero + 340);
}

void StaffLayoutTest::geometry()
{
    // Column 30 is past 27, the last column of the first staff line, so the lists below get two
    // entries each.
    RiffSlot slot = slotWith(QStringLiteral("Quarter Note 0/5; Quarter Note 30/5"));
    const StaffGeometry g = transcriptionStaffGeometry(slot, 700, 0);
    QCOMPARE(g.firstLineColumns, 27);
    QCOMPARE(g.laterLineColumns, 29);
    QCOMPARE(g.staffCount, 2);
    QCOMPARE(g.slotHeight, 380);
    QCOMPARE(g.lineSpacing, 12);
    QCOMPARE(g.staffHeight, 48);
    // The parentheses keep the comma inside the braces from being read as a separator between
    // macro arguments.
    QCOMPARE(g.topLineY, (QList<int>{82, 252}));
    QCOMPARE(g.lineStartX, (QList<int>{154, 118}));
    // Row 10 (half a line spacing per row) lies on the bottom line, row 18 on the top line.
    QCOMPARE(g.rowZeroY, (QList<int>{190, 360}));
    for (int staff = 0; staff < 2; ++staff) {
        QCOMPARE(g.rowZeroY.at(staff) - 10 * g.lineSpacing / 2, g.topLineY.at(staff) + g.staffHeight);
        QCOMPARE(g.rowZeroY.at(staff) - 18 * g.lineSpacing / 2, g.topLineY.at(staff));
    }

    // Tablature of six lines: row 0 on the bottom line at top + 140, row 10 on the top line.
    const StaffGeometry t = transcriptionStaffGeometry(tablature(6), 700, 10);
    QCOMPARE(t.rowZeroY, QList<int>{150});
    QCOMPARE(t.topLineY, QList<int>{80});
    QCOMPARE(t.rowZeroY.first() - 10 * t.lineSpacing / 2, t.topLineY.first());
    // The top of 10 shifts the line positions but is not part of the height, which stays that of
    // one staff line.
    QCOMPARE(t.slotHeight, 210);
}

LUMICORD_TEST_MAIN_CORE(StaffLayoutTest)
#include "tst_staff_layout.moc"
