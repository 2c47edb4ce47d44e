/*
 * Builds small riff libraries on disk and checks how alias files are written, recognised and
 * followed back to their riffs. Data runs from a riff folder into a text record of its paths,
 * device, inode and name, and from that record through a resolver back to a path. Between the two
 * the tests move, copy, restore or delete things, either straight through the file system, as a
 * change outside the program, or through LibraryDisk, which also rewrites the aliases. An alias
 * has to be made before the change, since its record holds the state at that moment. No library is
 * shared between tests: the ones that need a library make their own, so their order does not
 * matter.
 */
#include "LibraryFixture.h"

#include "library/AliasFile.h"
#include "library/AliasFiles.h"
#include "library/AliasResolver.h"
#include "library/LibraryDisk.h"
#include "library/PathRepointer.h"
#include "library/RiffInfoFile.h"

#include "TestMain.h"

#include <QFile>

#include <sys/stat.h>

using namespace lumicord;
using test::FixtureLibrary;

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so compare with known,
// non-empty contents when the file must exist.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat looks at the entry itself and does not follow a symbolic link. A missing entry gives 0, so
// a test that compares with a recorded inode should know that the item exists.
quint64 inodeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// Only joins paths and creates nothing. It serves a library at a root the fixture did not make,
// such as a copy, where the fixture's own folders still point at the original.
LibraryFolders foldersAt(const QString &root)
{
    LibraryFolders folders;
    const QDir dir(root);
    folders.ApplicationDocumentsFolder = root;
    folders.CompletedSongsFolder = dir.filePath(QStringLiteral("1-SONGS - COMPLETED"));
    folders.InProgressSongsFolder = dir.filePath(QStringLiteral("2-SONGS - IN PROGRESS"));
    folders.AllRiffsFolder = dir.filePath(QStringLiteral("3-RIFFS - ALL"));
    folders.UnusedRiffsFolder = dir.filePath(QStringLiteral("4-RIFFS - UNUSED"));
    return folders;
}

// The keywords of the riff an entry leads to: which riff it is, whatever its folder is called now.
QString riffOf(const QString &root, const QString &entry)
{
    SongRiff riff;
    // A new resolver for each call, so nothing learnt before a rename is carried into this answer.
    riff.SongRiffFolder = AliasResolver(root).resolveEntry(entry).value_or(QString());
    return OpenInfoFileToSongRiff(riff) ? riff.Keywords : QString();
}

