// The editing primitives without a window: the grid lookup and replacement, where a drop point
// lands (drop column and row, fitting the column), ornaments, and the setting menus' effects.

#include "BarTestHelpers.h"

#include "library/RiffSlot.h"
#include "transcription/edit/DropInsertion.h"
#include "transcription/edit/DropTarget.h"
#include "transcription/edit/SettingMenus.h"
#include "transcription/edit/TranscriptionColumns.h"
#include "transcription/layout/BeamGroups.h"
#include "transcription/model/TranscriptionObject.h"

#include "TestMain.h"

#include <QtTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Both the hit tests and the beam grouping get this width. The expected columns in dropColumn_data
// hold only for it: a first line of columns 0 to 38 and a second line starting at 39.
constexpr int Width = 900;

// Clef 0 is what makes a slot tablature, so it is set after slotWith has built the elements. The
// default of six lines matches the string positions that dropRow_data expects.
RiffSlot tablature(const QString &elements, int lines = 6)
{
    // An element is written as its name, then column/row, and elements are separated by
    // semicolons: "Quarter Note 4/12" is a quarter note in column 4 on row 12.
    RiffSlot slot = slotWith(elements);
    slot.TranscriptionClef = 0;
    slot.TranscriptionLineCount = lines;
    return slot;
}

// The ornament fields of an element as letters and numbers, for comparing.
QString marks(const TranscriptionObject &e)
{
    // The order of the checks below fixes the order of the letters, so expected strings must
    // follow it: a sharp with bend 3 and vibrato 1 reads "#B3V1".
    QString text;
    if (e.IsSharp)
        text += QLatin1Char('#');
    if (e.IsFlat)
        text += QLatin1Char('b');
    if (e.IsNatural)
        text += QLatin1Char('n');
    if (e.IsTiedToPrevious)
        text += QLatin1Char('T');
    if (e.IsDotted)
        text += QLatin1Char('D');
    if (e.IsAccented)
        text += QLatin1Char('A');
    if (e.hasFermata)
        text += QLatin1Char('F');
    if (e.isStaccato)
        text += QLatin1Char('S');
    // From here on the fields hold a kind and not just yes or no, so the number follows the
    // letter. Zero means none and adds nothing.
    if (e.Bend)
        text += QStringLiteral("B%1").arg(e.Bend);
    if (e.SlideIn)
        text += QStringLiteral("L%1").arg(e.SlideIn);
    if (e.PickDirection)
        text += QStringLiteral("P%1").arg(e.PickDirection);
    if (e.vibratoType)
        text += QStringLiteral("V%1").arg(e.vibratoType);
    return text;
}

// Puts an asterisk before the text of a checked item, so one list comparison covers the items,
// their order and the tick, as in "*4".
QStringList menuTexts(const QList<PopupMenuItem> &items)
{
    QStringList texts;
    for (const PopupMenuItem &item : items)
        texts << (item.checked ? QStringLiteral("*") : QString()) + item.text;
    return texts;
}

} // namespace

