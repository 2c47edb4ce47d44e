/*
 * Builds the library list from small libraries written to disk and compares the result with those
 * files. A FixtureLibrary writes the numbered folders, aliases and links, BuiltList reads them
 * into row nodes and riff records, and the tests walk the nodes from the top rows down. Changes to
 * the disk come before the build that is to see them. The later tests also hold a reading by
 * several threads against a reading by one, and the built rows against an AliasResolver that looks
 * at one entry at a time.
 */
#include "LibraryFixture.h"

#include "library/AliasResolver.h"
#include "library/ItemReference.h"
#include "library/MiscHelpers.h"
#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"

#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace lumicord;
using test::FixtureLibrary;

namespace {

// A built list over a fixture library.
struct BuiltList {
    explicit BuiltList(const FixtureLibrary &library)
        : list(library.folders, database, journal)
    {
    }
    LibraryList::PopulateResult build() { return list.PopulateLibraryListbox(); }
    LibraryRowModel &rows() { return list.LibraryListbox(); }
    // Takes a shown row, so the index is that of a top folder only while the rows above it are
    // closed, as they are after a build.
    RowNodePtr top(int row) { return rows().CellTag(row); }
    static QStringList childNames(const ListRowPtr &node)
    {
        QStringList names;
        for (const ListRowPtr &child : node->children())
            names << child->GetRowData().value(RowField::Name);
        return names;
    }
    // The cast is not checked at run time: it relies on the children of a built list being
    // FakeFolderItemRow2 nodes. The index must be in range.
    static RowNodePtr child(const ListRowPtr &node, int index)
    {
        return std::static_pointer_cast<FakeFolderItemRow2>(node->children().at(index));
    }

    // Declared before the list, which is constructed with both, so that they exist before it and
    // outlive it.
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list;
};

// Gives the form in which a row stores its item, encoded against the library root, so expected
// values can be written as plain paths.
QString referenceOf(const FixtureLibrary &f, const QString &path)
{
    return encodeItemReference(path, f.lib.root());
}

} // namespace

class BuildTest : public QObject {
    Q_OBJECT
private slots:
    void emptyLibrary();
    void numericOrder();
    void songsHoldTheirRiffsInOrder();
    void riffInTwoSongs();
    void linkedFile();
    void unusedRiffsFollowTheirFolders();
    void oddEntries();
    void aliasesLeadingNowhere();
    void riffWithoutInfoFile();
    void buildingTwiceGivesTheSameRows();
    void severalReadersReadAsOne_data();
    void severalReadersReadAsOne();
    void noLibraryRoot();
    void namesThatCannotBeShownAreCollected();
    void itemsAreFoundAsTheResolverFindsThem_data();
    void itemsAreFoundAsTheResolverFindsThem();
};

void BuildTest::emptyLibrary()
{
    FixtureLibrary f;
    BuiltList built(f);
    const auto result = built.build();

    QCOMPARE(built.rows().ListCount(), 4);
    // Rows show the folder name without its leading number and dash: "1-SONGS - COMPLETED" becomes
    // "SONGS - COMPLETED".
    const QStringList names{"SONGS - COMPLETED", "SONGS - IN PROGRESS", "RIFFS - ALL", "RIFFS - UNUSED"};
    const QStringList folders{"1-SONGS - COMPLETED", "2-SONGS - IN PROGRESS", "3-RIFFS - ALL", "4-RIFFS - UNUSED"};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(built.rows().Cell(row, 0), names.at(row));
        QVERIFY(built.rows().isFolderRow(row));
        QVERIFY(!built.rows().Expanded(row));
        const QStringList fields = built.top(row)->GetRowData();
        // A row has 22 fields even when most are empty; code that picks fields by index counts on
        // that. Field 2 is the item reference and field 3 the kind.
        QCOMPARE(fields.size(), 22);
        QCOMPARE(fields.at(2), referenceOf(f, f.lib.path(folders.at(row))));
        QCOMPARE(fields.at(3), QStringLiteral("Folder"));
        for (int i : {1, 4, 5, 12, 21})
            QCOMPARE(fields.at(i), QString());
    }
    QCOMPARE(built.database.size(), 0);
    QCOMPARE(result.RiffCount, 0);
    QCOMPARE(result.SongCount, 0);
    // With no riffs, no keywords were read at all, which is kept apart from having read an empty
    // string.
    QCOMPARE(result.lastKeywordsRead, std::nullopt);
}

