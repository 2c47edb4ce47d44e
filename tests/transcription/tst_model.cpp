/*
 * Checks the rules by which the transcription model tells staff notation from tablature, drops
 * notes from strings that no longer exist, closes empty columns and bounds line count, key and
 * grid position for drawing. Most tests are tables: a row sets a few fields of a fresh slot, one
 * model function runs, and the result is compared with the row's last values. Elements are written
 * as short "column:row" texts or bare columns, and compared in list order. The icon chooser is the
 * one piece of state that outlives a slot, so its test has to remove what it installs.
 */
#include "library/RiffSlot.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include "TestMain.h"
#include "TranscriptionTestHelpers.h"

#include <limits>

using namespace lumicord;
using lumicord::test::columnsOf;
using lumicord::test::element;

namespace {

// "column:row" of each element, in list order.
QStringList positions(const RiffSlot &slot)
{
    // The kind is added when it is not "Fret 1", the same default slotAt() fills in. The two
    // functions thus mirror each other, and an unchanged slot gives back the texts it was built
    // from.
    QStringList list;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        list << QStringLiteral("%1:%2").arg(e->Column).arg(e->Row);
        if (e->objectType != QLatin1String("Fret 1"))
            list.last() += QLatin1Char(':') + e->objectType;
    }
    return list;
}

RiffSlot slotAt(const QStringList &positions)
{
    RiffSlot slot;
    // "column:row", a fret, or "column:row:kind".
    for (const QString &position : positions) {
        // "2:18:Manual Bar Line" gives three parts: column 2, row 18 and the kind. "2:10" gives
        // two and becomes a fret.
        const QStringList parts = position.split(QLatin1Char(':'));
        const QString kind = parts.size() > 2 ? parts.at(2) : QStringLiteral("Fret 1");
        slot.TranscriptionItem << element(kind, parts.at(0).toInt(), parts.at(1).toInt());
    }
    return slot;
}

} // namespace

class TranscriptionModelTest : public QObject {
    Q_OBJECT
private slots:
    void newElementIsEmpty();
    void iconChooser();
    void notation_data();
    void notation();
    void invalidRowsAfterFewerLines_data();
    void invalidRowsAfterFewerLines();
    void closingHoles_data();
    void closingHoles();
    void lineCountForDrawing_data();
    void lineCountForDrawing();
    void keyForDrawing_data();
    void keyForDrawing();
    void gridPositions_data();
    void gridPositions();
};

void TranscriptionModelTest::newElementIsEmpty()
{
    // Declared without braces, so the zeros and false flags checked below must come from the class
    // itself and not from value initialisation.
    const TranscriptionObject e;
    QVERIFY(e.objectType.isEmpty() && e.Icon.isNull() && e.HeadIcon.isNull());
    for (int value : {e.Row, e.Column, e.iconXOffset, e.iconYOffset, e.dragIconXOffset, e.dragIconYOffset,
                      e.headIconXOffset, e.headIconYOffset, e.headIconInvertedXOffset, e.Bend, e.SlideIn,
                      e.PickDirection, e.vibratoType})
        QCOMPARE(value, 0);
    for (bool flag : {e.IsSharp, e.IsFlat, e.IsNatural, e.IsTiedToPrevious, e.IsAccented, e.IsDotted,
                      e.DrawHeadOnly, e.hasFermata, e.isStaccato})
        QVERIFY(!flag);
    QCOMPARE(StandardNotationBottomLineRowNumber, 10);
}

void TranscriptionModelTest::iconChooser()
{
    RiffSlot slot;
    slot.TranscriptionClef = 2;
    TranscriptionObject e;
    e.objectType = QStringLiteral("Half Note");
    // Must come before the chooser is installed, as it checks the case without one.
    e.setIconFromType(slot); // nothing installed: nothing happens
    QVERIFY(e.Icon.isNull());

    int calls = 0;
    // The chooser builds its answer from both arguments: the image height from the slot's clef,
    // the offset from the element's row. The values checked below therefore show that the right
    // element and slot reached it.
    setTranscriptionIconChooser([&calls](TranscriptionObject &element, const RiffSlot &owner) {
        ++calls;
        element.Icon = QImage(4, 4 + owner.TranscriptionClef, QImage::Format_ARGB32);
        element.iconYOffset = element.Row;
    });
    // Set after the chooser is installed, so the offset of 12 shows that the row is read at the
    // time of the call.
    e.Row = 12;
    e.setIconFromType(slot);
    // Removed before the comparisons, since a failing one returns at once and would leave a
    // chooser behind that refers to the local counter.
    setTranscriptionIconChooser({});
    QCOMPARE(calls, 1);
    // 4 plus clef 2.
    QCOMPARE(e.Icon.height(), 6);
    QCOMPARE(e.iconYOffset, 12);
}

