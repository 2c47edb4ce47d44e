/*
 * Pins down how names such as 12-My Riff are taken apart, shown, sorted and counted, and how new
 * default names are chosen around those in use. The first tests work on strings alone. The later
 * ones create real entries in a temporary library, because highest numbers, free names and
 * numbered files are found by looking into folders. They rest on the same split at the first dash:
 * the number before it decides sorting and counting, the part behind it decides whether a default
 * name is taken.
 */
#include "library/LibraryFolders.h"
#include "library/NumberedNames.h"
#include "library/SongRiff.h"

#include "TestMain.h"

#include <limits>

using namespace lumicord;
using namespace lumicord::GlobalFunctions;

// No state is shared: a test that needs folders makes its own temporary library for each row, so
// entries of one row can't raise the numbers seen by the next.
class NumberedNamesTest : public QObject {
    Q_OBJECT
private slots:
    void nameParts_data();
    void nameParts();
    void displayFormBack_data();
    void displayFormBack();
    void sortsByNumber_data();
    void sortsByNumber();
    void highestNumberInFolder_data();
    void highestNumberInFolder();
    void highestSongNumberSpansBothSongFolders();
    void highestNumberPassesOverNamesThatAreNotUtf8();
    void defaultNames_data();
    void defaultNames();
    void riffFileWithLeadingNumber_data();
    void riffFileWithLeadingNumber();
};

// The leading text runs up to the first dash, or is the whole name if there is none. The number is
// the value of the ASCII digits that text starts with, or 0. The name part is what follows the
// first dash, and the display form puts a colon and a blank in place of that dash.
void NumberedNamesTest::nameParts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("leadingText");
    QTest::addColumn<int>("leadingNumber");
    QTest::addColumn<QString>("namePart");
    QTest::addColumn<QString>("displayForm");

    QTest::newRow("numbered") << "12-My Riff" << "12" << 12 << "My Riff" << "12: My Riff";
    QTest::newRow("later dashes stay") << "3-Blues-Shuffle" << "3" << 3 << "Blues-Shuffle" << "3: Blues-Shuffle";
    QTest::newRow("top folder") << "1-SONGS - COMPLETED" << "1" << 1 << "SONGS - COMPLETED"
                                << "1: SONGS - COMPLETED";
    QTest::newRow("info file") << "info.txt" << "info.txt" << 0 << "" << "info.txt";
    QTest::newRow("hidden file") << ".DS_Store" << ".DS_Store" << 0 << "" << ".DS_Store";
    // The 3 does not count, because the name does not start with it. Temporary names thus rank as
    // unnumbered.
    QTest::newRow("temporary name") << "temp-3-Riff" << "temp" << 0 << "3-Riff" << "temp: 3-Riff";
    QTest::newRow("moving name") << "Temp-Riff" << "Temp" << 0 << "Riff" << "Temp: Riff";
    // The text keeps its zero while the number drops it, so 03 and 3 are equal as numbers but not
    // as text.
    QTest::newRow("leading zeros") << "03-Audio.aif" << "03" << 3 << "Audio.aif" << "03: Audio.aif";
    // Digits are read up to the first other character, so 12a still gives 12.
    QTest::newRow("digits then text") << "12a-x" << "12a" << 12 << "x" << "12a: x";
    QTest::newRow("dash first") << "-x" << "" << 0 << "x" << ": x";
    QTest::newRow("nothing after dash") << "4-" << "4" << 4 << "" << "4: ";
    // Numbers beyond the range of int stop at its largest value and do not wrap round to a
    // negative one. 2147483647, 2147483648 and 99999999999 therefore all give the same number,
    // while their texts stay distinct.
    QTest::newRow("too large") << "99999999999-x" << "99999999999" << std::numeric_limits<int>::max() << "x"
                               << "99999999999: x";
    QTest::newRow("largest int") << "2147483647-x" << "2147483647" << std::numeric_limits<int>::max() << "x"
                                 << "2147483647: x";
    QTest::newRow("one above the largest int") << "2147483648-x" << "2147483648" << std::numeric_limits<int>::max()
                                               << "x" << "2147483648: x";
    QTest::newRow("zeros first") << "007-x" << "007" << 7 << "x" << "007: x";
    QTest::newRow("only the dash left") << "12-" << "12" << 12 << "" << "12: ";
    QTest::newRow("several dashes") << "5-a-b--c-" << "5" << 5 << "a-b--c-" << "5: a-b--c-";
    QTest::newRow("letters beyond ASCII") << "7-Café" << "7" << 7 << "Café" << "7: Café";
    // Unicode classes this character as a digit, but only 0 to 9 make a number.
    QTest::newRow("digits beyond ASCII are no number") << "٣-x" << "٣" << 0 << "x" << "٣: x";
    QTest::newRow("digits, then beyond ASCII") << "4é-x" << "4é" << 4 << "x" << "4é: x";
}

