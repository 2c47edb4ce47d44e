/*
 * Checks that a built library list and the records and references held beside it keep leading to
 * the right folders while riffs and songs are renumbered, renamed, moved or deleted on disk. Most
 * tests start from a small library on disk whose list is built first; the disk object and the list
 * share one journal, and through it a change made on disk reaches rows, records and held
 * references without a new build. A test expands the rows it needs, makes one change, then
 * compares shown cells, row nodes, alias files or the whole tree with what is expected. Other
 * tests cover lookups by name, type and row, the choice of rows for a new riff, and taking out one
 * child row. Several compare the changed tree with one built afresh from the same folders, so the
 * disk decides what is right.
 */
#include "LibraryFixture.h"
#include "ListTrees.h"

#include "library/AliasFile.h"
#include "library/HeldReferences.h"
#include "library/LibraryDisk.h"
#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"

#include "TestMain.h"

#include <functional>

using namespace lumicord;
using test::FixtureLibrary;
using test::rebuiltTree;
using test::treeOf;

namespace {

// A library of three riffs and two songs, its list built, with the window's held references.
//   3-RIFFS - ALL: 1-Intro, 2-Verse, 3-Hook        4-RIFFS - UNUSED: 1-Verse
//   1-SONGS - COMPLETED: 1-First (1-Hook, 2-Intro)  2-SONGS - IN PROGRESS: 1-Second (1-Intro, 2-Hook)
struct Session {
    // The list and the disk object take references to members declared before them, so the
    // declaration order of the fields matters. Both get the same journal; with two separate ones a
    // rename on disk would not reach the list.
    Session()
        : list(f.folders, database, journal)
        , disk(f.folders, journal)
    {
        intro = f.riff(1, QStringLiteral("Intro"));
        verse = f.riff(2, QStringLiteral("Verse"));
        hook = f.riff(3, QStringLiteral("Hook"));
        first = f.song(true, 1, QStringLiteral("First"));
        second = f.song(false, 1, QStringLiteral("Second"));
        f.alias(hook, first, 1);
        f.alias(intro, first, 2);
        f.alias(intro, second, 1);
        f.alias(hook, second, 2);
        f.alias(verse, f.folders.UnusedRiffsFolder, 1);
        // The callback reads openRiff when it is called, so a test may set it after construction,
        // and it hands out the address of activeSong so that the string can be rewritten in place.
        // It captures this, so a Session must not be copied or moved.
        list.setHeldReferences([this] { return HeldReferences{nullptr, nullptr, openRiff, &activeSong}; });
        list.PopulateLibraryListbox();
    }

    LibraryRowModel &rows() { return list.LibraryListbox(); }
    // Gives the nth match among the shown rows, counted from 0 from the top, or -1 when there are
    // fewer matches. Rows inside a collapsed folder are not counted, so the same name and nth can
    // mean another row after an expand.
    int row(const QString &name, int nth = 0)
    {
        const QList<int> found = list.GetLibraryListRowContainingName(name);
        return nth < found.size() ? found.at(nth) : -1;
    }
    // The row has to be shown already: a test opens "SONGS - COMPLETED" before "First". Each call
    // can shift the rows below, so row numbers taken earlier may be out of date afterwards.
    void expand(const QString &name, int nth = 0) { rows().setExpanded(row(name, nth), true); }

    // Every node's row string, depth first from the top rows.
    QStringList tree()
    {
        QStringList all;
        // A std::function held by reference lets the lambda call itself. It follows the children
        // of the nodes, not the shown rows, so collapsed folders are walked as well.
        std::function<void(const ListRowPtr &, int)> walk = [&](const ListRowPtr &node, int depth) {
            all << QString(depth, QLatin1Char(' ')) + node->GetRowData().join(QLatin1Char(';'));
            for (const ListRowPtr &child : node->children())
                walk(child, depth + 1);
        };
        for (int r = 0; r < rows().ListCount(); ++r) {
            // Only rows without a parent start a walk. The children of an expanded folder are rows
            // too and would otherwise be listed twice, once under their parent and once on their
            // own.
            if (!rows().CellTag(r)->parentRow())
                walk(rows().CellTag(r), 0);
        }
        return all;
    }