void BuildTest::numericOrder()
{
    FixtureLibrary f;
    // Made out of order, and with a 10, because sorting as text would put "10-Riff 10" before
    // "2-Riff 2".
    for (int n : {2, 10, 9})
        f.riff(n, QStringLiteral("Riff %1").arg(n), 0, QStringLiteral("keys %1").arg(n));
    f.song(true, 3, QStringLiteral("Done"));
    f.song(false, 7, QStringLiteral("Busy"));
    BuiltList built(f);
    const auto result = built.build();

    const RowNodePtr allRiffs = built.top(2);
    QCOMPARE(BuiltList::childNames(allRiffs), (QStringList{"Riff 2", "Riff 9", "Riff 10"}));
    QCOMPARE(built.database.size(), 3);
    QCOMPARE(built.database.at(0)->Name, QStringLiteral("Riff 2"));
    QCOMPARE(built.database.at(2)->SongRiffFolder, f.lib.path(QStringLiteral("3-RIFFS - ALL/10-Riff 10")));
    // RiffCount is the highest number in use, not how many riffs there are: the riffs 2, 9 and 10
    // give 10, while the database holds 3 records.
    QCOMPARE(result.RiffCount, 10);
    // The highest number over both song folders: 3 in the completed songs and 7 in those in
    // progress give 7.
    QCOMPARE(result.SongCount, 7);
    // Riffs are read in number order, so riff 10 is the last one even though riff 9 was created
    // after it.
    QCOMPARE(result.lastKeywordsRead, std::optional<QString>(QStringLiteral("keys 10")));
    // Only the top rows are shown; the rest are nodes.
    QCOMPARE(built.rows().ListCount(), 4);
}

void BuildTest::songsHoldTheirRiffsInOrder()
{
    FixtureLibrary f;
    const QString intro = f.riff(1, QStringLiteral("Intro"), 2);
    const QString verse = f.riff(2, QStringLiteral("Verse"));
    const QString song = f.song(false, 1, QStringLiteral("Tune"));
    // Intro is aliased first but numbered 2, so the order of creation cannot pass for the order of
    // the numbers.
    const QString introAlias = f.alias(intro, song, 2);
    f.alias(verse, song, 1);
    BuiltList built(f);
    built.build();

    const RowNodePtr songNode = BuiltList::child(built.top(1), 0);
    QCOMPARE(songNode->name(), QStringLiteral("Tune"));
    QCOMPARE(songNode->kind(), QStringLiteral("Song"));
    QVERIFY(songNode->isFolder());
    QCOMPARE(songNode->folderItemString(), referenceOf(f, song));
    QCOMPARE(BuiltList::childNames(songNode), (QStringList{"Verse", "Intro"}));
    const RowNodePtr introRow = BuiltList::child(songNode, 1);
    QCOMPARE(introRow->kind(), QStringLiteral("SongRiff"));
    // A row under a song refers to the alias inside the song, not to the riff folder. Removing or
    // reordering the row therefore concerns that entry; resolvedItemOf below gives the riff it
    // leads to.
    QCOMPARE(introRow->folderItemString(), referenceOf(f, introAlias));
    QCOMPARE(introRow->field(RowField::FlagColor), QStringLiteral("2"));
    // This test passes in no date or genre. Both come from what the fixture writes for a riff, and
    // a riff folder without an info file shows other values.
    QCOMPARE(introRow->field(RowField::CreationDate), QStringLiteral("2023-04-05"));
    QCOMPARE(introRow->field(RowField::Genre), QStringLiteral("Unspecified"));
    QCOMPARE(built.list.resolvedItemOf(*introRow), std::optional<QString>(intro));
}

