/*
 * Drives the choice menus from a click on a cell to the stored list, using a shell window whose
 * pop-up menu is a fake. A test sets the fake's answer first and then calls the handler, which
 * builds the menu from the selected riff's value in that cell and acts on the item picked. Picking
 * the first item opens an entry field over the cell, and what is typed there goes into the list
 * when the field is left. Results are read from the recorded menu requests, the window's state and
 * the preferences store.
 */
#include "../shell/ShellFixture.h"

#include "riffpage/RiffHeaderGeometry.h"
#include "riffpage/RiffPageController.h"
#include "services/ChoiceLists.h"
#include "services/ServicesController.h"
#include "shell/Canvas.h"
#include "shell/TextField.h"

#include "TestMain.h"

using namespace lumicord;
using namespace lumicord::test;

namespace {

NamedStrings &prefs()
{
    return Preferences::Prefs();
}

// Selects a riff whose values cover the menu's cases: ordinary ones, "Unspecified", "None" and an
// empty one. The progression strings hold one entry per column, so in row 1 column 2 is "IV",
// column 3 is "None" and column 9 has no entry.
SongRiffPtr openRiff(ShellFixture &f)
{
    auto riff = std::make_shared<SongRiff>();
    riff->Name = "Verse";
    riff->Genre = "Rock";
    riff->Mood = "Unspecified";
    riff->Scale = "Minor Arpeggio";
    riff->Tuning = "";
    riff->ProgressionString = "I,IV,None,Unspecified";
    riff->ProgressionModifierString = "maj,m";
    riff->ProgressionTimeSignatureString = "4/4";
    f.w().state().SelectedSongRiff = riff;
    return riff;
}

// These texts have to equal the menu's own, down to the single ellipsis character.
const QString Add = QStringLiteral("Add\u2026");
const QString Restore = QStringLiteral("Restore default choices");

} // namespace

class ChoiceMenusTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void noRiffNoMenu();
    void characteristicMenu_data();
    void characteristicMenu();
    void progressionMenu_data();
    void progressionMenu();
    void addShowsTheEntryFieldOverTheCell();
    void typedEntryReachesTheList();
    void rightClickInTheHeaderOpensTheMenu();
};

// Without a selected riff there is no value to build a menu from, so neither handler may open one.
void ChoiceMenusTest::noRiffNoMenu()
{
    ShellFixture f;
    f.w().services().HandleCharacteristicMenuContextualClick(1, 1);
    f.w().services().HandleProgressionMenuContextualClick(1, 1);
    QVERIFY(f.fakes.popupMenu.requests().isEmpty());
}

// Qt Test calls this before init, so the expected lists built here count on no genre or scale list
// being stored at that time.
void ChoiceMenusTest::characteristicMenu_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("pick"); // -1: dismissed
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");

    const QString genres = GetCharacteristicStringForRowAndColumn(1, 1);
    const QString scales = GetCharacteristicStringForRowAndColumn(3, 1);
    QTest::newRow("remove Rock") << 1 << 1 << QStringList{Add, "Remove Rock", Restore} << 1
                                 << "CharacteristicGenreChoices" << QString(genres).replace(",Rock,", ",");
    QTest::newRow("dismissed") << 1 << 1 << QStringList{Add, "Remove Rock", Restore} << -1
                               << "CharacteristicGenreChoices" << "";
    // There is no removal item here, so index 1 is the restore item, which leaves the key empty.
    QTest::newRow("unspecified mood") << 3 << 4 << QStringList{Add, Restore} << 1 << "CharacteristicMoodChoices" << "";
    QTest::newRow("first Minor Arpeggio only")
        << 3 << 1 << QStringList{Add, "Remove Minor Arpeggio", Restore} << 1 << "CharacteristicScaleChoices"
        << QString(scales).replace(",Minor Arpeggio,Major 7th Major", ",Major 7th Major");
    // The removal item is picked, but the list has no empty entry to take out, so nothing is
    // stored.
    QTest::newRow("empty value") << 2 << 3 << QStringList{Add, "Remove ", Restore} << 1
                                 << "CharacteristicTuningChoices" << "";
}