void TranscriptionModelTest::notation_data()
{
    QTest::addColumn<int>("clef");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("standard");

    // Staff notation needs both five lines and a clef other than 0. An unknown clef such as 7
    // counts as staff notation, while clef 0 with five lines remains tablature.
    QTest::newRow("treble, 5 lines") << 1 << 5 << true;
    QTest::newRow("bass, 5 lines") << 2 << 5 << true;
    QTest::newRow("unknown clef, 5 lines") << 7 << 5 << true;
    QTest::newRow("tablature, 6 lines") << 0 << 6 << false;
    QTest::newRow("tablature with 5 strings") << 0 << 5 << false;
    QTest::newRow("treble with 6 lines") << 1 << 6 << false;
    QTest::newRow("bass with 4 lines") << 2 << 4 << false;
}

void TranscriptionModelTest::notation()
{
    QFETCH(int, clef);
    QFETCH(int, lines);
    QFETCH(bool, standard);
    RiffSlot slot;
    slot.TranscriptionClef = clef;
    slot.TranscriptionLineCount = lines;
    QCOMPARE(IsTranscriptionStandardNotation(slot), standard);
}

void TranscriptionModelTest::invalidRowsAfterFewerLines_data()
{
    QTest::addColumn<int>("clef");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // Strings stand on even rows, so the top row is 2 * (lines - 1), which is 6 for four lines.
    // Rows 10 and 8 go and leave column 2 empty, so columns 4 and 6 move to 2 and 4.
    QTest::newRow("6 to 4 lines: rows 8 and 10 go, their column closes")
        << 0 << 4 << QStringList{"0:0", "2:10", "4:6", "2:8", "6:2"} << QStringList{"0:0", "2:6", "4:2"};
    QTest::newRow("chord keeps its column") << 0 << 4 << QStringList{"0:2", "0:10", "2:4"}
                                            << QStringList{"0:2", "2:4"};
    QTest::newRow("clef other than 0 removes nothing")
        << 1 << 4 << QStringList{"0:0", "2:10", "4:6"} << QStringList{"0:0", "2:10", "4:6"};
    // Holes are closed as a consequence of a removal; a slot that loses nothing keeps the ones it
    // had.
    QTest::newRow("nothing above the top: holes stay")
        << 0 << 4 << QStringList{"0:0", "4:6", "10:2"} << QStringList{"0:0", "4:6", "10:2"};
    QTest::newRow("7 lines keep row 12") << 0 << 7 << QStringList{"0:12", "2:0", "4:14"}
                                         << QStringList{"0:12", "2:0"};
    // Bar lines and repeat signs stand on a row of their kind, not on a string: they stay, and so
    // does their column.
    const QStringList bars{"0:6", "2:18:Manual Bar Line", "4:10", "6:18:Repeat Bar Left", "8:4",
                           "10:18:Repeat Bar", "12:18:Bar Line", "14:0", "16:18:Repeat Bar Right"};
    QTest::newRow("4 to 7 lines removes nothing") << 0 << 7 << bars << bars;
    const QStringList sixLines = QStringList(bars) << "18:10";
    QTest::newRow("6 to 7 lines removes nothing") << 0 << 7 << sixLines << sixLines;
    // Column 0 survives through its note on row 2. Columns 4, 6 and 10 become empty, so the bar
    // line at 8 moves by two columns' worth to 4, and the repeat sign at 12 by three to 6.
    QTest::newRow("7 to 4 lines: high strings go, bars stay")
        << 0 << 4 << QStringList{"0:12", "0:2", "2:18:Manual Bar Line", "4:8", "6:10", "8:18:Bar Line", "10:12",
                                 "12:18:Repeat Bar Right"}
        << QStringList{"0:2", "2:18:Manual Bar Line", "4:18:Bar Line", "6:18:Repeat Bar Right"};
    // Doubling this line count does not fit an int, so the top row must not be worked out in one:
    // a wrapped limit would be negative and remove the note.
    QTest::newRow("huge line count from a file") << 0 << std::numeric_limits<int>::max()
                                                 << QStringList{"0:2147483647"} << QStringList{"0:2147483647"};
}

void TranscriptionModelTest::invalidRowsAfterFewerLines()
{
    QFETCH(int, clef);
    QFETCH(int, lines);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    RiffSlot slot = slotAt(before);
    slot.TranscriptionClef = clef;
    // The new line count is all the function gets to see; the earlier count appears in the row
    // names alone.
    slot.TranscriptionLineCount = lines;
    RemoveTranscriptionItemsWithInvalidRowNumbers(slot);
    QCOMPARE(positions(slot), after);
}