// The same riff appears as three rows, one in each song and its own, which must show the same data
// while each refers to its own entry.
void BuildTest::riffInTwoSongs()
{
    FixtureLibrary f;
    const QString riff = f.riff(1, QStringLiteral("Hook"), 4, QStringLiteral("catchy"));
    const QString a = f.alias(riff, f.song(true, 1, QStringLiteral("A")), 1);
    const QString b = f.alias(riff, f.song(false, 1, QStringLiteral("B")), 1);
    BuiltList built(f);
    built.build();

    const RowNodePtr inA = BuiltList::child(BuiltList::child(built.top(0), 0), 0);
    const RowNodePtr inB = BuiltList::child(BuiltList::child(built.top(1), 0), 0);
    const RowNodePtr own = BuiltList::child(built.top(2), 0);
    QStringList ownFields = own->GetRowData();
    for (const RowNodePtr &row : {inA, inB}) {
        QStringList fields = row->GetRowData();
        // Only the reference may differ between the rows, so field 2 is blanked on both sides and
        // the other 21 fields are compared. The references are checked separately afterwards.
        fields[2].clear();
        ownFields[2].clear();
        QCOMPARE(fields, ownFields);
    }
    QCOMPARE(inA->folderItemString(), referenceOf(f, a));
    QCOMPARE(inB->folderItemString(), referenceOf(f, b));
    QCOMPARE(own->folderItemString(), referenceOf(f, riff));
    // The rows in songs add no records: three rows share the one riff in the database.
    QCOMPARE(built.database.size(), 1);
}

void BuildTest::linkedFile()
{
    FixtureLibrary f;
    QTemporaryDir outside;
    const QString score = QDir(outside.path()).filePath(QStringLiteral("Score.pdf"));
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QVERIFY(QFile(score).open(QIODevice::WriteOnly));
    const QString song = f.song(true, 1, QStringLiteral("Tune"));
    const QString link = f.link(score, song, 4);
    BuiltList built(f);
    built.build();

    const RowNodePtr row = BuiltList::child(BuiltList::child(built.top(0), 0), 0);
    QCOMPARE(row->name(), QStringLiteral("Score.pdf"));
    QCOMPARE(row->kind(), QStringLiteral("LinkedFile"));
    QCOMPARE(row->field(RowField::FlagColor), QStringLiteral("0"));
    // Not every file system records a creation time. The expected date falls back to the last
    // change when there is none, and it is taken from the target, not from the link.
    QCOMPARE(row->field(RowField::CreationDate), MiscHelpers::sqlDate(QFileInfo(score).birthTime().isValid()
                                                                          ? QFileInfo(score).birthTime().date()
                                                                          : QFileInfo(score).lastModified().date()));
    QCOMPARE(row->folderItemString(), referenceOf(f, link));
    // Icons are kept under the path of the target file, not under that of the link in the song.
    QCOMPARE(built.list.ExternalFileIconDictionary().value(score), QStringLiteral("application-pdf"));

    // Shown, the row carries the file's icon.
    built.rows().setExpanded(0, true);
    // Opening row 0 puts the song at row 1, and opening that puts the linked file at row 2, so the
    // order of these two calls matters.
    built.rows().setExpanded(1, true);
    QCOMPARE(built.rows().data(built.rows().index(2, 0), LibraryRowModel::FileIconRole).toString(),
             QStringLiteral("application-pdf"));
}

void BuildTest::unusedRiffsFollowTheirFolders()
{
    FixtureLibrary f;
    const QString five = f.riff(5, QStringLiteral("Five"));
    const QString two = f.riff(2, QStringLiteral("Two"));
    // The alias numbers run against the riff numbers on purpose: Five has alias 1 and Two has
    // alias 2, yet Two is listed first because its folder is number 2.
    f.alias(five, f.folders.UnusedRiffsFolder, 1);
    f.alias(two, f.folders.UnusedRiffsFolder, 2);
    BuiltList built(f);
    built.build();

    const RowNodePtr unused = built.top(3);
    QCOMPARE(BuiltList::childNames(unused), (QStringList{"Two", "Five"}));
    // Unlike a row in a song, an unused riff's row refers to the riff folder itself and not to the
    // alias that put it there.
    QCOMPARE(BuiltList::child(unused, 1)->folderItemString(), referenceOf(f, five));
    // Unused riffs are listed a second time but recorded once.
    QCOMPARE(built.database.size(), 2);
}

