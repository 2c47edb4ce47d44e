// New riffs and songs, riffs leaving songs, deleting a riff everywhere, import, export and linked
// files: the disk listings before and after each operation on a small library built in code, and
// the list compared with a list rebuilt from disk afterwards.

#include "LibraryFixture.h"
#include "TestMain.h"

#include "../librarylist/ListTrees.h"

#include "library/AliasFile.h"
#include "library/AliasResolver.h"
#include "library/LibraryDisk.h"
#include "library/LibraryStorage.h"
#include "library/LibraryWriter.h"
#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <chrono>
#include <csignal>
#include <future>
#include <sys/stat.h>
#include <sys/resource.h>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// The list, the disk and the database over one fixture library, as the window holds them.
struct Library {
    // Members are built in the order of their declaration, not of this list: the fixture, journal,
    // writer and database exist before the disk or the list that takes them. The list is filled
    // here from a library still without riffs, so a test that adds some has to call rebuild()
    // before it looks for rows.
    Library()
        : disk(fix.folders, journal, &writer)
        , list(fix.folders, database, journal)
    {
        list.PopulateLibraryListbox();
    }

    void rebuild() { list.PopulateLibraryListbox(); }
    // The search result goes in by address, so operations can remove records from it;
    // deleteWhileSearchResultShown reads the outcome from the same member.
    LibraryStorage storage() { return LibraryStorage{list, disk, database, &search}; }
    LibraryRowModel &rows() { return list.LibraryListbox(); }
    // Without a name this is the path of the folder of all riffs itself, since QDir::filePath
    // returns the directory for an empty name.
    QString all(const QString &name = QString()) const { return QDir(fix.folders.AllRiffsFolder).filePath(name); }
    QString unused() const { return fix.folders.UnusedRiffsFolder; }

    // The first shown row of that name and kind; -1 when none.
    int row(const QString &name, QLatin1StringView kind) const
    {
        return list.GetLibraryListRowContainingNameAndType(name, kind);
    }
    // The row is looked up by name on each call because opening a folder shifts the indexes below
    // it. Only shown rows are found, so parents must be opened first: "SONGS - COMPLETED" before
    // the song "Ballad" inside it.
    void expand(const QString &name, QLatin1StringView kind = RowKind::Folder)
    {
        rows().setExpanded(row(name, kind), true);
    }

    // The list as its rows hold it, a new riff's date and time cut to the date a build gives.
    QStringList tree()
    {
        // Alias files may still be rewritten in the background after an operation returns, so both
        // sides of a comparison with rebuilt() wait for the writer first.
        writer.waitUntilIdle();
        QStringList lines = treeOf(rows());
        // Turns ";2026-03-04 17:05:09;" into ";2026-03-04;". A row made by CreateNewRiffEntry
        // shows the time of day, a row built from disk only the date, and without the cut the two
        // would differ in every test that makes a riff.
        static const QRegularExpression dateTime(QStringLiteral(";(\\d{4}-\\d\\d-\\d\\d) \\d\\d:\\d\\d:\\d\\d;"));
        for (QString &line : lines)
            line.replace(dateTime, QStringLiteral(";\\1;"));
        return lines;
    }
    // Builds a second tree from the folders alone, taking nothing from the rows in memory. A row
    // that an operation forgot to change therefore shows as a difference from tree().
    QStringList rebuilt()
    {
        writer.waitUntilIdle();
        return rebuiltTree(fix.folders);
    }

    // The order of these members matters: journal and writer are handed to disk, and database and
    // journal to list, so they have to stand above them. Destruction runs the other way, which
    // lets the list and the disk go before what they were given.
    FixtureLibrary fix;
    PathRepointer journal;
    LibraryWriter writer;
    LibraryDisk disk;
    SongRiffDatabase database;
    LibraryList list;
    QList<SongRiffPtr> search;
};

// Every alias in `folder`, as "<alias name> -> <riff folder name>" ("-> none" when it leads nowhere).
QStringList aliasesIn(const QString &root, const QString &folder)
{
    // The names keep the order of entryNames, and the tests compare them as ordered lists. An
    // entry the resolver cannot follow is still listed, as "-> none", so a dangling alias or a
    // stray file does not go unseen.
    QStringList found;
    AliasResolver resolver(root);
    for (const QString &name : FileItems::entryNames(folder)) {
        const auto target = resolver.resolveEntry(QDir(folder).filePath(name));
        found << name + QStringLiteral(" -> ") + (target ? QFileInfo(*target).fileName() : QStringLiteral("none"));
    }
    return found;
}

