/*
 * Checks how the choice lists are read, extended, shortened and restored, with a fixture file as
 * the reference for the built-in ones. The functions under test share the preferences store: a
 * list stored there replaces the built-in one, and an edit stores the whole changed list under the
 * key of its row or cell. The tests therefore edit through the functions and then look at the
 * store, at the list read back, or at both. Each test function and each data row begins with a
 * new, empty store from init.
 */
#include "library/Preferences.h"
#include "services/ChoiceLists.h"

#include "TestMain.h"

#include <QFile>

using namespace lumicord;

namespace {

// The built-in lists as the fixture file gives them, word for word.
QHash<QString, QString> builtInLists()
{
    // A line is a list's name, a TAB and the list; blank lines and lines that begin with # are
    // skipped. An unreadable file ends the run, since every lookup would otherwise give an empty
    // list to compare with.
    QFile file(qEnvironmentVariable("LUMICORD_SOURCE_DIR") + "/tests/services/fixtures/builtin_choice_lists.txt");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the fixture of built-in choice lists");
    QHash<QString, QString> lists;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Cut at the first TAB: section with just a start index takes all that follows, so a later
        // TAB would stay part of the list.
        lists.insert(line.section('\t', 0, 0), line.section('\t', 1));
    }
    return lists;
}

NamedStrings &prefs()
{
    // Fetched anew at each call, because init puts another store in place before each test; a
    // reference kept from an earlier test would not be the store now in use.
    return Preferences::Prefs();
}

} // namespace

class ChoiceListsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void builtInCharacteristics_data();
    void builtInCharacteristics();
    void builtInProgressions_data();
    void builtInProgressions();
    void storedListsAndCellsOutsideTheGrid();
    void adding_data();
    void adding();
    void removing_data();
    void removing();
    void listsHoldingTabsStayWritable_data();
    void listsHoldingTabsStayWritable();
    void restoring();
    void editingMenu_data();
    void editingMenu();
};

// One row for each cell of the grid, four rows by four columns, with the name that both the
// fixture and the preference key use for it. The entry count is given apart from the fixture, so a
// list that lost an entry in the code and in the fixture alike would still fail.
void ChoiceListsTest::builtInCharacteristics_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entries");
    const struct {
        int row, column;
        const char *name;
        int entries;
    } cells[] = {{1, 1, "Genre", 11},          {2, 1, "Key", 26},       {3, 1, "Scale", 64},
                 {4, 1, "Mode", 30},           {1, 2, "Tempo", 4},      {2, 2, "ScaleDirection", 4},
                 {3, 2, "Complexity", 4},      {4, 2, "Smoothness", 5}, {1, 3, "Technique", 6},
                 {2, 3, "Tuning", 24},         {3, 3, "Capo", 13},      {4, 3, "Length", 4},
                 {1, 4, "Dynamics", 5},        {2, 4, "NoteTypes", 4},  {3, 4, "Mood", 8},
                 {4, 4, "TonalCharacter", 12}};
    for (const auto &c : cells)
        QTest::newRow(c.name) << c.row << c.column << QString::fromLatin1(c.name) << c.entries;
}

void ChoiceListsTest::builtInCharacteristics()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(int, entries);
    // Static, so the fixture is read once for all the data rows.
    static const QHash<QString, QString> lists = builtInLists();
    const QString list = GetCharacteristicStringForRowAndColumn(row, column);
    QCOMPARE(list, lists.value(name));
    QCOMPARE(list.split(',').size(), entries);
    // For row 1, column 1 this is "CharacteristicGenreChoices".
    QCOMPARE(characteristicChoicesKey(row, column), "Characteristic" + name + "Choices");
    // A key that holds the empty text is the same as none.
    prefs().Set(characteristicChoicesKey(row, column), QString());
    QCOMPARE(GetCharacteristicStringForRowAndColumn(row, column), list);
}