void BuildTest::oddEntries()
{
    FixtureLibrary f;
    // The entries in the root and in the riffs folder are each something other than what the list
    // expects there: a file, a folder without a number, and hidden folders.
    f.lib.writeFile(QStringLiteral("5-Readme.txt"), "hello");
    f.lib.makeFolder(QStringLiteral("Loose"));
    f.lib.makeFolder(QStringLiteral(".hidden"));
    f.lib.writeFile(QStringLiteral("3-RIFFS - ALL/12-Stray.txt"), "x");
    f.lib.makeFolder(QStringLiteral("3-RIFFS - ALL/.cache"));
    f.riff(1, QStringLiteral("Only"));
    BuiltList built(f);
    const auto result = built.build();

    // "Loose" has no number and sorts first; the file is a folder row without children.
    QCOMPARE(built.rows().ListCount(), 6);
    // A name without a number and dash leaves nothing to show, so the cell is empty. This row also
    // moves each usual top folder down by one, which is why "RIFFS - ALL" is top(3) below.
    QCOMPARE(built.rows().Cell(0, 0), QString());
    QCOMPARE(built.rows().Cell(5, 0), QStringLiteral("Readme.txt"));
    QVERIFY(built.top(5)->children().isEmpty());
    QCOMPARE(BuiltList::childNames(built.top(3)), QStringList{"Only"});
    QCOMPARE(built.database.size(), 1);
    // The stray file gets no row and no record, but its number 12 still counts towards the highest
    // number, although the only riff is number 1.
    QCOMPARE(result.RiffCount, 12);
}

void BuildTest::aliasesLeadingNowhere()
{
    FixtureLibrary f;
    const QString gone = f.riff(3, QStringLiteral("Gone"));
    const QString song = f.song(true, 1, QStringLiteral("Tune"));
    f.alias(gone, song, 1);
    f.alias(gone, f.folders.UnusedRiffsFolder, 1);
    QTemporaryDir outside;
    const QString file = QDir(outside.path()).filePath(QStringLiteral("Lost.pdf"));
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    f.link(file, song, 2);
    // The targets go only after their aliases and link have been made, which leaves entries that
    // lead nowhere.
    QVERIFY(QDir(gone).removeRecursively());
    QVERIFY(QFile::remove(file));
    BuiltList built(f);
    built.build();

    // Shown so that they can be removed; the unused folder lists riffs only.
    const RowNodePtr songNode = BuiltList::child(built.top(0), 0);
    // With the targets gone, the names can still be taken from the entries in the song: "1-Gone"
    // gives "Gone".
    QCOMPARE(BuiltList::childNames(songNode), (QStringList{"Gone", "Lost.pdf"}));
    QCOMPARE(BuiltList::child(songNode, 0)->kind(), QStringLiteral("SongRiff"));
    QCOMPARE(BuiltList::child(songNode, 1)->kind(), QStringLiteral("LinkedFile"));
    QVERIFY(built.top(3)->children().isEmpty());
}

void BuildTest::riffWithoutInfoFile()
{
    FixtureLibrary f;
    f.lib.makeFolder(QStringLiteral("3-RIFFS - ALL/4-Bare"));
    BuiltList built(f);
    built.build();

    const QStringList fields = BuiltList::child(built.top(2), 0)->GetRowData();
    QCOMPARE(fields.at(RowField::Name), QStringLiteral("Bare"));
    // Without an info file the row still gets usable values: today's date and flag 0. Genre stays
    // empty here, where a riff made by the fixture shows "Unspecified".
    QCOMPARE(fields.at(RowField::CreationDate), MiscHelpers::sqlDate(QDate::currentDate()));
    QCOMPARE(fields.at(RowField::FlagColor), QStringLiteral("0"));
    QCOMPARE(fields.at(RowField::Genre), QString());
    QCOMPARE(fields.at(RowField::Keywords), QString());
}

