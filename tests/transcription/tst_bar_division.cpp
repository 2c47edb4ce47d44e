/*
 * Cuts notes that reach across a bar line, or on request across a beat, into values that can be
 * written, and checks the parts as text. The first part stays in place in the list, the
 * continuations join its end, and later columns move to make room. The pass starts by dropping the
 * automatic bar lines, so the order of use is to divide first and place the lines afterwards. The
 * tables cover single cases of both steps, and a forty-note example checks them together,
 * including that no time is lost and that running them again changes nothing.
 */
#include "library/RiffSlot.h"
#include "transcription/bars/BarDivision.h"
#include "transcription/bars/BarLines.h"

#include "BarTestHelpers.h"
#include "TestMain.h"

using namespace lumicord;
using namespace lumicord::test;

namespace {

// The forty notes of the long grouping example, 1164 units in all: column, value, row.
const char *const FortyNotes =
    "Quarter Note 0/5; 8th Note 2/3; 8th Note 4/6; Quarter Note 6/8; Half Note 8/6; 16th Note 10/11; "
    "16th Note 12/10; 16th Note 14/5; 8th Note 16/5; 8th Note 18/7; 8th Note 20/4; 8th Note 22/6; "
    "8th Note 24/5; 16th Note 26/7; 8th Note 28/4; 8th Note 30/5; 16th Note 32/5; 16th Note 34/4; "
    "Quarter Note 36/6; Quarter Note 38/5; Half Note 40/8; 8th Note 42/9; Quarter Note 44/5; 8th Note 46/10; "
    "8th Note 48/9; Quarter Note 50/7; 16th Note 52/4; 16th Note 54/5; 16th Note 56/4; 16th Note 58/7; "
    "16th Note 60/8; 8th Note 62/8; 8th Note 64/6; 8th Note 66/5; Quarter Note 68/5; 8th Note 70/6; "
    "16th Note 72/9; 16th Note 74/11; Quarter Note 76/6; Quarter Note 78/8";

// The same after cutting at beats and placing bar lines, in column order.
const char *const FortyNotesInBars =
    "Quarter Note 0/5; 8th Note 2/3; 8th Note 4/6; Quarter Note 6/8; Quarter Note 8/6; Bar Line 10/18; "
    "Quarter Note 12/6 tied; 16th Note 14/11; 16th Note 16/10; 16th Note 18/5; 16th Note 20/5; "
    "16th Note 22/5 tied; 8th Note 24/7; 16th Note 26/4; 16th Note 28/4 tied; 8th Note 30/6; 16th Note 32/5; "
    "Bar Line 34/18; 16th Note 36/5 tied; 16th Note 38/7; 8th Note 40/4; 8th Note 42/5; 16th Note 44/5; "
    "16th Note 46/4; Quarter Note 48/6; Quarter Note 50/5; Bar Line 52/18; Half Note 54/8; 8th Note 56/9; "
    "8th Note 58/5; 8th Note 60/5 tied; 8th Note 62/10; Bar Line 64/18; 8th Note 66/9; 8th Note 68/7; "
    "8th Note 70/7 tied; 16th Note 72/4; 16th Note 74/5; 16th Note 76/4; 16th Note 78/7; 16th Note 80/8; "
    "16th Note 82/8; 16th Note 84/8 tied; 8th Note 86/6; 16th Note 88/5; Bar Line 90/18; 16th Note 92/5 tied; "
    "8th Note 94/5 dotted; 16th Note 96/5 tied; 8th Note 98/6; 16th Note 100/9; 16th Note 102/11; "
    "8th Note 104/6 dotted; 16th Note 106/6 tied; 8th Note 108/8 dotted; Bar Line 110/18; 16th Note 112/8 tied";

// The slot's list is not in column order, since continuations and lines are added at its end. The
// sort is stable, so notes of one chord keep their list order, and it works on a copy of the list,
// leaving the slot as it was.
QString inColumnOrder(const RiffSlot &slot)
{
    QList<TranscriptionObjectPtr> items = slot.TranscriptionItem;
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a->Column < b->Column; });
    QStringList parts;
    for (const TranscriptionObjectPtr &e : items)
        parts << shortForm(*e);
    return parts.join(QLatin1String("; "));
}

} // namespace