void ChoiceMenusTest::characteristicMenu()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, items);
    QFETCH(int, pick);
    QFETCH(QString, key);
    QFETCH(QString, stored);

    ShellFixture f;
    const SongRiffPtr riff = openRiff(f);
    // The answer has to be in place before the click, since the results are checked as soon as the
    // handler returns.
    pick < 0 ? f.fakes.popupMenu.dismiss() : f.fakes.popupMenu.pick(pick);
    f.w().services().HandleCharacteristicMenuContextualClick(row, column);
    QCOMPARE(f.fakes.popupMenu.requests().size(), 1);
    QCOMPARE(popupMenuTexts(f.fakes.popupMenu.requests().first()), items);
    QCOMPARE(prefs().Value(key), stored);
    QCOMPARE(riff->Genre, "Rock"); // the riff keeps its value
    // None of the rows picks index 0, the item that would show the field.
    QVERIFY(!f.w().controls().CharacteristicEntryField->isVisible());
}

void ChoiceMenusTest::progressionMenu_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");

    const QString roman = GetProgressionStringForRowAndColumn(1, 1);
    QTest::newRow("IV") << 1 << 2 << QStringList{Add, "Remove IV", Restore} << "ProgressionChordChoices"
                        << QString(roman).replace(",IV,", ",");
    QTest::newRow("None") << 1 << 3 << QStringList{Add, Restore} << "ProgressionChordChoices" << "";
    QTest::newRow("Unspecified") << 1 << 4 << QStringList{Add, Restore} << "ProgressionChordChoices" << "";
    // A column past the end of the riff's string counts as an empty value: it gets a removal item,
    // and picking it stores nothing.
    QTest::newRow("beyond the string") << 1 << 9 << QStringList{Add, "Remove ", Restore}
                                       << "ProgressionChordChoices" << "";
    // Row 3 takes its value from the riff's time signatures, not from its chords.
    QTest::newRow("time signature") << 3 << 1 << QStringList{Add, "Remove 4/4", Restore}
                                    << "ProgressionTimeSignatureChoices"
                                    << QString(GetProgressionStringForRowAndColumn(3, 1)).replace(",4/4,", ",");
}

void ChoiceMenusTest::progressionMenu()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, items);
    QFETCH(QString, key);
    QFETCH(QString, stored);

    ShellFixture f;
    openRiff(f);
    // The removal item when there is one, else "Restore default choices", which stores nothing.
    f.fakes.popupMenu.pick(1);
    f.w().services().HandleProgressionMenuContextualClick(row, column);
    QCOMPARE(popupMenuTexts(f.fakes.popupMenu.requests().first()), items);
    QCOMPARE(prefs().Value(key), stored);

    // Restore brings back the built-in list.
    f.fakes.popupMenu.pick(int(items.size()) - 1);
    // The index picked comes from the first menu, 2 for three items and 1 for two. That holds
    // because the riff still has its value after the removal, so the same cell gives the same
    // menu.
    f.w().services().HandleProgressionMenuContextualClick(row, column);
    QCOMPARE(prefs().Value(key), QString());
}

void ChoiceMenusTest::addShowsTheEntryFieldOverTheCell()
{
    ShellFixture f;
    openRiff(f);
    f.w().show();
    const int width = f.w().contentSize().width();
    TextField *characteristic = f.w().controls().CharacteristicEntryField;
    f.fakes.popupMenu.pick(0);
    f.w().services().HandleCharacteristicMenuContextualClick(3, 4);
    // The cell is noted in the window's state, which tells a later commit which list the typed
    // text belongs to.
    QCOMPARE(f.w().state().CharacteristicRowBeingEdited, 3);
    QCOMPARE(f.w().state().CharacteristicColumnBeingEdited, 4);
    QVERIFY(characteristic->isVisible());
    // Column 4's field ends at the window's right edge.
    QCOMPARE(f.w().controlRect("CharacteristicEntryField"), QRect(width - 76, 34, 76, 17));

    TextField *progression = f.w().controls().ProgressionEntryField;
    f.fakes.popupMenu.pick(0);
    f.w().services().HandleProgressionMenuContextualClick(2, 5);
    // Progression cells are noted in the same two state fields as characteristic cells, so this
    // click replaces the 3 and 4 from above.
    QCOMPARE(f.w().state().CharacteristicRowBeingEdited, 2);
    QCOMPARE(f.w().state().CharacteristicColumnBeingEdited, 5);
    QVERIFY(progression->isVisible());
    const QRect header = f.w().controlRect("RiffHeader");
    // For a header 1000 wide at left 0 the origin is 91 - 57 - 30 = 4. Columns are 68 apart, so
    // the field of column 5 begins at 4 + 340 + 23 = 367. Dividing by 2.0 keeps a half pixel until
    // int() cuts it off.
    const int origin = int(header.left() + (header.width() - 818) / 2.0 - 57 - 30);
    QCOMPARE(f.w().controlRect("ProgressionEntryField"), QRect(origin + 68 * 5 + 23, 140, 61, 17));
}