void BuildTest::buildingTwiceGivesTheSameRows()
{
    FixtureLibrary f;
    // The semicolon in the keywords matters to the separator count further down.
    const QString riff = f.riff(1, QStringLiteral("Hook"), 1, QStringLiteral("a;b"));
    f.alias(riff, f.song(true, 1, QStringLiteral("A")), 1);
    f.alias(f.riff(2, QStringLiteral("Free")), f.folders.UnusedRiffsFolder, 1);
    BuiltList built(f);
    // Starts a walk from each shown row, so it lists each node once only while the top rows are
    // closed. With an open row, its children would be listed twice.
    const auto dump = [&] {
        QStringList rows;
        std::function<void(const ListRowPtr &)> walk = [&](const ListRowPtr &node) {
            rows << node->GetRowData().join(QLatin1Char(';'));
            for (const ListRowPtr &child : node->children())
                walk(child);
        };
        for (int row = 0; row < built.rows().ListCount(); ++row)
            walk(built.top(row));
        return rows;
    };
    built.build();
    const QStringList first = dump();
    // Opened so that the second build starts from a different view. The build must come back to
    // four closed rows and not add to what was there.
    built.rows().setExpanded(0, true);
    built.build();
    QCOMPARE(built.rows().ListCount(), 4);
    QCOMPARE(dump(), first);
    // 22 fields joined by semicolons have 21 separators. A semicolon let through from the keywords
    // "a;b" would make it 22 and shift the later fields when the row is split again.
    for (const QString &row : first)
        QCOMPARE(row.count(QLatin1Char(';')), 21);

    // Read by several threads, as at start-up: the same rows, riffs and keywords.
    for (int riff = 3; riff <= 12; ++riff)
        f.alias(f.riff(riff, QStringLiteral("More %1").arg(riff), 0, QStringLiteral("k%1").arg(riff)),
                f.song(false, 1, QStringLiteral("B")), riff - 2);
    const LibraryList::PopulateResult alone = built.build();
    const QStringList oneReader = dump();
    // Copied out as text now, because installing the next reading replaces the contents of the
    // database.
    const QStringList riffsOfOne = [&] {
        QStringList folders;
        for (qsizetype i = 0; i < built.database.size(); ++i)
            folders << built.database.at(i)->SongRiffFolder + u'|' + built.database.at(i)->Keywords;
        return folders;
    }();
    // Reading and installing are separate steps: readLibrary gathers everything with three readers
    // without touching this list, and install then puts it in place.
    const LibraryList::PopulateResult together =
        built.list.install(LibraryList::readLibrary(f.folders.ApplicationDocumentsFolder, 3));
    QCOMPARE(dump(), oneReader);
    // Hook and Free from the start of the test, and the ten riffs numbered 3 to 12.
    QCOMPARE(built.database.size(), 12);
    for (qsizetype i = 0; i < built.database.size(); ++i)
        QCOMPARE(built.database.at(i)->SongRiffFolder + u'|' + built.database.at(i)->Keywords, riffsOfOne.at(i));
    QCOMPARE(together.RiffCount, alone.RiffCount);
    QCOMPARE(together.SongCount, alone.SongCount);
    QCOMPARE(together.lastKeywordsRead, alone.lastKeywordsRead);
}

void BuildTest::severalReadersReadAsOne_data()
{
    QTest::addColumn<int>("readers");
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
    QTest::newRow("eight") << 8;
    // Checks that readers without any work to do neither add nor lose anything.
    QTest::newRow("more than the rows") << 200;
}