class BarDivisionTest : public QObject {
    Q_OBJECT
private slots:
    void pass_data();
    void pass();
    void passThenBarLines_data();
    void passThenBarLines();
    void chordNoteAddedLater();
    void fortyNotes();
    void writtenElementsGetTheirPictures();
};

// In the units of the forty-note example a quarter is 48, a quarter triplet 32 and a 4/4 bar 192.
// With cuts at beats, a single note that starts on a beat and ends within the bar stays whole; one
// that starts off the beat is cut at the next beat, unless it is a triplet.
void BarDivisionTest::pass_data()
{
    QTest::addColumn<QString>("timeSignature");
    QTest::addColumn<bool>("cutAtBeats");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after"); // in list order

    // Worked cases of the pass, 4/4 unless said.
    QTest::newRow("chord cut at the bar line")
        << "4/4" << false
        << "8th Note 0/3; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; Quarter Note 8/5; Quarter Note 8/3"
        << "8th Note 0/3; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; 8th Note 8/5; 8th Note 8/3; "
           "8th Note 10/5 tied; 8th Note 10/3 tied";
    // The triplets start at 96, 128 and 160. The middle one runs across the beat at 144 and is
    // still left whole.
    QTest::newRow("triplets across beats 3 and 4 stay whole")
        << "4/4" << true
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Triplet Note 4/5; Quarter Triplet Note 6/5; "
           "Quarter Triplet Note 8/5; Quarter Note 10/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Triplet Note 4/5; Quarter Triplet Note 6/5; "
           "Quarter Triplet Note 8/5; Quarter Note 10/5";
    // Two triplets end at 160, which is 16 after a beat. The next quarter has 32 units up to the
    // bar line and 16 beyond, so it becomes a quarter triplet and a tied 8th triplet. The
    // following quarters start 16 after a beat again and split the same way.
    QTest::newRow("quarters 16 after the beat become triplets")
        << "4/4" << true
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Triplet Note 4/5; Quarter Triplet Note 6/5; "
           "Quarter Note 8/5; Quarter Note 10/5; Quarter Note 12/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Triplet Note 4/5; Quarter Triplet Note 6/5; "
           "Quarter Triplet Note 8/5; Quarter Triplet Note 12/5; Quarter Triplet Note 16/5; "
           "8th Triplet Note 10/5 tied; 8th Triplet Note 14/5 tied; 8th Triplet Note 18/5 tied";
    QTest::newRow("half on a beat within the bar") << "4/4" << true << "Half Note 0/5" << "Half Note 0/5";
    QTest::newRow("half on beat 2") << "4/4" << true << "Quarter Note 0/5; Half Note 2/5"
                                    << "Quarter Note 0/5; Half Note 2/5";
    QTest::newRow("whole on beat 1") << "4/4" << true << "Whole Note 0/5" << "Whole Note 0/5";
    // The half starts at 24, so 24 units go up to the beat at 48. The remaining 72 start on a beat
    // and fit the bar, so they stay together as one dotted quarter.
    QTest::newRow("half off the beat")
        << "4/4" << true << "8th Note 0/5; Half Note 2/5" << "8th Note 0/5; 8th Note 2/5; Quarter Note 4/5 dotted tied";
    // The whole runs from 48 to 240, past the bar line at 192. Each remainder starts on a beat but
    // still crosses that line, so one beat is cut off at a time until the last quarter lies in the
    // next bar.
    QTest::newRow("whole on beat 2 is cut beat by beat")
        << "4/4" << true << "Quarter Note 0/5; Whole Note 2/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5 tied; Quarter Note 6/5 tied; Quarter Note 8/5 tied";
    QTest::newRow("half across the bar line")
        << "4/4" << false << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Half Note 6/5"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; Quarter Note 8/5 tied";
    QTest::newRow("rest parts are not tied")
        << "4/4" << false << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Half Rest 6/18"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Rest 6/18; Quarter Rest 8/18";
    // The bar is 144 units long. The second half starts at 96 and is cut into 48 and 48.
    QTest::newRow("3/4") << "3/4" << false << "Half Note 0/5; Half Note 2/5"
                         << "Half Note 0/5; Quarter Note 2/5; Quarter Note 4/5 tied";
    QTest::newRow("6/8 at beats") << "6/8" << true << "Quarter Note 0/5; Quarter Note 2/5"
                                  << "Quarter Note 0/5; Quarter Note 2/5";
    QTest::newRow("a manual bar line restarts the count")
        << "4/4" << false << "Quarter Note 0/5; Manual Bar Line 2/18; Half Note 4/5; Half Note 6/5"
        << "Quarter Note 0/5; Manual Bar Line 2/18; Half Note 4/5; Half Note 6/5";
    QTest::newRow("chord with the dotted half first stays whole")
        << "4/4" << true << "Half Note 0/5 dotted; Half Note 0/3" << "Half Note 0/5 dotted; Half Note 0/3";
    // The same chord in the other list order is cut at the first beat: the half into 48 and 48,
    // the dotted half into 48 and 96.
    QTest::newRow("chord with the half first is cut")
        << "4/4" << true << "Half Note 0/3; Half Note 0/5 dotted"
        << "Quarter Note 0/3; Quarter Note 0/5; Quarter Note 2/3 tied; Half Note 2/5 tied";
    // Both chord notes are cut at the same place, and their continuations share the one new column
    // 4.
    QTest::newRow("chord behind an 8th at beats")
        << "4/4" << true << "8th Note 0/3; Quarter Note 2/5; Quarter Note 2/3"
        << "8th Note 0/3; 8th Note 2/5; 8th Note 2/3; 8th Note 4/5 tied; 8th Note 4/3 tied";
    QTest::newRow("no elements") << "4/4" << true << "" << "";
    QTest::newRow("old bar lines go") << "4/4" << false
                                      << "Quarter Note 0/5; Bar Line 2/18; Quarter Note 4/5; bar line 6/18"
                                      << "Quarter Note 0/5; Quarter Note 2/5";

    // Without a usable time signature there is nothing to cut at: only the bar lines go.
    QTest::newRow("no time signature")
        << "0/0" << true << "Quarter Note 0/5; Bar Line 2/18; Whole Note 4/5" << "Quarter Note 0/5; Whole Note 2/5";
    QTest::newRow("upper number 0 at beats")
        << "0/4" << true << "Quarter Note 0/5; Whole Note 2/5" << "Quarter Note 0/5; Whole Note 2/5";
    QTest::newRow("lower number 3") << "4/3" << false << "Whole Note 0/5; Whole Note 2/5"
                                    << "Whole Note 0/5; Whole Note 2/5";

    // An element is left whole, never shortened, when its cut cannot be written exactly.
    QTest::newRow("no row for 192: dotted whole") << "4/4" << false
                                                  << "Whole Note 0/5 dotted; Half Note 2/5; Half Note 4/5"
                                                  << "Whole Note 0/5 dotted; Half Note 2/5; Half Note 4/5";
    // The quarter starts at 8, so the first part would be 40 units long. No single value has that
    // length, and the quarter stays whole.
    QTest::newRow("no row for 40") << "4/4" << true << "16th Triplet Note 0/5; Quarter Note 2/5"
                                   << "16th Triplet Note 0/5; Quarter Note 2/5";
    QTest::newRow("no row after a dotted 32nd") << "4/4" << true << "32nd Note 0/5 dotted; Quarter Note 2/5"
                                                << "32nd Note 0/5 dotted; Quarter Note 2/5";
    // Here the first part could be written: the quarter starts at 40 and has 8 units up to the
    // beat. The 40 units beyond it cannot, and that is enough to leave the note alone.
    QTest::newRow("40 beyond the beat cannot be written")
        << "4/4" << true << "8th Triplet Note 0/5; 8th Note 2/5; Quarter Note 4/5"
        << "8th Triplet Note 0/5; 8th Note 2/5; Quarter Note 4/5";

    // Triplets stay whole across beats, never across the bar line.
    QTest::newRow("triplet from beat 4 of 5/8 across the bar line")
        << "5/8" << true
        << "8th Note 0/5; 8th Note 2/5; 8th Note 4/5; 16th Triplet Note 6/5; Quarter Triplet Note 8/5 dotted"
        << "8th Note 0/5; 8th Note 2/5; 8th Note 4/5; 16th Triplet Note 6/5; 8th Triplet Note 8/5; "
           "8th Note 10/5 tied; 16th Triplet Note 12/5 tied";
    // The triplet ends at 80 and is not touched. The whole beside it runs from 48 to 240 and is
    // cut at 192 into 144, a dotted half, and 48, so notes of one chord can be treated
    // differently.
    QTest::newRow("triplet in a chord across the bar line")
        << "4/4" << false << "Quarter Note 0/5; Quarter Triplet Note 2/3; Whole Note 2/5"
        << "Quarter Note 0/5; Quarter Triplet Note 2/3; Half Note 2/5 dotted; Quarter Note 4/5 tied";

    // Beats are counted from the last bar kind the user placed, like the bars.
    QTest::newRow("triplets after a pickup bar")
        << "4/4" << true
        << "Quarter Note 0/5; Manual Bar Line 2/18; Quarter Note 4/5; Quarter Note 6/5; Quarter Triplet Note 8/5; "
           "Quarter Triplet Note 10/5; Quarter Triplet Note 12/5; Quarter Note 14/5"
        << "Quarter Note 0/5; Manual Bar Line 2/18; Quarter Note 4/5; Quarter Note 6/5; Quarter Triplet Note 8/5; "
           "Quarter Triplet Note 10/5; Quarter Triplet Note 12/5; Quarter Note 14/5";
    // Counted from the repeat sign, the half starts at 144 and crosses the bar line at 192.
    // Counted from the start of the slot, it would begin at 192 and fit the bar whole.
    QTest::newRow("half on beat 4 after a pickup bar")
        << "4/4" << true
        << "Quarter Note 0/5; Repeat Bar Left 2/18; Quarter Note 4/5; Quarter Note 6/5; Quarter Note 8/5; Half Note 10/5"
        << "Quarter Note 0/5; Repeat Bar Left 2/18; Quarter Note 4/5; Quarter Note 6/5; Quarter Note 8/5; "
           "Quarter Note 10/5; Quarter Note 12/5 tied";

    // A tied note whose tie does not come from the cut column is other music: room is made for it.
    QTest::newRow("tied note of another row that continues nothing")
        << "4/4" << false << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Half Note 6/5; Quarter Note 8/3 tied"
        << "Quarter Note 0/5; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; Quarter Note 10/3 tied; "
           "Quarter Note 8/5 tied";

    // A column cut in part is measured again before the walk goes on.
    QTest::newRow("triplet found after a cut in its column")
        << "4/4" << true << "8th Note 0/5; Quarter Note 2/5; Quarter Triplet Note 2/3; Quarter Note 4/5"
        << "8th Note 0/5; 8th Note 2/5; Quarter Triplet Note 2/3; 8th Triplet Note 6/5; 8th Note 4/5 tied; "
           "Quarter Triplet Note 8/5 tied";

    // Columns a damaged file left off the grid are neither walked nor moved.
    QTest::newRow("elements off the grid")
        << "4/4" << false << "Whole Note -2/5; Quarter Note 0/5; Half Note 2/5; Half Note 4/5; Whole Note 70000/5"
        << "Whole Note -2/5; Quarter Note 0/5; Half Note 2/5; Quarter Note 4/5; Whole Note 70000/5; Quarter Note 6/5 tied";
}