    FixtureLibrary f;
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list;
    LibraryDisk disk;
    SongRiffPtr openRiff;
    QString activeSong;
    // Plain strings with the paths as they were first made. Nothing updates them, so after a
    // renumbering s.hook still names the old folder and the tests build the new path themselves.
    QString intro, verse, hook, first, second;
};

} // namespace

class UpdatesTest : public QObject {
    Q_OBJECT
private slots:
    void fieldReachesEveryRowOfTheItem();
    void repointingAfterRenumbering();
    void repointingAfterRenumberingASongFolder();
    void repointingAfterRename();
    void repointingAfterMove();
    void repointingALargeList();
    void filenameUpdateByHand();
    void caseVariantRiffsStayApart();
    void fieldReachesOnlyTheRiffSpeltSo();
    void nameAndTypeLookup();
    void rowToInsertSongRiffInto_data();
    void rowToInsertSongRiffInto();
    void nameAndRowLookups();
    void removingOneChildRow_data();
    void removingOneChildRow();
    void emptyList();
};

// The field is set once by path and has to arrive at the riff's own row and at the rows standing
// for it in songs, shown or not. The path is passed in capitals apart from the root, so the match
// must ignore letter case when no other riff is spelt alike.
void UpdatesTest::fieldReachesEveryRowOfTheItem()
{
    Session s;
    s.expand(QStringLiteral("SONGS - COMPLETED"));
    s.expand(QStringLiteral("First"));
    s.expand(QStringLiteral("RIFFS - ALL"));
    // "Second" stays collapsed: its hook row exists only as a node.

    s.list.UpdateLibraryListData(s.hook.toUpper().replace(s.f.lib.root().toUpper(), s.f.lib.root()), RowField::FlagColor,
                                 QStringLiteral("3"));
    // Two Hook rows are shown here, one in "First" and one under "RIFFS - ALL". Cell and node are
    // compared separately because a row keeps its own copy of the text it shows.
    const QList<int> shownHooks = s.list.GetLibraryListRowContainingName(QStringLiteral("Hook"));
    QCOMPARE(shownHooks.size(), 2);
    for (int r : shownHooks) {
        QCOMPARE(s.rows().Cell(r, RowField::FlagColor), QStringLiteral("3"));
        QCOMPARE(s.rows().CellTag(r)->field(RowField::FlagColor), QStringLiteral("3"));
    }
    QCOMPARE(s.rows().Cell(s.row(QStringLiteral("Intro")), RowField::FlagColor), QStringLiteral("0"));
    // Opening "Second" makes its rows from the nodes. The third Hook row can show 3 only if the
    // update also reached the node while its song was closed.
    s.expand(QStringLiteral("SONGS - IN PROGRESS"));
    s.expand(QStringLiteral("Second"));
    const QList<int> allHooks = s.list.GetLibraryListRowContainingName(QStringLiteral("Hook"));
    QCOMPARE(allHooks.size(), 3);
    for (int r : allHooks)
        QCOMPARE(s.rows().Cell(r, RowField::FlagColor), QStringLiteral("3"));
}