// Two folders trade their inode numbers and keep their names and contents: what a library restored
// in place looks like when the file system hands freed inode numbers to other folders.
void tradeInodes(const QString &a, const QString &b)
{
    // Both helper folders sit beside the riffs, so the moves are plain renames within one file
    // system and the inodes survive them. Say a is inode 10 and b is inode 20: after the three
    // renames the name a belongs to inode 20, but still with b's contents.
    const QString parking = a + QStringLiteral(".parking");
    const QString contents = a + QStringLiteral(".contents");
    QVERIFY(QDir().rename(a, parking));
    QVERIFY(QDir().rename(b, a));
    QVERIFY(QDir().rename(parking, b));
    QVERIFY(QDir().mkdir(contents));
    const auto moveAll = [](const QString &from, const QString &to) {
        for (const QString &name : FileItems::entryNames(from))
            QVERIFY(QDir().rename(QDir(from).filePath(name), QDir(to).filePath(name)));
    };
    // The second half of the trade puts the contents back under their old names. Folder a is
    // emptied first, because both riffs can hold entries of the same name and would collide. At
    // the end a is inode 20 with a's own contents, and b is inode 10 with b's.
    moveAll(a, contents);
    moveAll(b, a);
    moveAll(contents, b);
    // rmdir removes only an empty folder, so its success also shows that nothing was left behind
    // in the middle of the trade.
    QVERIFY(QDir().rmdir(contents));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot of the same name without that ending runs once per row, building its library anew each
// time.
class AliasFilesTest : public QObject {
    Q_OBJECT
private slots:
    void fileFormat();
    void onlyTheExactFirstLineMakesAnAlias_data();
    void onlyTheExactFirstLineMakesAnAlias();
    void linksAndFoldersAreNoAliases();
    void createAlias();
    void createAliasRefuses_data();
    void createAliasRefuses();
    void resolvesAfterRenumberingAndRenaming();
    void resolvesAfterChangesOutsideTheProgram();
    void resolvesInCopiedLibrary();
    void relativePathStaysInsideLibrary();
    void copiedOrRestoredLibraryKeepsItsRiffs_data();
    void copiedOrRestoredLibraryKeepsItsRiffs();
    void renamedOutsideTheProgram();
    void sameItemOnly_data();
    void sameItemOnly();
    void sameBareNameRenumberedBeforeTheAliasesWereRewritten();
    void aliasFileInFolder();
    void riffFolderInSong();
    void caseVariantsInASong();
    void riffInSong();
    void externallyLinkedFile_data();
    void externallyLinkedFile();
};

// Checks the format in both directions: a record to exact bytes and back, then a hand-written text
// that aliasFileContents would not produce.
void AliasFilesTest::fileFormat()
{
    const AliasRecord record{QStringLiteral("3-RIFFS - ALL/7-Riff 5"), QStringLiteral("/lib/3-RIFFS - ALL/7-Riff 5"), 2049,
                             131, QStringLiteral("7-Riff 5")};
    const QByteArray text = aliasFileContents(record);
    // The comparison is byte for byte, so the order of the keys and the line end after the last
    // one are part of the format that is held fixed here.
    QCOMPARE(text, QByteArray("lumicord-alias 1\nrelative=3-RIFFS - ALL/7-Riff 5\nabsolute=/lib/3-RIFFS - ALL/7-Riff 5\n"
                              "device=2049\ninode=131\nname=7-Riff 5\n"));
    QCOMPARE(parseAliasFile(text), std::optional<AliasRecord>(record));

    // Unknown keys are ignored, CR LF is read, a repeated key counts the first time.
    const QByteArray other("lumicord-alias 1\r\ncomment=x\r\nname=A\r\nname=B\r\ninode=7\r\n");
    const auto parsed = parseAliasFile(other);
    QVERIFY(parsed);
    QCOMPARE(parsed->name, QStringLiteral("A"));
    QCOMPARE(parsed->inode, quint64(7));
    // A key that is absent leaves its field empty and does not make the whole file unreadable.
    QCOMPARE(parsed->relative, QString());
}

void AliasFilesTest::onlyTheExactFirstLineMakesAnAlias_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("alias");

    QTest::newRow("marker") << QByteArray("lumicord-alias 1\nname=x\n") << true;
    // The marker is enough by itself: neither a line end nor a single field is needed to count as
    // an alias.
    QTest::newRow("marker alone") << QByteArray("lumicord-alias 1") << true;
    QTest::newRow("other version") << QByteArray("lumicord-alias 2\nname=x\n") << false;
    // The blank before the line end makes this a different line, so the first line must be
    // compared without trimming.
    QTest::newRow("trailing blank") << QByteArray("lumicord-alias 1 \nname=x\n") << false;
    // The marker counts only at the very start of the file, which keeps a user's note that
    // mentions it further down from being taken for an alias.
    QTest::newRow("second line") << QByteArray("note\nlumicord-alias 1\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("rtf note") << QByteArray("{\\rtf1 lumicord-alias 1}") << false;
}

void AliasFilesTest::onlyTheExactFirstLineMakesAnAlias()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, alias);
    test::TempLibrary lib;
    // The file has the same name in all rows, so only its contents can decide the answer.
    QCOMPARE(isAliasFile(lib.writeFile(QStringLiteral("1-Entry"), contents)), alias);
}

void AliasFilesTest::linksAndFoldersAreNoAliases()
{
    test::TempLibrary lib;
    const QString alias = lib.writeFile(QStringLiteral("1-A"), "lumicord-alias 1\n");
    // The link leads to a file that does start with the marker. A check that followed links would
    // say yes here, so this row of checks tells whether the entry itself is examined.
    QVERIFY(QFile::link(alias, lib.path(QStringLiteral("2-Link"))));
    QVERIFY(!isAliasFile(lib.path(QStringLiteral("2-Link"))));
    QVERIFY(!isAliasFile(lib.makeFolder(QStringLiteral("3-Folder"))));
    QVERIFY(!isAliasFile(lib.path(QStringLiteral("missing"))));
}

