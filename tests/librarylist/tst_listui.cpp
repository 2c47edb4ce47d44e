/*
 * Tests the list as the user works with it: where a drop lands, which drops and names are allowed,
 * and what renaming, dropping and rebuilding do to the rows and the disk. Most tests build a
 * library on disk, find rows by name, run one operation and then compare the rows with a second
 * list built afresh from the same disk. For drops the order is ValidateDragRowReorder,
 * DragReorderRows, then RebuildKeepingView with the item that moved. Row numbers hold only until
 * the next change, so they are looked up again after it.
 */
#include "LibraryFixture.h"
#include "ListTrees.h"

#include "library/LibraryDisk.h"
#include "library/NumberedNames.h"
#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListGeometry.h"
#include "librarylist/ListOperations.h"

#include "TestMain.h"

#include <QSignalSpy>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumicord;
using test::FixtureLibrary;
using test::rebuiltTree;
using test::treeOf;

namespace {

// A small library with every row shown.
//   1-SONGS - COMPLETED: 1-First (1-Hook, 2-Intro)   2-SONGS - IN PROGRESS: 1-Second (1-Intro)
//   3-RIFFS - ALL: 1-Intro, 2-Verse, 3-Hook          4-RIFFS - UNUSED: 1-Verse
struct Session {
    // The list is constructed while the library is still being filled. That works because its rows
    // are read by PopulateLibraryListbox, called once the files are there.
    Session()
        : list(f.folders, database, journal)
        , disk(f.folders, journal)
    {
        // These are the paths at creation; a rename or a drop that renumbers leaves them out of
        // date.
        intro = f.riff(1, QStringLiteral("Intro"));
        verse = f.riff(2, QStringLiteral("Verse"));
        hook = f.riff(3, QStringLiteral("Hook"));
        first = f.song(true, 1, QStringLiteral("First"));
        second = f.song(false, 1, QStringLiteral("Second"));
        f.alias(hook, first, 1);
        f.alias(intro, first, 2);
        f.alias(intro, second, 1);
        f.alias(verse, f.folders.UnusedRiffsFolder, 1);
        list.PopulateLibraryListbox();
        expandAll();
    }

    LibraryRowModel &rows() { return list.LibraryListbox(); }
    // Opening a row inserts its children right below it, and ListCount is asked again on each
    // pass, so a single loop reaches every level.
    void expandAll()
    {
        for (int r = 0; r < rows().ListCount(); ++r)
            rows().setExpanded(r, true);
    }
    // The row of the node named `name` whose parent is named `parent` (empty: a top row).
    int row(const QString &parent, const QString &name)
    {
        for (int r = 0; r < rows().ListCount(); ++r) {
            const RowNodePtr node = rows().CellTag(r);
            // A top row has no parent. The cast of a null pointer stays null, and the parent name
            // then counts as empty.
            const auto up = std::static_pointer_cast<FakeFolderItemRow2>(node->parentRow());
            if (node->name() == name && (up ? up->name() : QString()) == parent)
                return r;
        }
        // Not -1, which as a drop target means the place above the first row; a name that was not
        // found must not be taken for it.
        return -2;
    }
    // Compares the node trees with all their fields, whether rows are open or closed. It shows
    // that rows changed in place match what a fresh reading of the disk gives.
    bool agreesWithDisk() { return treeOf(rows()) == rebuiltTree(f.folders); }
    // The rows shown, each as its depth and name.
    QStringList shown()
    {
        // Unlike treeOf, this lists only the visible rows, so a difference in which rows are open
        // shows up here.
        QStringList all;
        for (int r = 0; r < rows().ListCount(); ++r)
            all << QString(rows().depth(r), QLatin1Char(' ')) + rows().Cell(r, 0);
        return all;
    }

