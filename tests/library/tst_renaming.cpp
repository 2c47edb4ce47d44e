/*
 * Checks what LibraryDisk::UpdateSongRiffFileName does to a library: the riff's folder takes the
 * new name behind its old number, and the aliases that resolve to that riff take it too, each
 * behind a number of its own. The tests build a FixtureLibrary, make riffs before the aliases that
 * need their paths, call the rename on a LibraryDisk and then look at folder listings, resolved
 * aliases or held paths. The PathRepointer handed to LibraryDisk is its journal, and the last test
 * subscribes to it so that paths kept in memory follow the renames.
 */
#include "LibraryFixture.h"

#include "library/AliasFile.h"
#include "library/AliasResolver.h"
#include "library/HeldReferences.h"
#include "library/LibraryDisk.h"
#include "library/PathRepointer.h"

#include "TestMain.h"

#include <QFile>

using namespace lumicord;
using test::FixtureLibrary;

class RenamingTest : public QObject {
    Q_OBJECT
private slots:
    void riffInNoSong();
    void everyAliasInEverySong();
    // Qt Test pairs a slot with its data by the name plus "_data" and calls the slot once for each
    // row, so a slot and its data function must be renamed together.
    void sameOrEmptyName_data();
    void sameOrEmptyName();
    void refusesNamesThatBreakTheLibrary_data();
    void refusesNamesThatBreakTheLibrary();
    void unknownRiffRenamesNothing();
    void heldReferencesFollow();
};

void RenamingTest::riffInNoSong()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    // The last argument is the alias's own number, apart from the riff's: riff "3-Other" gets the
    // alias "1-Other", which has to survive the rename of the other riff.
    f.alias(f.riff(3, QStringLiteral("Other")), f.folders.UnusedRiffsFolder, 1);
    const QString riff = f.riff(7, QStringLiteral("Blues lick"));
    f.alias(riff, f.folders.UnusedRiffsFolder, 2);

    QVERIFY(disk.UpdateSongRiffFileName(riff, QStringLiteral("Slow blues")));
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), (QStringList{"3-Other", "7-Slow blues"}));
    QCOMPARE(FixtureLibrary::names(f.folders.UnusedRiffsFolder), (QStringList{"1-Other", "2-Slow blues"}));
    const QString renamed = f.lib.path(QStringLiteral("3-RIFFS - ALL/7-Slow blues"));
    const QString alias = f.lib.path(QStringLiteral("4-RIFFS - UNUSED/2-Slow blues"));
    QCOMPARE(AliasResolver(f.lib.root()).resolveAlias(alias), std::optional<QString>(renamed));
    // The alias file also carries its target's name, number included. Renaming only the alias
    // would leave "7-Blues lick" inside it, so the content is checked as well as the file name.
    QCOMPARE(readAliasFile(alias)->name, QStringLiteral("7-Slow blues"));
}

void RenamingTest::everyAliasInEverySong()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QString riff = f.riff(4, QStringLiteral("Hook"));
    const QString lookalike = f.riff(5, QStringLiteral("Other"));
    QTemporaryDir outside;
    // The score bears the riff's name without being the riff, and it lies outside the library. A
    // rename that went by names alone would change the link to it.
    const QString score = QDir(outside.path()).filePath(QStringLiteral("Hook"));
    QVERIFY(QFile(score).open(QIODevice::WriteOnly));

    const QString first = f.song(true, 1, QStringLiteral("First"));
    f.alias(riff, first, 1);
    f.alias(lookalike, first, 2);
    f.alias(riff, first, 3); // used twice in one song
    const QString second = f.song(true, 2, QStringLiteral("Second"));
    f.alias(riff, second, 2);
    // Another riff's alias that carries the old name, and a link: neither is the riff.
    QVERIFY(FileItems::renameNoReplace(f.alias(lookalike, second, 1), QDir(second).filePath(QStringLiteral("1-Hook"))));
    f.link(score, second, 3);
    const QString third = f.song(false, 1, QStringLiteral("Third"));
    f.alias(riff, third, 1);
    f.alias(lookalike, f.folders.UnusedRiffsFolder, 1);

    QVERIFY(disk.UpdateSongRiffFileName(riff, QStringLiteral("Riff A")));
    QCOMPARE(FixtureLibrary::names(first), (QStringList{"1-Riff A", "2-Other", "3-Riff A"}));
    QCOMPARE(FixtureLibrary::names(second), (QStringList{"1-Hook", "2-Riff A", "3-Hook.lnk"}));
    QCOMPARE(FixtureLibrary::names(third), QStringList{"1-Riff A"});
    QCOMPARE(FixtureLibrary::names(f.folders.UnusedRiffsFolder), QStringList{"1-Other"});
    AliasResolver aliases(f.lib.root());
    // The lookalike's alias keeps both its name "1-Hook" and its target. What an alias resolves to
    // decides whether it is renamed, not the text of its name.
    QCOMPARE(aliases.resolveEntry(QDir(second).filePath(QStringLiteral("1-Hook"))), std::optional<QString>(lookalike));
    for (const QString &alias : {QDir(first).filePath(QStringLiteral("3-Riff A")), QDir(third).filePath(QStringLiteral("1-Riff A"))})
        QCOMPARE(aliases.resolveEntry(alias), std::optional<QString>(f.lib.path(QStringLiteral("3-RIFFS - ALL/4-Riff A"))));
}