void AliasFilesTest::createAlias()
{
    FixtureLibrary f;
    const QString riff = f.riff(7, QStringLiteral("Riff 5"));
    // The last argument is the library root, from which the relative path in the record is worked
    // out.
    const auto alias = CreateAliasFile(riff, f.folders.UnusedRiffsFolder, f.lib.root());
    QVERIFY(alias);
    QCOMPARE(*alias, f.lib.path(QStringLiteral("4-RIFFS - UNUSED/7-Riff 5 alias")));
    // The alias must be the only entry in the folder, so a name used on the way to the final one
    // may not stay behind.
    QCOMPARE(FixtureLibrary::names(f.folders.UnusedRiffsFolder), QStringList{"7-Riff 5 alias"});

    const auto record = readAliasFile(*alias);
    QVERIFY(record);
    QCOMPARE(record->relative, QStringLiteral("3-RIFFS - ALL/7-Riff 5"));
    QCOMPARE(record->absolute, riff);
    QCOMPARE(record->name, QStringLiteral("7-Riff 5"));
    QCOMPARE(record->inode, inodeOf(riff));

    // An outside file has no path relative to the library.
    QTemporaryDir outside;
    const QString score = QDir(outside.path()).filePath(QStringLiteral("Score.pdf"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(score).open(QIODevice::WriteOnly);
    const auto link = CreateAliasFile(score, f.folders.AllRiffsFolder, f.lib.root());
    QVERIFY(link);
    QCOMPARE(readAliasFile(*link)->relative, QString());
    // With the relative path empty, the resolver has to find the file by the rest of the record.
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(*link), std::optional<QString>(score));
}

void AliasFilesTest::createAliasRefuses_data()
{
    QTest::addColumn<QString>("obstacle"); // what is in the destination folder before
    QTest::addColumn<bool>("itemExists");
    QTest::addColumn<bool>("destinationExists");

    QTest::newRow("missing item") << QString() << false << true;
    // The riff exists and only the destination folder is absent: it must be refused, not created.
    QTest::newRow("missing destination") << QString() << true << false;
    // The final name, "2-Blues alias", is free in this row, yet a file called "TempName alias"
    // alone is enough to stop the creation.
    QTest::newRow("TempName alias exists") << QStringLiteral("TempName alias") << true << true;
    QTest::newRow("final name taken") << QStringLiteral("2-Blues alias") << true << true;
}

void AliasFilesTest::createAliasRefuses()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, itemExists);
    QFETCH(bool, destinationExists);

    FixtureLibrary f;
    // Without the riff, the path still has the form of a real one, so the refusal comes from the
    // missing folder and not from an odd name.
    const QString riff = itemExists ? f.riff(2, QStringLiteral("Blues")) : f.lib.path(QStringLiteral("3-RIFFS - ALL/2-Blues"));
    const QString destination = destinationExists ? f.folders.UnusedRiffsFolder : f.lib.path(QStringLiteral("nowhere"));
    if (!obstacle.isEmpty())
        f.lib.writeFile(QStringLiteral("4-RIFFS - UNUSED/") + obstacle, "keep me");

    QVERIFY(!CreateAliasFile(riff, destination, f.lib.root()));
    // A refusal leaves the destination as it was: empty, or with just the obstacle in it. The
    // contents are compared below as well, since an overwritten obstacle would keep its name.
    const QStringList expected = obstacle.isEmpty() ? QStringList() : QStringList{obstacle};
    QCOMPARE(FixtureLibrary::names(f.folders.UnusedRiffsFolder), expected);
    if (!obstacle.isEmpty())
        QCOMPARE(contentsOf(f.lib.path(QStringLiteral("4-RIFFS - UNUSED/") + obstacle)), QByteArray("keep me"));
    // Bears on the row without a destination, where it proves that the failed call did not make
    // the folder. In the other rows the second half is true anyway.
    QVERIFY(!QFileInfo::exists(destination) || destinationExists);
}

void AliasFilesTest::resolvesAfterRenumberingAndRenaming()
{
    FixtureLibrary f;
    PathRepointer journal;
    // No LibraryWriter is handed over, and the alias files are read straight after each call
    // without waiting for one.
    LibraryDisk disk(f.folders, journal);
    f.riff(1, QStringLiteral("Intro"));
    const QString riff = f.riff(2, QStringLiteral("Blues"));
    const QString song = f.song(false, 1, QStringLiteral("Song"));
    const QString alias = f.alias(riff, song, 1);
    const QString unused = f.alias(riff, f.folders.UnusedRiffsFolder, 1);

    // Deleting riff 1 closes the gap, so "2-Blues" becomes "1-Blues". The aliases' own numbers
    // count places in their folders and are not tied to the riff's number.
    QVERIFY(disk.DeleteFolderFromDisk(f.folders.AllRiffsFolder, QStringLiteral("1-Intro")));
    const QString renumbered = f.lib.path(QStringLiteral("3-RIFFS - ALL/1-Blues"));
    QVERIFY(QFileInfo(renumbered).isDir());
    for (const QString &entry : {alias, unused}) {
        QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(entry), std::optional<QString>(renumbered));
        // The program rewrote the alias: its recorded paths are right, not only its inode.
        QCOMPARE(readAliasFile(entry)->relative, QStringLiteral("3-RIFFS - ALL/1-Blues"));
        QCOMPARE(readAliasFile(entry)->name, QStringLiteral("1-Blues"));
    }

    // The new name is given without a number. The riff keeps its number 1, and the alias in the
    // song takes the new name behind its own place number.
    QVERIFY(disk.UpdateSongRiffFileName(renumbered, QStringLiteral("Slow Blues")));
    const QString renamed = f.lib.path(QStringLiteral("3-RIFFS - ALL/1-Slow Blues"));
    const QString renamedAlias = QDir(song).filePath(QStringLiteral("1-Slow Blues"));
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(renamedAlias), std::optional<QString>(renamed));
    QCOMPARE(readAliasFile(renamedAlias)->relative, QStringLiteral("3-RIFFS - ALL/1-Slow Blues"));
}

