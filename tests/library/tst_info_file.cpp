/*
 * Checks how a riff record travels to and from its info.txt: the text built from a record, the
 * lenient parsing of that text, and the save and open calls that join both to a riff folder.
 * Records are compared through a flat list of key=value strings, so a field absent from that list
 * would go unchecked. Parsing is tested on byte arrays alone, while saving and opening work on
 * real folders in a temporary library. Each save is handed the identity of the record's folder,
 * taken at the moment of the call.
 */
#include "library/MiscHelpers.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "platform/FileItems.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumicord;

namespace {

// A file that can't be opened gives a marker text, not an empty array, so a missing file can't
// pass for an empty one in a comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The 22 stored fields as "key=value".
QStringList storedFields(const SongRiff &riff)
{
    QStringList fields;
    // An unset date is spelled out, so a record without one never compares equal to a dated
    // record.
    fields << QStringLiteral("Date=") + (riff.CreationDate ? MiscHelpers::sqlDate(*riff.CreationDate) : "none");
    fields << QStringLiteral("FlagColor=%1").arg(riff.FlagColor);
    // The field is reached through a pointer to member held in the characteristics table, so an
    // entry added to the table is compared here without a further edit.
    for (const Characteristic &c : riffCharacteristics())
        fields << QLatin1String(c.name) + QLatin1Char('=') + riff.*c.field;
    fields << "Keywords=" + riff.Keywords << "ChordProgression=" + riff.ProgressionString
           << "ChordProgressionModifier=" + riff.ProgressionModifierString
           << "ChordProgressionTimeSignature=" + riff.ProgressionTimeSignatureString;
    return fields;
}

// Fills the stored fields with values that differ from one another, numbering the characteristics
// as it goes, so a field that is lost or swapped shows up in a comparison. The folder and the name
// stay unset, as they are not stored fields. tolerantReader uses this record as its preset: a row
// that expects a value equal to the one set here would see no difference and fail.
SongRiff fullRiff()
{
    SongRiff riff;
    riff.CreationDate = QDate(1999, 12, 31);
    riff.FlagColor = 5;
    int n = 0;
    for (const Characteristic &c : riffCharacteristics())
        riff.*c.field = QStringLiteral("%1 value %2").arg(QLatin1String(c.name)).arg(++n);
    // The comma and the letters beyond ASCII make separators and text encoding part of the round
    // trip.
    riff.Keywords = QString::fromUtf8("walking bass, Ünïcode");
    // Each of the three progression strings holds twelve entries.
    riff.ProgressionString = QStringLiteral("I,IV,V,I,Unspecified,Unspecified,ii,V,I,I,IV,V");
    riff.ProgressionModifierString = QStringLiteral("None,7,None,maj7,None,None,None,None,None,None,None,None");
    riff.ProgressionTimeSignatureString = QStringLiteral("4/4,4/4,3/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4,4/4");
    return riff;
}

} // namespace

// Qt Test runs the private slots one by one; a slot ending in _data only fills the table of rows
// for its namesake. No state is kept in members, so no test depends on another having run.
class InfoFileTest : public QObject {
    Q_OBJECT
private slots:
    void newRiffMatchesGoldenFile();
    void writeThenReadGivesEveryField();
    void lineBreaksAndTabsNeverReachTheFile();
    void tolerantReader_data();
    void tolerantReader();
    void writingGivesUndatedRiffToday();
    void writingIntoMissingFolderWritesNothing();
    void readingSetsNameFromFolder_data();
    void readingSetsNameFromFolder();
    void readingWithoutFileKeepsRecord();
    void unreadableRiffIsNeverWritten_data();
    void unreadableRiffIsNeverWritten();
};

// The fixed date keeps the text reproducible. The comparison is byte for byte, so a change to key
// order, spelling or line ends needs a matching change to the fixture.
void InfoFileTest::newRiffMatchesGoldenFile()
{
    SongRiff riff;
    riff.CreationDate = QDate(2024, 3, 7);
    SetRiffCharacteristicsUnspecified(riff);
    QCOMPARE(riffInfoFileContents(riff), readAll(QStringLiteral(LIBRARY_FIXTURES "/info-new-riff.txt")));
}