void BarDivisionTest::pass()
{
    QFETCH(QString, timeSignature);
    QFETCH(bool, cutAtBeats);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QStringList numbers = timeSignature.split(QLatin1Char('/'));
    RiffSlot slot = slotWith(before, numbers.at(0).toInt(), numbers.at(1).toInt());
    CalculateBarDivisionsInTranscription(slot, cutAtBeats);
    QCOMPARE(shortList(slot), after);

    // Again on its own result, and after bar lines were placed: nothing more changes.
    CalculateBarDivisionsInTranscription(slot, cutAtBeats);
    QCOMPARE(shortList(slot), after);
    // The lines placed here open extra columns. The next pass has to drop them and close those
    // columns, or the text would differ from the one before.
    AddBarLines(slot);
    CalculateBarDivisionsInTranscription(slot, cutAtBeats);
    QCOMPARE(shortList(slot), after);
}

void BarDivisionTest::passThenBarLines_data()
{
    QTest::addColumn<bool>("cutAtBeats");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("chord across the bar line")
        << false
        << "8th Note 0/3; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; Quarter Note 8/5; Quarter Note 8/3"
        << "8th Note 0/3; Quarter Note 2/5; Quarter Note 4/5; Quarter Note 6/5; 8th Note 8/5; 8th Note 8/3; "
           "8th Note 12/5 tied; 8th Note 12/3 tied; Bar Line 10/18";
    QTest::newRow("short of a bar") << true << "8th Note 0/3; Quarter Note 2/5"
                                    << "8th Note 0/3; 8th Note 2/5; 8th Note 4/5 tied";
    QTest::newRow("triplets fill the bar")
        << true
        << "Quarter Note 0/3; Quarter Note 2/5; Quarter Triplet Note 4/3; Quarter Triplet Note 6/5; "
           "Quarter Triplet Note 8/3; Quarter Note 10/5"
        << "Quarter Note 0/3; Quarter Note 2/5; Quarter Triplet Note 4/3; Quarter Triplet Note 6/5; "
           "Quarter Triplet Note 8/3; Quarter Note 12/5; Bar Line 10/18";
    // The first quarter behind the two triplets is cut at the bar line: 32 units stay in column 8,
    // the line takes 10, and the remaining 16 start the next bar at 12. The new list entry for the
    // line comes after the tied parts.
    QTest::newRow("a triplet short of its third note")
        << true
        << "Quarter Note 0/3; Quarter Note 2/5; Quarter Triplet Note 4/3; Quarter Triplet Note 6/5; "
           "Quarter Note 8/3; Quarter Note 10/5; Quarter Note 12/5"
        << "Quarter Note 0/3; Quarter Note 2/5; Quarter Triplet Note 4/3; Quarter Triplet Note 6/5; "
           "Quarter Triplet Note 8/3; Quarter Triplet Note 14/5; Quarter Triplet Note 18/5; "
           "8th Triplet Note 12/3 tied; 8th Triplet Note 16/5 tied; 8th Triplet Note 20/5 tied; Bar Line 10/18";
}