// Every part of a reading by several threads is the one thread's: the rows with where they lead,
// the riffs, the icons, the names that cannot be shown (in order), the counts and the last
// keywords read.
void BuildTest::severalReadersReadAsOne()
{
    QFETCH(int, readers);
    FixtureLibrary f;
    QStringList riffs;
    for (int riff = 1; riff <= 40; ++riff)
        riffs << f.riff(riff, QStringLiteral("Riff %1").arg(riff), riff % 9, QStringLiteral("k%1").arg(riff));
    // Two names that differ only in case. They stand at index 40 and 41 of the list, so
    // riffs.at(n) is the riff numbered n + 1 throughout.
    riffs << f.riff(41, QStringLiteral("foo")) << f.riff(42, QStringLiteral("Foo"), 0, QStringLiteral("upper"));
    for (int song = 1; song <= 7; ++song) {
        // Odd song numbers go to the completed songs and even ones to those in progress, so both
        // folders have work to share out.
        const QString folder = f.song(song % 2, song, QStringLiteral("Song %1").arg(song));
        // Song 1 takes the indexes 6 to 11, song 2 takes 11 to 16, and so on up to 41. The last
        // item of each song is the first of the next, so readers working on different songs meet
        // the same riff.
        for (int item = 1; item <= 6; ++item)
            f.alias(riffs.at((song * 5 + item) % riffs.size()), folder, item);
    }
    const QString last = f.song(false, 9, QStringLiteral("Last"));
    f.alias(riffs.at(40), last, 1);
    f.alias(riffs.at(41), last, 2);
    QTemporaryDir outside;
    const QString score = QDir(outside.path()).filePath(QStringLiteral("Score.pdf"));
    QVERIFY(QFile(score).open(QIODevice::WriteOnly));
    f.link(score, last, 3);
    const QString gone = f.riff(43, QStringLiteral("Gone"));
    f.alias(gone, last, 4);
    f.alias(gone, f.folders.UnusedRiffsFolder, 1);
    // Removed after both aliases were made, so one leads nowhere from a song and the other from
    // the unused riffs.
    QVERIFY(QDir(gone).removeRecursively());
    f.alias(riffs.at(7), f.folders.UnusedRiffsFolder, 2);
    // Riffs renamed after their aliases were made: one renumbered, one renamed outside.
    QVERIFY(QDir().rename(riffs.at(7), f.folders.AllRiffsFolder + QStringLiteral("/60-Riff 8")));
    QVERIFY(QDir().rename(riffs.at(6), f.folders.AllRiffsFolder + QStringLiteral("/61-Elsewhere")));
    // A riff folder shown twice in "RIFFS - ALL", once through an alias.
    f.alias(riffs.at(0), f.folders.AllRiffsFolder, 62);
    // These names are not valid UTF-8: the byte ff never occurs in it, and e9 would need
    // continuation bytes after it. One stands in a song, one in a riff and one among the riffs, so
    // that the joined list of unreadable names has parts from several places.
    const test::RawNamedEntry inSong(last, "5-\xff", false);
    const test::RawNamedEntry inRiff(riffs.at(3), "2-Take \xe9.aif", false);
    const test::RawNamedEntry inRiffs(f.folders.AllRiffsFolder, "44-Caf\xe9", true);

    // Flattens a reading to text. Each node also gives its cached path and target, since two rows
    // can look alike and lead to different places. Unreadable names are not sorted here, because
    // their order is part of what must agree.
    const auto dump = [](const LibraryList::Reading &reading) {
        QStringList rows;
        std::function<void(const ListRowPtr &)> walk = [&](const ListRowPtr &node) {
            const auto row = std::static_pointer_cast<FakeFolderItemRow2>(node);
            rows << row->rowString() + u'|' + row->referenceCache().itemPath + u'|'
                    + row->referenceCache().target.value_or(QStringLiteral("(none)"));
            for (const ListRowPtr &child : node->children())
                walk(child);
        };
        for (const RowNodePtr &top : reading.topNodes)
            walk(top);
        for (const SongRiffPtr &riff : reading.riffs)
            rows << riff->SongRiffFolder + u'|' + riff->Name + u'|' + riff->Keywords;
        for (auto icon = reading.icons.cbegin(); icon != reading.icons.cend(); ++icon)
            rows << icon.key() + u'|' + icon.value();
        rows << reading.result.unreadableNames;
        rows << QString::number(reading.result.RiffCount) << QString::number(reading.result.SongCount)
             << reading.result.lastKeywordsRead.value_or(QStringLiteral("(none)"));
        return rows;
    };
    const QString root = f.folders.ApplicationDocumentsFolder;
    const QStringList alone = dump(LibraryList::readLibrary(root));
    // Guards the comparison below, which two nearly empty readings would also pass.
    QVERIFY(alone.size() > 100);
    const LibraryList::Reading reading = LibraryList::readLibrary(root, readers);
    QCOMPARE(dump(reading), alone);
    // Each row of "RIFFS - ALL" has a record of its own, the twins too.
    QSet<const SongRiff *> records;
    // Collects the records by address, so a record shared by two rows would be counted once and
    // make the set smaller than the list.
    for (const SongRiffPtr &riff : reading.riffs)
        records.insert(riff.get());
    QCOMPARE(records.size(), reading.riffs.size());
    // Riff 1 is there as itself and through alias 62. Both records hold the folder the alias leads
    // to, not the path of the alias.
    QCOMPARE(std::count_if(reading.riffs.cbegin(), reading.riffs.cend(),
                           [&](const SongRiffPtr &riff) { return riff->SongRiffFolder == riffs.at(0); }),
             2);
}