// Row 1 is the one row here whose list depends on the convention: "ChordLetter" in any case
// selects the letters, and an unset or unknown convention gives the Roman numerals. Row 2 has the
// letter convention set to show that the variants ignore it.
void ChoiceListsTest::builtInProgressions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("convention");
    QTest::addColumn<QString>("expected");
    QTest::newRow("chords, no convention") << 1 << "" << "RomanNumeral";
    QTest::newRow("chords, Roman") << 1 << "RomanNumeral" << "RomanNumeral";
    QTest::newRow("chords, letters") << 1 << "ChordLetter" << "ChordLetter";
    QTest::newRow("chords, letters in lower case") << 1 << "chordletter" << "ChordLetter";
    QTest::newRow("chords, letters in mixed case") << 1 << "CHORDletter" << "ChordLetter";
    QTest::newRow("chords, anything else") << 1 << "Nashville" << "RomanNumeral";
    QTest::newRow("variants") << 2 << "ChordLetter" << "ChordVariants";
    QTest::newRow("time signatures") << 3 << "" << "TimeSignatures";
}

void ChoiceListsTest::builtInProgressions()
{
    QFETCH(int, row);
    QFETCH(QString, convention);
    QFETCH(QString, expected);
    static const QHash<QString, QString> lists = builtInLists();
    prefs().Set("ProgressionConvention", convention);
    // The first and the twelfth column give the same list, so for progressions the row decides and
    // the column does not.
    QCOMPARE(GetProgressionStringForRowAndColumn(row, 1), lists.value(expected));
    QCOMPARE(GetProgressionStringForRowAndColumn(row, 12), lists.value(expected));
}

void ChoiceListsTest::storedListsAndCellsOutsideTheGrid()
{
    prefs().Set("CharacteristicGenreChoices", "Polka");
    QCOMPARE(GetCharacteristicStringForRowAndColumn(1, 1), "Polka");
    // A stored chord list also wins over the convention: the Roman numerals come back although the
    // letters are asked for.
    prefs().Set("ProgressionChordChoices", "I,IV");
    prefs().Set("ProgressionConvention", "ChordLetter");
    QCOMPARE(GetProgressionStringForRowAndColumn(1, 3), "I,IV");

    // Rows and columns count from 1 to 4, so 0 and 5 lie just outside on either side. The first
    // pair names the type that the other braces take on.
    for (const auto &[row, column] : {std::pair{0, 1}, {1, 5}, {5, 5}, {1, 0}})
        QCOMPARE(GetCharacteristicStringForRowAndColumn(row, column), QString());
    QCOMPARE(GetProgressionStringForRowAndColumn(0, 1), QString());
    QCOMPARE(GetProgressionStringForRowAndColumn(4, 1), QString());
    // Edits of cells outside the grid store nothing.
    UpdateCharacteristicPreference("X", 5, 1);
    RemoveProgressionChoice("IV", 4, 1);
    // The three are the genre list, the chord list and the convention set above; an edit that got
    // through would add a fourth.
    QCOMPARE(prefs().Items().size(), 3);
}

// An empty expected text means that the store must be left as it was; adding() then compares with
// the stored text instead. Adding to a built-in list stores that whole list with the new entry at
// its end, while adding to a stored list extends just that one.
void ChoiceListsTest::adding_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // what CharacteristicGenreChoices holds afterwards

    const QString genres = builtInLists().value("Genre");
    QTest::newRow("to the built-in list") << "" << "Polka" << genres + ",Polka";
    // Had the function stored the unchanged built-in list here, the key would no longer be empty
    // and the row would fail.
    QTest::newRow("already there") << "" << "Rock" << "";
    QTest::newRow("case counts") << "" << "rock" << genres + ",rock";
    QTest::newRow("blanks are kept") << "" << " Surf " << genres + ", Surf ";
    QTest::newRow("empty text") << "" << "" << "";
    QTest::newRow("to a stored list") << "Polka" << "Surf" << "Polka,Surf";
    QTest::newRow("repeat of a stored entry") << "Polka,Surf" << "Surf" << "Polka,Surf";
}