void BarDivisionTest::passThenBarLines()
{
    QFETCH(bool, cutAtBeats);
    QFETCH(QString, before);
    QFETCH(QString, after);
    RiffSlot slot = slotWith(before);
    // The division has to come first: AddBarLines cuts nothing, and a note running past the bar
    // length would let the sum step over it without placing a line.
    CalculateBarDivisionsInTranscription(slot, cutAtBeats);
    AddBarLines(slot);
    QCOMPARE(shortList(slot), after);
    AddBarLines(slot);
    QCOMPARE(shortList(slot), after);
}

void BarDivisionTest::chordNoteAddedLater()
{
    // A note added to an already cut note: its continuation joins the one already there.
    RiffSlot slot = slotWith(QStringLiteral("8th Note 0/3; Quarter Note 2/5"));
    CalculateBarDivisionsInTranscription(slot, true);
    AddBarLines(slot);
    slot.TranscriptionItem << parseElement(QStringLiteral("Quarter Note 2/3"));
    // The new quarter runs from 24 to 72 and is cut at 48. The tied 8th in column 4 already
    // continues a note of column 2, so the second part joins that column and no further one is
    // opened.
    CalculateBarDivisionsInTranscription(slot, true);
    AddBarLines(slot);
    QCOMPARE(shortList(slot), QStringLiteral("8th Note 0/3; 8th Note 2/5; 8th Note 4/5 tied; 8th Note 2/3; 8th Note 4/3 tied"));
}