// Each slot with a _data partner runs once per row of that table. Most of the functions under test
// change the slot in place, so every run builds its own slot and compares the element list or the
// fields afterwards.
class TestEditGrid : public QObject {
    Q_OBJECT

private slots:
    void lookup_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("found");
        QTest::newRow("note on its row") << 12 << 4 << "Quarter Note 4/12";
        // Column 4 holds notes on rows 8 and 12. A note answers only on its own row, so row 10
        // finds nothing.
        QTest::newRow("between the chord's notes") << 10 << 4 << "";
        // The rest is stored on row 18 but is found from row 3, because a rest takes up its whole
        // column.
        QTest::newRow("rest answers every row") << 3 << 6 << "Quarter Rest 6/18";
        QTest::newRow("odd column") << 8 << 5 << "";
        // The bar line in column 8 comes before the note on row 12 and answers for row 12 too, so
        // it wins even though the note matches exactly.
        QTest::newRow("first in list order") << 12 << 8 << "Bar Line 8/18";
    }
    void lookup()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, found);
        const RiffSlot slot = slotWith(
            "Quarter Note 4/8; Quarter Note 4/12; Quarter Rest 6/18; Bar Line 8/18; Quarter Note 8/12");
        const TranscriptionObjectPtr e = GetNoteAtRowAndColumn(row, column, slot);
        // A null result becomes an empty string, which equals the "" of the rows that expect
        // nothing.
        QCOMPARE(e ? shortForm(*e) : QString(), found);
    }

    void replacement_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("left");
        const QString chord = "Quarter Note 4/8; Quarter Note 4/12; Half Rest 6/18";
        // Only the note on row 12 goes. The chord's other note on row 8 stays, since a chord may
        // hold one note on each row.
        QTest::newRow("note on a chord's row") << "Half Note 4/12" << "Quarter Note 4/8; Half Rest 6/18";
        // A rest cannot share its column with notes, so both chord notes go although neither is on
        // row 18.
        QTest::newRow("rest empties the column") << "Quarter Rest 4/18" << "Half Rest 6/18";
        // The reverse case: a note on row 10 removes the rest of column 6, which is stored on row
        // 18.
        QTest::newRow("note replaces a rest") << "Half Note 6/10" << "Quarter Note 4/8; Quarter Note 4/12";
        QTest::newRow("other column") << "Half Note 8/10" << chord;
    }
    void replacement()
    {
        QFETCH(QString, added);
        QFETCH(QString, left);
        RiffSlot slot = slotWith("Quarter Note 4/8; Quarter Note 4/12; Half Rest 6/18");
        // The call only clears the place for the element. It does not insert it, which is why the
        // added element is in none of the expected lists.
        RemoveTranscritionObjectAtElementLocation(*parseElement(added), slot);
        QCOMPARE(shortList(slot), left);
    }

    // Where a drop column lands in a slot of columns 0 to 6, and what moves for it.
    void landing_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("dropColumn");
        QTest::addColumn<int>("landing");
        QTest::addColumn<QString>("after");
        const QString four = "Quarter Note 0/10; Quarter Note 2/11; Quarter Note 4/12; Quarter Note 6/13";
        const QString shifted = "Quarter Note 0/10; Quarter Note 2/11; Quarter Note 6/12; Quarter Note 8/13";
        // Elements sit on even columns, two apart. Any drop beyond the last column, 6, lands on 8
        // and leaves the others where they are.
        QTest::newRow("past the end") << four << 100 << 8 << four;
        QTest::newRow("gap after the last") << four << 7 << 8 << four;
        QTest::newRow("a column") << four << 4 << 4 << four;
        // An odd column is a gap. Column 3 lies between 2 and 4, so the drop takes column 4, and
        // the elements at 4 and 6 move on to 6 and 8.
        QTest::newRow("between two columns") << four << 3 << 4 << shifted;
        // A drop in the margin before a line is coded as the line's first column minus 10000. For
        // the first line that is -10000: the drop takes column 0 and every element moves two
        // columns on.
        QTest::newRow("margin of the first line")
            << four << -10000 << 0 << "Quarter Note 2/10; Quarter Note 4/11; Quarter Note 6/12; Quarter Note 8/13";
        // This is -9996, which decodes to 4. Unlike a drop on column 4 itself, which joins the
        // column, a margin drop inserts before it and so shifts the elements at 4 and 6.
        QTest::newRow("margin of a line starting at 4") << four << 4 - 10000 << 4 << shifted;
        // A line can start at an odd column. Then 3 is rounded up to the next element column, 4,
        // with the same shift as above.
        QTest::newRow("margin of a line starting at 3") << four << 3 - 10000 << 4 << shifted;
        // Column 9 is past the last element, so the margin drop turns into an append at 8 and
        // nothing moves.
        QTest::newRow("margin of a line beyond the last column") << four << 9 - 10000 << 8 << four;
        // With no elements there is nothing to fit in with, so every kind of drop column lands on
        // 0.
        QTest::newRow("empty slot, a column") << "" << 6 << 0 << "";
        QTest::newRow("empty slot, a gap") << "" << 5 << 0 << "";
        QTest::newRow("empty slot, first margin") << "" << -10000 << 0 << "";
    }
    void landing()
    {
        QFETCH(QString, elements);
        QFETCH(int, dropColumn);
        QFETCH(int, landing);
        QFETCH(QString, after);
        RiffSlot slot = slotWith(elements);
        // fitDropColumn both returns the landing column and moves elements to make room for it, so
        // the slot is compared after the call.
        QCOMPARE(fitDropColumn(slot, dropColumn), landing);
        QCOMPARE(shortList(slot), after);
    }

    // Standard notation 4/4 in C at 900 pixels: the first line's column 0 at x 154, 38 columns;
    // tablature of 6 lines: column 0 at x 95, 39 columns.
    void dropColumn_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("column");
        QTest::newRow("column 0") << true << 154 << 100 << 0;
        // Columns are 18 pixels apart, so 163 is exactly half a column past 154 and already counts
        // as column 1.
        QTest::newRow("half a column rounds up") << true << 163 << 100 << 1;
        // 181 is 27 pixels past column 0, or one and a half columns, and rounds up to 2.
        QTest::newRow("column 2") << true << 181 << 100 << 2;
        // One pixel left of column 0 is already the margin, coded as the line's first column, 0,
        // minus 10000.
        QTest::newRow("just before column 0") << true << 153 << 100 << -10000;
        // The margin reaches 40 pixels to the left, inclusive. At 41, in the next row, the point
        // is nowhere and gives -1.
        QTest::newRow("40 before column 0") << true << 114 << 100 << -10000;
        QTest::newRow("41 before column 0") << true << 113 << 100 << -1;
        QTest::newRow("above the band") << true << 154 << 29 << -1;
        // The first line accepts y from 30 to 181, both included. One pixel outside on either side
        // gives -1.
        QTest::newRow("top of the band") << true << 154 << 30 << 0;
        QTest::newRow("bottom of the band") << true << 154 << 181 << 0;
        QTest::newRow("below the band") << true << 154 << 182 << -1;
        // 865 lies 39.5 columns after column 0, yet the answer stops at 39, the column just after
        // the line's last one and also the first of the second line.
        QTest::newRow("after the staff width") << true << 865 << 100 << 39;
        QTest::newRow("beyond the right edge") << true << 896 << 100 << -1;
        // The second line starts at column 39, so its margin is coded as -9961.
        QTest::newRow("second line's margin") << true << 110 << 250 << 39 - 10000;
        // Column 0 of the second line lies at x 118, 36 pixels further left than the 154 of the
        // first.
        QTest::newRow("second line's column 0") << true << 118 << 250 << 39;
        QTest::newRow("tablature column 0") << false << 95 << 100 << 0;
        // 833 is 41 columns past 95, but the result is held at 39, just after the line's last
        // column, 38.
        QTest::newRow("tablature beyond the last column") << false << 833 << 100 << 39;
        QTest::newRow("tablature last column") << false << 95 + 18 * 38 << 100 << 38;
    }
    void dropColumn()
    {
        QFETCH(bool, standard);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, column);
        // An element far right makes a second staff line.
        RiffSlot slot = standard ? slotWith("Quarter Note 60/10") : tablature("Fret 1 60/2");
        // The result has three forms: a column from 0 up, a margin code near -10000, or -1 for a
        // point outside every staff line.
        QCOMPARE(CalculateNotationDropColumn(slot, x, y, Width), column);
    }

    void dropRow_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("row");
        // Row 0 is drawn at y 190, row 31 at 4, one row every 6 pixels; strings 14 apart from the
        // bottom line at y 140 to the top line at 70.
        QTest::newRow("bottom of the range") << true << 193 << 0;
        // Half a row of tolerance is allowed: 193 is three pixels below row 0 and still counts,
        // while 194 is four below and does not.
        QTest::newRow("below the range") << true << 194 << -1;
        // y 1 is 31.5 rows above row 0. It is within the tolerance and is held to the highest row,
        // 31.
        QTest::newRow("top of the range") << true << 1 << 31;
        QTest::newRow("above the range") << true << 0 << -1;
        QTest::newRow("middle line") << true << 106 << 14;
        QTest::newRow("just below the middle line") << true << 108 << 14;
        // 109 is 81 pixels above row 0, exactly 13.5 rows, and the tie goes to the upper row, 14.
        // At 112 it is 78 pixels, a clean 13.
        QTest::newRow("half a step below the middle line") << true << 109 << 14;
        QTest::newRow("space below the middle line") << true << 112 << 13;
        // Each string takes two rows, so tablature gives only even rows here, from 0 for the
        // bottom string to 10 for the top one of six.
        QTest::newRow("tablature bottom line") << false << 140 << 0;
        QTest::newRow("tablature just above the bottom line") << false << 134 << 0;
        // 133 is seven pixels above the bottom string, half of the spacing of 14. The tie goes to
        // the string above, row 2.
        QTest::newRow("tablature between two strings") << false << 133 << 2;
        // Outside the outer strings the same half spacing of seven pixels is accepted: 147 below
        // and 63 above still hit, 148 and 62 do not.
        QTest::newRow("tablature half a spacing below") << false << 147 << 0;
        QTest::newRow("tablature below the band") << false << 148 << -1;
        QTest::newRow("tablature top line") << false << 70 << 10;
        QTest::newRow("tablature half a spacing above") << false << 63 << 10;
        QTest::newRow("tablature off the band") << false << 62 << -1;
    }
    void dropRow()
    {
        QFETCH(bool, standard);
        QFETCH(int, y);
        QFETCH(int, row);
        const RiffSlot slot = standard ? slotWith("") : tablature("");
        // x is 0, left of column 0, because the row depends on y alone.
        QCOMPARE(CalculateNotationDropRow(slot, 0, y, Width), row);
    }

    // A staff line count below 2 (a damaged file) is hit-tested like 2 lines, never divided by 0.
    void dropRowWithTooFewLines()
    {
        const RiffSlot slot = tablature("", 1);
        // Which row or column comes back is left open. The test asks only that both calls return,
        // with a place or with -1.
        QVERIFY(CalculateNotationDropRow(slot, 0, 100, Width) >= -1);
        QVERIFY(CalculateNotationDropColumn(slot, 95, 100, Width) >= -1);
    }

    void ornaments_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("ornament");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QString>("marks");
        // The element starts with flat, bend 3 and vibrato 1, so an untouched one reads "bB3V1".
        // Accidentals exclude each other: the sharp takes the flat's place and leaves the rest.
        QTest::newRow("sharp over flat") << "Quarter Note" << "Ornament Sharp" << true << "#B3V1";
        QTest::newRow("natural") << "Quarter Note" << "Ornament Natural" << true << "nB3V1";
        // Trill and vibrato share one field, so the trill's 2 overwrites the vibrato's 1. Bends
        // share a field in the same way in the next row.
        QTest::newRow("trill over vibrato") << "Quarter Note" << "Ornament Trill" << true << "bB3V2";
        QTest::newRow("bend down over bend up") << "Fret 3" << "Ornament Bend Down Half" << true << "bB5V1";
        // A rest refuses a tie and an accent, and the refusal leaves its marks as they were.
        // Fermata and staccato are accepted on a rest.
        QTest::newRow("tie on a rest") << "Quarter Rest" << "Ornament Tie" << false << "bB3V1";
        QTest::newRow("accent on a rest") << "Quarter Rest" << "Ornament Accent" << false << "bB3V1";
        QTest::newRow("fermata on a rest") << "Quarter Rest" << "Ornament Fermata" << true << "bFB3V1";
        QTest::newRow("staccato on a rest") << "Quarter Rest" << "Ornament Staccato" << true << "bSB3V1";
        // A 32nd takes no dot, while the 16th triplet in the next row does.
        QTest::newRow("dot on a 32nd") << "32nd X Note" << "Ornament Dot" << false << "bB3V1";
        QTest::newRow("dot on a 16th triplet") << "16th Triplet Note" << "Ornament Dot" << true << "bDB3V1";
        // The name is given in lower case here and still matches.
        QTest::newRow("up pick") << "Fret 3" << "ornament up pick" << true << "bB3P2V1";
        QTest::newRow("slide from above") << "Fret 3" << "Ornament Slide In From Above" << true << "bB3L2V1";
        // An unknown name counts as placed although it changes nothing: true means that an element
        // was found and did not refuse, not that a mark was set.
        QTest::newRow("unknown name") << "Fret 3" << "Ornament Glow" << true << "bB3V1";
    }
    void ornaments()
    {
        QFETCH(QString, target);
        QFETCH(QString, ornament);
        QFETCH(bool, placed);
        QFETCH(QString, marks);
        RiffSlot slot = slotWith(QStringLiteral("%1 0/12").arg(target));
        slot.TranscriptionBarSetting = 1;
        TranscriptionObject &e = *slot.TranscriptionItem.first();
        // These three marks are set beforehand so that the rows can tell replacing a mark from
        // adding one, and show that unrelated marks survive.
        e.IsFlat = true;
        e.Bend = 3;
        e.vibratoType = 1;
        QCOMPARE(PlaceNotationOrnament(slot, ornament, 0, 12), placed);
        // The scope operator reaches the helper function, which the fetched variable of the same
        // name hides here.
        QCOMPARE(::marks(e), marks);
    }

    void ornamentFindsNothing()
    {
        RiffSlot slot = slotWith("Quarter Note 0/12; Quarter Note 2/12");
        // Unlike a dropped note, an ornament needs an exact hit. Column 1 is not fitted to a
        // neighbour, row 10 is not moved to 12, and a margin code finds nothing.
        QVERIFY(!PlaceNotationOrnament(slot, "Ornament Sharp", 1, 12));
        QVERIFY(!PlaceNotationOrnament(slot, "Ornament Sharp", 0, 10));
        QVERIFY(!PlaceNotationOrnament(slot, "Ornament Sharp", -10000, 12));
        QVERIFY(!slot.TranscriptionItem.first()->IsSharp);
    }

    // A time signature missing one of its numbers leaves the bars alone, automatic bar lines
    // included.
    void partialTimeSignatureKeepsTheBars_data()
    {
        // A zero in either number is enough: without both, there is no bar length to place bar
        // lines by.
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        QTest::newRow("3/0") << 3 << 0;
        QTest::newRow("0/0") << 0 << 0;
        QTest::newRow("0/4") << 0 << 4;
    }
    void partialTimeSignatureKeepsTheBars()
    {
        QFETCH(int, upper);
        QFETCH(int, lower);
        const QString elements = "Whole Note 0/10; Bar Line 2/18; Whole Note 4/10; Bar Line 6/18";
        RiffSlot slot = slotWith(elements, upper, lower);
        recalculateBars(slot);
        QCOMPARE(shortList(slot), elements);
        // The accent goes on the whole note at column 4 and is accepted. The list is compared
        // again because placing an ornament must not disturb the bar lines either.
        QVERIFY(PlaceNotationOrnament(slot, "Ornament Accent", 4, 10));
        QCOMPARE(shortList(slot), elements);
    }

    void tablatureLinesFromPreference_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("lines");
        // Zero means that no preference is stored and gives six lines. Other values are held
        // between 2 and 32, so 1 and -3 become 2, and 1000 becomes 32.
        QTest::newRow("unset") << 0 << 6;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("7") << 7 << 7;
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("negative") << -3 << 2;
        QTest::newRow("huge") << 1000 << 32;
    }
    void tablatureLinesFromPreference()
    {
        QFETCH(int, stored);
        QFETCH(int, lines);
        QCOMPARE(tablatureLineCountFromPreference(stored), lines);
        RiffSlot slot = slotWith("Quarter Note 0/10");
        // Choice 2 of the clef menu is tablature, and the last argument is the stored preference.
        // The slot starts in treble clef, so this is a real change of clef that takes over the
        // line count.
        applySettingChoice(TranscriptionSetting::Clef, slot, 2, stored);
        QCOMPARE(slot.TranscriptionLineCount, lines);
    }

    void clefAndLines_data()
    {
        QTest::addColumn<int>("clef");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("setting"); // 0 clef menu, 1 lines menu
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("newClef");
        QTest::addColumn<int>("newLines");
        QTest::addColumn<QString>("left");
        // The rows 10, 4 and 12 are chosen so that a change to fewer lines drops some notes and
        // keeps one.
        const QString notes = "Quarter Note 0/10; Quarter Note 2/4; Quarter Note 4/12";
        // The clef menu's choices 0, 1 and 2 set clef 1, 2 and 0. A change of clef empties the
        // slot, and choosing the current clef again keeps the elements.
        QTest::newRow("treble to bass") << 1 << 5 << 0 << 1 << 2 << 5 << "";
        QTest::newRow("treble again") << 1 << 5 << 0 << 0 << 1 << 5 << notes;
        QTest::newRow("treble to tablature") << 1 << 5 << 0 << 2 << 0 << 6 << "";
        QTest::newRow("tablature again") << 0 << 6 << 0 << 2 << 0 << 6 << notes;
        QTest::newRow("tablature to bass") << 0 << 6 << 0 << 1 << 2 << 5 << "";
        // Choosing the slot's own clef still puts the staff back to five lines, without losing
        // notes.
        QTest::newRow("own clef, 6 lines") << 1 << 6 << 0 << 0 << 1 << 5 << notes;
        // The lines menu starts at four lines, so choice 0 gives 4 and choice 3 gives 7. With four
        // strings the top row is 6: the notes on rows 10 and 12 go, and the one left closes up
        // from column 2 to 0.
        QTest::newRow("7 lines to 4") << 0 << 7 << 1 << 0 << 0 << 4 << "Quarter Note 0/4";
        QTest::newRow("4 lines to 7") << 0 << 4 << 1 << 3 << 0 << 7 << "Quarter Note 0/10; Quarter Note 2/4; Quarter Note 4/12";
    }
    void clefAndLines()
    {
        QFETCH(int, clef);
        QFETCH(int, lines);
        QFETCH(int, setting);
        QFETCH(int, choice);
        QFETCH(int, newClef);
        QFETCH(int, newLines);
        QFETCH(QString, left);
        RiffSlot slot = slotWith("Quarter Note 0/10; Quarter Note 2/4; Quarter Note 4/12");
        slot.TranscriptionClef = clef;
        slot.TranscriptionLineCount = lines;
        applySettingChoice(setting == 0 ? TranscriptionSetting::Clef : TranscriptionSetting::NumberOfLines, slot,
                           choice, 0);
        QCOMPARE(slot.TranscriptionClef, newClef);
        QCOMPARE(slot.TranscriptionLineCount, newLines);
        QCOMPARE(shortList(slot), left);
    }

    void menus_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("marked");
        QTest::newRow("numerator 4/4") << int(TranscriptionSetting::Numerator) << 4 << 4 << 1 << "4";
        QTest::newRow("denominator 4/4") << int(TranscriptionSetting::Denominator) << 4 << 4 << 1 << "4";
        // A zero ticks the entry for no time signature, and the denominator of 3/0 does the same.
        QTest::newRow("numerator 0/0") << int(TranscriptionSetting::Numerator) << 0 << 0 << 1 << "No Time Signature";
        QTest::newRow("denominator 3/0") << int(TranscriptionSetting::Denominator) << 3 << 0 << 1
                                         << "No Time Signature";
        // The menus offer neither 17 nor 3, so nothing is ticked.
        QTest::newRow("numerator 17/3") << int(TranscriptionSetting::Numerator) << 17 << 3 << 1 << "";
        QTest::newRow("denominator 17/3") << int(TranscriptionSetting::Denominator) << 17 << 3 << 1 << "";
        // Key 0 ticks the C major entry, since it has no sharps or flats to show. Key 16 is past
        // the last entry and ticks none.
        QTest::newRow("key 0") << int(TranscriptionSetting::Key) << 4 << 4 << 0
                               << "C Major / A minor (no sharps or flats)";
        QTest::newRow("key 10") << int(TranscriptionSetting::Key) << 4 << 4 << 10 << "Bb Major / G minor (two flats)";
        QTest::newRow("key 16") << int(TranscriptionSetting::Key) << 4 << 4 << 16 << "";
        QTest::newRow("new slot's bar") << int(TranscriptionSetting::Bar) << 4 << 4 << 1 << "Auto Bar Lines";
        QTest::newRow("new slot's beam") << int(TranscriptionSetting::Beam) << 4 << 4 << 1 << "Group by half-bar";
        QTest::newRow("new slot's beat") << int(TranscriptionSetting::Beat) << 4 << 4 << 1 << "Split notes at beat";
    }
    void menus()
    {
        QFETCH(int, setting);
        QFETCH(int, upper);
        QFETCH(int, lower);
        QFETCH(int, key);
        QFETCH(QString, marked);
        RiffSlot slot = slotWith("", upper, lower);
        slot.TranscriptionKey = key;
        QStringList checked;
        for (const PopupMenuItem &item : settingMenu(TranscriptionSetting(setting), slot))
            if (item.checked)
                checked << item.text;
        // Joining all ticked texts makes a second tick show up as a mismatch.
        QCOMPARE(checked.join(QLatin1Char('|')), marked);
    }

    void menuTexts()
    {
        const RiffSlot slot = slotWith("", 3, 4);
        QCOMPARE(::menuTexts(settingMenu(TranscriptionSetting::Denominator, slot)),
                 QStringList({"No Time Signature", "2", "*4", "8", "16"}));
        // One entry for no time signature and sixteen numerators.
        QCOMPARE(::menuTexts(settingMenu(TranscriptionSetting::Numerator, slot)).size(), 17);
        QCOMPARE(::menuTexts(settingMenu(TranscriptionSetting::Clef, slot)),
                 QStringList({"*Treble Clef", "Bass Clef", "Tabulature"}));
    }

    // After "No beam grouping" every note has its stem again: the chords of whole, half and
    // quarter notes that a grouping left as bare heads too.
    void noBeamGroupingRestoresEveryStem()
    {
        RiffSlot slot = slotWith("Quarter Note 0/10; Quarter Note 0/14; 8th Note 2/10; 8th Note 4/10; "
                                 "Half Note 6/10; Half Note 6/12");
        AutoBeamNotationNotes(slot, Width);
        // Makes sure that the grouping really left a bare head in the first chord, since the loop
        // below would otherwise prove nothing.
        QVERIFY(slot.TranscriptionItem.first()->DrawHeadOnly);
        applySettingChoice(TranscriptionSetting::Beam, slot, 0, 0);
        QVERIFY(slot.BeamedNotes.isEmpty());
        for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
            QVERIFY2(!e->DrawHeadOnly, qPrintable(shortForm(*e)));
    }

    void timeSignatureChoices_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("result");
        // The numerator's choice is the number itself, because entry 0 is the one without a time
        // signature.
        QTest::newRow("numerator 3") << int(TranscriptionSetting::Numerator) << 3 << "3/4";
        QTest::newRow("numerator none") << int(TranscriptionSetting::Numerator) << 0 << "0/0";
        // The denominator's choice is a position in none, 2, 4, 8, 16, so choice 3 gives 8.
        // Choosing none in either menu clears both numbers.
        QTest::newRow("denominator 8") << int(TranscriptionSetting::Denominator) << 3 << "4/8";
        QTest::newRow("denominator none") << int(TranscriptionSetting::Denominator) << 0 << "0/0";
    }
    void timeSignatureChoices()
    {
        QFETCH(int, setting);
        QFETCH(int, choice);
        QFETCH(QString, result);
        const QString elements = "Whole Note 0/10; Bar Line 2/18";
        RiffSlot slot = slotWith(elements);
        applySettingChoice(TranscriptionSetting(setting), slot, choice, 0);
        QCOMPARE(QStringLiteral("%1/%2").arg(slot.TranscriptionTimeSignatureUpper).arg(slot.TranscriptionTimeSignatureLower),
                 result);
        QCOMPARE(shortList(slot), elements);
    }
};

LUMICORD_TEST_MAIN_GUI(TestEditGrid)
#include "tst_edit_grid.moc"