void AliasFilesTest::resolvesAfterChangesOutsideTheProgram()
{
    FixtureLibrary f;
    const QString blues = f.riff(5, QStringLiteral("Blues"));
    const QString alias = f.alias(blues, f.folders.UnusedRiffsFolder, 1);

    // Renamed behind the program's back: found by device and inode in the recorded folder.
    const QString moved = f.lib.path(QStringLiteral("3-RIFFS - ALL/4-Blues"));
    // A rename keeps the inode, so the folder can still be recognised although the path in the
    // alias no longer exists.
    QVERIFY(QDir().rename(blues, moved));
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(alias), std::optional<QString>(moved));

    // Another riff now carries the old name: the alias still finds its own riff.
    f.riff(5, QStringLiteral("Blues"));
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(alias), std::optional<QString>(moved));
    // The same answer is asked of a resolver made with its second argument true, so the two ways
    // of making one may not disagree on which riff is meant.
    QCOMPARE(AliasResolver(f.lib.root(), true).resolveAlias(alias), std::optional<QString>(moved));

    // Gone for good: nothing.
    QVERIFY(QDir(moved).removeRecursively());
    // The second "5-Blues" stands at the path the alias recorded. It goes too, so that neither the
    // riff itself nor a folder at its old path is left to be found.
    QDir(blues).removeRecursively();
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(alias), std::nullopt);
}

void AliasFilesTest::resolvesInCopiedLibrary()
{
    FixtureLibrary f;
    const QString riff = f.riff(3, QStringLiteral("Funk"));
    // The record is written by hand so that its absolute path and its inode both miss the riff.
    // Only the relative path can lead to it.
    const QString alias = f.lib.writeFile(
        QStringLiteral("4-RIFFS - UNUSED/1-Funk"),
        aliasFileContents({QStringLiteral("3-RIFFS - ALL/3-Funk"), QStringLiteral("/elsewhere/3-RIFFS - ALL/3-Funk"), 1,
                           inodeOf(riff) + 1000, QStringLiteral("3-Funk")}));
    // Every inode differs in a copy: the path relative to the library root is what counts.
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(alias), std::optional<QString>(riff));
}

void AliasFilesTest::relativePathStaysInsideLibrary()
{
    FixtureLibrary f;
    QTemporaryDir outside;
    const QString secret = QDir(outside.path()).filePath(QStringLiteral("secret"));
    // The file really exists, so an empty answer below means that the path was refused and not
    // merely that nothing was there.
    QFile(secret).open(QIODevice::WriteOnly);
    const QString relative = QDir(f.lib.root()).relativeFilePath(secret);
    QVERIFY(relative.startsWith(QLatin1String("../")));
    // The absolute path is empty and device and inode are 0, which leaves the relative path as the
    // only lead out of the library.
    const QString alias = f.lib.writeFile(QStringLiteral("4-RIFFS - UNUSED/1-X"),
                                          aliasFileContents({relative, QString(), 0, 0, QStringLiteral("secret")}));
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(alias), std::nullopt);
}

void AliasFilesTest::copiedOrRestoredLibraryKeepsItsRiffs_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("copied beside it") << "copy";
    // Deleted and copied back from a backup: same paths, new inodes, some perhaps reused.
    QTest::newRow("restored from a backup") << "backup";
    // The inode numbers that a restore hands to other riffs, made certain.
    QTest::newRow("restored, inodes reused") << "reuse";
}

