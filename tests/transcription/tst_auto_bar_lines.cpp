/*
 * Places and removes automatic bar lines in slots written as short text, and compares the result
 * as text again. Placing first takes away the old lines, then walks the columns, adds up note
 * lengths and opens a new column for a line wherever a bar is complete; removing closes those
 * columns again. The tables pin single rules, one test watches the picture chooser, and the last
 * compares both operations with a slower reference on random slots. Elements are compared in list
 * order, so where a new line is put in the list matters too.
 */
#include "library/RiffSlot.h"
#include "transcription/bars/BarLines.h"

#include "BarEngineReference.h"
#include "BarTestHelpers.h"
#include "TestMain.h"

#include <QRandomGenerator>

using namespace lumicord;
using namespace lumicord::test;

class AutoBarLinesTest : public QObject {
    Q_OBJECT
private slots:
    void addBarLines_data();
    void addBarLines();
    void removeBarLines_data();
    void removeBarLines();
    void linesGetTheirPictures();
    void sameAsOneLineAtATime();
};

// An element is written as kind, column and row. A bar is complete when the lengths since the last
// restart add up to exactly its length. The line then takes the next column, and what stood there
// and beyond moves on by two. New lines join the end of the list, which is why they come last in
// the expected text whatever their column.
void AutoBarLinesTest::addBarLines_data()
{
    QTest::addColumn<QString>("timeSignature");
    QTest::addColumn<int>("barSetting");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // An 8th, three quarters and an 8th fill four beats at column 8. The line takes column 10, and
    // the tied chord moves as one from 10 to 12.
    QTest::newRow("chord and its tied continuation")
        << "4/4" << 0
        << "8th Note 0/3; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; 8th Note 8/5; 8th Note 8/3; "
           "8th Note 10/5 tied; 8th Note 10/3 tied"
        << "8th Note 0/3; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; 8th Note 8/5; 8th Note 8/3; "
           "8th Note 12/5 tied; 8th Note 12/3 tied; Bar Line 10/18";
    QTest::newRow("triplets complete the bar")
        << "4/4" << 0
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Triplet Note 4/5; Quarter Triplet Note 6/5; "
           "Quarter Triplet Note 8/5; Quarter Note 10/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Triplet Note 4/5; Quarter Triplet Note 6/5; "
           "Quarter Triplet Note 8/5; Quarter Note 12/5; Bar Line 10/18";
    QTest::newRow("a complete last bar ends with a line")
        << "4/4" << 0 << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; Bar Line 8/18";
    QTest::newRow("short of a bar") << "4/4" << 0 << "8th Note 0/5; Quarter Note 2/5; Quarter Note 2/3; Quarter Note 4/5"
                                    << "8th Note 0/5; Quarter Note 2/5; Quarter Note 2/3; Quarter Note 4/5";
    QTest::newRow("a manual bar line restarts the count")
        << "4/4" << 0
        << "Quarter Note 0/5; Quarter Note 2/5; Manual Bar Line 4/18; Quarter Note 6/5; Quarter Note 8/5; "
           "Quarter Note 10/5; Quarter Note 12/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Manual Bar Line 4/18; Quarter Note 6/5; Quarter Note 8/5; "
           "Quarter Note 10/5; Quarter Note 12/5; Bar Line 14/18";
    // The sign in column 4 counts as a measure of its own, so a line follows at 6 although only
    // two beats came before it. Counting starts again there, and four quarters later the next line
    // stands at 16.
    QTest::newRow("a repeat-measure sign gets a line and restarts the count")
        << "4/4" << 0
        << "Quarter Note 0/5; Quarter Note 2/5; Repeat Bar 4/14; Quarter Note 6/5; Quarter Note 8/5; "
           "Quarter Note 10/5; Quarter Note 12/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Repeat Bar 4/14; Quarter Note 8/5; Quarter Note 10/5; "
           "Quarter Note 12/5; Quarter Note 14/5; Bar Line 6/18; Bar Line 16/18";
    QTest::newRow("repeat bar left only restarts the count")
        << "4/4" << 0
        << "Quarter Note 0/5; Quarter Note 2/5; Repeat Bar Left 4/18; Quarter Note 6/5; Quarter Note 8/5; "
           "Quarter Note 10/5; Quarter Note 12/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Repeat Bar Left 4/18; Quarter Note 6/5; Quarter Note 8/5; "
           "Quarter Note 10/5; Quarter Note 12/5; Bar Line 14/18";
    QTest::newRow("a chord counts its longest note")
        << "4/4" << 0 << "Half Note 0/5; Quarter Note 0/3; Half Note 2/5"
        << "Half Note 0/5; Quarter Note 0/3; Half Note 2/5; Bar Line 4/18";
    // The sums are 2, 5, 6 and 8 beats. The bar length of 4 is stepped over and never met, and the
    // 8 at the end, though two full bars, places no line either.
    QTest::newRow("a sum past the bar length places no more lines")
        << "4/4" << 0 << "Half Note 0/5; Half Note 2/5 dotted; Quarter Note 4/5; Half Note 6/5"
        << "Half Note 0/5; Half Note 2/5 dotted; Quarter Note 4/5; Half Note 6/5";
    QTest::newRow("frets take no time")
        << "4/4" << 0 << "Fret 3 0/2; Fret 5 2/4; Repeat Bar 4/14; Fret 1 6/0"
        << "Fret 3 0/2; Fret 5 2/4; Repeat Bar 4/14; Fret 1 8/0; Bar Line 6/18";
    QTest::newRow("6/8") << "6/8" << 0 << "Quarter Note 0/5; 8th Note 2/5; Quarter Note 4/5; 8th Note 6/5; 8th Note 8/5"
                         << "Quarter Note 0/5; 8th Note 2/5; Quarter Note 4/5; 8th Note 6/5; 8th Note 10/5; Bar Line 8/18";
    // The old line in column 2 goes first and the later quarters close up to 2, 4 and 6, so the
    // count runs over the notes alone.
    QTest::newRow("old lines are replaced")
        << "4/4" << 0 << "Quarter Note 0/5; Bar Line 2/18; Quarter Note 4/5; Quarter Note 6/5; Quarter Note 8/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; Bar Line 8/18";
    QTest::newRow("manual bar lines: nothing changes")
        << "4/4" << 1 << "Quarter Note 0/5; Bar Line 2/18; Quarter Note 4/5; Quarter Note 6/5; Quarter Note 8/5"
        << "Quarter Note 0/5; Bar Line 2/18; Quarter Note 4/5; Quarter Note 6/5; Quarter Note 8/5";
    // Without a usable time signature no sum completes a bar; a repeat-measure sign still gets its line.
    QTest::newRow("no time signature")
        << "0/0" << 0 << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; Repeat Bar 8/14; Quarter Note 10/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; Repeat Bar 8/14; Quarter Note 12/5; "
           "Bar Line 10/18";
    QTest::newRow("lower number 3") << "4/3" << 0 << "Quarter Note 0/5; Manual Bar Line 2/18; Quarter Note 4/5"
                                    << "Quarter Note 0/5; Manual Bar Line 2/18; Quarter Note 4/5";
    QTest::newRow("no elements") << "4/4" << 0 << "" << "";
    QTest::newRow("elements off the grid stay")
        << "4/4" << 0 << "Whole Note 0/5; Quarter Note -4/5; Half Note 2/5; Fret 1 90000/0"
        << "Whole Note 0/5; Quarter Note -4/5; Half Note 4/5; Fret 1 90000/0; Bar Line 2/18";
}