void UpdatesTest::repointingAfterRenumbering()
{
    Session s;
    s.expand(QStringLiteral("SONGS - COMPLETED"));
    s.expand(QStringLiteral("First"));
    s.expand(QStringLiteral("RIFFS - ALL"));
    s.openRiff = std::make_shared<SongRiff>();
    s.openRiff->SongRiffFolder = s.hook;
    auto slot = std::make_shared<RiffSlot>();
    slot->SlotFile = s.hook + QStringLiteral("/info.txt");
    s.openRiff->Slot.append(slot);
    s.activeSong = s.first;

    // Deleting riff 1 as the library does: its rows go first, then its aliases in the songs, then
    // its folder; the songs and the riffs are renumbered, and every reference follows without a
    // new build.
    std::function<void(const ListRowPtr &)> prune = [&](const ListRowPtr &node) {
        for (const ListRowPtr &child : node->children()) {
            if (child->GetRowData().value(RowField::Name) == QLatin1String("Intro"))
                node->DeleteChildRow(child.get());
            else
                prune(child);
        }
    };
    // Goes from the last row to the first, so that a removal does not shift the rows still to be
    // looked at.
    for (int r = s.rows().ListCount() - 1; r >= 0; --r) {
        if (s.rows().CellTag(r)->name() == QLatin1String("Intro"))
            s.rows().RemoveRow(r);
    }
    // The loop above took out shown rows only. This one takes the Intro nodes out of their
    // parents, including the one in the collapsed "Second", so that the tree can match a fresh
    // build.
    for (int r = 0; r < s.rows().ListCount(); ++r)
        prune(s.rows().CellTag(r));
    for (const QString &song : {s.first, s.second})
        QVERIFY(s.disk.DeleteFolderFromDisk(song, QStringLiteral("1-Intro")));
    QVERIFY(s.disk.DeleteFolderFromDisk(s.f.folders.AllRiffsFolder, QStringLiteral("1-Intro")));

    // With riff 1 gone the later ones move up by one: 2-Verse becomes 1-Verse and 3-Hook becomes
    // 2-Hook.
    const QString hookNow = s.f.lib.path(QStringLiteral("3-RIFFS - ALL/2-Hook"));
    const QString verseNow = s.f.lib.path(QStringLiteral("3-RIFFS - ALL/1-Verse"));
    QCOMPARE(FixtureLibrary::names(s.second), QStringList{"1-Hook"});
    QCOMPARE(s.openRiff->SongRiffFolder, hookNow);
    // The slot names a file inside the riff folder, not the folder itself, so re-pointing has to
    // replace the leading part of a path and keep "/info.txt".
    QCOMPARE(slot->SlotFile, hookNow + QStringLiteral("/info.txt"));
    // The records keep their places in the database: Verse is still at index 1 and Hook at 2,
    // while their folders now carry the numbers 1 and 2.
    QCOMPARE(s.database.at(2)->SongRiffFolder, hookNow);
    QCOMPARE(s.database.at(1)->SongRiffFolder, verseNow);

    // Shown cells follow their nodes.
    for (int r = 0; r < s.rows().ListCount(); ++r)
        QCOMPARE(s.rows().Cell(r, RowField::FolderItemString), s.rows().CellTag(r)->folderItemString());

    // The tree is what a fresh build gives.
    const QStringList repointed = s.tree();

    // The second list gets its own database and journal, so building it cannot touch the records
    // or references of the list under test.
    SongRiffDatabase freshDatabase;
    PathRepointer freshJournal;
    LibraryList fresh(s.f.folders, freshDatabase, freshJournal);
    fresh.PopulateLibraryListbox();
    QStringList rebuilt;
    std::function<void(const ListRowPtr &, int)> walk = [&](const ListRowPtr &node, int depth) {
        rebuilt << QString(depth, QLatin1Char(' ')) + node->GetRowData().join(QLatin1Char(';'));
        for (const ListRowPtr &child : node->children())
            walk(child, depth + 1);
    };
    // Nothing is expanded in the new list, so its shown rows are the top rows and no check for a
    // parent is needed.
    for (int r = 0; r < fresh.LibraryListbox().ListCount(); ++r)
        walk(fresh.LibraryListbox().CellTag(r), 0);
    QCOMPARE(repointed, rebuilt);

    // Rows under songs still stand for the riff folders under their new names.
    s.list.UpdateLibraryListData(hookNow, RowField::Keywords, QStringLiteral("moved"));
    // Hook stands in "First", in "Second" and under "RIFFS - ALL", which makes three. The keywords
    // are the last field of a row string, hence the test on the end of the line.
    int hooks = 0;
    for (const QString &line : s.tree())
        hooks += line.trimmed().startsWith(QLatin1String("Hook;")) && line.endsWith(QLatin1String(";moved"));
    QCOMPARE(hooks, 3);
}