void NumberedNamesTest::nameParts()
{
    QFETCH(QString, name);
    QFETCH(QString, leadingText);
    QFETCH(int, leadingNumber);
    QFETCH(QString, namePart);
    QFETCH(QString, displayForm);

    QCOMPARE(GetLeadingNumberOfName(name), leadingText);
    QCOMPARE(leadingNumberOfName(name), leadingNumber);
    // The number is read both from a string and from raw UTF-8 bytes. The two ways must agree,
    // also for names beyond ASCII and for values too large for int.
    QCOMPARE(leadingNumberOfRawName(name.toUtf8()), leadingNumber);
    QCOMPARE(RemoveLeadingNumberAndDash(name), namePart);
    QCOMPARE(namePartOf(name).toString(), namePart);
    QCOMPARE(ReplaceNumberAndDashWithNumberAndColon(name), displayForm);
}

// The way back looks for the first colon followed by a blank. Later ones belong to the name and
// stay, and a shown text without that pair is returned unchanged.
void NumberedNamesTest::displayFormBack_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("name");

    QTest::newRow("first colon only") << "3: Blues: Shuffle" << "3-Blues: Shuffle";
    QTest::newRow("plain") << "12: My Riff" << "12-My Riff";
    QTest::newRow("no colon") << "My Riff" << "My Riff";
    QTest::newRow("colon without blank") << "3:Blues" << "3:Blues";
}

void NumberedNamesTest::displayFormBack()
{
    QFETCH(QString, shown);
    QFETCH(QString, name);
    QCOMPARE(ReplaceNumberAndColonWithNumberAndDash(shown), name);
}

void NumberedNamesTest::sortsByNumber_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("sorted");

    // Plain text order would put 10-B ahead of 2-C.
    QTest::newRow("numeric, not text order") << QStringList{"1-A", "10-B", "2-C", "9-D"}
                                             << QStringList{"1-A", "2-C", "9-D", "10-B"};
    // Names without a number count as 0 and so come first. The sort has to be stable: info.txt and
    // temp-x tie at 0 and keep the order they came in.
    QTest::newRow("unnumbered first, in their order")
        << QStringList{"2-Audio.aif", "info.txt", "1-Note.rtf", "temp-x"}
        << QStringList{"info.txt", "temp-x", "1-Note.rtf", "2-Audio.aif"};
    // Only the last part of a path counts: 2 and 10 are compared here, not the 10 and 9 of the
    // folders above.
    QTest::newRow("paths sort by their names") << QStringList{"/lib/9-x/10-b", "/lib/10-y/2-a"}
                                               << QStringList{"/lib/10-y/2-a", "/lib/9-x/10-b"};
    QTest::newRow("empty entry counts 0") << QStringList{"1-a", ""} << QStringList{"", "1-a"};
}

void NumberedNamesTest::sortsByNumber()
{
    QFETCH(QStringList, items);
    QFETCH(QStringList, sorted);
    QStringList &result = SortFolderItemListNumerically(items);
    // The list is sorted in place and returned by reference; equal addresses show that the result
    // is no copy.
    QCOMPARE(&result, &items);
    QCOMPARE(items, sorted);
}

// Entries without a number count as 0, so a folder holding nothing else gives 0, the same as an
// empty one.
void NumberedNamesTest::highestNumberInFolder_data()
{
    QTest::addColumn<QStringList>("entries"); // a trailing "/" makes a folder
    QTest::addColumn<int>("highest");

    QTest::newRow("empty folder") << QStringList{} << 0;
    QTest::newRow("only unnumbered") << QStringList{"info.txt", ".hidden", "temp-9-x"} << 0;
    QTest::newRow("ten beats nine") << QStringList{"1-A/", "10-B/", "9-D/", "info.txt"} << 10;
    QTest::newRow("files and folders alike") << QStringList{"3-Audio.aif", "2-Riff/"} << 3;
}