void RenamingTest::sameOrEmptyName_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("folderAfter");
    QTest::addColumn<QString>("aliasAfter");

    QTest::newRow("same name") << "Blues" << "7-Blues" << "2-Blues";
    // An empty name is accepted and leaves number and dash, "7-" and "2-", so the entry still
    // counts as numbered.
    QTest::newRow("empty name") << "" << "7-" << "2-";
    QTest::newRow("dash inside") << "Blues - Slow" << "7-Blues - Slow" << "2-Blues - Slow";
}

void RenamingTest::sameOrEmptyName()
{
    QFETCH(QString, newName);
    QFETCH(QString, folderAfter);
    QFETCH(QString, aliasAfter);

    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QString riff = f.riff(7, QStringLiteral("Blues"));
    const QString song = f.song(true, 1, QStringLiteral("Song"));
    f.alias(f.riff(1, QStringLiteral("Intro")), song, 1);
    f.alias(riff, song, 2);

    QVERIFY(disk.UpdateSongRiffFileName(riff, newName));
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), (QStringList{"1-Intro", folderAfter}));
    QCOMPARE(FixtureLibrary::names(song), (QStringList{"1-Intro", aliasAfter}));
}

void RenamingTest::refusesNamesThatBreakTheLibrary_data()
{
    QTest::addColumn<QString>("newName");
    QTest::newRow("slash") << "../../elsewhere";
    QTest::newRow("semicolon") << "A;B";
    QTest::newRow("tab") << "A\tB";
    QTest::newRow("line break") << "A\nB";
}

void RenamingTest::refusesNamesThatBreakTheLibrary()
{
    QFETCH(QString, newName);
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QString riff = f.riff(7, QStringLiteral("Blues"));
    f.alias(riff, f.folders.UnusedRiffsFolder, 1);

    const FileResult result = disk.UpdateSongRiffFileName(riff, newName);
    // A refusal has to come with a message and before the first change: neither the riff's folder
    // nor its alias may carry any part of the new name.
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), QStringList{"7-Blues"});
    QCOMPARE(FixtureLibrary::names(f.folders.UnusedRiffsFolder), QStringList{"1-Blues"});
}

void RenamingTest::unknownRiffRenamesNothing()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    f.riff(7, QStringLiteral("Blues"));
    // Number 8 does not exist, although the name "Blues" does under 7. A riff that is not there
    // counts as success with nothing to do, not as an error.
    QVERIFY(disk.UpdateSongRiffFileName(f.lib.path(QStringLiteral("3-RIFFS - ALL/8-Blues")), QStringLiteral("X")));
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), QStringList{"7-Blues"});

    FixtureLibrary unbound(false);
    LibraryDisk noFolders(unbound.folders, journal);
    // The path leads to a real riff of the first library, but this LibraryDisk works with the
    // folders of the one built with false. The call succeeds and must leave the first library
    // alone.
    QVERIFY(noFolders.UpdateSongRiffFileName(f.lib.path(QStringLiteral("3-RIFFS - ALL/7-Blues")), QStringLiteral("X")));
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), QStringList{"7-Blues"});
}

void RenamingTest::heldReferencesFollow()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QString riff = f.riff(7, QStringLiteral("Blues"));
    const QString song = f.song(true, 3, QStringLiteral("Song"));
    f.lib.writeFile(QStringLiteral("3-RIFFS - ALL/7-Blues/1-Note.rtf"), "{\\rtf1}");

    auto open = std::make_shared<SongRiff>();
    open->SongRiffFolder = riff;
    auto slot = std::make_shared<RiffSlot>();
    slot->RiffFile = riff;
    slot->SlotFile = riff + QStringLiteral("/1-Note.rtf");
    open->Slot.append(slot);
    QString activeSong = song;
    // The open riff is held twice, directly and in the search result, and both share one object.
    // Its paths must come out right although it can be reached both ways.
    QList<SongRiffPtr> searchResult{open};
    // The lambda holds references to locals, so the renames must happen while these are alive. It
    // must also be subscribed before the first rename to hear of it.
    journal.subscribe([&](const PathMapping &mapping) {
        repointHeldReferences(mapping, {nullptr, &searchResult, open, &activeSong});
    });

    QVERIFY(disk.UpdateSongRiffFileName(riff, QStringLiteral("Slow")));
    // A song renamed through renameItem reaches the same subscriber, which is how activeSong
    // follows from "3-Song" to "3-Tune".
    QVERIFY(disk.renameItem(song, QDir(f.folders.CompletedSongsFolder).filePath(QStringLiteral("3-Tune"))));
    const QString renamed = f.lib.path(QStringLiteral("3-RIFFS - ALL/7-Slow"));
    QCOMPARE(open->SongRiffFolder, renamed);
    QCOMPARE(slot->RiffFile, renamed);
    QCOMPARE(slot->SlotFile, renamed + QStringLiteral("/1-Note.rtf"));
    // The note itself was not renamed, only the folder around it, so its new path must lead to the
    // real file.
    QVERIFY(QFileInfo::exists(slot->SlotFile));
    QCOMPARE(activeSong, f.lib.path(QStringLiteral("1-SONGS - COMPLETED/3-Tune")));
}

LUMICORD_TEST_MAIN_CORE(RenamingTest)
#include "tst_renaming.moc"