void UpdatesTest::repointingAfterRenumberingASongFolder()
{
    Session s;
    const QString third = s.f.song(true, 2, QStringLiteral("Third"));
    const QString alias = s.f.alias(s.verse, third, 1);
    // The constructor built the list before "Third" existed, so it is built again.
    s.list.PopulateLibraryListbox();
    s.expand(QStringLiteral("SONGS - COMPLETED"));
    s.expand(QStringLiteral("Third"));
    s.activeSong = third;

    // "First" was number 1, so its removal turns 2-Third into 1-Third. The riff inside keeps its
    // own name, but the path of its alias file runs through the renamed folder and has to change
    // with it.
    QVERIFY(s.disk.DeleteFolderFromDisk(s.f.folders.CompletedSongsFolder, QStringLiteral("1-First")));
    const QString thirdNow = s.f.lib.path(QStringLiteral("1-SONGS - COMPLETED/1-Third"));
    QCOMPARE(s.activeSong, thirdNow);
    const int songRow = s.row(QStringLiteral("Third"));
    QCOMPARE(s.list.itemPathOf(*s.rows().CellTag(songRow)), thirdNow);
    // The riff row inside the renamed song names its alias file in the song's new folder.
    const RowNodePtr verseRow = s.rows().CellTag(songRow + 1);
    QCOMPARE(s.list.itemPathOf(*verseRow), thirdNow + QStringLiteral("/1-Verse"));
    QCOMPARE(s.list.resolveReference(verseRow->folderItemString()), std::optional<QString>(s.verse));
    QCOMPARE(s.rows().Cell(songRow + 1, RowField::FolderItemString), verseRow->folderItemString());
    Q_UNUSED(alias);
}

// A rename changes the folder name after the number, which stays 2. The names shown in the rows
// are not touched by the disk call, so both rows are still found as "Verse" while they lead to
// "2-Bridge".
void UpdatesTest::repointingAfterRename()
{
    Session s;
    s.expand(QStringLiteral("RIFFS - ALL"));
    s.expand(QStringLiteral("RIFFS - UNUSED"));
    QVERIFY(s.disk.UpdateSongRiffFileName(s.verse, QStringLiteral("Bridge")));
    const QString bridge = s.f.lib.path(QStringLiteral("3-RIFFS - ALL/2-Bridge"));
    // Rows of the riff folder itself are re-pointed; the alias row resolves through the rewritten alias.
    const QList<int> verseRows = s.list.GetLibraryListRowContainingName(QStringLiteral("Verse"));
    QCOMPARE(verseRows.size(), 2);
    for (int r : verseRows)
        QCOMPARE(s.list.resolveReference(s.rows().Cell(r, RowField::FolderItemString)), std::optional<QString>(bridge));
    QCOMPARE(s.database.at(1)->SongRiffFolder, bridge);
}

void UpdatesTest::repointingAfterMove()
{
    Session s;
    s.expand(QStringLiteral("SONGS - IN PROGRESS"));
    s.expand(QStringLiteral("Second"));
    // The node is held by a shared pointer and checked after the move, so the test does not depend
    // on where its row stands.
    const RowNodePtr hookRow = s.rows().CellTag(s.row(QStringLiteral("Hook")));
    const QString hookAlias = s.list.itemPathOf(*hookRow);
    // Place 1 in "First" pushes its two items down: 1-Hook, 2-Intro becomes 1-Hook, 2-Hook,
    // 3-Intro. "Second" loses its item 2 and keeps 1-Intro.
    QVERIFY(s.disk.MoveFileToAnotherFolder(hookAlias, s.first, 1));
    QCOMPARE(FixtureLibrary::names(s.first), (QStringList{"1-Hook", "2-Hook", "3-Intro"}));
    QCOMPARE(FixtureLibrary::names(s.second), QStringList{"1-Intro"});
    QVERIFY(QFileInfo::exists(s.list.itemPathOf(*hookRow)));
    QCOMPARE(s.list.resolvedItemOf(*hookRow), std::optional<QString>(s.hook));
}