void NumberedNamesTest::highestNumberInFolder()
{
    QFETCH(QStringList, entries);
    QFETCH(int, highest);
    test::TempLibrary lib;
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1Char('/')))
            lib.makeFolder(QStringLiteral("f/") + entry);
        else
            lib.writeFile(QStringLiteral("f/") + entry);
    }
    // Needed for the row without entries, where nothing has created the folder yet.
    lib.makeFolder(QStringLiteral("f"));
    QCOMPARE(GetHighestPrefixUsedInFolder(lib.path(QStringLiteral("f"))), highest);

    // The search for the highest riff number looks into the folder bound as AllRiffsFolder, so it
    // must give the same result as the direct call.
    LibraryFolders folders;
    folders.AllRiffsFolder = lib.path(QStringLiteral("f"));
    QCOMPARE(FindHighestSongRiffNumberUsed(folders), highest);
}

void NumberedNamesTest::highestNumberPassesOverNamesThatAreNotUtf8()
{
    // Only the names a listing gives count: one that is not UTF-8 is no entry of the folder's.
    test::TempLibrary lib;
    const QString folder = lib.makeFolder(QStringLiteral("f"));
    lib.makeFolder(QStringLiteral("f/3-A"));
    // Its 9 would be the highest number if the entry counted, so an answer of 9 would mean that
    // raw names had been taken in.
    const test::RawNamedEntry notUtf8(folder, "9-\xff", true);
    // Well-formed UTF-8 beyond ASCII does count, which shows that the others are passed over for
    // their broken bytes and not for being outside ASCII.
    const test::RawNamedEntry highest(folder, "5-Caf\xc3\xa9", true);
    const test::RawNamedEntry lower(folder, "4-\xfe", false);
    QCOMPARE(GetHighestPrefixUsedInFolder(folder), 5);
    // A folder that does not exist gives 0, just like an empty one.
    QCOMPARE(GetHighestPrefixUsedInFolder(lib.path(QStringLiteral("missing"))), 0);
}

// Finished and unfinished songs draw on one sequence of numbers. With 7 in one folder and 3 in the
// other the highest is 7, and adding 12 to the second folder makes it 12. Looking at one folder
// only would allow a number to be given twice.
void NumberedNamesTest::highestSongNumberSpansBothSongFolders()
{
    test::TempLibrary lib;
    LibraryFolders folders;
    QCOMPARE(FindHighestSongNumberUsed(folders), 0); // nothing bound: no folder is read
    folders.CompletedSongsFolder = lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED"));
    folders.InProgressSongsFolder = lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS"));
    QCOMPARE(FindHighestSongNumberUsed(folders), 0);
    lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED/7-Done"));
    lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS/3-Working"));
    QCOMPARE(FindHighestSongNumberUsed(folders), 7);
    lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS/12-New"));
    QCOMPARE(FindHighestSongNumberUsed(folders), 12);
}