void AliasFilesTest::copiedOrRestoredLibraryKeepsItsRiffs()
{
    QFETCH(QString, how);

    FixtureLibrary f;
    const QStringList names{"A", "B", "C", "D"};
    QStringList riffs;
    // The last argument puts the riff's letter into its keywords. riffOf reads it back later,
    // which tells the riffs apart by content even when a folder's name would look right.
    for (int i = 0; i < names.size(); ++i)
        riffs << f.riff(i + 1, names.at(i), 0, names.at(i));
    const QString song = f.song(true, 1, QStringLiteral("Song"));
    for (int i = 0; i < names.size(); ++i)
        f.alias(riffs.at(i), song, i + 1);
    // A second alias of D, whose own number 1 differs from the riff's 4, so the two numbers cannot
    // be mixed up unnoticed.
    f.alias(riffs.at(3), f.folders.UnusedRiffsFolder, 1);
    // Read before anything is copied or changed, to be compared with the original's aliases at the
    // end.
    const QMap<QString, QByteArray> originalAliases{
        {QStringLiteral("3-C"), contentsOf(QDir(song).filePath(QStringLiteral("3-C")))},
        {QStringLiteral("4-D"), contentsOf(QDir(song).filePath(QStringLiteral("4-D")))}};

    QString root = f.lib.root();
    const QString beside = QFileInfo(root).path() + QStringLiteral("/Copy");
    if (how == QLatin1String("reuse")) {
        // A trades with C and B with D. The inode recorded in the alias "1-A" now belongs to the
        // folder "3-C", while the path "1-A" still holds riff A, so going by inode alone would
        // lead to the wrong riff.
        tradeInodes(riffs.at(0), riffs.at(2));
        tradeInodes(riffs.at(1), riffs.at(3));
    } else if (how == QLatin1String("backup")) {
        QVERIFY(FileItems::copyNoOverwrite(root, beside));
        // copyNoOverwrite needs a free destination, so the library has to be deleted before the
        // copy goes back to the same paths.
        QVERIFY(FileItems::deleteTree(root));
        QVERIFY(FileItems::copyNoOverwrite(beside, root));
    } else {
        // From here root means the copy. Its aliases still record the absolute paths and inodes of
        // the original, which remains on disk, so a resolver that preferred those would lead out
        // of the copy and let later operations touch the original.
        root = beside;
        QVERIFY(FileItems::copyNoOverwrite(f.lib.root(), root));
    }
    // Made from root, because the fixture's own folders name the original even when the copy is
    // under test.
    const LibraryFolders folders = foldersAt(root);
    const QString songHere = QDir(folders.CompletedSongsFolder).filePath(QStringLiteral("1-Song"));

    // Every alias leads to its own riff of this library.
    for (int i = 0; i < names.size(); ++i) {
        const QString alias = QDir(songHere).filePath(QStringLiteral("%1-%2").arg(i + 1).arg(names.at(i)));
        QCOMPARE(AliasResolver(root).resolveAlias(alias),
                 std::optional<QString>(QDir(folders.AllRiffsFolder).filePath(QStringLiteral("%1-%2").arg(i + 1).arg(names.at(i)))));
    }

    // Operations act on this library's riffs, and every alias they rewrite records its riff as it is now.
    PathRepointer journal;
    LibraryDisk disk(folders, journal);
    // Takes an entry out of the song, and the song's other entries move up. The riff folder itself
    // is deleted by the next call, which renumbers the riffs in the same way.
    QVERIFY(disk.DeleteFolderFromDisk(songHere, QStringLiteral("1-A")));
    QCOMPARE(FixtureLibrary::names(songHere), (QStringList{"1-B", "2-C", "3-D"}));
    QVERIFY(disk.DeleteFolderFromDisk(folders.AllRiffsFolder, QStringLiteral("1-A")));
    QCOMPARE(FixtureLibrary::names(folders.AllRiffsFolder), (QStringList{"1-B", "2-C", "3-D"}));
    // Pairs an alias with the riff it must lead to now. The last one shows that the numbers are
    // independent: the alias stays "1-D" while its riff went from "4-D" to "3-D".
    const QList<QPair<QString, QString>> aliases{{QDir(songHere).filePath(QStringLiteral("1-B")), QStringLiteral("1-B")},
                                                 {QDir(songHere).filePath(QStringLiteral("2-C")), QStringLiteral("2-C")},
                                                 {QDir(songHere).filePath(QStringLiteral("3-D")), QStringLiteral("3-D")},
                                                 {QDir(folders.UnusedRiffsFolder).filePath(QStringLiteral("1-D")), QStringLiteral("3-D")}};
    for (const auto &[alias, riffName] : aliases) {
        const QString riff = QDir(folders.AllRiffsFolder).filePath(riffName);
        const auto record = readAliasFile(alias);
        QVERIFY(record);
        QCOMPARE(record->relative, QStringLiteral("3-RIFFS - ALL/") + riffName);
        QCOMPARE(record->absolute, riff);
        // Compared with the folder's present inode, so a record that kept a number from before the
        // restore or the trade fails here.
        QCOMPARE(record->inode, inodeOf(riff));
        // mid(2) drops the number and the dash, as in "3-D" to "D", which fits the keyword. It
        // works only for numbers of one digit.
        QCOMPARE(riffOf(root, alias), riffName.mid(2));
    }
    // Only in this case is there an untouched library to compare with. In the other two, root is
    // the fixture's library and has just been changed.
    if (how == QLatin1String("copy")) {
        // The original was not touched.
        QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), (QStringList{"1-A", "2-B", "3-C", "4-D"}));
        QCOMPARE(FixtureLibrary::names(song), (QStringList{"1-A", "2-B", "3-C", "4-D"}));
        for (auto it = originalAliases.cbegin(); it != originalAliases.cend(); ++it)
            QCOMPARE(contentsOf(QDir(song).filePath(it.key())), it.value());
    }
}

void AliasFilesTest::sameItemOnly_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("found"); // the folder's name; empty: none
    QTest::newRow("unchanged") << "" << "2-Take";
    QTest::newRow("renumbered") << "renumber" << "1-Take";
    // "3-Take" moves to "2-Take", the recorded path. Path and bare name both fit the wrong riff
    // there, and only the inode tells them apart.
    QTest::newRow("renumbered, the riff of the same name in its place") << "renumber both" << "1-Take";
    QTest::newRow("another folder made at its path") << "replace" << "";
    // Same path and same name but new inodes: resolveSameItem refuses what resolveAlias accepts in
    // a copied library.
    QTest::newRow("the library copied in its place") << "copy" << "";
    // The inode is the same and only the bare name differs, from "Take" to "Solo". That is enough
    // to refuse it, though a new number is not.
    QTest::newRow("renamed outside the program") << "rename" << "";
    QTest::newRow("gone") << "delete" << "";
}