// Also used for files inside the library. The returned path is cleaned, so "<root>/../outside/x"
// comes back without the "..", which linkedFileInSong needs when it compares the path with the one
// an alias recorded. A failed write ends the whole program, as no later check would mean anything.
QString writeOutside(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    const QString path = QDir::cleanPath(QDir(folder).filePath(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestStorage : public QObject {
    Q_OBJECT
private slots:
    void numberedOnlyForNewItems_data();
    void numberedOnlyForNewItems();
    void newSongAfterUnnumberedName();
    void newRiff_data();
    void newRiff();
    void newRiffFailureLeavesNothing();
    void newRiffNameLength_data();
    void newRiffNameLength();
    void newSong();
    void riffInTwoSongsAndUnusedDeletedEverywhere();
    void riffOnlyInASongDeletedEverywhere();
    void renumberedAliasesFollowTheirRiffs_data();
    void renumberedAliasesFollowTheirRiffs();
    void riffLeavingSong_data();
    void riffLeavingSong();
    void removeFromUnused();
    void deleteWhileSearchResultShown();
    void importNames_data();
    void importNames();
    void importSameFileTwice();
    void importFailingCopyLeavesNothing();
    void importCancelledLeavesNothing();
    void importRefusesWhatIsNoPlainFile_data();
    void importRefusesWhatIsNoPlainFile();
    void exportRefused_data();
    void exportRefused();
    void exportCopiesPlainFilesAndLinkedContent();
    void exportCancelledLeavesNothing();
    void linkedFileInSong();
};

void TestStorage::numberedOnlyForNewItems_data()
{
    QTest::addColumn<QStringList>("names");
    // In this column -1 stands for "no number can be given", which nextNumberInFolder reports as
    // an empty optional.
    QTest::addColumn<qint64>("next");
    QTest::newRow("empty") << QStringList() << qint64(1);
    QTest::newRow("gap kept") << QStringList{"1-A", "2-B", "5-C"} << qint64(6);
    // Only 1-A counts, so the next number is 2. Digits must start the name and be followed at once
    // by a hyphen, which "2024 Tour setlist" and "temp-9-X" do not meet, and zero is not taken as
    // a number.
    QTest::newRow("unnumbered names take no part")
        << QStringList{"1-A", "2024 Tour setlist", "temp-9-X", "0-Zero", "x-9"} << qint64(2);
    // 4294967296 is 2 to the power of 32; a 32-bit number would wrap here and could give out a
    // number already in use.
    QTest::newRow("beyond 32 bits") << QStringList{"1-A", "4294967296-B"} << qint64(4294967297);
    // This is the largest signed 64-bit value, so adding one would overflow. The answer has to be
    // no number, not a negative one.
    QTest::newRow("at the 64-bit end") << QStringList{"9223372036854775807-A"} << qint64(-1);
    // These digits do not fit 64 bits at all. The name is not passed over like an unnumbered one,
    // which would give 2 less than what stands there; it blocks numbering.
    QTest::newRow("beyond 64 bits") << QStringList{"99999999999999999999-A"} << qint64(-1);
}

void TestStorage::numberedOnlyForNewItems()
{
    QFETCH(QStringList, names);
    QFETCH(qint64, next);
    TempLibrary lib;
    const QString folder = lib.makeFolder(QStringLiteral("f"));
    for (const QString &name : names)
        lib.makeFolder(QStringLiteral("f/") + name);
    const auto number = nextNumberInFolder(folder);
    QCOMPARE(number.value_or(-1), next);
}

void TestStorage::newSongAfterUnnumberedName()
{
    Library l;
    // If the leading 2024 were read as a number, the new song would become 2025. Only 1-Blues
    // counts, so it becomes 2.
    l.fix.lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS/2024 Tour setlist"));
    l.fix.song(false, 1, QStringLiteral("Blues"));
    l.rebuild();
    auto storage = l.storage();
    QVERIFY(CreateNewSongEntry(storage, QStringLiteral("Untitled Song 1")));
    QCOMPARE(FixtureLibrary::names(l.fix.folders.InProgressSongsFolder),
             (QStringList{"1-Blues", "2-Untitled Song 1", "2024 Tour setlist"}));
}

void TestStorage::newRiff_data()
{
    // The selection decides where the alias of the new riff goes: into the song when the song or a
    // riff within it is selected, and otherwise into the unused riffs. The two list columns hold
    // the expected names in either folder afterwards.
    QTest::addColumn<QString>("select"); // "" nothing, "song", "riffInSong", "unusedRiff", "top"
    QTest::addColumn<bool>("unusedExpanded");
    QTest::addColumn<QStringList>("song");
    QTest::addColumn<QStringList>("unused");
    QTest::newRow("nothing selected") << QString() << false
                                      << QStringList{"1-Verse", "2-Chorus", "3-Lick"}
                                      << QStringList{"1-Solo", "2-Riff 9"};
    QTest::newRow("nothing selected, unused shown") << QString() << true
                                                    << QStringList{"1-Verse", "2-Chorus", "3-Lick"}
                                                    << QStringList{"1-Solo", "2-Riff 9"};
    // The song holds three aliases, so the new one is number 4, though the riff folder itself
    // becomes number 7. Each folder counts for itself.
    QTest::newRow("song selected") << QStringLiteral("song") << false
                                   << QStringList{"1-Verse", "2-Chorus", "3-Lick", "4-Riff 9"}
                                   << QStringList{"1-Solo"};
    QTest::newRow("riff in song selected") << QStringLiteral("riffInSong") << true
                                           << QStringList{"1-Verse", "2-Chorus", "3-Lick", "4-Riff 9"}
                                           << QStringList{"1-Solo"};
    QTest::newRow("riff of the unused selected") << QStringLiteral("unusedRiff") << true
                                                 << QStringList{"1-Verse", "2-Chorus", "3-Lick"}
                                                 << QStringList{"1-Solo", "2-Riff 9"};
    QTest::newRow("top folder selected") << QStringLiteral("top") << false
                                         << QStringList{"1-Verse", "2-Chorus", "3-Lick"}
                                         << QStringList{"1-Solo", "2-Riff 9"};
}

void TestStorage::newRiff()
{
    QFETCH(QString, select);
    QFETCH(bool, unusedExpanded);
    QFETCH(QStringList, song);
    QFETCH(QStringList, unused);
    Library l;
    const QString verse = l.fix.riff(1, QStringLiteral("Verse"));
    const QString chorus = l.fix.riff(2, QStringLiteral("Chorus"));
    // Numbers 3 and 4 are left free on purpose, to tell "one after the highest" from "first free
    // number".
    const QString lick = l.fix.riff(5, QStringLiteral("Lick"));
    const QString solo = l.fix.riff(6, QStringLiteral("Solo"));
    const QString songFolder = l.fix.song(true, 1, QStringLiteral("Ballad"));
    l.fix.alias(verse, songFolder, 1);
    l.fix.alias(chorus, songFolder, 2);
    l.fix.alias(lick, songFolder, 3);
    l.fix.alias(solo, l.unused(), 1);
    l.rebuild();
    l.expand(QStringLiteral("SONGS - COMPLETED"));
    if (unusedExpanded)
        l.expand(QStringLiteral("RIFFS - UNUSED"));
    // An empty value matches no branch and leaves nothing selected. Each lookup depends on what is
    // shown: "Lick" is found inside the song because Ballad has been opened and the folder of all
    // riffs is still closed, and "Solo" is found because that row of the table opens the unused
    // riffs.
    if (select == QLatin1String("song")) {
        l.rows().setListIndex(l.row(QStringLiteral("Ballad"), RowKind::Song));
    } else if (select == QLatin1String("riffInSong")) {
        l.expand(QStringLiteral("Ballad"), RowKind::Song);
        l.rows().setListIndex(l.row(QStringLiteral("Lick"), RowKind::SongRiff));
    } else if (select == QLatin1String("unusedRiff")) {
        l.rows().setListIndex(l.row(QStringLiteral("Solo"), RowKind::SongRiff));
    } else if (select == QLatin1String("top")) {
        l.rows().setListIndex(l.row(QStringLiteral("SONGS - IN PROGRESS"), RowKind::Folder));
    }

    auto storage = l.storage();
    // A fixed date and time, so that the cell with the creation date can be compared exactly.
    const NewRiffEntry made = CreateNewRiffEntry(storage, QStringLiteral("Riff 9"), QDateTime(QDate(2026, 3, 4), QTime(17, 5, 9)));
    QVERIFY2(made.result, qPrintable(made.result.error));

    // The riff folder takes the number after the highest, the gap is not filled.
    QCOMPARE(FixtureLibrary::names(l.all()), (QStringList{"1-Verse", "2-Chorus", "5-Lick", "6-Solo", "7-Riff 9"}));
    QCOMPARE(FixtureLibrary::names(songFolder), song);
    QCOMPARE(FixtureLibrary::names(l.unused()), unused);
    // The alias has its own number and the riff's name, and leads to the riff folder: "4-Riff 9 ->
    // 7-Riff 9" in the song, "2-Riff 9 -> 7-Riff 9" among the unused riffs.
    QCOMPARE(aliasesIn(l.fix.lib.root(), made.aliasFolder).last(), QStringLiteral("%1-Riff 9 -> 7-Riff 9").arg(
                                                                     made.aliasFolder == songFolder ? 4 : 2));
    // The new riff's row under "RIFFS - ALL" is selected and shows the time of day.
    const int selected = l.rows().ListIndex();
    QCOMPARE(l.rows().Cell(selected, RowField::Name), QStringLiteral("Riff 9"));
    QCOMPARE(l.rows().Cell(selected, RowField::CreationDate), QStringLiteral("2026-03-04 17:05:09"));
    QCOMPARE(l.rows().CellTag(selected)->parentRow()->GetRowData().value(0), QStringLiteral("RIFFS - ALL"));
    QVERIFY(l.rows().Expanded(l.row(QStringLiteral("RIFFS - ALL"), RowKind::Folder)));
    // Selecting the new row opens the folder of all riffs, but the unused riffs stay open or
    // closed as they were, even when the new alias went there.
    QCOMPARE(l.rows().Expanded(l.row(QStringLiteral("RIFFS - UNUSED"), RowKind::Folder)), unusedExpanded);
    QCOMPARE(l.database.riffs().last(), made.riff);
    QCOMPARE(made.riff->SongRiffFolder, l.all(QStringLiteral("7-Riff 9")));
    QCOMPARE(made.riff->Genre, QStringLiteral("Unspecified"));

    // Once the caller wrote the info file, the list is the one a build gives.
    QVERIFY(SaveSongRiffInfoFile(*made.riff, FileItems::identityOf(made.riff->SongRiffFolder)));
    const QStringList tree = l.tree();
    const QStringList rebuilt = l.rebuilt();
    // Both lists are printed whole, because QCOMPARE reports only the first place where two lists
    // differ.
    if (tree != rebuilt)
        qWarning() << tree << rebuilt;
    QCOMPARE(tree, rebuilt);
}

void TestStorage::newRiffFailureLeavesNothing()
{
    Library l;
    l.fix.riff(1, QStringLiteral("Verse"));
    // An entry in the way of the alias maker's first name: no alias can be made.
    writeOutside(l.unused(), QStringLiteral("TempName alias"), "user's file");
    l.rebuild();
    // Taken after the rebuild, so the obstructing entry is already part of the state that has to
    // come back.
    const QStringList before = l.tree();
    auto storage = l.storage();
    const NewRiffEntry made = CreateNewRiffEntry(storage, QStringLiteral("Riff 2"), QDateTime::currentDateTime());
    // A failure must undo everything: no record is handed out, no 2-Riff 2 folder stays, the
    // obstructing file is kept, and the rows and the database are as they were. A folder left
    // behind would turn up as a riff at the next build.
    QVERIFY(!made.result);
    QVERIFY(!made.result.error.isEmpty());
    QVERIFY(!made.riff);
    QCOMPARE(FixtureLibrary::names(l.all()), QStringList{"1-Verse"});
    QCOMPARE(FixtureLibrary::names(l.unused()), QStringList{"TempName alias"});
    QCOMPARE(l.tree(), before);
    QCOMPARE(l.database.size(), 1);
}

void TestStorage::newRiffNameLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    // The longest name taken is 245 bytes, which leaves 10 of the usual 255 for what the library
    // adds around it.
    QTest::newRow("245 bytes") << QString(245, QLatin1Char('a')) << true;
    QTest::newRow("246 bytes") << QString(246, QLatin1Char('a')) << false;
    QTest::newRow("250 bytes") << QString(250, QLatin1Char('a')) << false;
    // 122 letters of two bytes make 244 bytes and are taken; 123 make 246 and are refused.
    // Counting letters would let both through.
    QTest::newRow("122 two-byte letters") << QString(122, QChar(0x00E9)) << true;
    QTest::newRow("123 two-byte letters") << QString(123, QChar(0x00E9)) << false;
}

void TestStorage::newRiffNameLength()
{
    // A name is refused as it is typed when the library could not give it its number, its
    // aliases and its temporary names on disk; one that is taken gets every one of them.
    QFETCH(QString, name);
    QFETCH(bool, taken);
    Library l;
    l.fix.riff(1, QStringLiteral("Verse"));
    l.rebuild();
    const QStringList before = l.tree();
    auto storage = l.storage();
    const NewRiffEntry made = CreateNewRiffEntry(storage, name, QDateTime::currentDateTime());
    QCOMPARE(bool(made.result), taken);
    if (!taken) {
        QVERIFY2(made.result.error.startsWith(QLatin1String("The name is too long")), qPrintable(made.result.error));
        QCOMPARE(FixtureLibrary::names(l.all()), QStringList{"1-Verse"});
        QCOMPARE(l.tree(), before);
        // A refused name has no record, so made.riff must not be used below.
        return;
    }
    // The name is kept in full behind its number; it is not shortened to fit. The info file and
    // the rebuild then go through further file names made for the same riff.
    QCOMPARE(FixtureLibrary::names(l.all()), (QStringList{"1-Verse", "2-" + name}));
    QVERIFY(SaveSongRiffInfoFile(*made.riff, FileItems::identityOf(made.riff->SongRiffFolder)));
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestStorage::newSong()
{
    Library l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    const QString completed = l.fix.song(true, 1, QStringLiteral("Ballad"));
    l.fix.alias(riff, completed, 1);
    // The only song in progress has number 3, so the new one becomes 4 and the free numbers 1 and
    // 2 stay free.
    l.fix.song(false, 3, QStringLiteral("Waltz"));
    l.rebuild();
    l.expand(QStringLiteral("SONGS - COMPLETED"));
    l.expand(QStringLiteral("Ballad"), RowKind::Song);
    // A riff within a completed song is selected, which would draw a new riff into that song. A
    // new song must ignore it and go to the songs in progress.
    l.rows().setListIndex(l.row(QStringLiteral("Verse"), RowKind::SongRiff));

    auto storage = l.storage();
    QVERIFY(CreateNewSongEntry(storage, QStringLiteral("Untitled Song 1")));
    QCOMPARE(FixtureLibrary::names(l.fix.folders.InProgressSongsFolder), (QStringList{"3-Waltz", "4-Untitled Song 1"}));
    QCOMPARE(FixtureLibrary::names(completed), QStringList{"1-Verse"});
    const int selected = l.rows().ListIndex();
    QCOMPARE(l.rows().Cell(selected, RowField::Name), QStringLiteral("Untitled Song 1"));
    QCOMPARE(l.rows().Cell(selected, RowField::Kind), QStringLiteral("Song"));
    // This folder was closed before the call; it has to open, or the new song's row could not be
    // shown as selected.
    QVERIFY(l.rows().Expanded(l.row(QStringLiteral("SONGS - IN PROGRESS"), RowKind::Folder)));
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestStorage::riffInTwoSongsAndUnusedDeletedEverywhere()
{
    Library l;
    const QString a = l.fix.riff(1, QStringLiteral("A"));
    const QString b = l.fix.riff(2, QStringLiteral("B"));
    const QString c = l.fix.riff(3, QStringLiteral("C"));
    const QString done = l.fix.song(true, 1, QStringLiteral("Done"));
    const QString going = l.fix.song(false, 1, QStringLiteral("Going"));
    l.fix.alias(a, done, 1);
    l.fix.alias(b, done, 2);
    l.fix.alias(b, going, 1);
    l.fix.alias(c, going, 2);
    l.fix.alias(b, l.unused(), 1);
    l.rebuild();
    l.expand(QStringLiteral("SONGS - COMPLETED"));
    l.expand(QStringLiteral("Done"), RowKind::Song);
    l.expand(QStringLiteral("RIFFS - ALL"));
    l.expand(QStringLiteral("RIFFS - UNUSED"));
    // Position 2 is riff C, held here as some other part of the program might hold it. The
    // deletion must change this same record, not replace it, so that the holder sees the new
    // folder path.
    const SongRiffPtr openC = l.database.at(2);
    // The alias batch goes to the writer only once rows and records follow the renames.
    std::optional<bool> writerIdleWhileRepointing;
    // The optional tells three cases apart. Still empty means that no mapping was announced, false
    // that the writer was already busy when the announcement came, and only true passes.
    l.journal.subscribe([&](const PathMapping &) { writerIdleWhileRepointing = l.writer.isIdle(); });

    auto storage = l.storage();
    QVERIFY(DeleteSongRiffEverywhere(storage, b));
    QCOMPARE(writerIdleWhileRepointing, std::optional<bool>(true));
    // The aliases of renumbered riffs are rewritten in the background, each through a
    // temporary file beside it: the folders are read once that is done.
    l.writer.waitUntilIdle();
    // With 2-B gone, 3-C becomes 2-C. In the song "Going" the alias of C moves from 2 to 1 by that
    // folder's own numbering, and so reads "1-C -> 2-C".
    QCOMPARE(FixtureLibrary::names(l.all()), (QStringList{"1-A", "2-C"}));
    QCOMPARE(aliasesIn(l.fix.lib.root(), done), QStringList{"1-A -> 1-A"});
    QCOMPARE(aliasesIn(l.fix.lib.root(), going), QStringList{"1-C -> 2-C"});
    QCOMPARE(FixtureLibrary::names(l.unused()), QStringList());
    QCOMPARE(l.database.size(), 2);
    QCOMPARE(openC->SongRiffFolder, l.all(QStringLiteral("2-C")));
    QCOMPARE(l.tree(), l.rebuilt());
    // The aliases rewritten in the background record the renumbered riff.
    QCOMPARE(readAliasFile(QDir(going).filePath(QStringLiteral("1-C")))->relative,
             QStringLiteral("3-RIFFS - ALL/2-C"));
}

void TestStorage::riffOnlyInASongDeletedEverywhere()
{
    // Leaving its last song, the riff would belong among the unused riffs; it is going, so the
    // unused folder keeps only the other riffs, renumbered as they stood.
    Library l;
    const QString a = l.fix.riff(1, QStringLiteral("A"));
    const QString b = l.fix.riff(2, QStringLiteral("B"));
    const QString c = l.fix.riff(3, QStringLiteral("C"));
    const QString song = l.fix.song(true, 1, QStringLiteral("Song"));
    l.fix.alias(b, song, 1);
    l.fix.alias(a, song, 2);
    // The only unused riff has number 2, so there is a gap before it. Although no alias is removed
    // from this folder, it ends up as 1-C, leading to the riff folder that went from 3-C to 2-C.
    l.fix.alias(c, l.unused(), 2);
    l.rebuild();
    l.expand(QStringLiteral("RIFFS - UNUSED"));
    l.expand(QStringLiteral("SONGS - COMPLETED"));

    auto storage = l.storage();
    QVERIFY(DeleteSongRiffEverywhere(storage, b));
    // The aliases of renumbered riffs are rewritten in the background, each through a
    // temporary file beside it: the folders are read once that is done.
    l.writer.waitUntilIdle();
    QCOMPARE(FixtureLibrary::names(l.all()), (QStringList{"1-A", "2-C"}));
    QCOMPARE(aliasesIn(l.fix.lib.root(), song), QStringList{"1-A -> 1-A"});
    QCOMPARE(aliasesIn(l.fix.lib.root(), l.unused()), QStringList{"1-C -> 2-C"});
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestStorage::renumberedAliasesFollowTheirRiffs_data()
{
    QTest::addColumn<QString>("kind");
    // The other two rows each spoil one of the two ways in which an alias can find its riff: the
    // restored library makes the recorded inodes wrong, the stale alias has a wrong path.
    QTest::newRow("aliases up to date") << "plain";
    QTest::newRow("restored library: every inode new") << "restored";
    QTest::newRow("alias whose recorded path is out of date") << "stale path";
}

void TestStorage::renumberedAliasesFollowTheirRiffs()
{
    QFETCH(QString, kind);
    Library l;
    const QString a = l.fix.riff(1, QStringLiteral("A"));
    const QString b = l.fix.riff(2, QStringLiteral("B"));
    const QString c = l.fix.riff(3, QStringLiteral("C"));
    const QString song = l.fix.song(true, 1, QStringLiteral("Song"));
    l.fix.alias(c, song, 1);
    const QString toB = l.fix.alias(b, song, 2);
    l.fix.alias(b, l.unused(), 1);
    Q_UNUSED(a);
    if (kind == QLatin1String("restored")) {
        // The library is copied beside itself, deleted and copied back. Paths and contents return
        // as they were, but the folders are new ones, so the inodes the aliases recorded belong to
        // nothing here.
        const QString backup = QDir::cleanPath(l.fix.lib.root() + QStringLiteral("/../backup"));
        QVERIFY(FileItems::copyNoOverwrite(l.fix.lib.root(), backup));
        QVERIFY(FileItems::deleteTree(l.fix.lib.root()));
        QVERIFY(FileItems::copyNoOverwrite(backup, l.fix.lib.root()));
    } else if (kind == QLatin1String("stale path")) {
        // B was renamed outside the program after its alias was written: the alias names a path
        // that is gone, and finds B by its inode.
        AliasRecord record = *readAliasFile(toB);
        // No folder of this name exists, while the inode in the record is still that of 2-B.
        // Following the path alone would lose the riff when it is renumbered.
        record.relative = QStringLiteral("3-RIFFS - ALL/7-Old B");
        QFile file(toB);
        // The file closes at the end of this block, so the changed record is on disk before the
        // rebuild and the deletion read it.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(aliasFileContents(record));
    }
    l.rebuild();
    // Goes straight to the disk layer, without the rows. A has no alias, so the whole effect is
    // renumbering: 2-B becomes 1-B and 3-C becomes 2-C.
    QVERIFY(l.disk.DeleteFolderFromDisk(l.fix.folders.AllRiffsFolder, QStringLiteral("1-A")));
    l.writer.waitUntilIdle();
    QCOMPARE(FixtureLibrary::names(l.all()), (QStringList{"1-B", "2-C"}));
    // The aliases keep their numbers, as nothing left the song; only their targets change. 1-C
    // leads to 2-C and 2-B to 1-B.
    QCOMPARE(aliasesIn(l.fix.lib.root(), song), (QStringList{"1-C -> 2-C", "2-B -> 1-B"}));
    QCOMPARE(aliasesIn(l.fix.lib.root(), l.unused()), QStringList{"1-B -> 1-B"});
    // Each rewritten alias records its riff's path and its inode as they are now.
    for (const QString &alias : {QDir(song).filePath(QStringLiteral("1-C")), QDir(song).filePath(QStringLiteral("2-B"))}) {
        const AliasRecord record = *readAliasFile(alias);
        // A new record is made from the riff at the recorded path and compared with the stored
        // one. Resolving alone would not be enough in the restored case, where a correct path
        // could hide an inode left over from before the copy.
        const AliasRecord now = *aliasRecordFor(QDir(l.fix.lib.root()).filePath(record.relative), l.fix.lib.root());
        QCOMPARE(record.inode, now.inode);
        QCOMPARE(record.name, now.name);
    }
}

void TestStorage::riffLeavingSong_data()
{
    QTest::addColumn<bool>("alsoInOtherSong");
    QTest::addColumn<QStringList>("unused");
    // Both aliases of B leave the song, yet B appears among the unused riffs once. It reads "1-B
    // -> 2-B" because the riff folders are not renumbered: no riff was deleted.
    QTest::newRow("used twice in one song, no other") << false << QStringList{"1-B -> 2-B"};
    QTest::newRow("also in another song") << true << QStringList();
}

void TestStorage::riffLeavingSong()
{
    QFETCH(bool, alsoInOtherSong);
    QFETCH(QStringList, unused);
    Library l;
    const QString a = l.fix.riff(1, QStringLiteral("A"));
    const QString b = l.fix.riff(2, QStringLiteral("B"));
    const QString song = l.fix.song(false, 1, QStringLiteral("Song"));
    l.fix.alias(b, song, 1);
    l.fix.alias(a, song, 2);
    l.fix.alias(b, song, 3);
    // A riff still used by another song is not unused, so in this row the folder of unused riffs
    // must stay empty.
    if (alsoInOtherSong)
        l.fix.alias(b, l.fix.song(true, 1, QStringLiteral("Other")), 1);
    l.rebuild();
    l.expand(QStringLiteral("SONGS - IN PROGRESS"));
    l.expand(QStringLiteral("Song"), RowKind::Song);

    auto storage = l.storage();
    QVERIFY(DeleteSongRiffFromSong(storage, b, song));
    // A stood between the two aliases of B, so its alias goes from number 2 to 1.
    QCOMPARE(aliasesIn(l.fix.lib.root(), song), QStringList{"1-A -> 1-A"});
    QCOMPARE(aliasesIn(l.fix.lib.root(), l.unused()), unused);
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestStorage::removeFromUnused()
{
    Library l;
    const QString a = l.fix.riff(1, QStringLiteral("A"));
    const QString b = l.fix.riff(2, QStringLiteral("B"));
    const QString song = l.fix.song(false, 1, QStringLiteral("Song"));
    l.fix.alias(a, l.unused(), 1);
    l.fix.alias(b, l.unused(), 2);
    l.fix.alias(a, song, 1); // just added to the song
    l.rebuild();
    l.expand(QStringLiteral("RIFFS - UNUSED"));
    // A row built from the riff, not a row of the list, as the caller hands it over.
    const RowNodePtr row = FakeFolderItemRow2::fromFields(
        {QStringLiteral("A"), QString(), l.list.itemReference(a), QString(RowKind::SongRiff)});
    auto storage = l.storage();
    QVERIFY(RemoveRiffFromUnusedFolder(storage, *row));
    // B's alias closes the gap and goes from 2 to 1, while its riff folder stays 2-B. A's alias in
    // the song is not touched, which the comparison with the rebuilt list would show.
    QCOMPARE(aliasesIn(l.fix.lib.root(), l.unused()), QStringList{"1-B -> 2-B"});
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestStorage::deleteWhileSearchResultShown()
{
    Library l;
    l.fix.riff(1, QStringLiteral("A"));
    const QString b = l.fix.riff(2, QStringLiteral("B"));
    l.fix.riff(3, QStringLiteral("C"));
    const QString song = l.fix.song(true, 1, QStringLiteral("Song"));
    l.fix.alias(b, song, 1);
    l.rebuild();
    // The search result holds the same records as the database; a second record of the same
    // folder (opened afresh) is not the one deleted.
    l.search = {l.database.at(1), l.database.at(2)};
    const SongRiffPtr chosen = l.search.at(0);
    // A copy with the same folder but its own address. Records are compared by pointer, so
    // removing the chosen one must leave this one in the result.
    const SongRiffPtr sameFolderOtherRecord = std::make_shared<SongRiff>(*chosen);
    l.search.append(sameFolderOtherRecord);

    auto storage = l.storage();
    QVERIFY(deleteSongRiffRecord(storage, chosen));
    QCOMPARE(FixtureLibrary::names(l.all()), (QStringList{"1-A", "2-C"}));
    QCOMPARE(FixtureLibrary::names(song), QStringList());
    QCOMPARE(l.database.size(), 2);
    QVERIFY(!l.database.riffs().contains(chosen));
    QCOMPARE(l.search.size(), 2);
    QVERIFY(!l.search.contains(chosen));
    QVERIFY(l.search.contains(sameFolderOtherRecord));
    // With B removed, C moves to the front of the result. Its path follows the renumbering from
    // 3-C to 2-C without a new search.
    QCOMPARE(l.search.at(0)->SongRiffFolder, l.all(QStringLiteral("2-C")));
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestStorage::importNames_data()
{
    // An empty expected copy means that importKindOf must refuse the file. For the others the
    // ending is brought to one lower-case form: MP3 becomes mp3, aiff becomes aif and mpeg becomes
    // mpg.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("slot");
    QTest::newRow("mp3") << "take.MP3" << "4-Audio.mp3" << "Audio";
    QTest::newRow("aiff") << "take.aiff" << "4-Audio.aif" << "Audio";
    QTest::newRow("mpeg") << "clip.mpeg" << "4-Video.mpg" << "Video";
    QTest::newRow("quicktime") << "clip.mov" << "4-Video.mov" << "Video";
    QTest::newRow("rtf") << "words.rtf" << "4-Note.rtf" << "Note";
    QTest::newRow("text") << "words.txt" << "4-Note.txt" << "Note";
    QTest::newRow("transcription") << "tune.tab" << "4-Transcription.tab" << "Transcription";
    QTest::newRow("wav refused") << "take.wav" << "" << "";
    QTest::newRow("link refused") << "x.lnk" << "" << "";
}

void TestStorage::importNames()
{
    QFETCH(QString, file);
    QFETCH(QString, copy);
    QFETCH(QString, slot);
    Library l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    const QString source = writeOutside(l.fix.lib.root() + QStringLiteral("/../outside"), file, "content");
    const auto kind = importKindOf(source);
    QCOMPARE(kind.has_value(), !copy.isEmpty());
    // Refused kinds end here; reading kind below would be undefined without a value.
    if (!kind)
        return;
    QCOMPARE(kind->slotType, slot);
    CopyProgress progress;
    // The slot number comes from the caller and begins the copy's name, so number 4 and the kind
    // "Audio" with a source take.MP3 give 4-Audio.mp3. The source's own name is dropped.
    const ImportedFile imported = importFileIntoRiff(source, riff, 4, *kind, progress);
    QVERIFY2(imported.result, qPrintable(imported.result.error));
    QCOMPARE(FixtureLibrary::names(riff), (QStringList{copy, "info.txt"}));
    QCOMPARE(QFileInfo(imported.path).fileName(), copy);
    // An import copies and does not move: the user's file has to be where it was.
    QVERIFY(QFile::exists(source));
}

void TestStorage::importSameFileTwice()
{
    Library l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    const QString source = writeOutside(l.fix.lib.root() + QStringLiteral("/../outside"), QStringLiteral("take.mp3"), "mp3");
    // The kind follows from the source and can serve for each import, while every copy gets a
    // progress object of its own.
    const auto kind = importKindOf(source);
    CopyProgress first;
    CopyProgress second;
    QVERIFY(importFileIntoRiff(source, riff, 1, *kind, first).result);
    QVERIFY(importFileIntoRiff(source, riff, 2, *kind, second).result);
    QCOMPARE(FixtureLibrary::names(riff), (QStringList{"1-Audio.mp3", "2-Audio.mp3", "info.txt"}));
    // A slot number whose file is there already (a stale file) is refused, the file kept.
    CopyProgress third;
    // Number 2 is taken by the copy made just before. The import must refuse instead of
    // overwriting it or choosing another number by itself.
    const ImportedFile again = importFileIntoRiff(source, riff, 2, *kind, third);
    QVERIFY(!again.result);
    QCOMPARE(FixtureLibrary::names(riff), (QStringList{"1-Audio.mp3", "2-Audio.mp3", "info.txt"}));
}

void TestStorage::importFailingCopyLeavesNothing()
{
    Library l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    // The source has 3 MiB, well above the limit of 1 MiB set further down, and is written before
    // the limit applies. The copy thus fails after part of it is on disk, which leaves something
    // to clean up.
    const QString source = writeOutside(l.fix.lib.root() + QStringLiteral("/../outside"), QStringLiteral("big.mov"),
                                        QByteArray(3 << 20, 'x'));
    const QStringList before = FixtureLibrary::names(riff);
    // A disk that fills up part way: writes beyond 1 MiB fail as on a full disk.
    struct rlimit old;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Exceeding the file size limit raises SIGXFSZ, which would end the process by default. With
    // the signal ignored, the write returns an error that the import can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be put back without
    // privileges.
    small.rlim_cur = 1 << 20;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CopyProgress progress;
    const ImportedFile imported = importFileIntoRiff(source, riff, 1, *importKindOf(source), progress);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the handler apply to the whole process, so both are restored before the first
    // check; a failed check returns at once and would leave the remaining tests with them.
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!imported.result);
    QVERIFY(imported.result.error.contains(QStringLiteral("could not be copied")));
    QVERIFY(imported.path.isEmpty());
    QCOMPARE(FixtureLibrary::names(riff), before);
}

void TestStorage::importCancelledLeavesNothing()
{
    Library l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    const QString source = writeOutside(l.fix.lib.root() + QStringLiteral("/../outside"), QStringLiteral("big.mov"),
                                        QByteArray(3 << 20, 'x'));
    CopyProgress progress;
    // Cancelled before the copy starts, so the result does not depend on how fast the disk is.
    progress.cancelled = true;
    const ImportedFile imported = importFileIntoRiff(source, riff, 1, *importKindOf(source), progress);
    QVERIFY(imported.cancelled);
    QCOMPARE(FixtureLibrary::names(riff), QStringList{"info.txt"});
}

void TestStorage::importRefusesWhatIsNoPlainFile_data()
{
    QTest::addColumn<QString>("entry"); // what stands at the chosen path

    // All entries carry the ending .aif, so importKindOf accepts them by name and the refusal has
    // to come from the import itself.
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("link to a named pipe") << "link to pipe";
    QTest::newRow("folder") << "folder";
    QTest::newRow("terminal device") << "device";
}

void TestStorage::importRefusesWhatIsNoPlainFile()
{
    QFETCH(QString, entry);
    Library l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    const QString outside = l.fix.lib.root() + QStringLiteral("/../outside");
    QVERIFY(QDir().mkpath(outside));
    const QString pipe = outside + QStringLiteral("/pipe.aif");
    // Opening a named pipe for reading blocks until somebody opens it for writing. An import that
    // simply opened its source would hang here for good.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString source = pipe;
    if (entry == QLatin1String("link to pipe")) {
        source = outside + QStringLiteral("/take.aif");
        QVERIFY(QFile::link(pipe, source));
    } else if (entry == QLatin1String("folder")) {
        source = outside + QStringLiteral("/folder.aif");
        QVERIFY(QDir().mkpath(source));
    } else if (entry == QLatin1String("device")) {
        // /dev/tty is the controlling terminal of the process. Where there is none, opening it
        // fails, which is why the check below also takes "could not be read" as a reason.
        source = outside + QStringLiteral("/tty.aif");
        QVERIFY(QFile::link(QStringLiteral("/dev/tty"), source));
    }
    const QStringList before = FixtureLibrary::names(riff);
    CopyProgress progress;
    // The import runs on a thread of its own so that the test can give up after five seconds. A
    // future from std::async waits in its destructor, so a blocked import has to be released
    // before the test may return.
    auto import = std::async(std::launch::async, [&] {
        return importFileIntoRiff(source, riff, 1, *importKindOf(source), progress);
    });
    if (import.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // The open waits for a writer: give it one so that the test can end, and fail.
        QFile writer(pipe);
        (void)writer.open(QIODevice::WriteOnly);
        import.wait();
        QFAIL("the import waited on what is no plain file");
    }
    const ImportedFile imported = import.get();
    QVERIFY(!imported.result);
    QVERIFY2(imported.result.error.contains(QStringLiteral("not a plain file"))
                 || imported.result.error.contains(QStringLiteral("could not be read")),
             qPrintable(imported.result.error));
    QVERIFY(imported.path.isEmpty());
    QCOMPARE(FixtureLibrary::names(riff), before);
}

void TestStorage::exportRefused_data()
{
    QTest::addColumn<QString>("destination"); // relative to the library root's parent
    QTest::addColumn<QString>("why");
    // "lib/" stands for the library's root folder, whose real name the test puts in. The way-in
    // row passes through a link that lies outside the library but leads to the folder of all
    // riffs, so comparing paths as text would not be enough.
    QTest::newRow("inside the library") << "lib/Exported Verse" << "into the library";
    QTest::newRow("inside a riff") << "lib/3-RIFFS - ALL/1-Verse/Exported Verse" << "into the library";
    QTest::newRow("through a link into the library") << "way-in/Exported Verse" << "into the library";
    QTest::newRow("an existing folder") << "out/existing" << "exists already";
}

void TestStorage::exportRefused()
{
    QFETCH(QString, destination);
    QFETCH(QString, why);
    Library l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    const QDir base(QFileInfo(l.fix.lib.root()).path());
    base.mkpath(QStringLiteral("out/existing"));
    // A file of the user's in the existing folder, so that the check at the end can tell a refused
    // export from one that replaced or added to the folder.
    writeOutside(base.filePath(QStringLiteral("out/existing")), QStringLiteral("mine.txt"), "mine");
    QFile::link(l.fix.folders.AllRiffsFolder, base.filePath(QStringLiteral("way-in")));
    const QString target = QDir::cleanPath(
        base.filePath(destination.replace(QLatin1String("lib/"), QFileInfo(l.fix.lib.root()).fileName() + QLatin1Char('/'))));
    CopyProgress progress;
    const ExportResult exported = exportRiffFolder(riff, target, l.fix.lib.root(), progress);
    QVERIFY(!exported.result);
    QVERIFY2(exported.result.error.contains(why), qPrintable(exported.result.error));
    // Being refused is not enough: neither the riff nor the existing folder may have changed, and
    // the last check looks for a folder made inside the riff before the refusal.
    QCOMPARE(FixtureLibrary::names(riff), QStringList{"info.txt"});
    QCOMPARE(FixtureLibrary::names(base.filePath(QStringLiteral("out/existing"))), QStringList{"mine.txt"});
    QVERIFY(!QFileInfo::exists(QDir(riff).filePath(QStringLiteral("Exported Verse"))));
}

void TestStorage::exportCopiesPlainFilesAndLinkedContent()
{
    Library l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    const QString outside = l.fix.lib.root() + QStringLiteral("/../outside");
    writeOutside(riff, QStringLiteral("1-Note.rtf"), "{\\rtf1 note}");
    // The riff holds only a link file for the sheet. The export should contain the content under
    // the target's own name, sheet.pdf, without the number or the link.
    l.fix.link(writeOutside(outside, QStringLiteral("sheet.pdf"), "PDF content"), riff, 2);
    l.fix.link(writeOutside(outside, QStringLiteral("gone.pdf"), "gone"), riff, 3);
    // The target is removed after the link to it was made, which leaves a link file that leads
    // nowhere. It must be passed over and reported without making the export fail.
    QFile::remove(QDir::cleanPath(QDir(outside).filePath(QStringLiteral("gone.pdf"))));
    // A symbolic link is passed over even though its target exists, in contrast to the library's
    // own link file for the same sheet.
    QFile::link(QDir(outside).filePath(QStringLiteral("sheet.pdf")), QDir(riff).filePath(QStringLiteral("4-link")));
    const QStringList riffBefore = FixtureLibrary::names(riff);
    const QString destination = QDir(outside).filePath(QStringLiteral("Exported Verse"));
    CopyProgress progress;
    const ExportResult exported = exportRiffFolder(riff, destination, l.fix.lib.root(), progress);
    QVERIFY2(exported.result, qPrintable(exported.result.error));
    QCOMPARE(FixtureLibrary::names(destination), (QStringList{"1-Note.rtf", "info.txt", "sheet.pdf"}));
    QFile copied(QDir(destination).filePath(QStringLiteral("sheet.pdf")));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("PDF content"));
    // The exported folder must stand by itself, so the sheet has to be a real file and not another
    // link to the original.
    QVERIFY(!QFileInfo(copied.fileName()).isSymLink());
    QCOMPARE(exported.passedOver.size(), 2); // the dangling link file and the symbolic link
    QCOMPARE(FixtureLibrary::names(riff), riffBefore);
}

void TestStorage::exportCancelledLeavesNothing()
{
    Library l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    writeOutside(riff, QStringLiteral("1-Video.mov"), QByteArray(2 << 20, 'v'));
    const QString outside = l.fix.lib.root() + QStringLiteral("/../outside");
    // The parent folder exists, so a missing destination afterwards is due to the cancelling and
    // not to a path that could not be made.
    QDir().mkpath(outside);
    const QString destination = QDir(outside).filePath(QStringLiteral("Exported Verse"));
    CopyProgress progress;
    progress.cancelled = true;
    const ExportResult exported = exportRiffFolder(riff, destination, l.fix.lib.root(), progress);
    QVERIFY(exported.cancelled);
    QVERIFY(!QFileInfo::exists(destination));
}

void TestStorage::linkedFileInSong()
{
    Library l;
    const QString a = l.fix.riff(1, QStringLiteral("A"));
    const QString song = l.fix.song(false, 1, QStringLiteral("Song"));
    l.fix.alias(a, song, 1);
    // The same riff may stand in a song several times; three aliases make the next number 4.
    l.fix.alias(a, song, 2);
    l.fix.alias(a, song, 3);
    // The file's own name starts with a number and a hyphen. The link becomes "4-12-Lead
    // sheet.pdf.lnk", and only the 4 and the .lnk may be taken off for the row, which has to show
    // "12-Lead sheet.pdf".
    const QString file = writeOutside(l.fix.lib.root() + QStringLiteral("/../outside"), QStringLiteral("12-Lead sheet.pdf"), "pdf");
    l.rebuild();
    l.expand(QStringLiteral("SONGS - IN PROGRESS"));
    // Linking a file must leave the selection alone, unlike a new riff or song, which selects its
    // own row.
    const int selectedBefore = l.rows().ListIndex();

    auto storage = l.storage();
    const NewLinkedFile made = CreateLinkedFileInSongFolder(storage, song, file);
    QVERIFY2(made.result, qPrintable(made.result.error));
    QCOMPARE(FixtureLibrary::names(song), (QStringList{"1-A", "2-A", "3-A", "4-12-Lead sheet.pdf.lnk"}));
    QCOMPARE(readAliasFile(made.link)->absolute, file);
    const int songRow = l.row(QStringLiteral("Song"), RowKind::Song);
    // Only the folder of songs in progress was opened above; the song itself must open so that the
    // new link can be seen.
    QVERIFY(l.rows().Expanded(songRow));
    // The open song's row is followed by its entries in number order: three aliases, then the
    // link, which is therefore four rows below.
    const int linkRow = songRow + 4;
    QCOMPARE(l.rows().Cell(linkRow, RowField::Name), QStringLiteral("12-Lead sheet.pdf"));
    QCOMPARE(l.rows().Cell(linkRow, RowField::Kind), QStringLiteral("LinkedFile"));
    // The icon is stored under the path of the linked file, not that of the link, so it is looked
    // up by what the link leads to.
    QVERIFY(!l.list.ExternalFileIconDictionary().value(file).isEmpty());
    QCOMPARE(l.rows().ListIndex(), selectedBefore);
    QCOMPARE(l.tree(), l.rebuilt());
}

LUMICORD_TEST_MAIN_CORE(TestStorage)
#include "tst_storage.moc"