void BuildTest::noLibraryRoot()
{
    FixtureLibrary f(false);
    // An empty root path must give an empty list rather than a failure or a reading of some other
    // folder. It is cleared before the list is constructed from these folders.
    f.folders.ApplicationDocumentsFolder.clear();
    BuiltList built(f);
    const auto result = built.build();
    QCOMPARE(built.rows().ListCount(), 0);
    QCOMPARE(result.RiffCount, 0);
}

void BuildTest::namesThatCannotBeShownAreCollected()
{
    FixtureLibrary f;
    const QString verse = f.riff(1, QStringLiteral("Verse"));
    const QString song = f.song(false, 2, QStringLiteral("Tune"));
    f.alias(verse, song, 1);
    const test::RawNamedEntry cafe(f.folders.AllRiffsFolder, "2-Caf\xe9", true);
    const test::RawNamedEntry inSong(song, "2-\xff", false);
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the "e" of "e.aif" would become part of the escape.
    const test::RawNamedEntry take(verse, "2-Voix enregistr\xe9" "e.aif", false);
    // Starts with a dot, so it is skipped as hidden and must not be reported, although its name is
    // just as unreadable.
    const test::RawNamedEntry hidden(f.lib.root(), ".\xff hidden", false);

    BuiltList built(f);
    const auto result = built.build();
    QStringList names = result.unreadableNames;
    // Sorted on both sides, because this test is about which names are collected and not about
    // their order.
    names.sort();
    // Each byte that cannot be decoded stands as one U+FFFD in the reported path. The file inside
    // the riff folder is reported too, although such files have no rows.
    QStringList expected{f.folders.AllRiffsFolder + QStringLiteral("/2-Caf\uFFFD"), song + QStringLiteral("/2-\uFFFD"),
                         verse + QStringLiteral("/2-Voix enregistr\uFFFDe.aif")};
    expected.sort();
    QCOMPARE(names, expected);
    // Everything else is shown as ever.
    QCOMPARE(BuiltList::childNames(built.top(2)), QStringList{"Verse"});
    QCOMPARE(BuiltList::childNames(BuiltList::child(built.top(1), 0)), QStringList{"Verse"});
    QCOMPARE(built.database.size(), 1);
}

void BuildTest::itemsAreFoundAsTheResolverFindsThem_data()
{
    // What happens to the riff "2-Hook" after its aliases in a song and in "4-RIFFS - UNUSED" were
    // made; the build reads folders in one pass and must find what an alias leads to, and read the
    // info file, as a look at each entry on its own does.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("name");     // the riff's row name afterwards; empty: no riff row
    QTest::addColumn<QString>("keywords"); // read from its info file
    QTest::newRow("unchanged") << "" << "Hook" << "hook words";
    QTest::newRow("renumbered before its aliases were rewritten") << "renumber" << "Hook" << "hook words";
    QTest::newRow("renamed outside the program") << "rename" << "Hook" << "hook words";
    QTest::newRow("copied back from a backup (new inode)") << "copy" << "Hook" << "hook words";
    QTest::newRow("deleted") << "delete" << "Hook" << "";
    // A riff folder that is a link is never read through: its riff shows as one that cannot be opened.
    QTest::newRow("replaced by a link to a copy of it") << "link" << "Hook" << "";
    QTest::newRow("info file named in capitals") << "capitals" << "Hook" << "hook words";
    QTest::newRow("info file is a link") << "info link" << "Hook" << "hook words";
    QTest::newRow("info file is a folder") << "info folder" << "Hook" << "";
}

