#include "LibraryFixture.h"

#include "library/AliasResolver.h"
#include "library/LibraryDisk.h"
#include "library/PathRepointer.h"

#include "TestMain.h"

#include <QFile>

using namespace lumicord;
using test::FixtureLibrary;

namespace {

// The keywords of the riffs the entries of `folder` lead to, in listing order; empty when one leads
// to no riff.
QStringList keywordsLedTo(const FixtureLibrary &f, const QString &folder)
{
    QStringList keywords;
    AliasResolver aliases(f.lib.root());
    for (const QString &entry : FixtureLibrary::names(folder)) {
        SongRiff riff;
        riff.SongRiffFolder = aliases.resolveEntry(QDir(folder).filePath(entry)).value_or(QString());
        if (!OpenInfoFileToSongRiff(riff))
            return {};
        keywords << riff.Keywords;
    }
    return keywords;
}

} // namespace

class DeletingTest : public QObject {
    Q_OBJECT
private slots:
    void firstMatchOnlyThenRenumbered();
    void unusedAliasFoundByItsTarget();
    void riffFolderWithItsFiles();
    void notEmptySubFolderStays();
    void nothingMatchesStillRenumbers();
    void missingFolder();
    void neverFollowsLinks();
    void exactNameFirst_data();
    void exactNameFirst();
    void riffWithUnreadableNameIsKept();
    void aliasSpeltAsTheNameLeadingElsewhere_data();
    void aliasSpeltAsTheNameLeadingElsewhere();
};

void DeletingTest::firstMatchOnlyThenRenumbered()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QString chorus = f.riff(4, QStringLiteral("Chorus Riff"));
    const QString verse = f.riff(2, QStringLiteral("Verse"));
    const QString song = f.song(true, 1, QStringLiteral("Song"));
    f.alias(chorus, song, 1);
    f.alias(verse, song, 2);
    const QString lastChorus = f.alias(chorus, song, 3);
    QFile::setPermissions(lastChorus, QFile::permissions(lastChorus) | QFile::ExeOwner); // marks the file

    QVERIFY(disk.DeleteFolderFromDisk(song, QStringLiteral("4-chorus riff")));
    QCOMPARE(FixtureLibrary::names(song), (QStringList{"1-Verse", "2-Chorus Riff"}));
    // The alias that stayed is the second of the two, and the riff folder is untouched.
    QVERIFY(QFile::permissions(QDir(song).filePath(QStringLiteral("2-Chorus Riff"))) & QFile::ExeOwner);
    AliasResolver aliases(f.lib.root());
    QCOMPARE(aliases.resolveEntry(QDir(song).filePath(QStringLiteral("2-Chorus Riff"))), std::optional<QString>(chorus));
    QCOMPARE(aliases.resolveEntry(QDir(song).filePath(QStringLiteral("1-Verse"))), std::optional<QString>(verse));
    QVERIFY(QFileInfo(chorus).isDir());
    QVERIFY(QFileInfo::exists(chorus + QStringLiteral("/info.txt")));
}

void DeletingTest::unusedAliasFoundByItsTarget()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    f.alias(f.riff(5, QStringLiteral("A")), f.folders.UnusedRiffsFolder, 1);
    const QString b = f.riff(9, QStringLiteral("B"));
    f.alias(b, f.folders.UnusedRiffsFolder, 2);
    f.alias(f.riff(2, QStringLiteral("C")), f.folders.UnusedRiffsFolder, 3);

    QVERIFY(disk.DeleteFolderFromDisk(f.folders.UnusedRiffsFolder, QStringLiteral("9-B")));
    QCOMPARE(FixtureLibrary::names(f.folders.UnusedRiffsFolder), (QStringList{"1-A", "2-C"}));
    QVERIFY(QFileInfo(b).isDir());
}