void ChoiceListsTest::adding()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Set even for the rows without a stored list: an empty text counts as no list, so the edit
    // begins from the built-in one.
    prefs().Set("CharacteristicGenreChoices", stored);
    UpdateCharacteristicPreference(text, 1, 1);
    QCOMPARE(prefs().Value("CharacteristicGenreChoices"), expected.isEmpty() ? stored : expected);
}

// The expected lists are made from the fixture by cutting out one entry along with one comma, so
// that no empty entry stays behind.
void ChoiceListsTest::removing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // empty: nothing stored

    const QHash<QString, QString> lists = builtInLists();
    QString scales = lists.value("Scale");
    // The scale list has this entry more than once. Searching for it together with its neighbour
    // picks out the first copy and leaves the later one in place.
    scales.replace(",Minor Arpeggio,Major 7th Major", ",Major 7th Major");
    QTest::newRow("first of a repeated entry") << 3 << 1 << "Minor Arpeggio" << "CharacteristicScaleChoices" << scales;
    QString genres = lists.value("Genre");
    // replace changes genres itself, so a later row that needs the full list has to take it from
    // lists again.
    QTest::newRow("Rock") << 1 << 1 << "Rock" << "CharacteristicGenreChoices" << genres.replace(",Rock,", ",");
    QTest::newRow("case counts") << 1 << 1 << "rock" << "CharacteristicGenreChoices" << "";
    QTest::newRow("empty value") << 1 << 1 << "" << "CharacteristicGenreChoices" << "";
    QTest::newRow("mood, its own key") << 3 << 4 << "Dark" << "CharacteristicMoodChoices"
                                       << QString(lists.value("Mood")).remove(",Dark");
}

void ChoiceListsTest::removing()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Nothing is stored yet, so the removal works on the built-in list and stores what is left of
    // it.
    RemoveCharacteristicChoice(value, row, column);
    QCOMPARE(prefs().Value(key), expected);
    // Skipped where nothing was stored, because reading the cell then gives the built-in list and
    // not an empty text.
    if (!expected.isEmpty())
        QCOMPARE(GetCharacteristicStringForRowAndColumn(row, column), expected);
}

void ChoiceListsTest::listsHoldingTabsStayWritable_data()
{
    // A preferences file edited by hand: the list holds a TAB (the store's list separator).
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("adding") << "add" << "Surf" << "Polka,Rock Ska,Surf";
    QTest::newRow("removing another") << "remove" << "Polka" << "Rock Ska";
    // The value to remove is given with its TAB, as the list holds it, and has to match that
    // entry.
    QTest::newRow("removing the one with the TAB") << "remove" << "Rock\tSka" << "Polka";
}

void ChoiceListsTest::listsHoldingTabsStayWritable()
{
    QFETCH(QString, operation);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The first TAB ends the key and the second lies inside the list, so the entries are "Polka"
    // and "Rock", TAB, "Ska".
    prefs().readContents("CharacteristicGenreChoices\tPolka,Rock\tSka\n");
    // Written back with the TAB as a blank: nothing else is lost and nothing is raised.
    if (operation == QLatin1String("add"))
        UpdateCharacteristicPreference(value, 1, 1);
    else
        RemoveCharacteristicChoice(value, 1, 1);
    QCOMPARE(prefs().Value("CharacteristicGenreChoices"), expected);
}