void UpdatesTest::filenameUpdateByHand()
{
    Session s;
    s.expand(QStringLiteral("RIFFS - ALL"));
    const int hookRow = s.row(QStringLiteral("Hook"));
    const QString moved = s.f.lib.path(QStringLiteral("3-RIFFS - ALL/4-Hook"));
    // The folder is renamed with QDir, past the disk object, so the list learns of it only from
    // the call below. The old path is given in small letters apart from the root, which shows that
    // letter case is ignored there.
    QVERIFY(QDir().rename(s.hook, moved));
    s.list.UpdateFilenameInListboxDataStructure(s.hook.toLower().replace(s.f.lib.root().toLower(), s.f.lib.root()), moved);
    QCOMPARE(s.list.itemPathOf(*s.rows().CellTag(hookRow)), moved);
    QCOMPARE(s.list.resolveReference(s.rows().Cell(hookRow, RowField::FolderItemString)), std::optional<QString>(moved));
    // Names are not changed by it.
    QCOMPARE(s.rows().Cell(hookRow, 0), QStringLiteral("Hook"));
}

void UpdatesTest::caseVariantRiffsStayApart()
{
    FixtureLibrary f;
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list(f.folders, database, journal);
    LibraryDisk disk(f.folders, journal);
    f.riff(1, QStringLiteral("x"), 0, QStringLiteral("x"));
    // Two folders numbered 2 whose names differ only in letter case have to exist side by side, so
    // this needs a file system that tells letter case apart.
    const QString upper = f.riff(2, QStringLiteral("Foo"), 0, QStringLiteral("upper"));
    const QString lower = f.riff(2, QStringLiteral("foo"), 0, QStringLiteral("lower"));
    const QString song = f.song(false, 1, QStringLiteral("Song"));
    const QString toUpper = f.alias(upper, song, 1);
    const QString toLower = f.alias(lower, song, 2);
    list.PopulateLibraryListbox();
    QStringList keywords;
    for (const SongRiffPtr &riff : database.riffs())
        keywords << riff->Keywords;
    // Capital letters sort before small ones, so "2-Foo" is read before "2-foo" and is the record
    // at index 1, which is then held open.
    QCOMPARE(keywords, (QStringList{"x", "upper", "lower"}));
    const SongRiffPtr open = database.at(1);
    list.setHeldReferences([&] { return HeldReferences{nullptr, nullptr, open, nullptr}; });

    // 1-x and 2-Foo already have their right numbers. The second folder numbered 2 becomes 3-foo,
    // so exactly one path changes, and a match that ignored letter case would drag "Foo" along.
    QVERIFY(disk.RenumberFilesInFolder(f.folders.AllRiffsFolder));
    const QString lowerNow = f.lib.path(QStringLiteral("3-RIFFS - ALL/3-foo"));
    QCOMPARE(FixtureLibrary::names(f.folders.AllRiffsFolder), (QStringList{"1-x", "2-Foo", "3-foo"}));
    // Only "foo" moved: the open "Foo" and its alias stay with "Foo".
    QCOMPARE(open->SongRiffFolder, upper);
    QCOMPARE(database.at(2)->SongRiffFolder, lowerNow);
    QCOMPARE(readAliasFile(toUpper)->relative, QStringLiteral("3-RIFFS - ALL/2-Foo"));
    QCOMPARE(readAliasFile(toLower)->relative, QStringLiteral("3-RIFFS - ALL/3-foo"));
    QCOMPARE(treeOf(list.LibraryListbox()), rebuiltTree(f.folders));

}