// The search starts at count plus 1 and goes up until no entry has that name part, whatever its
// letter case. With a count of 5, Riff 6 and riff 7 are taken, so the riff becomes Riff 8, while
// the song finds 6 free at once. For songs a name is taken if either song folder holds it. The
// entry's own leading number plays no part.
void NumberedNamesTest::defaultNames_data()
{
    QTest::addColumn<QStringList>("riffs");
    QTest::addColumn<QStringList>("inProgress");
    QTest::addColumn<QStringList>("completed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("riffName");
    QTest::addColumn<QString>("songName");

    QTest::newRow("empty library") << QStringList{} << QStringList{} << QStringList{} << 0 << "Riff 1"
                                   << "Untitled Song 1";
    QTest::newRow("taken names skipped, case ignored")
        << QStringList{"6-Riff 6", "7-riff 7"} << QStringList{} << QStringList{} << 5 << "Riff 8"
        << "Untitled Song 6";
    QTest::newRow("completed song counts too")
        << QStringList{} << QStringList{} << QStringList{"1-Untitled Song 1"} << 0 << "Riff 1"
        << "Untitled Song 2";
    QTest::newRow("both song folders")
        << QStringList{} << QStringList{"1-Untitled Song 1"} << QStringList{"1-untitled song 2"} << 0 << "Riff 1"
        << "Untitled Song 3";
    // Gaps below the counter are not filled: Riff 2 is free, yet the count of 10 leads to Riff 11.
    QTest::newRow("counter ahead of the disk") << QStringList{"1-Riff 1"} << QStringList{} << QStringList{} << 10
                                               << "Riff 11" << "Untitled Song 11";
    // These names hold no dash, so their name part is empty and they do not block the same default
    // name.
    QTest::newRow("unnumbered entry has no name part")
        << QStringList{"Riff 1"} << QStringList{"Untitled Song 1"} << QStringList{} << 0 << "Riff 1"
        << "Untitled Song 1";
}

void NumberedNamesTest::defaultNames()
{
    QFETCH(QStringList, riffs);
    QFETCH(QStringList, inProgress);
    QFETCH(QStringList, completed);
    QFETCH(int, count);
    QFETCH(QString, riffName);
    QFETCH(QString, songName);

    test::TempLibrary lib;
    LibraryFolders folders;
    folders.AllRiffsFolder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL"));
    folders.InProgressSongsFolder = lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS"));
    folders.CompletedSongsFolder = lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED"));
    for (const QString &name : riffs)
        lib.makeFolder(QStringLiteral("3-RIFFS - ALL/") + name);
    for (const QString &name : inProgress)
        lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS/") + name);
    for (const QString &name : completed)
        lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED/") + name);

    // Both searches get the same count but look into different folders, so their results can
    // differ.
    QCOMPARE(GetNextRiffNameToUse(folders, count), riffName);
    QCOMPARE(GetNextSongNameToUse(folders, count), songName);
}

void NumberedNamesTest::riffFileWithLeadingNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("found"); // empty: none

    QTest::newRow("slot file") << 3 << "3-Audio.aif";
    // Two files start with 1-; the .rtf comes before the .txt and is the one returned.
    QTest::newRow("first in the folder's order") << 1 << "1-Note.rtf";
    QTest::newRow("two digits") << 10 << "10-Video.mov";
    // The folder holds 02-Movie.mov, whose number would be 2 by value. The search goes by the
    // written text, so 02 does not answer to 2.
    QTest::newRow("leading zero is another number") << 2 << "";
    QTest::newRow("link file is not found by its own number") << 4 << "";
    QTest::newRow("no such number") << 7 << "";
    // Names such as info.txt count as 0 elsewhere, so without this rule a search for 0 could
    // return the info file.
    QTest::newRow("zero is never a slot") << 0 << "";
}

void NumberedNamesTest::riffFileWithLeadingNumber()
{
    QFETCH(int, number);
    QFETCH(QString, found);

    test::TempLibrary lib;
    const QString riffFolder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/1-Riff"));
    for (const char *name : {"1-Note.rtf", "1-Note.txt", "02-Movie.mov", "3-Audio.aif", "10-Video.mov", "info.txt"})
        lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Riff/") + QLatin1String(name));
    // This entry does start with 4-, but a search for 4 must come back empty, because the entry is
    // a link file and not the item itself.
    lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Riff/4-Score.pdf.lnk"),
                  "lumicord-alias 1\nrelative=\nabsolute=/elsewhere/Score.pdf\ndevice=1\ninode=2\nname=Score.pdf\n");

    SongRiff riff;
    riff.SongRiffFolder = riffFolder;
    const auto entry = GetRiffFileWithLeadingNumber(riff, number);
    // On failure the message shows which entry was found although none was expected.
    if (found.isEmpty())
        QVERIFY2(!entry, qPrintable(entry.value_or(QString())));
    else
        QCOMPARE(entry.value_or(QString()), lib.path(QStringLiteral("3-RIFFS - ALL/1-Riff/") + found));

    QVERIFY(!GetRiffFileWithLeadingNumber(SongRiff(), number)); // a riff without folder
}

LUMICORD_TEST_MAIN_CORE(NumberedNamesTest)
#include "tst_numbered_names.moc"