// Runs as one story on one store: edits in all three progression rows, a change of convention,
// then restoring row by row. The order matters, as later checks count on the lists that the
// earlier edits stored.
void ChoiceListsTest::restoring()
{
    const QHash<QString, QString> lists = builtInLists();
    // A chord added under the letter convention: the letter list is stored with it.
    prefs().Set("ProgressionConvention", "ChordLetter");
    UpdateProgressionPreference("H", 1);
    QCOMPARE(prefs().Value("ProgressionChordChoices"), lists.value("ChordLetter") + ",H");
    RemoveProgressionChoice("IV", 1, 7); // not a letter: nothing changes
    QCOMPARE(prefs().Value("ProgressionChordChoices"), lists.value("ChordLetter") + ",H");
    UpdateProgressionPreference("7/4", 3);
    RemoveProgressionChoice("maj", 2, 1);

    // Restoring brings back the list of the convention in force then.
    prefs().Set("ProgressionConvention", "RomanNumeral");
    // Changing the convention in the store leaves a stored chord list alone, so the letters and
    // the added H are still read.
    QCOMPARE(GetProgressionStringForRowAndColumn(1, 1), lists.value("ChordLetter") + ",H");
    // Column 5 restores what was added without a column and removed through column 7: the row has
    // one list for all its columns.
    RestoreProgressionChoicesToDefault(1, 5);
    QCOMPARE(GetProgressionStringForRowAndColumn(1, 1), lists.value("RomanNumeral"));
    QVERIFY(prefs().Value("ProgressionChordChoices").isEmpty());
    // The other rows keep their lists until restored themselves.
    QCOMPARE(prefs().Value("ProgressionTimeSignatureChoices"), lists.value("TimeSignatures") + ",7/4");
    QCOMPARE(prefs().Value("ProgressionChordVariantChoices"), QString(lists.value("ChordVariants")).replace(",maj,", ","));
    RestoreProgressionChoicesToDefault(3, 1);
    QVERIFY(prefs().Value("ProgressionTimeSignatureChoices").isEmpty());

    // This list takes the place of the built-in tunings until it is restored, which shows that
    // restoring works for characteristics as well.
    prefs().Set("CharacteristicTuningChoices", "Standard");
    RestoreCharacteristicChoicesToDefault(2, 3);
    QCOMPARE(GetCharacteristicStringForRowAndColumn(2, 3), lists.value("Tuning"));
    // Nothing stored: restoring changes nothing.
    RestoreCharacteristicChoicesToDefault(2, 3);
    QCOMPARE(GetCharacteristicStringForRowAndColumn(2, 3), lists.value("Tuning"));
}

// The removal item is left out for "Unspecified" in any case, and for "None" in any case when the
// cell is a progression. As a characteristic "None" is an ordinary value that can be removed.
void ChoiceListsTest::editingMenu_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("progression");
    QTest::addColumn<QStringList>("items");
    const QString add = QStringLiteral("Add\u2026");
    const QString restore = QStringLiteral("Restore default choices");
    QTest::newRow("unspecified") << "Unspecified" << false << QStringList{add, restore};
    QTest::newRow("unspecified in lower case") << "unspecified" << false << QStringList{add, restore};
    QTest::newRow("rock") << "Rock" << false << QStringList{add, "Remove Rock", restore};
    QTest::newRow("None is a characteristic value") << "None" << false << QStringList{add, "Remove None", restore};
    // An empty value still gets a removal item, whose text ends in a blank.
    QTest::newRow("empty value") << "" << false << QStringList{add, "Remove ", restore};
    QTest::newRow("None chord") << "NONE" << true << QStringList{add, restore};
    QTest::newRow("unspecified chord") << "Unspecified" << true << QStringList{add, restore};
    QTest::newRow("IV") << "IV" << true << QStringList{add, "Remove IV", restore};
}

void ChoiceListsTest::editingMenu()
{
    QFETCH(QString, value);
    QFETCH(bool, progression);
    QFETCH(QStringList, items);
    QCOMPARE(choiceEditingMenu(value, progression), items);
}

// The .moc file included below holds the meta-object code of the test class; it has to come after
// the class because that is declared in this .cpp file.
LUMICORD_TEST_MAIN_CORE(ChoiceListsTest)
#include "tst_choice_lists.moc"