void InfoFileTest::writeThenReadGivesEveryField()
{
    test::TempLibrary lib;
    SongRiff riff = fullRiff();
    riff.SongRiffFolder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/4-Walking Bass"));
    QVERIFY(SaveSongRiffInfoFile(riff, FileItems::identityOf(riff.SongRiffFolder)));
    // The bytes on disk are compared before anything is read back, so a failure tells the writing
    // half from the reading half.
    QCOMPARE(readAll(lib.path(QStringLiteral("3-RIFFS - ALL/4-Walking Bass/info.txt"))), riffInfoFileContents(riff));

    // Only the folder is set, so whatever the record holds afterwards came from the file, apart
    // from the name, which comes from the folder: 4-Walking Bass gives Walking Bass.
    SongRiff back;
    back.SongRiffFolder = riff.SongRiffFolder;
    QVERIFY(OpenInfoFileToSongRiff(back));
    QCOMPARE(storedFields(back), storedFields(riff));
    QCOMPARE(back.Name, QStringLiteral("Walking Bass"));

    // Writing again replaces the file whole.
    riff.Keywords.clear();
    QVERIFY(SaveSongRiffInfoFile(riff, FileItems::identityOf(riff.SongRiffFolder)));
    // An empty field keeps its line, with the key, a TAB and nothing after it.
    QVERIFY(readAll(lib.path(QStringLiteral("3-RIFFS - ALL/4-Walking Bass/info.txt"))).contains("\nKeywords\t\n"));
}

// TAB and line break are the separators of the format, so a value holding them would be split on
// reading. The genre here carries a complete Date line; written as it stands, it would be read as
// a second date.
void InfoFileTest::lineBreaksAndTabsNeverReachTheFile()
{
    SongRiff riff = fullRiff();
    riff.Keywords = QStringLiteral("a\tb\rc\nd\r\ne");
    riff.Genre = QStringLiteral("Rock\nDate\t1900-01-01");
    const QByteArray text = riffInfoFileContents(riff);
    // The 22 stored fields and one further line make 23 lines, each with a single TAB between key
    // and value. One more of either would mean a separator had slipped through from a value.
    QCOMPARE(text.count('\n'), 23);
    QCOMPARE(text.count('\t'), 23);
    QVERIFY(!text.contains('\r'));
    // Separators are replaced one for one, so CR LF leaves two blanks between d and e.
    QVERIFY(text.contains("\nKeywords\ta b c d  e\n"));

    SongRiff back;
    readRiffInfoFileContents(back, text);
    QCOMPARE(back.CreationDate, std::optional<QDate>(QDate(1999, 12, 31)));
    QCOMPARE(back.Genre, QStringLiteral("Rock Date 1900-01-01"));
}