    // The order of the members matters: the library folders, journal and database must exist
    // before the list and the disk object that are constructed with them. The last two are given
    // the same journal.
    FixtureLibrary f;
    PathRepointer journal;
    SongRiffDatabase database;
    LibraryList list;
    LibraryDisk disk;
    QString intro, verse, hook, first, second;
};

const QString Completed = QStringLiteral("SONGS - COMPLETED");
const QString InProgress = QStringLiteral("SONGS - IN PROGRESS");
const QString AllRiffs = QStringLiteral("RIFFS - ALL");
const QString Unused = QStringLiteral("RIFFS - UNUSED");

} // namespace

class TestListUi : public QObject {
    Q_OBJECT
private slots:
    void dropRow_data()
    {
        // y is measured from the top of the list, scroll is the first row shown, and the result is
        // the row after which the drop goes.
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        // The result changes between 13 and 14 and again between 41 and 42, in the middle of each
        // row and 28 apart. With row 5 shown first, y 13 means after row 4 and y 14 means after
        // row 5.
        QTest::newRow("upper half of first shown row") << 13 << 5 << 20 << 4;
        QTest::newRow("lower half of first shown row") << 14 << 5 << 20 << 5;
        QTest::newRow("upper half of second shown row") << 41 << 5 << 20 << 5;
        QTest::newRow("lower half of second shown row") << 42 << 5 << 20 << 6;
        // Far below the content the result stays at the last row, 9 of 10.
        QTest::newRow("below the last row") << 400 << 0 << 10 << 9;
        // Above the middle of the first row there is no row to drop after, which gives -1.
        QTest::newRow("top of a list at its top") << 3 << 0 << 10 << -1;
    }
    void dropRow()
    {
        QFETCH(int, y);
        QFETCH(int, scroll);
        QFETCH(int, count);
        QFETCH(int, row);
        QCOMPARE(ListGeometry::dropRowAt(y, ListGeometry::RowHeight, scroll, count), row);
    }

    void badgeAndScroll()
    {
        QCOMPARE(ListGeometry::countBadge(7).x, 30);
        QCOMPARE(ListGeometry::countBadge(36).width, 40);
        // The wide badge is checked by its right edge, 70, so it may grow only to the left.
        const ListGeometry::Badge wide = ListGeometry::countBadge(50);
        QCOMPARE(wide.x + wide.width, 70);
        // The list covers x from 100 to 381 and y from 200 to 699. A pointer below it scrolls
        // down, faster when further away, and one above scrolls up. At x 99 or 383 the pointer is
        // beside the list, and nothing scrolls however low it is.
        const QRect list(100, 200, 282, 500);
        QCOMPARE(ListGeometry::autoScrollRows({200, 735}, list), 4);
        QCOMPARE(ListGeometry::autoScrollRows({200, 195}, list), -1);
        QCOMPARE(ListGeometry::autoScrollRows({99, 735}, list), 0);
        QCOMPARE(ListGeometry::autoScrollRows({383, 735}, list), 0);
    }