// What belongs to an item is only ever led to that item: never to another entry by its path.
void AliasFilesTest::sameItemOnly()
{
    QFETCH(QString, change);
    QFETCH(QString, found);
    FixtureLibrary f;
    const QString take = f.riff(2, QStringLiteral("Take"));
    const QString other = f.riff(3, QStringLiteral("Take"));
    // Taken before the change, so it describes "2-Take" as it was.
    const std::optional<AliasRecord> record = aliasRecordFor(take, f.lib.root());
    QVERIFY(record);
    const QString all = f.folders.AllRiffsFolder;
    const auto at = [&](const QString &name) { return QDir(all).filePath(name); };
    // Covers both "renumber" and "renumber both". It must come before the next step, which moves
    // the other riff to the path freed here.
    if (change.startsWith(QLatin1String("renumber")))
        QVERIFY(QDir().rename(take, at(QStringLiteral("1-Take"))));
    if (change == QLatin1String("renumber both"))
        QVERIFY(QDir().rename(other, take));
    if (change == QLatin1String("replace")) {
        // The old folder is kept under another name instead of being deleted, so its inode stays
        // in use and the new folder cannot be given the same one.
        QVERIFY(QDir().rename(take, at(QStringLiteral("9-Kept"))));
        QVERIFY(QDir().mkdir(take));
    }
    if (change == QLatin1String("copy")) {
        // The originals stay on disk for the same reason: the copies are then certain to have
        // other inodes.
        QVERIFY(QDir().rename(all, all + QStringLiteral(".away")));
        QVERIFY(FileItems::copyNoOverwrite(all + QStringLiteral(".away"), all));
    }
    if (change == QLatin1String("rename"))
        QVERIFY(QDir().rename(take, at(QStringLiteral("2-Solo"))));
    if (change == QLatin1String("delete"))
        QVERIFY(QDir(take).removeRecursively());
    const std::optional<QString> expected = found.isEmpty() ? std::nullopt : std::optional<QString>(at(found));
    // Taken together, the rows ask for the same inode and the same name behind the number. If
    // either differs, the answer is nothing rather than a best guess.
    QCOMPARE(AliasResolver(f.lib.root()).resolveSameItem(*record), expected);
    QCOMPARE(AliasResolver(f.lib.root(), true).resolveSameItem(*record), expected);
}

void AliasFilesTest::renamedOutsideTheProgram()
{
    FixtureLibrary f;
    const QString riff = f.riff(5, QStringLiteral("Blues"), 0, QStringLiteral("blues"));
    const QString alias = f.alias(riff, f.folders.UnusedRiffsFolder, 1);
    const QString renamed = f.lib.path(QStringLiteral("3-RIFFS - ALL/5-Jazz"));
    QVERIFY(QDir().rename(riff, renamed));
    // Here the bare name changed as well, from "Blues" to "Jazz", and the alias still follows the
    // inode. resolveSameItem would give nothing for such a change.
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(alias), std::optional<QString>(renamed));

    // Renamed by the program afterwards: the alias follows, and records where its riff is now.
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    // The alias is still called "1-Blues" while its riff is "5-Jazz", so it has to be found by
    // where it leads and not by its name. Its expected new name is "1-Swing".
    QVERIFY(disk.UpdateSongRiffFileName(renamed, QStringLiteral("Swing")));
    const QString now = f.lib.path(QStringLiteral("3-RIFFS - ALL/5-Swing"));
    const QString aliasNow = f.lib.path(QStringLiteral("4-RIFFS - UNUSED/1-Swing"));
    QCOMPARE(readAliasFile(aliasNow)->relative, QStringLiteral("3-RIFFS - ALL/5-Swing"));
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(aliasNow), std::optional<QString>(now));
}