// Each row gives a file text and only the fields it changes in the record from fullRiff. Fields a
// row does not list must keep their preset values, so an empty list means that the text changed
// nothing.
void InfoFileTest::tolerantReader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("changed"); // fields that differ from the preset record, "key=value"

    QTest::newRow("nothing") << QByteArray() << QStringList{};
    // The version and colour lines must change nothing, and no CR may be left at the end of a
    // value.
    QTest::newRow("any order, any case, unknown keys, CR LF")
        << QByteArray("mood\tCalm\r\nVERSION\t9\r\nColour\tred\r\nDate\t2021-06-09\r\nflagcolor\t3\r\n")
        << QStringList{"Date=2021-06-09", "FlagColor=3", "Mood=Calm"};
    QTest::newRow("CR line ends") << QByteArray("Genre\tJazz\rKey\tG\r")
                                  << QStringList{"Genre=Jazz", "Key=G"};
    QTest::newRow("second TAB ends the value") << QByteArray("Tempo\tFast\tignored\n") << QStringList{"Tempo=Fast"};
    QTest::newRow("later line wins") << QByteArray("Scale\tMajor\nScale\tMinor\n") << QStringList{"Scale=Minor"};
    QTest::newRow("key alone empties its field") << QByteArray("Keywords\nCapo\n")
                                                 << QStringList{"Capo=", "Keywords="};
    QTest::newRow("progressions") << QByteArray("ChordProgression\tI,V\nchordprogressiontimesignature\t3/4\n")
                                  << QStringList{"ChordProgression=I,V", "ChordProgressionTimeSignature=3/4"};
    QTest::newRow("flag not a number") << QByteArray("FlagColor\tred\n") << QStringList{"FlagColor=0"};
    // Fractions are cut off, not rounded.
    QTest::newRow("flag fraction") << QByteArray("FlagColor\t6.9\n") << QStringList{"FlagColor=6"};
    // A flag out of range falls back to 0 and is not moved to the nearest valid one, unlike the
    // month and day below.
    QTest::newRow("flag out of range names none") << QByteArray("FlagColor\t12\n") << QStringList{"FlagColor=0"};
    // Missing parts of a date count as 1, so an empty value gives the first day of year 1 and not
    // an unset date.
    QTest::newRow("date key alone") << QByteArray("Date\n") << QStringList{"Date=0001-01-01"};
    // Month 13 is pulled back to 12, then day 40 to 31, the last day of that month.
    QTest::newRow("date parts out of range") << QByteArray("Date\t2023-13-40\n") << QStringList{"Date=2023-12-31"};
    QTest::newRow("date without day") << QByteArray("Date\t2023-2\n") << QStringList{"Date=2023-02-01"};
    // The limit for the day follows the month and year: 1999 is no leap year, so 29 becomes 28.
    QTest::newRow("no leap day") << QByteArray("Date\t1999-02-29\n") << QStringList{"Date=1999-02-28"};
    QTest::newRow("date with time") << QByteArray("Date\t2020-05-17 12:00:00\n") << QStringList{"Date=2020-05-17"};
    QTest::newRow("date of four parts") << QByteArray("Date\t2021-06-09-7\n") << QStringList{"Date=2021-06-09"};
    QTest::newRow("date with leading zeros") << QByteArray("Date\t02021-6-009\n") << QStringList{"Date=2021-06-09"};
    QTest::newRow("flag with leading zeros") << QByteArray("FlagColor\t007\n") << QStringList{"FlagColor=7"};
    QTest::newRow("flag of ten digits") << QByteArray("FlagColor\t0000000004\n") << QStringList{"FlagColor=4"};
    // CR CR LF is one line end and then another, which leaves an empty line between them, and so
    // does LF CR. Empty lines are passed over, and the last line counts without an end.
    QTest::newRow("line ends mixed, last line unended")
        << QByteArray("Genre\tJazz\r\r\nKey\tG\n\rMood\tCalm") << QStringList{"Genre=Jazz", "Key=G", "Mood=Calm"};
    // Keys are matched by Unicode case folding, not just by the case of ASCII letters.
    QTest::newRow("key of another script folding to one") << QByteArray("\xe2\x84\xaa" "ey\tD\n") << QStringList{"Key=D"};
    QTest::newRow("key of another script") << QByteArray("Gen\xc3\xa9re\tPop\nTempo\tSlow\n") << QStringList{"Tempo=Slow"};
    // Values are read as the whole file decodes: a byte order mark opening the file is no part of
    // the first key, one anywhere else stays in its text, bytes that are no UTF-8 become U+FFFD.
    QTest::newRow("byte order mark opening the file")
        << QByteArray("\xef\xbb\xbf" "Genre\tJazz\n") << QStringList{"Genre=Jazz"};
    QTest::newRow("byte order marks inside values")
        << QByteArray("Genre\t\xef\xbb\xbf" "Jazz\nKeywords\t\xef\xbb\xbf\xef\xbb\xbf" "a\n")
        << QStringList{"Genre=\uFEFFJazz", "Keywords=\uFEFF\uFEFFa"};
    // Only one mark is dropped at the start. The second stays part of the key, which then matches
    // no field.
    QTest::newRow("key behind a second mark") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "Genre\tJazz\n") << QStringList{};
    // A sequence cut short must not swallow the separator behind it: the TAB still ends the genre,
    // so x is dropped, and the line end still ends the mood. The mood's expected text comes from
    // Qt's own decoder, so the row does not fix how many replacement characters such a sequence
    // gives.
    QTest::newRow("bytes that are no UTF-8")
        << QByteArray("Genre\tJ\xe2\tx\nMood\t\xf0\x9f\x98\nKeywords\t\xff\xc3\xa9")
        << QStringList{"Genre=J" + QString(QChar::ReplacementCharacter), "Mood=" + QString::fromUtf8("\xf0\x9f\x98"),
                       "Keywords=" + QString(QChar::ReplacementCharacter) + QChar(0xe9)};
    QTest::newRow("a value read twice is the same text")
        << QByteArray("Scale\tDorian \xc3\xa9\nScale\tDorian \xc3\xa9\nMode\tDorian \xc3\xa9\n")
        << QStringList{QString::fromUtf8("Scale=Dorian \xc3\xa9"), QString::fromUtf8("Mode=Dorian \xc3\xa9")};
}

void InfoFileTest::tolerantReader()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, changed);

    const SongRiff preset = fullRiff();
    SongRiff riff = preset;
    readRiffInfoFileContents(riff, text);
    const QStringList before = storedFields(preset);
    QStringList differences;
    // Collects the strings that the preset list does not hold. Each string starts with its key, so
    // a value that landed in the wrong field counts as a difference too.
    for (const QString &field : storedFields(riff)) {
        if (!before.contains(field))
            differences << field;
    }
    // Differences come in record order and the rows list theirs freely, so both are sorted before
    // they are compared.
    differences.sort();
    changed.sort();
    QCOMPARE(differences, changed);
}