    void validation_data()
    {
        // A row is named by its parent and its own name, with an empty parent for a top folder.
        // The target is the row after which the source would be dropped; a folder or song as
        // target can mean the first place inside it.
        QTest::addColumn<QString>("sourceParent");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("targetParent");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        // Top folders never move.
        QTest::newRow("top folder anywhere") << "" << InProgress << Completed << "First" << false;
        // Songs go only into or within the two song folders, and only next to other songs.
        QTest::newRow("song into the other song folder") << InProgress << "Second" << "" << Completed << true;
        QTest::newRow("song after a song") << Completed << "First" << InProgress << "Second" << true;
        QTest::newRow("song after a riff of a song") << Completed << "First" << "Second" << "Intro" << false;
        QTest::newRow("song into the riffs") << Completed << "First" << "" << AllRiffs << false;
        QTest::newRow("riff after a riff of its folder") << AllRiffs << "Intro" << AllRiffs << "Hook" << true;
        QTest::newRow("riff first in its folder") << AllRiffs << "Hook" << "" << AllRiffs << true;
        // The unused riffs are no drop target, and an unused riff cannot go among all riffs
        // either. It leaves that folder by being dropped into a song.
        QTest::newRow("riff into the unused riffs") << AllRiffs << "Hook" << "" << Unused << false;
        QTest::newRow("riff after an unused riff") << AllRiffs << "Hook" << Unused << "Verse" << false;
        QTest::newRow("unused riff after a riff") << Unused << "Verse" << AllRiffs << "Intro" << false;
        QTest::newRow("unused riff into all riffs") << Unused << "Verse" << "" << AllRiffs << false;
        // A riff can be dropped on a song row, which puts it into the song, but not straight on a
        // song folder.
        QTest::newRow("riff onto a song") << AllRiffs << "Verse" << Completed << "First" << true;
        QTest::newRow("unused riff into a song") << Unused << "Verse" << "First" << "Hook" << true;
        QTest::newRow("riff into a song folder") << AllRiffs << "Verse" << "" << Completed << false;
        // A riff that is in a song can move within it or to another song, but not out among the
        // loose riffs or onto a top folder.
        QTest::newRow("song's riff in its song") << "First" << "Hook" << "First" << "Intro" << true;
        QTest::newRow("song's riff to another song") << "First" << "Hook" << "Second" << "Intro" << true;
        QTest::newRow("song's riff onto a song row") << "First" << "Hook" << InProgress << "Second" << true;
        QTest::newRow("song's riff onto a top folder") << "First" << "Hook" << "" << AllRiffs << false;
        QTest::newRow("song's riff after a loose riff") << "First" << "Hook" << AllRiffs << "Verse" << false;
    }
    void validation()
    {
        QFETCH(QString, sourceParent);
        QFETCH(QString, source);
        QFETCH(QString, targetParent);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        Session s;
        const int from = s.row(sourceParent, source);
        const int after = s.row(targetParent, target);
        // A row that was not found would be -2 and would be refused too, so the cases expecting a
        // refusal could pass for the wrong reason without this.
        QVERIFY(from >= 0 && after >= 0);
        QCOMPARE(ValidateDragRowReorder(s.rows(), from, after), allowed);
        // Whatever the source and target are, the place above the first row is refused, and so is
        // a drag without a source row.
        QVERIFY(!ValidateDragRowReorder(s.rows(), from, -1));
        QVERIFY(!ValidateDragRowReorder(s.rows(), -1, after));
    }