void TranscriptionModelTest::closingHoles_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");

    // Columns go in steps of two. Column 4 is empty, so everything to its right moves left by 2.
    QTest::newRow("one hole") << QList<int>{0, 2, 6, 8} << QList<int>{0, 2, 4, 6};
    QTest::newRow("holes at the start") << QList<int>{4, 6} << QList<int>{0, 2};
    // Columns 2, 6 and 10 are empty: 12 passes three holes and lands on 6, 8 passes two and lands
    // on 4. Both notes of the chord at 12 move together, and the list keeps its order.
    QTest::newRow("several holes, chords, list order") << QList<int>{12, 4, 0, 12, 8} << QList<int>{6, 2, 0, 6, 4};
    QTest::newRow("no elements") << QList<int>{} << QList<int>{};
    QTest::newRow("no holes") << QList<int>{2, 0, 4, 4} << QList<int>{2, 0, 4, 4};
    // Columns only a file can hold: the steps of two start at the last column.
    QTest::newRow("odd last column") << QList<int>{5} << QList<int>{1};
    // Column 4 moves left over the empty columns 2 and 0, but the closing ends at 0 and leaves
    // negative columns alone.
    QTest::newRow("negative column stays") << QList<int>{-4, 4} << QList<int>{-4, 0};
    // The hole at 2 moves both later columns by 2. The wide gap between 4 and 70000 is not closed,
    // as the last column is sought on the grid.
    QTest::newRow("column beyond the grid moves along") << QList<int>{0, 70000, 4} << QList<int>{0, 69998, 2};
}

void TranscriptionModelTest::closingHoles()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    RiffSlot slot;
    for (int column : before)
        slot.TranscriptionItem << element(QStringLiteral("Quarter Note"), column, 14);
    RemoveHolesInTranscription(slot);
    QCOMPARE(columnsOf(slot), after);
}

void TranscriptionModelTest::lineCountForDrawing_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("drawn");

    // The drawn count is held between 2 and 32. Nine lines lie within that range and pass
    // unchanged.
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("7") << 7 << 7;
    QTest::newRow("9 from the preferences") << 9 << 9;
    QTest::newRow("1") << 1 << 2;
    QTest::newRow("0") << 0 << 2;
    QTest::newRow("negative") << -5 << 2;
    QTest::newRow("huge") << std::numeric_limits<int>::max() << 32;
}

void TranscriptionModelTest::lineCountForDrawing()
{
    QFETCH(int, lines);
    QFETCH(int, drawn);
    RiffSlot slot;
    slot.TranscriptionLineCount = lines;
    QCOMPARE(TranscriptionGrid::drawableLineCount(slot), drawn);
    QCOMPARE(slot.TranscriptionLineCount, lines); // kept for the file
}

void TranscriptionModelTest::keyForDrawing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("drawn");

    QTest::newRow("no key") << 0 << 0;
    QTest::newRow("C major") << 1 << 1;
    QTest::newRow("seven flats") << 15 << 15;
    // An unknown key is drawn as no key and is not pulled to the nearest known one: 16 gives 0,
    // not 15.
    QTest::newRow("16") << 16 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TranscriptionModelTest::keyForDrawing()
{
    QFETCH(int, key);
    QFETCH(int, drawn);
    RiffSlot slot;
    slot.TranscriptionKey = key;
    QCOMPARE(TranscriptionGrid::drawableKey(slot), drawn);
}

void TranscriptionModelTest::gridPositions_data()
{
    QTest::addColumn<int>("clef");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("columnOnGrid");
    QTest::addColumn<bool>("rowOnGrid");

    // Staff notation takes rows 0 to 31, odd ones included. Tablature takes the even rows from 0
    // to its top string, which is 10 for six lines.
    QTest::newRow("standard, lowest row") << 1 << 5 << 0 << 0 << true << true;
    QTest::newRow("standard, highest row") << 2 << 5 << 10 << 31 << true << true;
    QTest::newRow("standard, above") << 1 << 5 << 65534 << 32 << true << false;
    QTest::newRow("standard, below") << 1 << 5 << 65535 << -1 << false << false;
    QTest::newRow("tablature, top line of 6") << 0 << 6 << 2 << 10 << true << true;
    QTest::newRow("tablature, between lines") << 0 << 6 << 2 << 9 << true << false;
    QTest::newRow("tablature, above the top") << 0 << 6 << -2 << 12 << false << false;
    QTest::newRow("tablature, below the bottom") << 0 << 6 << 0 << -2 << true << false;
    // The grid follows the drawn line count, not the stored one: one line is drawn as two, so row
    // 2 * (2 - 1) = 2 is still on it.
    QTest::newRow("one line drawn as two") << 0 << 1 << 0 << 2 << true << true;
}

void TranscriptionModelTest::gridPositions()
{
    QFETCH(int, clef);
    QFETCH(int, lines);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, columnOnGrid);
    QFETCH(bool, rowOnGrid);
    RiffSlot slot;
    slot.TranscriptionClef = clef;
    slot.TranscriptionLineCount = lines;
    // Column and row are judged separately, so a row of the table can have one on the grid and the
    // other off it.
    QCOMPARE(TranscriptionGrid::isColumnOnGrid(column), columnOnGrid);
    QCOMPARE(TranscriptionGrid::isRowOnGrid(slot, row), rowOnGrid);
}

LUMICORD_TEST_MAIN_CORE(TranscriptionModelTest)
#include "tst_model.moc"