void InfoFileTest::writingGivesUndatedRiffToday()
{
    test::TempLibrary lib;
    SongRiff riff;
    riff.SongRiffFolder = lib.makeFolder(QStringLiteral("1-Riff"));
    // The day is taken before and after the save, so the test also holds when midnight falls
    // between the two.
    const QDate before = QDate::currentDate();
    QVERIFY(SaveSongRiffInfoFile(riff, FileItems::identityOf(riff.SongRiffFolder)));
    const QDate after = QDate::currentDate();
    QVERIFY(riff.CreationDate);
    QVERIFY(*riff.CreationDate == before || *riff.CreationDate == after);
    // The date given to the record and the one in the file must be the same.
    QVERIFY(readAll(lib.path(QStringLiteral("1-Riff/info.txt")))
                .contains("\nDate\t" + MiscHelpers::sqlDate(*riff.CreationDate).toLatin1() + "\n"));
}

void InfoFileTest::writingIntoMissingFolderWritesNothing()
{
    test::TempLibrary lib;
    SongRiff riff = fullRiff();
    riff.SongRiffFolder = lib.path(QStringLiteral("3-RIFFS - ALL/1-Deleted"));
    // The save has to fail without creating the folder, or a deleted riff would come back.
    QVERIFY(!SaveSongRiffInfoFile(riff, FileItems::identityOf(riff.SongRiffFolder)));
    QVERIFY(!QFileInfo::exists(riff.SongRiffFolder));

    SongRiff noFolder;
    QVERIFY(!SaveSongRiffInfoFile(noFolder, FileItems::identityOf(noFolder.SongRiffFolder)));
    QVERIFY(noFolder.CreationDate); // the record still gets its date
}

void InfoFileTest::readingSetsNameFromFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");

    QTest::newRow("first dash only") << "7-Verse-Intro" << "Verse-Intro";
    QTest::newRow("plain") << "12-Slow blues" << "Slow blues";
    // Without a dash there is no name part, so the name is empty and not the whole folder name.
    QTest::newRow("no number") << "Loose riff" << "";
}

void InfoFileTest::readingSetsNameFromFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    test::TempLibrary lib;
    lib.writeFile(folder + QStringLiteral("/INFO.TXT"), "Genre\tFunk\n"); // found whatever its letter case
    SongRiff riff;
    riff.SongRiffFolder = lib.path(folder);
    QVERIFY(OpenInfoFileToSongRiff(riff));
    QCOMPARE(riff.Name, name);
    QCOMPARE(riff.Genre, QStringLiteral("Funk"));
}

// A failed open must leave the record as it was, its name included. Had the name been taken from
// the folder before the file was found, it would now be No info and not Kept.
void InfoFileTest::readingWithoutFileKeepsRecord()
{
    test::TempLibrary lib;
    SongRiff riff = fullRiff();
    riff.Name = QStringLiteral("Kept");
    riff.SongRiffFolder = lib.makeFolder(QStringLiteral("3-No info"));
    QVERIFY(!OpenInfoFileToSongRiff(riff));
    QCOMPARE(riff.Name, QStringLiteral("Kept"));
    QCOMPARE(storedFields(riff), storedFields(fullRiff()));

    lib.makeFolder(QStringLiteral("3-No info/info.txt")); // a folder is no info file
    QVERIFY(!OpenInfoFileToSongRiff(riff));
    riff.SongRiffFolder = lib.path(QStringLiteral("gone"));
    QVERIFY(!OpenInfoFileToSongRiff(riff));
    QCOMPARE(riff.Name, QStringLiteral("Kept"));
}

// The damage column picks the branch that breaks the folder or file; the reason is a piece of the
// message the failed open must leave in the record.
void InfoFileTest::unreadableRiffIsNeverWritten_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder moved away") << "vanish" << "The riff's folder can no longer be found.";
    QTest::newRow("folder is a file") << "file folder" << "The riff's folder can no longer be found.";
    QTest::newRow("info.txt is a folder") << "folder" << "is not a file";
    QTest::newRow("info.txt is a pipe") << "fifo" << "is not a file";
    QTest::newRow("info.txt without permission") << "chmod" << "Permission denied";
    QTest::newRow("folder without permission") << "chmod folder" << "could not be read";
}