    void renameRefused_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::newRow("slash") << AllRiffs << "Intro" << "a/b";
        // Built from a QChar because a plain literal would end at the nul when converted, leaving
        // just "a".
        QTest::newRow("nul") << AllRiffs << "Intro" << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        QTest::newRow("dot") << AllRiffs << "Intro" << ".";
        QTest::newRow("dot dot") << Completed << "First" << "..";
        QTest::newRow("tab") << AllRiffs << "Intro" << "a\tb";
        QTest::newRow("return") << AllRiffs << "Intro" << "a\rb";
        QTest::newRow("line feed") << AllRiffs << "Intro" << "a\nb";
        QTest::newRow("semicolon") << AllRiffs << "Intro" << "a;b";
        QTest::newRow("empty") << AllRiffs << "Intro" << "";
        // The other riff is called "Hook": names that differ only in case count as the same.
        QTest::newRow("another riff's name") << AllRiffs << "Intro" << "hook";
        QTest::newRow("another song's name") << Completed << "First" << "Second";
    }
    // A refused rename must leave no half-done work. The rows, the riff folder names and their
    // agreement are all checked after the error.
    void renameRefused()
    {
        QFETCH(QString, parent);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        Session s;
        const QStringList before = treeOf(s.rows());
        const QStringList riffs = FixtureLibrary::names(s.f.folders.AllRiffsFolder);
        const FileResult result = renameRowItem(s.list, s.disk, s.row(parent, name), typed);
        QVERIFY(!result);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(treeOf(s.rows()), before);
        QCOMPARE(FixtureLibrary::names(s.f.folders.AllRiffsFolder), riffs);
        QVERIFY(s.agreesWithDisk());
    }

    // The row is chosen under a song, but the rename reaches the riff itself and so every place
    // where it is used. The new name has a dash of its own, which must not be confused with the
    // one after the number.
    void renameRiffAndSong()
    {
        Session s;
        // A riff row under a song renames the riff folder and every alias of it.
        QVERIFY(renameRowItem(s.list, s.disk, s.row(QStringLiteral("First"), QStringLiteral("Intro")),
                              QStringLiteral("Slow-intro")));
        QCOMPARE(FixtureLibrary::names(s.f.folders.AllRiffsFolder),
                 QStringList({"1-Slow-intro", "2-Verse", "3-Hook"}));
        // Only the name part changes; each alias keeps its number in its own folder.
        QCOMPARE(FixtureLibrary::names(s.first), QStringList({"1-Hook", "2-Slow-intro"}));
        QCOMPARE(FixtureLibrary::names(s.second), QStringList({"1-Slow-intro"}));
        // The song that was not touched by the user must follow as well: its row with the old name
        // is gone.
        QCOMPARE(s.row(QStringLiteral("Second"), QStringLiteral("Intro")), -2);
        QVERIFY(s.row(QStringLiteral("Second"), QStringLiteral("Slow-intro")) >= 0);
        QVERIFY(s.agreesWithDisk());

        // For a song, the folder is renamed and keeps its number 1.
        QVERIFY(renameRowItem(s.list, s.disk, s.row(InProgress, QStringLiteral("Second")), QStringLiteral("Later")));
        QCOMPARE(FixtureLibrary::names(s.f.folders.InProgressSongsFolder), QStringList({"1-Later"}));
        QVERIFY(s.row(InProgress, QStringLiteral("Later")) >= 0);
        QVERIFY(s.agreesWithDisk());
    }

    void drops_data()
    {
        QTest::addColumn<QString>("sourceParent");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("targetParent");
        QTest::addColumn<QString>("target");
        // The entries are joined by spaces, so an emptied folder is written as its key, a colon
        // and one trailing space, as in "unused: ".
        QTest::addColumn<QStringList>("listing"); // "folder: entries" after the drop
        // Moving a riff among all riffs renumbers that folder, while the aliases in the songs keep
        // their own numbers.
        QTest::newRow("riff first among riffs")
            << AllRiffs << "Hook" << "" << AllRiffs
            << QStringList{"riffs: 1-Hook 2-Intro 3-Verse", "first: 1-Hook 2-Intro"};
        QTest::newRow("riff after a riff")
            << AllRiffs << "Intro" << AllRiffs << "Verse"
            << QStringList{"riffs: 1-Verse 2-Intro 3-Hook", "second: 1-Intro"};
        // The riff is added to the song, not moved: its folder stays among all riffs. As it is now
        // in use, its alias in the unused riffs goes.
        QTest::newRow("loose riff onto an expanded song")
            << AllRiffs << "Verse" << Completed << "First"
            << QStringList{"first: 1-Verse 2-Hook 3-Intro", "unused: ", "riffs: 1-Intro 2-Verse 3-Hook"};
        QTest::newRow("unused riff after a riff of a song")
            << Unused << "Verse" << "First" << "Hook" << QStringList{"first: 1-Hook 2-Verse 3-Intro", "unused: "};
        QTest::newRow("reorder inside a song")
            << "First" << "Hook" << "First" << "Intro" << QStringList{"first: 1-Intro 2-Hook"};
        // The song that gives up the riff closes the gap, so its 2-Intro becomes 1-Intro.
        QTest::newRow("riff of a song to another song")
            << "First" << "Hook" << "Second" << "Intro" << QStringList{"first: 1-Intro", "second: 1-Intro 2-Hook"};
        QTest::newRow("song to the other song folder")
            << InProgress << "Second" << Completed << "First"
            << QStringList{"completed: 1-First 2-Second", "in progress: "};
    }
    void drops()
    {
        QFETCH(QString, sourceParent);
        QFETCH(QString, source);
        QFETCH(QString, targetParent);
        QFETCH(QString, target);
        QFETCH(QStringList, listing);
        Session s;
        // Both rows are looked up before the drop, since the drop itself may change the row
        // numbers.
        const int from = s.row(sourceParent, source);
        const int after = s.row(targetParent, target);
        QVERIFY(ValidateDragRowReorder(s.rows(), from, after));
        const DropResult dropped = DragReorderRows(s.list, s.disk, from, after);
        QVERIFY2(dropped.disk, qPrintable(dropped.disk.error));
        const QHash<QString, QString> folders{
            {"riffs", s.f.folders.AllRiffsFolder},
            {"unused", s.f.folders.UnusedRiffsFolder},
            {"completed", s.f.folders.CompletedSongsFolder},
            {"in progress", s.f.folders.InProgressSongsFolder},
            {"first", QDir(s.f.folders.CompletedSongsFolder).filePath("1-First")},
            {"second", QDir(s.f.folders.InProgressSongsFolder).filePath("1-Second")},
        };
        for (const QString &line : listing) {
            // The part before the first colon and space is the key of the folder; the line is put
            // together again from the disk and compared as a whole.
            const QString key = line.section(QStringLiteral(": "), 0, 0);
            QString folder = folders.value(key);
            // A song that moved is found in its new place.
            if (key == QLatin1String("second") && !QFileInfo::exists(folder))
                folder = QDir(s.f.folders.CompletedSongsFolder).filePath("2-Second");
            QCOMPARE(key + QStringLiteral(": ") + FixtureLibrary::names(folder).join(QLatin1Char(' ')), line);
        }
        // A move followed in the rows (no build from disk) shows what a build shows.
        QCOMPARE(bool(dropped.movedRow), !dropped.addedToSong);
        // Kept before the rebuild, to compare the rows as the drop left them with the rows as a
        // build from disk shows them.
        const QStringList shownAfterDrop = s.shown();
        // Has to be looked up now, while the list still holds the row the drop returned. It stays
        // -1 when the drop added a riff to a song and no row was moved.
        const int movedAt = dropped.movedRow ? s.list.GetLibraryListRowContainingRow(dropped.movedRow.get()) : -1;
        if (dropped.movedRow)
            QVERIFY(s.agreesWithDisk());
        // The rebuild finds the moved item again by its reference and returns its row, which has
        // to carry the name that was dragged.
        const int selected = RebuildKeepingView(s.list, dropped.movedItem);
        QVERIFY(selected >= 0);
        QCOMPARE(s.rows().Cell(selected, 0), source);
        QVERIFY(s.agreesWithDisk());
        // A moved row must already stand where the rebuild puts it, so the user sees no jump.
        // After adding to a song the rows are brought up to date by the rebuild, so there is
        // nothing to compare.
        if (dropped.movedRow) {
            QCOMPARE(shownAfterDrop, s.shown());
            QCOMPARE(movedAt, selected);
        }
    }

    // A library made outside the program, its numbers with gaps:
    //   1-SONGS - COMPLETED: 3-Alpha, 7-Beta           2-SONGS - IN PROGRESS: 2-Song 2 ... 10-Song 10
    //   3-RIFFS - ALL: 2-Intro, 5-Verse, 9-Hook        4-RIFFS - UNUSED: 3-Verse
    //   10-Song 10 holds 1-Hook, 3-Intro, 5-Hook
    // Each drop leaves the disk in the order the list shows, which a list built again keeps.
    void dropsInFoldersWithGaps_data()
    {
        QTest::addColumn<QString>("sourceParent");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("sourceNth"); // among rows of that name under that parent
        QTest::addColumn<QString>("targetParent");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("folder"); // the folder whose order is checked
        QTest::addColumn<QStringList>("order"); // its entries by number after the drop

        // The songs 2, 4, 6, 8 and 10 come out as 1 to 5. Swapping numbers or adding one after 10
        // would not give this; the whole folder is numbered anew in the new order.
        QTest::newRow("song 4 below song 10")
            << InProgress << "Song 4" << 0 << InProgress << "Song 10" << "in progress"
            << QStringList{"1-Song 2", "2-Song 6", "3-Song 8", "4-Song 10", "5-Song 4"};
        QTest::newRow("song 8 below song 2")
            << InProgress << "Song 8" << 0 << InProgress << "Song 2" << "in progress"
            << QStringList{"1-Song 2", "2-Song 8", "3-Song 4", "4-Song 6", "5-Song 10"};
        QTest::newRow("song 6 first")
            << InProgress << "Song 6" << 0 << "" << InProgress << "in progress"
            << QStringList{"1-Song 6", "2-Song 2", "3-Song 4", "4-Song 8", "5-Song 10"};
        // The song goes between 3-Alpha and 7-Beta. The free numbers between them are not used;
        // the folder is numbered 1 to 3 instead.
        QTest::newRow("song 4 between two completed songs")
            << InProgress << "Song 4" << 0 << Completed << "Alpha" << "completed"
            << QStringList{"1-Alpha", "2-Song 4", "3-Beta"};
        QTest::newRow("riff below the last riff")
            << AllRiffs << "Intro" << 0 << AllRiffs << "Hook" << "riffs" << QStringList{"1-Verse", "2-Hook", "3-Intro"};
        // The song holds the same riff twice, as 1-Hook and 5-Hook. Moving the first one below
        // Intro must leave both in place, so entries cannot be told apart by riff alone.
        QTest::newRow("riff of a song below its next")
            << "Song 10" << "Hook" << 0 << "Song 10" << "Intro" << "song 10" << QStringList{"1-Intro", "2-Hook", "3-Hook"};
        // The target is the first of the two Hook rows, so the new entry becomes number 2 and the
        // others move down.
        QTest::newRow("unused riff into a song after its first item")
            << Unused << "Verse" << 0 << "Song 10" << "Hook" << "song 10"
            << QStringList{"1-Hook", "2-Verse", "3-Intro", "4-Hook"};
    }
    void dropsInFoldersWithGaps()
    {
        QFETCH(QString, sourceParent);
        QFETCH(QString, source);
        QFETCH(int, sourceNth);
        QFETCH(QString, targetParent);
        QFETCH(QString, target);
        QFETCH(QString, folder);
        QFETCH(QStringList, order);

        FixtureLibrary f;
        PathRepointer journal;
        SongRiffDatabase database;
        LibraryList list(f.folders, database, journal);
        LibraryDisk disk(f.folders, journal);
        const QString intro = f.riff(2, QStringLiteral("Intro"));
        const QString verse = f.riff(5, QStringLiteral("Verse"));
        const QString hook = f.riff(9, QStringLiteral("Hook"));
        f.song(true, 3, QStringLiteral("Alpha"));
        f.song(true, 7, QStringLiteral("Beta"));
        for (int n = 2; n <= 10; n += 2)
            f.song(false, n, QStringLiteral("Song %1").arg(n));
        const QString song10 = QDir(f.folders.InProgressSongsFolder).filePath(QStringLiteral("10-Song 10"));
        f.alias(hook, song10, 1);
        f.alias(intro, song10, 3);
        // The second alias of the same riff in this song, which is why rows are looked up with a
        // count here.
        f.alias(hook, song10, 5);
        f.alias(verse, f.folders.UnusedRiffsFolder, 3);
        list.PopulateLibraryListbox();
        LibraryRowModel &rows = list.LibraryListbox();
        for (int r = 0; r < rows.ListCount(); ++r)
            rows.setExpanded(r, true);
        // The count goes down only when name and parent both match, because the last condition is
        // tested last. With 0 the first match is returned, with 1 the second.
        const auto rowOf = [&](const QString &parent, const QString &name, int nth) {
            for (int r = 0; r < rows.ListCount(); ++r) {
                const RowNodePtr node = rows.CellTag(r);
                const auto up = std::static_pointer_cast<FakeFolderItemRow2>(node->parentRow());
                if (node->name() == name && (up ? up->name() : QString()) == parent && nth-- == 0)
                    return r;
            }
            return -2;
        };
        const auto shown = [&] {
            QStringList all;
            for (int r = 0; r < rows.ListCount(); ++r)
                all << QString(rows.depth(r), QLatin1Char(' ')) + rows.Cell(r, 0);
            return all;
        };

        const int from = rowOf(sourceParent, source, sourceNth);
        const int after = rowOf(targetParent, target, 0);
        QVERIFY(from >= 0 && after >= 0);
        QVERIFY(ValidateDragRowReorder(rows, from, after));
        const DropResult dropped = DragReorderRows(list, disk, from, after);
        QVERIFY2(dropped.disk, qPrintable(dropped.disk.error));
        const QHash<QString, QString> folders{
            {"riffs", f.folders.AllRiffsFolder},
            {"completed", f.folders.CompletedSongsFolder},
            {"in progress", f.folders.InProgressSongsFolder},
        };
        // Comes out empty for "song 10", which has no entry in the table and is looked up through
        // its row instead.
        QString checked = folders.value(folder);
        if (folder == QLatin1String("song 10")) // wherever the song now is
            checked = *list.resolvedItemOf(*rows.CellTag(rowOf(InProgress, QStringLiteral("Song 10"), 0)));
        QStringList byNumber = FixtureLibrary::names(checked);
        // Compares the part before the first dash as a number, so an entry left at 10 would come
        // after 2 and not before it as in a text sort.
        std::sort(byNumber.begin(), byNumber.end(), [](const QString &a, const QString &b) {
            return a.section(QLatin1Char('-'), 0, 0).toLongLong() < b.section(QLatin1Char('-'), 0, 0).toLongLong();
        });
        QCOMPARE(byNumber, order);

        // The list shows that order; a list built from disk (a restart) shows the same.
        if (!dropped.addedToSong)
            QVERIFY(dropped.movedRow);
        // Recorded with the rows as the drop left them, all open since before the drop, so it can
        // be compared once everything has been opened again after the rebuild.
        const QStringList shownAfterDrop = shown();
        if (dropped.movedRow)
            QCOMPARE(treeOf(rows), rebuiltTree(f.folders));
        RebuildKeepingView(list, dropped.movedItem);
        for (int r = 0; r < rows.ListCount(); ++r)
            rows.setExpanded(r, true);
        QCOMPARE(treeOf(rows), rebuiltTree(f.folders));
        if (dropped.movedRow)
            QCOMPARE(shown(), shownAfterDrop);
        // Every folder the rows show lists its entries 1, 2, 3 ... in the shown order.
        QStringList names;
        // Turns an expected entry such as "2-Song 4" into "Song 4", the text its row shows.
        for (const QString &entry : std::as_const(order))
            names << GlobalFunctions::RemoveLeadingNumberAndDash(entry);
        const int parentRow = folder == QLatin1String("song 10") ? rowOf(InProgress, QStringLiteral("Song 10"), 0)
                            : folder == QLatin1String("riffs")     ? rowOf(QString(), AllRiffs, 0)
                            : folder == QLatin1String("completed") ? rowOf(QString(), Completed, 0)
                                                                   : rowOf(QString(), InProgress, 0);
        QStringList children;
        // Follows the rows below the folder until one is no deeper than the folder itself. Rows
        // more than one level down, such as the riffs of an open song, are passed over.
        for (int r = parentRow + 1; r < rows.ListCount() && rows.depth(r) > rows.depth(parentRow); ++r) {
            if (rows.depth(r) == rows.depth(parentRow) + 1)
                children << rows.Cell(r, 0);
        }
        QCOMPARE(children, names);
    }

    void rebuildKeepsOpenRowsOnly()
    {
        Session s;
        s.rows().setExpanded(s.row(Completed, QStringLiteral("First")), false);
        // A song left open in a closed folder is not shown, so it does not count as open.
        s.rows().setExpanded(s.row(QString(), InProgress), false);
        // Created after the two rows were closed, so it counts only the insertions of the rebuild.
        QSignalSpy inserted(&s.rows(), &QAbstractItemModel::rowsInserted);
        RebuildKeepingView(s.list, QString());
        QStringList shown;
        for (int r = 0; r < s.rows().ListCount(); ++r)
            shown << QString(s.rows().depth(r), QLatin1Char(' ')) + s.rows().Cell(r, 0) + (s.rows().Expanded(r) ? "+" : "");
        QCOMPARE(shown, (QStringList{Completed + "+", " First", InProgress, AllRiffs + "+", " Intro", " Verse", " Hook",
                                     Unused + "+", " Verse"}));
        // Three of the four top folders were open, and each adds its rows in a single insertion.
        // One for every row would make many more signals and slow down a large list.
        QCOMPARE(inserted.size(), 4 + 3); // the four top rows, then each open one's subtree at once
        s.rows().setExpanded(s.row(QString(), InProgress), true);
        // Second was open inside the closed folder before the rebuild; it now comes back closed.
        QVERIFY(!s.rows().Expanded(s.row(InProgress, QStringLiteral("Second"))));
    }

    void insertionRowsAreTopFolders()
    {
        Session s;
        // A riff and a song are given the names of top folders, one of them in different case.
        // Rows must be picked by being top folders and not by name alone. The files are added
        // after the first build, so the list has to be rebuilt to show them.
        s.f.riff(4, QStringLiteral("Riffs - All"));
        s.f.song(true, 2, QStringLiteral("RIFFS - UNUSED"));
        RebuildKeepingView(s.list, QString());
        s.expandAll();
        const QList<int> rows = s.list.GetRowToInsertSongRiffInto();
        QCOMPARE(rows, QList<int>({s.row(QString(), AllRiffs), s.row(QString(), Unused)}));
    }

    void brokenEntriesAreMissing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage alias") << "garbage";
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("link to a device") << "device";
        QTest::newRow("riff gone") << "gone";
    }
    // Puts one good alias and one broken entry into a song, and expects just the broken one to be
    // marked as missing. None of the kinds may stop or block the build.
    void brokenEntriesAreMissing()
    {
        QFETCH(QString, kind);
        FixtureLibrary f;
        const QString riff = f.riff(1, QStringLiteral("Intro"));
        const QString song = f.song(true, 1, QStringLiteral("Song"));
        f.alias(riff, song, 1);
        const QString entry = QDir(song).filePath(QStringLiteral("2-Broken"));
        if (kind == QLatin1String("garbage")) {
            QFile file(entry);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not an alias at all");
        } else if (kind == QLatin1String("fifo")) {
            // Opening a pipe for reading normally waits for a writer, so a build that opened each
            // entry to look for an alias would hang here.
            QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // Reading /dev/zero never reaches an end, so an entry must not be read to its end
            // before it is known to be a plain file.
            QCOMPARE(::symlink("/dev/zero", QFile::encodeName(entry).constData()), 0);
        } else {
            // In this case the broken entry is a real alias whose riff is deleted afterwards, so
            // the row is called "Gone" and not "Broken".
            const QString gone = f.riff(2, QStringLiteral("Gone"));
            f.alias(gone, song, 2);
            QVERIFY(QDir(gone).removeRecursively());
        }
        SongRiffDatabase database;
        PathRepointer journal;
        LibraryList list(f.folders, database, journal);
        list.PopulateLibraryListbox();
        LibraryRowModel &rows = list.LibraryListbox();
        for (int r = 0; r < rows.ListCount(); ++r)
            rows.setExpanded(r, true);
        bool sawBroken = false;
        for (int r = 0; r < rows.ListCount(); ++r) {
            const RowNodePtr node = rows.CellTag(r);
            const bool broken = node->name() == QLatin1String("Broken") || node->name() == QLatin1String("Gone");
            const bool underSong = node->parentRow() && std::static_pointer_cast<FakeFolderItemRow2>(node->parentRow())->isKind(RowKind::Song);
            if (broken && underSong)
                sawBroken = true;
            // Checked for every row, so the good alias, the song, the riff and the top folders
            // must also come out as not missing.
            QCOMPARE(list.isMissing(*node), broken && underSong);
        }
        // If the broken entry were left out of the list, the loop above would pass with nothing to
        // test. It has to be shown so that the user can remove it.
        QVERIFY(sawBroken);
    }
};

LUMICORD_TEST_MAIN_CORE(TestListUi)
#include "tst_listui.moc"