void AliasFilesTest::sameBareNameRenumberedBeforeTheAliasesWereRewritten()
{
    FixtureLibrary f;
    const QString x = f.riff(1, QStringLiteral("X"));
    // Two riffs with one bare name, told apart only by their keywords "first" and "second".
    const QString first = f.riff(2, QStringLiteral("Foo"), 0, QStringLiteral("first"));
    const QString second = f.riff(3, QStringLiteral("Foo"), 0, QStringLiteral("second"));
    f.riff(4, QStringLiteral("Z"));
    const QString song = f.song(false, 1, QStringLiteral("Song"));
    const QString toFirst = f.alias(first, song, 1);
    // This alias gets a name that differs from its riff's, so its own name is no help in finding
    // the riff.
    QVERIFY(FileItems::renameNoReplace(f.alias(second, song, 2), QDir(song).filePath(QStringLiteral("2-Foo second"))));
    const QString toSecond = QDir(song).filePath(QStringLiteral("2-Foo second"));

    // Riff 1 deleted and the riffs renumbered, but the aliases were never rewritten (a crash): the
    // alias of the first "Foo" names "2-Foo", where the second one is now.
    QVERIFY(QDir(x).removeRecursively());
    // The renames go from the lowest number up, since renameNoReplace needs a free target: "2-Foo"
    // becomes "1-Foo" before "3-Foo" can become "2-Foo", and "4-Z" comes last.
    QVERIFY(FileItems::renameNoReplace(first, f.lib.path(QStringLiteral("3-RIFFS - ALL/1-Foo"))));
    QVERIFY(FileItems::renameNoReplace(second, f.lib.path(QStringLiteral("3-RIFFS - ALL/2-Foo"))));
    QVERIFY(FileItems::renameNoReplace(f.lib.path(QStringLiteral("3-RIFFS - ALL/4-Z")), f.lib.path(QStringLiteral("3-RIFFS - ALL/3-Z"))));
    // The recorded path exists and carries the right bare name, yet it is the other riff. The
    // inode has to win over the path.
    QCOMPARE(riffOf(f.lib.root(), toFirst), QStringLiteral("first"));
    QCOMPARE(riffOf(f.lib.root(), toSecond), QStringLiteral("second"));

    // The program renumbers them again: each alias is rewritten to the riff it led to.
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    // Z moves from 3 to 1 and pushes the two Foo riffs to 2 and 3. The aliases must be matched to
    // their riffs by identity, because the stale path "2-Foo" names the second riff when this call
    // begins.
    QVERIFY(disk.ReorderFileInFolder(f.lib.path(QStringLiteral("3-RIFFS - ALL/3-Z")), 1));
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), (QStringList{"1-Z", "2-Foo", "3-Foo"}));
    QCOMPARE(readAliasFile(toFirst)->relative, QStringLiteral("3-RIFFS - ALL/2-Foo"));
    QCOMPARE(readAliasFile(toSecond)->relative, QStringLiteral("3-RIFFS - ALL/3-Foo"));
    QCOMPARE(riffOf(f.lib.root(), toFirst), QStringLiteral("first"));
    QCOMPARE(riffOf(f.lib.root(), toSecond), QStringLiteral("second"));
}

void AliasFilesTest::aliasFileInFolder()
{
    FixtureLibrary f;
    const QString riff = f.riff(4, QStringLiteral("Chorus"));
    const QString other = f.riff(5, QStringLiteral("Verse"));
    const QString song = f.song(true, 1, QStringLiteral("Song"));
    f.alias(other, song, 1);
    const QString first = f.alias(riff, song, 2);
    f.alias(riff, song, 3);
    AliasResolver aliases(f.lib.root());

    // The song holds two aliases of this riff, at 2 and 3, and the one with the lower number is
    // the answer.
    QCOMPARE(GetAliasFileInFolder(riff, song, aliases), std::optional<QString>(first));
    // toUpper also changes the library root, so replace puts the real root back. Only the part
    // below it differs in letter case, ending in "4-CHORUS", and it must still match.
    QCOMPARE(GetTrueItemOfPossibleAlias(riff.toUpper().replace(f.lib.root().toUpper(), f.lib.root()), song, aliases),
             std::optional<QString>(first));
    // The folder holding the item itself answers with the item.
    QCOMPARE(GetAliasFileInFolder(riff, f.folders.AllRiffsFolder, aliases), std::optional<QString>(riff));
    QCOMPARE(GetAliasFileInFolder(riff, f.folders.UnusedRiffsFolder, aliases), std::nullopt);
    QCOMPARE(GetAliasFileInFolder(riff, f.lib.path(QStringLiteral("missing")), aliases), std::nullopt);

    // An alias whose target is gone never matches and does not stop the search.
    f.lib.writeFile(QStringLiteral("1-SONGS - COMPLETED/1-Song/0-Gone"),
                    aliasFileContents({QStringLiteral("3-RIFFS - ALL/9-Gone"), QString(), 0, 0, QStringLiteral("9-Gone")}));
    // "0-Gone" has a lower number than the wanted alias at 2, so a search in number order meets
    // the broken one first and has to go on past it.
    QCOMPARE(GetAliasFileInFolder(riff, song, aliases), std::optional<QString>(first));
}

void AliasFilesTest::riffFolderInSong()
{
    FixtureLibrary f;
    const QString riff = f.riff(7, QStringLiteral("Riff 5"));
    const QString song = f.song(false, 1, QStringLiteral("Song"));
    f.alias(riff, song, 2);
    AliasResolver aliases(f.lib.root());

    // The name asked for is the riff's, with number 7, not that of the alias at place 2. Letter
    // case is ignored, and the answer is the riff folder, not the alias.
    QCOMPARE(GetRiffFolderItemInSong(QStringLiteral("7-riff 5"), song, aliases), std::optional<QString>(riff));
    // "2-Riff 5" is the name of the alias in the song, but no riff is called that, so it does not
    // match.
    QCOMPARE(GetRiffFolderItemInSong(QStringLiteral("2-Riff 5"), song, aliases), std::nullopt);
    QCOMPARE(GetRiffFolderItemInSong(QStringLiteral("7-Riff 5"), f.lib.path(QStringLiteral("none")), aliases),
             std::nullopt);
}