void BarDivisionTest::fortyNotes()
{
    RiffSlot slot = slotWith(QLatin1String(FortyNotes));
    slot.TranscriptionBeatSplitSetting = 1;
    QCOMPARE(slot.TranscriptionItem.size(), 40);
    // The time in each row is noted beforehand, because cutting may change the number of elements
    // but not how long a pitch sounds.
    const QMap<int, qint64> timeBefore = timePerRow(slot);

    CalculateBarDivisionsInTranscription(slot, true);
    // Eleven continuations are added to the forty notes. Each sits in the row of its first part,
    // so the sum per row is unchanged.
    QCOMPARE(slot.TranscriptionItem.size(), 51);
    QCOMPARE(timePerRow(slot), timeBefore);
    AddBarLines(slot);
    // The 1164 units are six bars of 192, or 1152, and 12 more. The six complete bars get a line
    // each, and the last tied 16th stands alone behind the sixth.
    QCOMPARE(columnsOfType(slot, QStringLiteral("Bar Line")), (QList<int>{10, 34, 52, 64, 90, 110}));
    QCOMPARE(inColumnOrder(slot), QLatin1String(FortyNotesInBars));

    // Running both again leaves every element where it is.
    const QString once = shortList(slot);
    CalculateBarDivisionsInTranscription(slot, true);
    AddBarLines(slot);
    QCOMPARE(shortList(slot), once);
}