// A large list: after riff 1 goes, each of the others, its alias rows and its record follow it to
// its new number, and every row shown still shows its node's own fields, the very list, whole.
void UpdatesTest::repointingALargeList()
{
    constexpr int Riffs = 1600;
    FixtureLibrary f;
    QStringList riffs;
    for (int n = 1; n <= Riffs; ++n)
        riffs << f.riff(n, QStringLiteral("Riff %1").arg(n));
    const QString song = f.song(true, 1, QStringLiteral("Long"));
    // Every fourth riff from the second goes into the song: n = 2 gives place 1, n = 6 place 2 and
    // n = 1598 place 400. The list of paths counts from 0, hence n - 1. Riff 1 is not among them,
    // so its deletion leaves no alias behind.
    for (int n = 2; n <= Riffs; n += 4)
        f.alias(riffs.at(n - 1), song, (n + 2) / 4);
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list(f.folders, database, journal);
    LibraryDisk disk(f.folders, journal);
    list.PopulateLibraryListbox();
    list.LibraryListbox().setExpanded(list.GetLibraryListRowContainingName(QStringLiteral("RIFFS - ALL")).value(0), true);
    SongRiffPtr last;
    // The record is found by its path before the change and kept by pointer. At the end the same
    // object must carry the new path, which a replaced record would not show.
    for (const SongRiffPtr &riff : database.riffs()) {
        if (riff->SongRiffFolder == riffs.last())
            last = riff;
    }
    QVERIFY(last);

    // Riff 1's row and node go first, as a delete takes them out, then its folder.
    LibraryRowModel &rows = list.LibraryListbox();
    const int riffOne = list.GetLibraryListRowContainingName(QStringLiteral("Riff 1")).value(0);
    // The node is taken before its row goes, because its parent is needed afterwards. Removing the
    // row changes only what is shown; the child has to be taken out of the folder's node as well.
    const RowNodePtr riffOneNode = rows.CellTag(riffOne);
    rows.RemoveRow(riffOne);
    riffOneNode->parentRow()->DeleteChildRow(riffOneNode.get());
    QVERIFY(disk.DeleteFolderFromDisk(f.folders.AllRiffsFolder, QStringLiteral("1-Riff 1")));
    QCOMPARE(treeOf(rows), rebuiltTree(f.folders));
    for (int r = 0; r < rows.ListCount(); ++r) {
        const RowNodePtr node = rows.CellTag(r);
        QVERIFY(rows.rowShows(r, node->fields()));
        for (int column = 0; column < RowField::Count; ++column)
            QCOMPARE(rows.Cell(r, column), node->field(column));
    }
    QSet<QString> recorded;
    for (const SongRiffPtr &riff : database.riffs())
        recorded.insert(riff->SongRiffFolder);
    // Riff n now lies in folder n - 1 but keeps its name: "Riff 2" is in "1-Riff 2", and "Riff
    // 1600" in "1599-Riff 1600".
    for (int n = 2; n <= Riffs; ++n)
        QVERIFY(recorded.contains(f.lib.path(QStringLiteral("3-RIFFS - ALL/%1-Riff %2").arg(n - 1).arg(n))));
    QCOMPARE(last->SongRiffFolder, f.lib.path(QStringLiteral("3-RIFFS - ALL/%1-Riff %2").arg(Riffs - 1).arg(Riffs)));
}

void UpdatesTest::fieldReachesOnlyTheRiffSpeltSo()
{
    FixtureLibrary f;
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list(f.folders, database, journal);
    const QString upper = f.riff(2, QStringLiteral("Foo"), 0, QStringLiteral("upper"));
    const QString lower = f.riff(2, QStringLiteral("foo"), 0, QStringLiteral("lower"));
    const QString song = f.song(false, 1, QStringLiteral("Song"));
    f.alias(lower, song, 1);
    f.alias(upper, song, 2);
    list.PopulateLibraryListbox();
    list.LibraryListbox().setExpanded(list.GetLibraryListRowContainingName(QStringLiteral("RIFFS - ALL")).first(), true);

    list.UpdateLibraryListData(upper, RowField::Keywords, QStringLiteral("changed"));
    QStringList rows;
    for (const QString &line : treeOf(list.LibraryListbox())) {
        // The first field of a row string is the name and the last one the keywords. The tree
        // includes the closed song, so each riff gives two lines.
        const QString name = line.trimmed().section(QLatin1Char(';'), 0, 0);
        if (name == QLatin1String("Foo") || name == QLatin1String("foo"))
            rows << name + QLatin1Char(' ') + line.section(QLatin1Char(';'), -1);
    }
    // The song holds "foo" before "Foo", while "RIFFS - ALL" has them the other way round. Sorting
    // makes the comparison independent of that order.
    rows.sort();
    QCOMPARE(rows, (QStringList{"Foo changed", "Foo changed", "foo lower", "foo lower"}));
}