void DeletingTest::riffFolderWithItsFiles()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    QTemporaryDir outside;
    const QString score = QDir(outside.path()).filePath(QStringLiteral("Score.pdf"));
    QVERIFY(QFile(score).open(QIODevice::WriteOnly));
    f.riff(1, QStringLiteral("Intro"));
    const QString riff = f.riff(2, QStringLiteral("Lick"));
    f.lib.writeFile(QStringLiteral("3-RIFFS - ALL/2-Lick/1-Note.rtf"), "{\\rtf1}");
    f.link(score, riff, 2);
    f.riff(3, QStringLiteral("Outro"));

    QVERIFY(disk.DeleteFolderFromDisk(f.folders.AllRiffsFolder, QStringLiteral("2-Lick")));
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), (QStringList{"1-Intro", "2-Outro"}));
    QVERIFY(QFileInfo::exists(score));
}

void DeletingTest::notEmptySubFolderStays()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    f.riff(2, QStringLiteral("Nested"));
    f.lib.writeFile(QStringLiteral("3-RIFFS - ALL/2-Nested/Extras/take.mov"), "movie");
    f.riff(5, QStringLiteral("After"));

    const FileResult result = disk.DeleteFolderFromDisk(f.folders.AllRiffsFolder, QStringLiteral("2-Nested"));
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QLatin1String("Extras")), qPrintable(result.error));
    // Only one level is emptied: what lies deeper stays, and so does the riff folder.
    QVERIFY(QFileInfo::exists(f.lib.path(QStringLiteral("3-RIFFS - ALL/1-Nested/Extras/take.mov"))));
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), (QStringList{"1-Nested", "2-After"}));
}

void DeletingTest::nothingMatchesStillRenumbers()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    f.riff(1, QStringLiteral("A"));
    f.riff(3, QStringLiteral("B"));
    // An alias whose target is gone neither matches nor stops the search.
    f.lib.writeFile(QStringLiteral("4-RIFFS - UNUSED/1-Gone"), "lumicord-alias 1\nrelative=3-RIFFS - ALL/7-Gone\n");

    QVERIFY(disk.DeleteFolderFromDisk(f.folders.AllRiffsFolder, QStringLiteral("9-None")));
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), (QStringList{"1-A", "2-B"}));
    QVERIFY(disk.DeleteFolderFromDisk(f.folders.UnusedRiffsFolder, QStringLiteral("7-Gone")));
    QCOMPARE(FixtureLibrary::names(f.folders.UnusedRiffsFolder), QStringList{"1-Gone"});
}

void DeletingTest::missingFolder()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    QVERIFY(disk.DeleteFolderFromDisk(QString(), QStringLiteral("1-A")));
    QVERIFY(disk.DeleteFolderFromDisk(f.lib.path(QStringLiteral("none")), QStringLiteral("1-A")));
}

void DeletingTest::neverFollowsLinks()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    QTemporaryDir outside;
    const QString kept = QDir(outside.path()).filePath(QStringLiteral("kept.txt"));
    QVERIFY(QFile(kept).open(QIODevice::WriteOnly));
    f.riff(1, QStringLiteral("Linked"));
    QVERIFY(QFile::link(outside.path(), f.lib.path(QStringLiteral("3-RIFFS - ALL/1-Linked/outside"))));

    QVERIFY(disk.DeleteFolderFromDisk(f.folders.AllRiffsFolder, QStringLiteral("1-Linked")));
    QVERIFY(FixtureLibrary::names(f.folders.AllRiffsFolder).isEmpty());
    QVERIFY(QFileInfo::exists(kept));
}

void DeletingTest::exactNameFirst_data()
{
    QTest::addColumn<QStringList>("riffs");    // riff folders "<n>-<name>", each with its name as keywords
    QTest::addColumn<QStringList>("songRiffs"); // riffs with an alias in the song, in order
    QTest::addColumn<bool>("inSong");           // delete from the song, else from "3-RIFFS - ALL"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("keywordsLeft"); // keywords of the riffs the folder leads to afterwards

    QTest::newRow("riff spelt exactly, though another comes first")
        << QStringList{"3-B", "3-b"} << QStringList() << false << "3-b" << QStringList{"B"};
    QTest::newRow("the other one") << QStringList{"3-B", "3-b"} << QStringList() << false << "3-B" << QStringList{"b"};
    QTest::newRow("letter case ignored when nothing is spelt so")
        << QStringList{"3-B", "4-C"} << QStringList() << false << "3-b" << QStringList{"C"};
    QTest::newRow("alias spelt exactly") << QStringList{"3-B", "3-b"} << QStringList{"3-B", "3-b"} << true << "3-b"
                                         << QStringList{"B"};
    QTest::newRow("the song holds only the other riff")
        << QStringList{"3-B", "3-b"} << QStringList{"3-b"} << true << "3-B" << QStringList{"b"};
}