void AliasFilesTest::caseVariantsInASong()
{
    FixtureLibrary f;
    const QString upper = f.riff(2, QStringLiteral("Foo"));
    // Two folders that differ only in letter case, which takes a file system that tells them
    // apart.
    const QString lower = f.riff(2, QStringLiteral("foo"));
    const QString song = f.song(false, 1, QStringLiteral("Song"));
    // The alias of "2-foo" gets the earlier place, so a search that stopped at the first match
    // without regard to case would return the wrong one.
    f.alias(lower, song, 1);
    const QString toUpper = f.alias(upper, song, 2);
    AliasResolver aliases(f.lib.root());

    // The entry spelt exactly wins over an earlier one that differs only in letter case.
    QCOMPARE(GetAliasFileInFolder(upper, song, aliases), std::optional<QString>(toUpper));
    QCOMPARE(GetRiffFolderItemInSong(QStringLiteral("2-Foo"), song, aliases), std::optional<QString>(upper));
    // With this alias removed, only the one of "2-foo" is left in the song.
    QVERIFY(QFile::remove(toUpper));
    // "2-Foo" is a riff of its own: the song no longer holds it, whatever it holds of "2-foo".
    QCOMPARE(GetAliasFileInFolder(upper, song, aliases), std::nullopt);
    // In riffFolderInSong another spelling was accepted because no riff was spelt exactly as
    // asked. Here there is one, so the near match must not stand in for it.
    QCOMPARE(GetRiffFolderItemInSong(QStringLiteral("2-Foo"), song, aliases), std::nullopt);
}

void AliasFilesTest::riffInSong()
{
    FixtureLibrary f;
    const QString riff = f.riff(1, QStringLiteral("Lick"));
    const QString gone = f.riff(2, QStringLiteral("Gone"));
    const QString song = f.song(false, 1, QStringLiteral("Song"));
    f.alias(riff, song, 1);
    f.alias(gone, song, 2);
    // Only the riff folder goes. Its alias stays in the song, which is what the check of "2-Gone"
    // depends on.
    QVERIFY(QDir(gone).removeRecursively());
    AliasResolver aliases(f.lib.root());

    QVERIFY(IsRiffInSong(QStringLiteral("1-Lick"), song, aliases));
    // An entry in the song is not enough: its riff must still exist.
    QVERIFY(!IsRiffInSong(QStringLiteral("2-Gone"), song, aliases));
    QVERIFY(!IsRiffInSong(QStringLiteral("3-None"), song, aliases));
    // A song folder that does not exist, and an empty path in the next check, answer no.
    QVERIFY(!IsRiffInSong(QStringLiteral("1-Lick"), f.lib.path(QStringLiteral("2-SONGS - IN PROGRESS/9-X")), aliases));
    QVERIFY(!IsRiffInSong(QStringLiteral("1-Lick"), QString(), aliases));
}

void AliasFilesTest::externallyLinkedFile_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("linked");

    QTest::newRow("alias of a riff folder") << "1-Lick" << false;
    QTest::newRow("link to an outside file") << "2-Score.pdf.lnk" << true;
    QTest::newRow("plain file in the song folder") << "3-Notes.txt" << false;
    // Compare with the last row: both targets are gone, but the link still counts as linked and
    // the riff's alias does not. The answer therefore cannot depend on finding the target.
    QTest::newRow("link whose file is gone") << "4-Gone.pdf.lnk" << true;
    QTest::newRow("alias whose riff is gone") << "5-Gone" << false;
}

void AliasFilesTest::externallyLinkedFile()
{
    QFETCH(QString, entry);
    QFETCH(bool, linked);

    FixtureLibrary f;
    const QString song = f.song(true, 1, QStringLiteral("Song"));
    // All five entries are made for each row, though only one is asked about, so the others are
    // there as neighbours that must not affect the answer.
    f.alias(f.riff(1, QStringLiteral("Lick")), song, 1);
    QTemporaryDir outside;
    const QString score = QDir(outside.path()).filePath(QStringLiteral("Score.pdf"));
    const QString goneFile = QDir(outside.path()).filePath(QStringLiteral("Gone.pdf"));
    QFile(score).open(QIODevice::WriteOnly);
    QFile(goneFile).open(QIODevice::WriteOnly);
    f.link(score, song, 2);
    f.lib.writeFile(QStringLiteral("1-SONGS - COMPLETED/1-Song/3-Notes.txt"), "notes");
    f.link(goneFile, song, 4);
    // Removed only after the link was made, so the link was a working one whose file has since
    // gone. The riff at 9 is treated in the same way below.
    QFile::remove(goneFile);
    const QString goneRiff = f.riff(9, QStringLiteral("Gone"));
    f.alias(goneRiff, song, 5);
    QDir(goneRiff).removeRecursively();

    AliasResolver aliases(f.lib.root());
    QCOMPARE(IsItemInSongFolderAnExternallyLinkedFile(QDir(song).filePath(entry), aliases), linked);
}

// Supplies the program's main function. The moc file included after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
LUMICORD_TEST_MAIN_CORE(AliasFilesTest)
#include "tst_alias_files.moc"