void UpdatesTest::nameAndTypeLookup()
{
    Session s;
    // The four top rows are 0 to 3 while all are closed, so "RIFFS - UNUSED" is row 3. Name and
    // type must both fit, letter case ignored, and a song inside a closed folder gives -1.
    QCOMPARE(s.list.GetLibraryListRowContainingNameAndType(QStringLiteral("RIFFS - UNUSED"), QStringLiteral("Folder")), 3);
    QCOMPARE(s.list.GetLibraryListRowContainingNameAndType(QStringLiteral("RIFFS - UNUSED"), QStringLiteral("Song")), -1);
    QCOMPARE(s.list.GetLibraryListRowContainingNameAndType(QStringLiteral("riffs - unused"), QStringLiteral("folder")), 3);
    QCOMPARE(s.list.GetLibraryListRowContainingNameAndType(QStringLiteral("First"), QStringLiteral("Song")), -1);
    s.expand(QStringLiteral("SONGS - COMPLETED"));
    QCOMPARE(s.list.GetLibraryListRowContainingNameAndType(QStringLiteral("First"), QStringLiteral("Song")), 1);
}

void UpdatesTest::rowToInsertSongRiffInto_data()
{
    QTest::addColumn<QString>("selected"); // name of the selected row, empty for none
    QTest::addColumn<QStringList>("result"); // names of the rows returned

    QTest::newRow("song") << "First" << QStringList{"First", "RIFFS - ALL"};
    QTest::newRow("riff in a song") << "Hook" << QStringList{"First", "RIFFS - ALL"};
    QTest::newRow("riff under RIFFS - ALL") << "Verse" << QStringList{"RIFFS - ALL", "RIFFS - UNUSED"};
    QTest::newRow("top folder") << "SONGS - COMPLETED" << QStringList{"RIFFS - ALL", "RIFFS - UNUSED"};
    QTest::newRow("nothing") << "" << QStringList{"RIFFS - ALL", "RIFFS - UNUSED"};
}

void UpdatesTest::rowToInsertSongRiffInto()
{
    QFETCH(QString, selected);
    QFETCH(QStringList, result);

    Session s;
    s.expand(QStringLiteral("SONGS - COMPLETED"));
    s.expand(QStringLiteral("First"));
    s.expand(QStringLiteral("RIFFS - ALL"));
    // The first match is taken: "Hook" is then the row inside "First", not the one under "RIFFS -
    // ALL", and "Verse" is under "RIFFS - ALL" because "RIFFS - UNUSED" is closed. An index of -1
    // selects nothing.
    s.rows().setListIndex(selected.isEmpty() ? -1 : s.list.GetLibraryListRowContainingName(selected).first());
    QStringList names;
    for (int r : s.list.GetRowToInsertSongRiffInto())
        names << s.rows().Cell(r, 0);
    QCOMPARE(names, result);
}

void UpdatesTest::nameAndRowLookups()
{
    Session s;
    s.expand(QStringLiteral("SONGS - COMPLETED"));
    s.expand(QStringLiteral("SONGS - IN PROGRESS"));
    s.expand(QStringLiteral("Second"));
    // "First" is collapsed: its riffs are not found.
    QCOMPARE(s.list.GetLibraryListRowContainingName(QStringLiteral("intro")), QList<int>{4});
    // With "First" open the rows are SONGS - COMPLETED, First, Hook, Intro, SONGS - IN PROGRESS,
    // Second, Intro, Hook. Intro is therefore at 3 and 6, where it was only at 4 before.
    s.expand(QStringLiteral("First"));
    QCOMPARE(s.list.GetLibraryListRowContainingName(QStringLiteral("INTRO")), (QList<int>{3, 6}));
    QCOMPARE(s.list.GetLibraryListRowContainingName(QStringLiteral("songs - completed")), QList<int>{0});
    // A trailing blank counts as part of the name, so nothing matches.
    QCOMPARE(s.list.GetLibraryListRowContainingName(QStringLiteral("Intro ")), QList<int>());

    // The node exists although its folder is closed, but it has no row until the folder is opened;
    // then it is the last row of the list.
    const ListRowPtr unusedVerse = s.rows().CellTag(s.row(QStringLiteral("RIFFS - UNUSED")))->children().first();
    QCOMPARE(s.list.GetLibraryListRowContainingRow(unusedVerse.get()), -1);
    s.expand(QStringLiteral("RIFFS - UNUSED"));
    QCOMPARE(s.list.GetLibraryListRowContainingRow(unusedVerse.get()), s.rows().ListCount() - 1);
}