void AutoBarLinesTest::addBarLines()
{
    QFETCH(QString, timeSignature);
    QFETCH(int, barSetting);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QStringList numbers = timeSignature.split(QLatin1Char('/'));
    RiffSlot slot = slotWith(before, numbers.at(0).toInt(), numbers.at(1).toInt());
    slot.TranscriptionBarSetting = barSetting;
    AddBarLines(slot);
    QCOMPARE(shortList(slot), after);
    // A second call has to find its own lines, take them away and put them back in the same places
    // and the same list order.
    AddBarLines(slot);
    QCOMPARE(shortList(slot), after);
}

// Each column freed by a line pulls the later ones back by two. With lines at 10 and 20, the notes
// from 12 to 18 move by two and the note at 22 by four, to 18. The first three rows give the same
// result, so the list order of the lines must not affect the shifts.
void AutoBarLinesTest::removeBarLines_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString notes = QStringLiteral("Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; "
                                         "Quarter Note 8/5; 8th Note 12/5; 8th Note 14/5; 8th Note 16/5; "
                                         "8th Note 18/5; Half Note 22/5");
    const QString closed = QStringLiteral("Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; "
                                          "Quarter Note 8/5; 8th Note 10/5; 8th Note 12/5; 8th Note 14/5; "
                                          "8th Note 16/5; Half Note 18/5");
    QTest::newRow("lines in column order") << notes + "; Bar Line 10/18; Bar Line 20/18" << closed;
    QTest::newRow("lines in the other order") << notes + "; Bar Line 20/18; Bar Line 10/18" << closed;
    QTest::newRow("lines first in the list") << "Bar Line 20/18; Bar Line 10/18; " + notes << closed;
    QTest::newRow("any letter case") << "Quarter Note 0/5; bar line 2/18; Quarter Note 4/5; BAR LINE 6/18; Quarter Note 8/5"
                                     << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5";
    QTest::newRow("the user's bar kinds stay")
        << "Quarter Note 0/5; Manual Bar Line 2/18; Repeat Bar 4/14; Repeat Bar Left 6/18; Repeat Bar Right 8/18"
        << "Quarter Note 0/5; Manual Bar Line 2/18; Repeat Bar 4/14; Repeat Bar Left 6/18; Repeat Bar Right 8/18";
    QTest::newRow("two lines in one column took one column")
        << "Quarter Note 0/5; Bar Line 2/18; Bar Line 2/18; Quarter Note 4/5" << "Quarter Note 0/5; Quarter Note 2/5";
    // The column of the line is closed even though a note shares it. That note stays at 2, and the
    // one from 4 joins it there.
    QTest::newRow("a line sharing its column: the next column closes onto it")
        << "Quarter Note 0/5; Bar Line 2/18; Quarter Note 2/7; Quarter Note 4/5"
        << "Quarter Note 0/5; Quarter Note 2/7; Quarter Note 2/5";
    // The shift applies to whatever lies beyond the line, not only to even columns, so the fret at
    // 3 moves to 1.
    QTest::newRow("an odd column from a damaged file")
        << "Quarter Note 0/5; Fret 1 3/0; Bar Line 2/18; Quarter Note 4/5" << "Quarter Note 0/5; Fret 1 1/0; Quarter Note 2/5";
    QTest::newRow("a line off the grid took no column")
        << "Bar Line -4/18; Quarter Note 0/5; Bar Line 70000/18; Fret 1 70002/0" << "Quarter Note 0/5; Fret 1 70002/0";
    QTest::newRow("elements off the grid stay")
        << "Bar Line 2/18; Quarter Note 4/5; Fret 1 80000/0" << "Quarter Note 2/5; Fret 1 80000/0";
    QTest::newRow("nothing to remove") << "" << "";
}