void ChoiceMenusTest::typedEntryReachesTheList()
{
    ShellFixture f;
    openRiff(f);
    f.w().show();
    // The window has to be on screen before keys are sent to a field in it.
    QVERIFY(QTest::qWaitForWindowExposed(&f.w()));
    f.fakes.popupMenu.pick(0);
    f.w().services().HandleCharacteristicMenuContextualClick(3, 4);
    TextField *field = f.w().controls().CharacteristicEntryField;
    // The comma would split the entry in two in the stored list; it and the quotation mark are
    // dropped while typing.
    QTest::keyClicks(field, "Wist,f\"ul");
    QCOMPARE(field->text(), "Wistful");
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(!field->isVisible());
    // The stored text equals the list read back, so the entry went into the store together with
    // the whole built-in list.
    QCOMPARE(prefs().Value("CharacteristicMoodChoices"), GetCharacteristicStringForRowAndColumn(3, 4));
    QVERIFY(GetCharacteristicStringForRowAndColumn(3, 4).endsWith(",Wistful"));

    // Pasted text is kept free of separators as typed text is.
    f.fakes.popupMenu.pick(0);
    f.w().services().HandleProgressionMenuContextualClick(1, 1);
    TextField *chord = f.w().controls().ProgressionEntryField;
    // insert puts the text in without key events, so a filter on key presses alone would let the
    // comma and the TAB through.
    chord->insert("bVII,\tx");
    QCOMPARE(chord->text(), "bVIIx");
    // Return commits the entry just as Tab did above.
    QTest::keyClick(chord, Qt::Key_Return);
    QVERIFY(GetProgressionStringForRowAndColumn(1, 1).endsWith(",vii,bVIIx"));
}

void ChoiceMenusTest::rightClickInTheHeaderOpensTheMenu()
{
    ShellFixture f;
    openRiff(f);
    const int width = f.w().controls().RiffHeader->width();
    const int x = RiffHeaderGeometry::headerTextLeft(width) + RiffHeaderGeometry::CharacteristicColumnX[0] + 5;
    // Checks first that the point lies on a characteristic, so that a change of the geometry fails
    // here and not as a missing menu below.
    const auto hit = RiffHeaderGeometry::hitTest(width, RiffHeaderGeometry::headerTextLeft(width), true, 50, x, 5);
    QCOMPARE(hit.kind, RiffHeaderGeometry::Hit::Characteristic);
    f.fakes.popupMenu.dismiss();
    QVERIFY(f.w().riffPage().headerClick(x, 5, true));
    QCOMPARE(popupMenuTexts(f.fakes.popupMenu.requests().first()).first(), Add);

    // The centre of the second progression cell, where the riff has "IV"; the menu's removal item
    // shows that the click found that column.
    const int cell = RiffHeaderGeometry::cellCentre(width, 2);
    f.fakes.popupMenu.dismiss();
    QVERIFY(f.w().riffPage().headerClick(cell, 130, true));
    // Requests pile up in the fake, so the second menu is the last one.
    QCOMPARE(popupMenuTexts(f.fakes.popupMenu.requests().last()), (QStringList{Add, "Remove IV", Restore}));
}

LUMICORD_TEST_MAIN_WIDGETS(ChoiceMenusTest)
#include "tst_choice_menus.moc"