void DeletingTest::exactNameFirst()
{
    QFETCH(QStringList, riffs);
    QFETCH(QStringList, songRiffs);
    QFETCH(bool, inSong);
    QFETCH(QString, name);
    QFETCH(QStringList, keywordsLeft);

    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QString song = f.song(false, 1, QStringLiteral("Song"));
    for (const QString &riff : riffs) {
        const QString part = GlobalFunctions::RemoveLeadingNumberAndDash(riff);
        f.riff(leadingNumberOfName(riff), part, 0, part);
    }
    for (qsizetype i = 0; i < songRiffs.size(); ++i)
        f.alias(f.lib.path(QStringLiteral("3-RIFFS - ALL/") + songRiffs.at(i)), song, int(i) + 1);

    const QString folder = inSong ? song : f.folders.AllRiffsFolder;
    QVERIFY(disk.DeleteFolderFromDisk(folder, name));
    QCOMPARE(keywordsLedTo(f, folder), keywordsLeft);
}

void DeletingTest::aliasSpeltAsTheNameLeadingElsewhere_data()
{
    QTest::addColumn<QList<int>>("songRiffs"); // the riffs aliased in the song, in order: 0 "2-X", 1 "5-X", 2 "3-Y"
    QTest::addColumn<QStringList>("keywordsLeft");

    // "2-X" is deleted from the song: the first alias in listing order that leads to the riff goes,
    // whatever the alias is called.
    QTest::newRow("an alias listed before it leads there") << QList<int>{0, 1} << QStringList{"five"};
    QTest::newRow("it leads there itself") << QList<int>{2, 0} << QStringList{"three"};
    QTest::newRow("only an alias listed after it leads there") << QList<int>{2, 1, 0} << QStringList{"three", "five"};
}

void DeletingTest::aliasSpeltAsTheNameLeadingElsewhere()
{
    QFETCH(QList<int>, songRiffs);
    QFETCH(QStringList, keywordsLeft);
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QStringList riffs{f.riff(2, QStringLiteral("X"), 0, QStringLiteral("two")),
                            f.riff(5, QStringLiteral("X"), 0, QStringLiteral("five")),
                            f.riff(3, QStringLiteral("Y"), 0, QStringLiteral("three"))};
    const QString song = f.song(true, 1, QStringLiteral("Song"));
    for (qsizetype i = 0; i < songRiffs.size(); ++i)
        f.alias(riffs.at(songRiffs.at(i)), song, int(i) + 1);

    QVERIFY(disk.DeleteFolderFromDisk(song, QStringLiteral("2-X")));
    QCOMPARE(keywordsLedTo(f, song), keywordsLeft);
    for (const QString &riff : riffs)
        QVERIFY(QFileInfo(riff).isDir());
}

void DeletingTest::riffWithUnreadableNameIsKept()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QString verse = f.riff(1, QStringLiteral("Verse"));
    f.lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Verse/1-Note.rtf"), "note");
    const test::RawNamedEntry take(verse, "2-Voix enregistr\xe9" "e.aif", false);

    const FileResult result = disk.DeleteFolderFromDisk(f.folders.AllRiffsFolder, QStringLiteral("1-Verse"));
    QVERIFY(!result);
    QVERIFY2(result.error.contains(QLatin1Char('"') + verse + QLatin1Char('"')), qPrintable(result.error));
    // Nothing half done: the riff keeps every file.
    QCOMPARE(FixtureLibrary::names(verse), (QStringList{"1-Note.rtf", "info.txt"}));
    QCOMPARE(FileItems::listEntries(verse).undecodable.size(), 1);
}

LUMICORD_TEST_MAIN_CORE(DeletingTest)
#include "tst_deleting.moc"