void UpdatesTest::removingOneChildRow_data()
{
    QTest::addColumn<bool>("folderExpanded"); // "RIFFS - ALL" shown expanded
    QTest::addColumn<QString>("selected");    // the row of this name selected...
    QTest::addColumn<int>("nth");             // ...the nth shown, from 0

    QTest::newRow("the row removed selected") << true << "Verse" << 0;
    // Counted from the top, Hook 0 is the row in "First" and Hook 1 the one under "RIFFS - ALL",
    // so nth decides whether the selected row lies above the removed one or below it in the same
    // folder.
    QTest::newRow("another row of the folder selected") << true << "Hook" << 1;
    QTest::newRow("a row above selected") << true << "Hook" << 0;
    QTest::newRow("a row below selected") << true << "RIFFS - UNUSED" << 0;
    QTest::newRow("folder collapsed") << false << "RIFFS - UNUSED" << 0;
}

// Taking "Verse" out of "RIFFS - ALL" as one removal leaves the rows, their expanded state and
// the selection as collapsing the folder, changing its children and expanding it again does.
void UpdatesTest::removingOneChildRow()
{
    QFETCH(bool, folderExpanded);
    QFETCH(QString, selected);
    QFETCH(int, nth);

    // Two equal libraries, one for each way of removing, so that the first removal does not
    // influence the second.
    Session collapsed;
    Session alone;
    QList<QStringList> shown;
    QStringList selection;
    for (Session *s : {&collapsed, &alone}) {
        s->expand(QStringLiteral("SONGS - COMPLETED"));
        s->expand(QStringLiteral("First"));
        if (folderExpanded)
            s->expand(QStringLiteral("RIFFS - ALL"));
        // Selected after the expanding, since row numbers shift with each folder opened.
        s->rows().setListIndex(s->row(selected, nth));
        QVERIFY(s->rows().ListIndex() >= 0);
        const RowNodePtr all = s->rows().CellTag(s->row(QStringLiteral("RIFFS - ALL")));
        const ListRowPtr verse = all->children().at(1);
        QCOMPARE(std::static_pointer_cast<FakeFolderItemRow2>(verse)->name(), QStringLiteral("Verse"));
        if (s == &collapsed)
            s->list.changeChildren({all.get()}, [&] { all->DeleteChildRow(verse.get()); });
        else
            s->list.removeChild(*all, verse.get());
        // Each row is written with its depth, its expanded state, its node's name and its cells,
        // so a cell that no longer fits its node shows up as well.
        QStringList rows;
        for (int r = 0; r < s->rows().ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < RowField::Count; ++c)
                cells << s->rows().Cell(r, c);
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(s->rows().depth(r))
                        .arg(s->rows().Expanded(r))
                        .arg(s->rows().CellTag(r)->name(), cells.join(QLatin1Char(';')));
        }
        shown << rows;
        selection << (s->rows().ListIndex() < 0 ? QString() : s->rows().Cell(s->rows().ListIndex(), 0));
        QCOMPARE(s->list.GetLibraryListRowContainingRow(verse.get()), -1);
    }
    // The loop runs "collapsed" first, so index 0 holds its rows and is the expected value.
    QCOMPARE(shown.at(1), shown.at(0));
    QCOMPARE(selection.at(1), selection.at(0));
    QCOMPARE(alone.tree(), collapsed.tree());
}

void UpdatesTest::emptyList()
{
    FixtureLibrary f;
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list(f.folders, database, journal);
    // The list is not built here, so there are no rows. The pair of rows for a new riff falls back
    // to 0 and 0, unlike the lookups, which give -1 or an empty list.
    QCOMPARE(list.GetRowToInsertSongRiffInto(), (QList<int>{0, 0}));
    QCOMPARE(list.GetLibraryListRowContainingNameAndType(QStringLiteral("RIFFS - ALL"), QStringLiteral("Folder")), -1);
    QCOMPARE(list.GetLibraryListRowContainingName(QStringLiteral("RIFFS - ALL")), QList<int>());
    QCOMPARE(list.GetLibraryListRowContainingRow(nullptr), -1);
}

LUMICORD_TEST_MAIN_CORE(UpdatesTest)
#include "tst_updates.moc"