void AutoBarLinesTest::removeBarLines()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    RiffSlot slot = slotWith(before);
    slot.TranscriptionBarSetting = 1; // not looked at
    RemoveBarLines(slot);
    QCOMPARE(shortList(slot), after);
}

void AutoBarLinesTest::linesGetTheirPictures()
{
    QStringList calls;
    // The chooser is called with the finished line: column and row are already set, as the
    // recorded text shows. The notes that only move are not asked about.
    setTranscriptionIconChooser([&calls](TranscriptionObject &e, const RiffSlot &) {
        calls << QStringLiteral("%1 %2/%3").arg(e.objectType).arg(e.Column).arg(e.Row);
    });
    RiffSlot slot = slotWith(QStringLiteral("Half Note 0/5; Half Note 2/5; Whole Note 4/5"));
    AddBarLines(slot);
    // The chooser is shared state and holds a reference to the local list. It is cleared before
    // the comparison, because a failing QCOMPARE leaves the function at once.
    setTranscriptionIconChooser({});
    QCOMPARE(calls, (QStringList{"Bar Line 4/18", "Bar Line 8/18"}));
}

void AutoBarLinesTest::sameAsOneLineAtATime()
{
    // Random slots, odd columns and lines sharing columns included: placing and removing the lines
    // in one sweep gives what placing and removing them one at a time gives, and removing undoes
    // placing.
    const QStringList kinds{"Quarter Note", "8th Note", "Half Note",      "Whole Note",      "Quarter Triplet Note",
                            "16th Rest",    "Fret 2",   "Manual Bar Line", "Repeat Bar",      "Bar Line"};
    const QStringList signatures{"4/4", "3/4", "6/8", "2/2", "0/0", "4/3"};
    // A fixed seed gives the same slots on each run, so a failure can be repeated.
    QRandomGenerator random(20240607);
    for (int run = 0; run < 2000; ++run) {
        const QStringList numbers = signatures.at(random.bounded(signatures.size())).split(QLatin1Char('/'));
        RiffSlot slot = slotWith(QString(), numbers.at(0).toInt(), numbers.at(1).toInt());
        const bool odd = random.bounded(4) == 0;
        const int count = random.bounded(40);
        // About one run in eight starts 40 columns before the end of the grid. Its elements lie up
        // to 59 columns further on, so some begin off the grid and others can be pushed off by a
        // new line.
        const int base = random.bounded(8) == 0 ? TranscriptionGrid::MaxColumn - 40 : 0;
        for (int i = 0; i < count; ++i) {
            auto e = parseElement(QStringLiteral("%1 %2/%3")
                                      .arg(kinds.at(random.bounded(kinds.size())))
                                      .arg(base + (odd ? random.bounded(60) : 2 * random.bounded(30)))
                                      .arg(random.bounded(3, 9)));
            e->IsDotted = random.bounded(6) == 0;
            slot.TranscriptionItem << e;
        }
        // The slot holds shared pointers, so a plain copy would let both implementations move the
        // same elements. The clone gives the reference its own.
        RiffSlot expected = cloneSlot(slot);
        reference::removeBarLines(expected);
        RemoveBarLines(slot);
        QCOMPARE(shortList(slot), shortList(expected));

        const QString withoutLines = shortList(slot);
        reference::addBarLines(expected);
        AddBarLines(slot);
        QCOMPARE(shortList(slot), shortList(expected));
        // Neither slot has lines left before placing, so removing them again should lead back to
        // the text kept above.
        RemoveBarLines(slot);
        if (base == 0) // near the end of the grid an element pushed off it stays there
            QCOMPARE(shortList(slot), withoutLines);
    }
}

LUMICORD_TEST_MAIN_CORE(AutoBarLinesTest)
#include "tst_auto_bar_lines.moc"
