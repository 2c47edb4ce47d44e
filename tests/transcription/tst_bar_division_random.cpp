/*
 * Runs the bar division on thousands of random slots and holds each result against the
 * step-by-step pass in the reference header. randomSlot builds a slot from a seeded generator; a
 * clone goes through the reference, the slot itself through CalculateBarDivisionsInTranscription,
 * and both are compared as shortList text. The first test, on small slots, also checks that a
 * second division changes nothing and that bar lines added in between leave no trace. The second
 * makes only the comparison, on slots of several hundred elements. The seeds are fixed, so a
 * failing run comes back with the same draws.
 */
#include "library/RiffSlot.h"
#include "transcription/bars/BarDivision.h"
#include "transcription/bars/BarLines.h"

#include "BarEngineReference.h"
#include "BarTestHelpers.h"
#include "TestMain.h"

#include <QRandomGenerator>

using namespace lumicord;
using namespace lumicord::test;

namespace {

const QStringList Values{"Whole", "Half", "Quarter", "Quarter Triplet", "8th", "8th Triplet", "16th", "16th Triplet", "32nd"};
const QStringList Families{"Note", "X Note", "Slash Note", "Rest"};
const QStringList Others{"Manual Bar Line", "Repeat Bar", "Repeat Bar Left", "Bar Line", "Fret 7", "Tab X Note"};
const QStringList Signatures{"4/4", "3/4", "6/8", "2/2", "5/8", "7/16", "12/8", "1/4", "0/0", "4/0", "0/4", "3/32"};

/// A slot such as the editor and damaged files can leave: chords, ties, dots on anything (dotted
/// 32nds and triplets included), the user's bar kinds, old automatic bar lines, frets, now and then
/// odd columns, columns off the grid or near its end.
RiffSlot randomSlot(QRandomGenerator &random, int elements)
{
    // Some signatures have a zero above or below, so the division also meets bars and beats
    // without a usable length.
    const QStringList numbers = Signatures.at(random.bounded(Signatures.size())).split(QLatin1Char('/'));
    RiffSlot slot = slotWith(QString(), numbers.at(0).toInt(), numbers.at(1).toInt());
    const bool oddColumns = random.bounded(10) == 0;
    // One slot in twenty starts 2 * elements before the last grid column. With steps of two the
    // last element then lands on MaxColumn at most, while odd steps of up to three can run past
    // it.
    const int base = random.bounded(20) == 0 ? TranscriptionGrid::MaxColumn - 2 * elements : 0;
    int column = 0;
    for (int i = 0; i < elements; ++i) {
        if (random.bounded(4) != 0) // otherwise a chord with the element before
            column += oddColumns ? random.bounded(1, 4) : 2;
        QString kind = random.bounded(12) == 0 ? Others.at(random.bounded(Others.size()))
                                               : Values.at(random.bounded(Values.size())) + QLatin1Char(' ')
                + Families.at(random.bounded(Families.size()));
        auto e = parseElement(QStringLiteral("%1 %2/%3").arg(kind).arg(base + column).arg(random.bounded(2, 12)));
        e->IsDotted = random.bounded(5) == 0;
        e->IsTiedToPrevious = random.bounded(6) == 0;
        // The upper bound of bounded is exclusive: the column becomes -2 to -11, or one of the
        // three largest int values, where adding even 3 would overflow.
        if (random.bounded(200) == 0)
            e->Column = random.bounded(2) == 0 ? -2 - random.bounded(10) : std::numeric_limits<int>::max() - random.bounded(3);
        slot.TranscriptionItem << e;
    }
    // The editor appends, so the list is not in column order.
    for (int i = 0; i < elements / 4; ++i)
        slot.TranscriptionItem.swapItemsAt(random.bounded(elements), random.bounded(elements));
    return slot;
}

} // namespace

class BarDivisionRandomTest : public QObject {
    Q_OBJECT
private slots:
    void endsKeepsTimeAndMatchesTheStepByStepPass();
    void largeSlotsMatchTheStepByStepPass();
};

void BarDivisionRandomTest::endsKeepsTimeAndMatchesTheStepByStepPass()
{
    QRandomGenerator random(7101);
    int changed = 0;
    for (int run = 0; run < 4000; ++run) {
        RiffSlot slot = randomSlot(random, random.bounded(50));
        const bool cutAtBeats = random.bounded(2) == 0;
        // Built before the division, which changes the slot in place, so that a failure prints the
        // input and not the result.
        const QString context = QStringLiteral("run %1, %2/%3, %4: %5")
                                    .arg(run)
                                    .arg(slot.TranscriptionTimeSignatureUpper)
                                    .arg(slot.TranscriptionTimeSignatureLower)
                                    .arg(cutAtBeats ? "beats" : "bars")
                                    .arg(shortList(slot));
        const QMap<int, qint64> timeBefore = timePerRow(slot);
        const QString before = shortList(slot);
        // The elements are held by pointer, so the reference gets a clone; otherwise both passes
        // would work on the same objects.
        RiffSlot expected = cloneSlot(slot);
        reference::calculateBarDivisions(expected, cutAtBeats);

        CalculateBarDivisionsInTranscription(slot, cutAtBeats);
        const QString result = shortList(slot);
        QVERIFY2(result == shortList(expected), qPrintable(context));
        // Cutting moves time between elements of a row; it never adds or drops any.
        QVERIFY2(timePerRow(slot) == timeBefore, qPrintable(context));

        CalculateBarDivisionsInTranscription(slot, cutAtBeats);
        QVERIFY2(shortList(slot) == result, qPrintable(context));
        if (result != before)
            ++changed;
        // The limit of 100000 leaves out the stray columns near the int maximum, so a slot with
        // only such strays still takes the bar line check below.
        bool nearGridEnd = false;
        for (const TranscriptionObjectPtr &e : std::as_const(slot.TranscriptionItem))
            nearGridEnd = nearGridEnd || (e->Column > TranscriptionGrid::MaxColumn - 300 && e->Column < 100000);
        if (!nearGridEnd) { // there the bar lines may push elements off the grid for good
            AddBarLines(slot);
            // Dividing again has to take out the bar lines just added and close the columns they
            // used, or the text would differ from the result without them.
            CalculateBarDivisionsInTranscription(slot, cutAtBeats);
            QVERIFY2(shortList(slot) == result, qPrintable(context));
        }
    }
    QVERIFY2(changed > 1000, qPrintable(QString::number(changed))); // the runs do cut
}

void BarDivisionRandomTest::largeSlotsMatchTheStepByStepPass()
{
    QRandomGenerator random(7105);
    for (int run = 0; run < 12; ++run) {
        // 400 to 799 elements. The drawn signature is replaced by 4/4, so no large slot is left
        // with a zero signature.
        RiffSlot slot = randomSlot(random, 400 + random.bounded(400));
        slot.TranscriptionTimeSignatureUpper = 4;
        slot.TranscriptionTimeSignatureLower = 4;
        const bool cutAtBeats = run % 2 == 0;
        RiffSlot expected = cloneSlot(slot);
        reference::calculateBarDivisions(expected, cutAtBeats);
        CalculateBarDivisionsInTranscription(slot, cutAtBeats);
        QCOMPARE(shortList(slot), shortList(expected));
    }
}

LUMICORD_TEST_MAIN_CORE(BarDivisionRandomTest)
#include "tst_bar_division_random.moc"