void BarDivisionTest::writtenElementsGetTheirPictures()
{
    // Every element the pass writes gets its pictures, with its type and row set by then; the
    // elements it does not touch are not asked again.
    QStringList typesAtCall;
    // The chooser leaves two traces: the list shows kind and row at the time of the call, and the
    // offset marks the element itself as visited.
    setTranscriptionIconChooser([&typesAtCall](TranscriptionObject &e, const RiffSlot &) {
        typesAtCall << QStringLiteral("%1 %2").arg(e.objectType).arg(e.Row);
        e.iconXOffset = 1;
    });
    // The dotted whole runs from 48 to 336 and is cut at 192 into two dotted halves. The half
    // behind it then starts at 336 and is cut at 384 into two quarters. The first quarter is not
    // affected.
    RiffSlot slot = slotWith(QStringLiteral("Quarter Note 0/5; Whole Note 2/7 dotted; Half Note 4/3"));
    CalculateBarDivisionsInTranscription(slot, false);
    // The chooser refers to a local list, so it is cleared before a failing comparison can leave
    // the function.
    setTranscriptionIconChooser({});
    QCOMPARE(shortList(slot), QStringLiteral("Quarter Note 0/5; Half Note 2/7 dotted; Quarter Note 6/3; "
                                             "Half Note 4/7 dotted tied; Quarter Note 8/3 tied"));
    QCOMPARE(typesAtCall, (QStringList{"Half Note 7", "Half Note 7", "Quarter Note 3", "Quarter Note 3"}));
    // The first quarter was never handed to the chooser and keeps offset 0. The other four were
    // written by the pass, the shortened first parts as well as the continuations.
    QCOMPARE(slot.TranscriptionItem.at(0)->iconXOffset, 0);
    for (qsizetype i = 1; i < slot.TranscriptionItem.size(); ++i)
        QCOMPARE(slot.TranscriptionItem.at(i)->iconXOffset, 1);
}

LUMICORD_TEST_MAIN_CORE(BarDivisionTest)
#include "tst_bar_division.moc"