// Makes one riff with an alias in a song and one in the unused riffs, changes the riff on disk,
// and then builds. The expected targets are not written down but taken from a resolver run on the
// same disk, so the two ways of looking have to agree.
void BuildTest::itemsAreFoundAsTheResolverFindsThem()
{
    QFETCH(QString, change);
    QFETCH(QString, name);
    QFETCH(QString, keywords);
    FixtureLibrary f;
    const QString riff = f.riff(2, QStringLiteral("Hook"), 0, QStringLiteral("hook words"));
    // A second riff, so that an alias cannot come out right merely because there is only one
    // folder to find.
    f.riff(1, QStringLiteral("Other"));
    const QString song = f.song(true, 1, QStringLiteral("Tune"));
    f.alias(riff, song, 1);
    f.alias(riff, f.folders.UnusedRiffsFolder, 1);
    const QString info = QDir(riff).filePath(QStringLiteral("info.txt"));
    QTemporaryDir outside;
    if (change == QLatin1String("renumber")) {
        // The part after the number stays "Hook", here and in the next case, so the row is
        // expected to keep its name.
        QVERIFY(QDir().rename(riff, QDir(f.folders.AllRiffsFolder).filePath(QStringLiteral("3-Hook"))));
    } else if (change == QLatin1String("rename")) {
        QVERIFY(QDir().rename(riff, QDir(f.folders.AllRiffsFolder).filePath(QStringLiteral("7-Hook"))));
    } else if (change == QLatin1String("copy")) {
        const QString away = QDir(outside.path()).filePath(QStringLiteral("away"));
        QVERIFY(FileItems::copyNoOverwrite(riff, away));
        // The folder is removed before it is copied back, which leaves the same path and content
        // but a different folder for anything that remembers the old one.
        QVERIFY(FileItems::deleteTree(riff));
        QVERIFY(FileItems::copyNoOverwrite(away, riff));
    } else if (change == QLatin1String("delete")) {
        QVERIFY(FileItems::deleteTree(riff));
    } else if (change == QLatin1String("link")) {
        const QString away = QDir(outside.path()).filePath(QStringLiteral("away"));
        QVERIFY(FileItems::copyNoOverwrite(riff, away));
        QVERIFY(FileItems::deleteTree(riff));
        // The link takes the exact place of the riff folder, and what it leads to is complete,
        // info file included. Empty keywords in the row therefore show that the build did not read
        // through it.
        QVERIFY(QFile::link(away, riff));
    } else if (change == QLatin1String("capitals")) {
        QVERIFY(QFile::rename(info, QDir(riff).filePath(QStringLiteral("INFO.TXT"))));
    } else if (change == QLatin1String("info link")) {
        const QString away = QDir(outside.path()).filePath(QStringLiteral("info.txt"));
        QVERIFY(QFile::rename(info, away));
        QVERIFY(QFile::link(away, info));
    } else if (change == QLatin1String("info folder")) {
        QVERIFY(QFile::remove(info));
        // Something called info.txt exists but cannot be read as a file; the riff is still shown,
        // without keywords.
        QVERIFY(QDir().mkdir(info));
    }
    BuiltList built(f);
    built.build();

    // The song's entry leads where a resolver looking at each entry says, and shows what it reads.
    AliasResolver live(f.lib.root());
    const RowNodePtr songNode = BuiltList::child(built.top(0), 0);
    QCOMPARE(songNode->children().size(), 1);
    const RowNodePtr entry = BuiltList::child(songNode, 0);
    // The song holds a single entry, the alias, so the first name is the right one.
    const QString aliasFile = QDir(song).filePath(FileItems::entryNames(song).value(0));
    QCOMPARE(built.list.resolvedItemOf(*entry), live.resolveEntry(aliasFile));
    QCOMPARE(entry->GetRowData().at(RowField::Keywords), keywords);

    // The unused riffs list it where its folder is, when it is a folder itself.
    const QStringList unused = BuiltList::childNames(built.top(3));
    const auto target = live.resolveEntry(QDir(f.folders.UnusedRiffsFolder).filePath(
        FileItems::entryNames(f.folders.UnusedRiffsFolder).value(0)));
    // The expected list depends on the disk: a riff that is gone or is now a link gives no row
    // here, although the song above still shows its entry.
    QCOMPARE(unused, target && FileItems::isFolder(*target) ? QStringList{name} : QStringList());
    if (!unused.isEmpty())
        QCOMPARE(BuiltList::child(built.top(3), 0)->GetRowData().at(RowField::Keywords), keywords);
}

LUMICORD_TEST_MAIN_CORE(BuildTest)
#include "tst_build.moc"