// Follows a record whose file could not be read. A full riff is saved, the disk is damaged, and
// opening into a blank record fails and stores the reason. While that reason stands, saving is
// refused, since the blank record would otherwise replace good data. Repairing the disk does not
// lift the refusal; only a successful open does.
void InfoFileTest::unreadableRiffIsNeverWritten()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    if (damage.startsWith(QLatin1String("chmod")) && ::geteuid() == 0)
        QSKIP("Permissions do not keep the superuser from reading.");
    test::TempLibrary lib;
    SongRiff written = fullRiff();
    written.SongRiffFolder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/2-Verse"));
    QVERIFY(SaveSongRiffInfoFile(written, FileItems::identityOf(written.SongRiffFolder)));
    const QString folder = written.SongRiffFolder;
    const QString info = QDir(folder).filePath(QStringLiteral("info.txt"));
    const QString away = lib.path(QStringLiteral("away"));
    if (damage == QLatin1String("vanish")) {
        QVERIFY(QDir().rename(folder, away));
    } else if (damage == QLatin1String("file folder")) {
        QVERIFY(QDir().rename(folder, away));
        // The path exists again but names a file, so checking for existence alone would not notice
        // the damage.
        lib.writeFile(QStringLiteral("3-RIFFS - ALL/2-Verse"), "not a riff");
    } else if (damage == QLatin1String("folder")) {
        QVERIFY(QFile::remove(info));
        QVERIFY(QDir().mkdir(info));
    } else if (damage == QLatin1String("fifo")) {
        QVERIFY(QFile::remove(info));
        // A blocking open of a pipe waits until someone writes to it, so code that opened it like
        // a plain file would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(info).constData(), 0600), 0);
    } else if (damage == QLatin1String("chmod")) {
        QVERIFY(QFile::setPermissions(info, {}));
    } else if (damage == QLatin1String("chmod folder")) {
        // Without the read right the folder can't be listed, yet its owner may still create and
        // replace files in it. Permissions alone would therefore not stop the save below; the mark
        // in the record has to.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ExeOwner | QFileDevice::WriteOwner));
    }

    // The record the program makes for a riff it opens: blank until the file is read.
    SongRiff riff;
    riff.SongRiffFolder = folder;
    QVERIFY(!OpenInfoFileToSongRiff(riff));
    QVERIFY2(riff.InfoFileUnreadable.contains(reason), qPrintable(riff.InfoFileUnreadable));
    // Whatever the user does to it, nothing of it is written, and the save says why.
    riff.FlagColor = 3;
    const FileResult saved = SaveSongRiffInfoFile(riff, FileItems::identityOf(riff.SongRiffFolder));
    QVERIFY(!saved);
    QCOMPARE(saved.error, riff.InfoFileUnreadable);

    if (damage == QLatin1String("chmod") || damage == QLatin1String("chmod folder")) {
        // Both calls run for either row, whichever of the two items lost its rights.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QFile::setPermissions(info, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    // The folder back as it was, the file holds what it held; a record read again is read in
    // full and may be written once more.
    if (damage == QLatin1String("vanish") || damage == QLatin1String("file folder")) {
        QVERIFY(FileItems::deleteItem(folder) || !FileItems::exists(folder));
        QVERIFY(QDir().rename(away, folder));
    }
    if (damage == QLatin1String("folder")) {
        // The damage removed the original file in this row and the next, so there is no content
        // left to compare. What counts is that the refused save put no file in its place.
        QVERIFY(QFileInfo(info).isDir());
        return;
    }
    if (damage == QLatin1String("fifo")) {
        QVERIFY(!QFileInfo(info).isFile());
        return;
    }
    // The flag changed to 3 in the blank record must not have reached the file, which still holds
    // 5.
    QCOMPARE(readAll(info), riffInfoFileContents(written));
    QVERIFY(!SaveSongRiffInfoFile(riff, FileItems::identityOf(riff.SongRiffFolder))); // the record read wrongly stays marked
    QCOMPARE(readAll(info), riffInfoFileContents(written));
    QVERIFY(OpenInfoFileToSongRiff(riff));
    QVERIFY(riff.InfoFileUnreadable.isEmpty());
    // Reading in full also replaces the flag set above, so the record equals the one first saved.
    QCOMPARE(storedFields(riff), storedFields(written));
    QVERIFY(SaveSongRiffInfoFile(riff, FileItems::identityOf(riff.SongRiffFolder)));
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here.
LUMICORD_TEST_MAIN_CORE(InfoFileTest)
#include "tst_info_file.moc"
