/*
 * Checks how LibraryDisk keeps entries such as "3-Song" in order when a folder is renumbered, an
 * item gets another place or moves to another folder, and how PathMapping leads old paths to new
 * ones. The disk tests build folders with makeEntries, make one change through LibraryDisk and
 * compare the listings; where the mapping matters, a JournalWatcher is subscribed to the
 * PathRepointer before that change. After a failed change they expect the old listing back, and a
 * recorded mapping must then lead the old paths nowhere else. The later tests use PathMapping, the
 * path helpers and PathRepointer without LibraryDisk.
 */
#include "LibraryFixture.h"

#include "library/LibraryDisk.h"
#include "library/PathRepointer.h"

#include "TestMain.h"

using namespace lumicord;
using test::FixtureLibrary;

namespace {

// Every rename the journal hands over, as "old name>new name", and each mapping as it came.
struct JournalWatcher {
    explicit JournalWatcher(PathRepointer &journal)
    {
        // The journal keeps a callback that points at this object, so a watcher must stay where it
        // was built and outlive the last delivery.
        journal.subscribe([this](const PathMapping &mapping) {
            mappings.append(mapping);
            // Single steps are listed in the order they were made, with steps through temporary
            // names and undone steps included. The net result of a change has to be asked from the
            // mapping instead.
            for (const auto &[from, to] : mapping.renames())
                renames << QFileInfo(from).fileName() + QLatin1Char('>') + QFileInfo(to).fileName();
        });
    }
    QStringList renames;
    QList<PathMapping> mappings;
};

// Makes each name a folder, "info.txt" too, since these tests look only at names. An empty list
// still makes the parent folder, which the move into an empty folder relies on.
QString makeEntries(const test::TempLibrary &lib, const QString &folder, const QStringList &names)
{
    const QString path = lib.makeFolder(folder);
    for (const QString &name : names)
        lib.makeFolder(folder + QLatin1Char('/') + name);
    return path;
}

} // namespace

class RenumberingTest : public QObject {
    Q_OBJECT
private slots:
    void renumber_data();
    void renumber();
    void reorder_data();
    void reorder();
    void reorderUndoesWhenATemporaryNameIsTaken();
    void reorderAndMoveInFoldersWithGaps_data();
    void reorderAndMoveInFoldersWithGaps();
    void move_data();
    void move();
    void refusedMovePutsTheItemBack();
    void renumberingStopsAtARefusedRenameAndUndoes();
    void renumberingUndoesAFailedStep_data();
    void renumberingUndoesAFailedStep();
    void onlyNumberedNamesTakePart_data();
    void onlyNumberedNamesTakePart();
    void caseVariantFollowsOnlyWhenNothingMatchesExactly();
    void mappingComposesRenames_data();
    void mappingComposesRenames();
    void mappingTakesAnySpellingOfAPath_data();
    void mappingTakesAnySpellingOfAPath();
    void cleanedPathIsQtsCleaning();
    void foldedPathFoldsEveryCodePoint();
    void operationsDeliverOnceAtTheOutermostEnd();
};

void RenumberingTest::renumber_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("renames");

    // The new number is the place in the order: 2, 5 and 9 become 1, 2 and 3. Going upwards frees
    // each target in time, as "5-B" takes 2 only after "2-A" has left it.
    QTest::newRow("gaps closed, info.txt untouched")
        << QStringList{"2-A", "5-B", "9-C", "info.txt"} << QStringList{"1-A", "2-B", "3-C", "info.txt"}
        << QStringList{"2-A>1-A", "5-B>2-B", "9-C>3-C"};
    QTest::newRow("dense folder unchanged") << QStringList{"1-A", "2-B"} << QStringList{"1-A", "2-B"} << QStringList();
    // As text "10-B" would come before "9-A". Compared as numbers, 9 comes first and gets 1.
    QTest::newRow("numbers, not text, give the order")
        << QStringList{"10-B", "9-A"} << QStringList{"1-A", "2-B"} << QStringList{"9-A>1-A", "10-B>2-B"};
    QTest::newRow("unnumbered and temporary names stay")
        << QStringList{"3-X", "temp-2-Y", "Temp-Z", ".hidden"} << QStringList{".hidden", "1-X", "temp-2-Y", "Temp-Z"}
        << QStringList{"3-X>1-X"};
    QTest::newRow("dashes in names kept") << QStringList{"4-Blues - Slow"} << QStringList{"1-Blues - Slow"}
                                          << QStringList{"4-Blues - Slow>1-Blues - Slow"};
    // Both entries have number 2, so their names decide: "a" comes before "B" when letter case is
    // ignored. "2-a" becomes 1, "2-B" already has its place and is not renamed, and "5-C" becomes
    // 3.
    QTest::newRow("one number twice: listing order, letter case ignored")
        << QStringList{"2-B", "2-a", "5-C"} << QStringList{"1-a", "2-B", "3-C"} << QStringList{"2-a>1-a", "5-C>3-C"};
    // Only the first dash parts number from name, so "30-a-b--c" keeps "a-b--c" and "12-" keeps an
    // empty name. 99999999999 does not fit in 32 bits and must still sort last.
    QTest::newRow("odd names keep their name parts")
        << QStringList{"007-x", "12-", "30-a-b--c", "99999999999-Big"} << QStringList{"1-x", "2-", "3-a-b--c", "4-Big"}
        << QStringList{"007-x>1-x", "12->2-", "30-a-b--c>3-a-b--c", "99999999999-Big>4-Big"};
    // The value is 1 already, but the text "01" is not how the number is written, so the entry is
    // renamed all the same.
    QTest::newRow("a zero first is written anew") << QStringList{"01-A", "2-B"} << QStringList{"1-A", "2-B"}
                                                  << QStringList{"01-A>1-A"};
    QTest::newRow("names beyond ASCII")
        << QStringList{"3-Caf\u00e9", "5-\u00dcber"} << QStringList{"1-Caf\u00e9", "2-\u00dcber"}
        << QStringList{"3-Caf\u00e9>1-Caf\u00e9", "5-\u00dcber>2-\u00dcber"};
    // "2024 Tour setlist" starts with digits but has no dash behind them. It is neither renamed
    // nor counted, so "3-B" becomes 2.
    QTest::newRow("digits without a dash stay")
        << QStringList{"1-A", "3-B", "2024 Tour setlist", "2025 Demos"}
        << QStringList{"1-A", "2-B", "2024 Tour setlist", "2025 Demos"} << QStringList{"3-B>2-B"};
}

void RenumberingTest::renumber()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, renames);

    FixtureLibrary f;
    PathRepointer journal;
    JournalWatcher watcher(journal);
    LibraryDisk disk(f.folders, journal);
    const QString folder = makeEntries(f.lib, QStringLiteral("F"), before);

    QVERIFY(disk.RenumberFilesInFolder(folder));
    QCOMPARE(FixtureLibrary::names(folder), after);
    QCOMPARE(watcher.renames, renames);
    // A renumbering that renames nothing delivers no mapping at all, not an empty one. One that
    // renames delivers a single mapping for all its steps.
    QCOMPARE(watcher.mappings.size(), renames.isEmpty() ? 0 : 1);
    // A folder that does not exist has nothing to renumber and counts as success.
    QVERIFY(disk.RenumberFilesInFolder(f.lib.path(QStringLiteral("missing"))));
}

void RenumberingTest::reorder_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("renames");

    const QStringList unchanged{"1-A", "2-B", "3-C", "4-D"};
    // A reorder goes in two rounds, because the targets are still taken at the start. Entries that
    // shift first step aside under "temp-" with their new number, the item under "temp-" with its
    // bare name; then the item takes its place and the others follow. "4-D" keeps its number and
    // is not touched.
    QTest::newRow("3-C to 1") << "3-C" << 1 << QStringList{"1-C", "2-A", "3-B", "4-D"}
                              << QStringList{"1-A>temp-2-A", "2-B>temp-3-B", "3-C>temp-C", "temp-C>1-C",
                                             "temp-2-A>2-A", "temp-3-B>3-B"};
    // In the other direction the entries between the old and the new place move down by one: B
    // goes from 2 to 1, C from 3 to 2, and A takes 3.
    QTest::newRow("1-A to 3") << "1-A" << 3 << QStringList{"1-B", "2-C", "3-A", "4-D"}
                              << QStringList{"1-A>temp-A", "2-B>temp-1-B", "3-C>temp-2-C", "temp-A>3-A",
                                             "temp-1-B>1-B", "temp-2-C>2-C"};
    QTest::newRow("own number") << "2-B" << 2 << unchanged << QStringList();
    QTest::newRow("zero") << "2-B" << 0 << unchanged << QStringList();
    // The folder has four items, so 4 is the last place and 5 is none. A place out of range and a
    // missing item both change nothing and still return success.
    QTest::newRow("above the highest") << "2-B" << 5 << unchanged << QStringList();
    QTest::newRow("missing item") << "9-Z" << 1 << unchanged << QStringList();
}

void RenumberingTest::reorder()
{
    QFETCH(QString, item);
    QFETCH(int, position);
    QFETCH(QStringList, after);
    QFETCH(QStringList, renames);

    FixtureLibrary f;
    PathRepointer journal;
    JournalWatcher watcher(journal);
    LibraryDisk disk(f.folders, journal);
    const QString folder = makeEntries(f.lib, QStringLiteral("F"), {"1-A", "2-B", "3-C", "4-D"});
    const QString itemPath = QDir(folder).filePath(item);

    QVERIFY(disk.ReorderFileInFolder(itemPath, position));
    QCOMPARE(FixtureLibrary::names(folder), after);
    QCOMPARE(watcher.renames, renames);
    if (!renames.isEmpty()) {
        // One mapping for the whole reorder, leading each entry from its old to its new path.
        QCOMPARE(watcher.mappings.size(), 1);
        // The temporary names must not show in the mapping: "3-C" leads straight to "1-C". mid(2)
        // cuts off one digit and the dash, so the rows here need numbers of one digit.
        QCOMPARE(watcher.mappings.first().map(itemPath),
                 std::optional<QString>(QDir(folder).filePath(QStringLiteral("%1-%2").arg(position).arg(item.mid(2)))));
        // An entry that was not renamed maps to nothing, which tells "not moved" apart from a
        // move.
        QCOMPARE(watcher.mappings.first().map(QDir(folder).filePath(QStringLiteral("4-D"))), std::nullopt);
    }
}

void RenumberingTest::reorderUndoesWhenATemporaryNameIsTaken()
{
    FixtureLibrary f;
    PathRepointer journal;
    JournalWatcher watcher(journal);
    LibraryDisk disk(f.folders, journal);
    // "temp-C" is the name "3-C" needs while stepping aside. "1-A" and "2-B" have already gone to
    // "temp-2-A" and "temp-3-B" when the refusal comes, so there is something to undo.
    const QString folder = makeEntries(f.lib, QStringLiteral("F"), {"1-A", "2-B", "3-C", "4-D", "temp-C"});

    const FileResult result = disk.ReorderFileInFolder(QDir(folder).filePath(QStringLiteral("3-C")), 1);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QLatin1String("temp-C")), qPrintable(result.error));
    QCOMPARE(FixtureLibrary::names(folder), (QStringList{"1-A", "2-B", "3-C", "4-D", "temp-C"}));
    // What was done and undone leads every path back to itself.
    QCOMPARE(watcher.mappings.size(), 1);
    for (const char *name : {"1-A", "2-B", "3-C"})
        QCOMPARE(watcher.mappings.first().map(QDir(folder).filePath(QLatin1String(name))), std::nullopt);
}

void RenumberingTest::reorderAndMoveInFoldersWithGaps_data()
{
    QTest::addColumn<QStringList>("folder");      // the folder the item is in, or arrives in
    QTest::addColumn<QString>("item");            // moved in its folder, or "X" of "S" moved in
    QTest::addColumn<int>("position");            // its place among the items, counted from 1
    QTest::addColumn<QStringList>("after");

    const QStringList gaps{"2-A", "4-B", "6-C", "8-D", "10-E"};
    // The gaps close first, giving 1-A, 2-B, 3-C, 4-D, 5-E. Then B goes from place 2 to place 5
    // and C, D and E move down by one.
    QTest::newRow("down to the end") << gaps << "4-B" << 5 << QStringList{"1-A", "2-C", "3-D", "4-E", "5-B"};
    QTest::newRow("up to the front") << gaps << "8-D" << 1 << QStringList{"1-D", "2-A", "3-B", "4-C", "5-E"};
    // "4-B" is the second item, so place 2 is where it already stands. The order stays and only
    // the gaps are closed.
    QTest::newRow("to the place it is shown at") << gaps << "4-B" << 2 << QStringList{"1-A", "2-B", "3-C", "4-D", "5-E"};
    // The 4 in "4-B" is its number, not its place. B stands second, so place 4 is a real move
    // behind C and D, after which the entry happens to be called "4-B" again.
    QTest::newRow("its number is the place asked") << gaps << "4-B" << 4
                                                   << QStringList{"1-A", "2-C", "3-D", "4-B", "5-E"};
    QTest::newRow("starting above 1") << QStringList{"3-A", "4-B", "5-C"} << "5-C" << 2
                                      << QStringList{"1-A", "2-C", "3-B"};
    // Closing up turns the second 2 into 3 and D into 4. D then goes to place 2 and pushes B and C
    // to 3 and 4.
    QTest::newRow("a number twice") << QStringList{"1-A", "2-B", "2-C", "3-D"} << "3-D" << 2
                                    << QStringList{"1-A", "2-D", "3-B", "4-C"};
    QTest::newRow("unnumbered names stay") << QStringList{"2-A", "5-B", "notes", "9-C"} << "9-C" << 1
                                           << QStringList{"1-C", "2-A", "3-B", "notes"};
    QTest::newRow("moved in after the first") << QStringList{"3-P", "7-Q"} << "X" << 2
                                              << QStringList{"1-P", "2-X", "3-Q"};
    QTest::newRow("moved in first") << QStringList{"3-P", "7-Q"} << "X" << 1 << QStringList{"1-X", "2-P", "3-Q"};
    QTest::newRow("moved in last") << QStringList{"3-P", "7-Q"} << "X" << 3 << QStringList{"1-P", "2-Q", "3-X"};
    // With two items there, place 3 appends and place 4 does not exist. Nothing is moved, and the
    // gaps in the folder stay as well.
    QTest::newRow("moved in beyond the last") << QStringList{"3-P", "7-Q"} << "X" << 4 << QStringList{"3-P", "7-Q"};
}

// A folder made outside the program, its numbers with gaps: the place given counts its items as the
// list shows them, so the order on disk is the order the drop showed.
void RenumberingTest::reorderAndMoveInFoldersWithGaps()
{
    QFETCH(QStringList, folder);
    QFETCH(QString, item);
    QFETCH(int, position);
    QFETCH(QStringList, after);

    FixtureLibrary f;
    PathRepointer journal;
    JournalWatcher watcher(journal);
    LibraryDisk disk(f.folders, journal);
    const QString path = makeEntries(f.lib, QStringLiteral("F"), folder);
    if (item == QLatin1String("X")) {
        const QString source = makeEntries(f.lib, QStringLiteral("S"), {"1-W", "2-X"});
        QVERIFY(disk.MoveFileToAnotherFolder(QDir(source).filePath(QStringLiteral("2-X")), path, position));
        // An unchanged folder means the move was not carried out, so there is no mapping to ask
        // about.
        if (after != folder) {
            QCOMPARE(FixtureLibrary::names(source), QStringList{"1-W"});
            // The item's row follows it to its final place in one mapping.
            QCOMPARE(watcher.mappings.size(), 1);
            QCOMPARE(watcher.mappings.first().map(QDir(source).filePath(QStringLiteral("2-X"))),
                     std::optional<QString>(QDir(path).filePath(QStringLiteral("%1-X").arg(position))));
        }
    } else {
        QVERIFY(disk.ReorderFileInFolder(QDir(path).filePath(item), position));
        // Closing the gaps and moving the item are one operation for subscribers, even when the
        // item itself ends up where it was.
        QCOMPARE(watcher.mappings.size(), 1);
        // An item that ends under the name it had is mapped to nothing.
        QCOMPARE(watcher.mappings.first().map(QDir(path).filePath(item)).value_or(QDir(path).filePath(item)),
                 QDir(path).filePath(QStringLiteral("%1-%2").arg(position).arg(item.section('-', 1))));
    }
    QStringList byNumber = FixtureLibrary::names(path);
    std::stable_sort(byNumber.begin(), byNumber.end(), [](const QString &a, const QString &b) {
        const auto number = [](const QString &name) { return name.section('-', 0, 0).toLongLong(); };
        // A name without a number reads as 0 and is sorted behind all numbered ones, so "notes"
        // comes last. The stable sort keeps the listing order among equal numbers.
        return (number(a) ? number(a) : LLONG_MAX) < (number(b) ? number(b) : LLONG_MAX);
    });
    QCOMPARE(byNumber, after);
}

void RenumberingTest::move_data()
{
    QTest::addColumn<QStringList>("destination");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("destinationAfter");
    QTest::addColumn<QStringList>("sourceAfter");

    const QStringList source{"1-W", "3-Y"};
    QTest::newRow("to the front") << QStringList{"1-P", "2-Q"} << 1 << QStringList{"1-X", "2-P", "3-Q"}
                                  << QStringList{"1-W", "2-Y"};
    // Two items are there, so place 3 is one behind the last and is still allowed. In the source,
    // "3-Y" closes the gap that "2-X" leaves.
    QTest::newRow("appended") << QStringList{"1-P", "2-Q"} << 3 << QStringList{"1-P", "2-Q", "3-X"}
                              << QStringList{"1-W", "2-Y"};
    // A place beyond that leaves both folders alone. The source must not be renumbered for a move
    // that did not take place.
    QTest::newRow("beyond the end") << QStringList{"1-P", "2-Q"} << 4 << QStringList{"1-P", "2-Q"}
                                    << QStringList{"1-W", "2-X", "3-Y"};
    QTest::newRow("zero") << QStringList{"1-P"} << 0 << QStringList{"1-P"} << QStringList{"1-W", "2-X", "3-Y"};
    QTest::newRow("into an empty folder") << QStringList() << 1 << QStringList{"1-X"} << QStringList{"1-W", "2-Y"};
}

void RenumberingTest::move()
{
    QFETCH(QStringList, destination);
    QFETCH(int, position);
    QFETCH(QStringList, destinationAfter);
    QFETCH(QStringList, sourceAfter);

    FixtureLibrary f;
    PathRepointer journal;
    JournalWatcher watcher(journal);
    LibraryDisk disk(f.folders, journal);
    const QString source = makeEntries(f.lib, QStringLiteral("S"), {"1-W", "2-X", "3-Y"});
    const QString target = makeEntries(f.lib, QStringLiteral("D"), destination);
    f.lib.writeFile(QStringLiteral("S/2-X/info.txt"), "Version\t1\n");

    QVERIFY(disk.MoveFileToAnotherFolder(QDir(source).filePath(QStringLiteral("2-X")), target, position));
    QCOMPARE(FixtureLibrary::names(target), destinationAfter);
    QCOMPARE(FixtureLibrary::names(source), sourceAfter);
    if (destinationAfter != destination) {
        // The moved item and what lies inside it are followed to their final place.
        QCOMPARE(watcher.mappings.size(), 1);
        const QString final = QDir(target).filePath(QStringLiteral("%1-X").arg(position));
        QCOMPARE(watcher.mappings.first().map(QDir(source).filePath(QStringLiteral("2-X"))), std::optional<QString>(final));
        // No rename names this file; it moved because its folder did. The mapping has to carry the
        // rest of the path over to the new folder.
        QCOMPARE(watcher.mappings.first().map(QDir(source).filePath(QStringLiteral("2-X/info.txt"))),
                 std::optional<QString>(final + QStringLiteral("/info.txt")));
        // Renumbering the source belongs to the same mapping, so one delivery covers both folders.
        QCOMPARE(watcher.mappings.first().map(QDir(source).filePath(QStringLiteral("3-Y"))),
                 std::optional<QString>(QDir(source).filePath(QStringLiteral("2-Y"))));
    } else {
        QVERIFY(watcher.renames.isEmpty());
    }
}

void RenumberingTest::refusedMovePutsTheItemBack()
{
    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QString source = makeEntries(f.lib, QStringLiteral("S"), {"1-W", "2-X"});
    // The entry in the way is spelt "Temp-X", with a capital letter. The move must fail and leave
    // both folders as they were, including "1-P", which would have had to make room at place 1.
    const QString target = makeEntries(f.lib, QStringLiteral("D"), {"1-P", "Temp-X"});

    QVERIFY(!disk.MoveFileToAnotherFolder(QDir(source).filePath(QStringLiteral("2-X")), target, 1).ok);
    QCOMPARE(FixtureLibrary::names(source), (QStringList{"1-W", "2-X"}));
    QCOMPARE(FixtureLibrary::names(target), (QStringList{"1-P", "Temp-X"}));
}

void RenumberingTest::renumberingStopsAtARefusedRenameAndUndoes()
{
    FixtureLibrary f;
    PathRepointer journal;
    JournalWatcher watcher(journal);
    LibraryDisk disk(f.folders, journal);
    // Two entries of one number: "2-C" would become "3-C", which is still waiting for its turn.
    const QStringList before{"2-A", "2-B", "2-C", "3-C"};
    const QString folder = makeEntries(f.lib, QStringLiteral("F"), before);

    const FileResult result = disk.RenumberFilesInFolder(folder);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QLatin1String("3-C")), qPrintable(result.error));
    QCOMPARE(FixtureLibrary::names(folder), before);
    QCOMPARE(watcher.mappings.size(), 1);
    // "2-A" went to "1-A" and back. The mapping is still delivered, but it leads the path nowhere.
    QCOMPARE(watcher.mappings.first().map(QDir(folder).filePath(QStringLiteral("2-A"))), std::nullopt);
}

void RenumberingTest::renumberingUndoesAFailedStep_data()
{
    QTest::addColumn<int>("failing"); // the rename that fails, counted from 1
    QTest::newRow("first") << 1;
    QTest::newRow("halfway") << 2;
    QTest::newRow("last") << 3;
}

void RenumberingTest::renumberingUndoesAFailedStep()
{
    QFETCH(int, failing);
    FixtureLibrary f;
    PathRepointer journal;
    JournalWatcher watcher(journal);
    LibraryDisk disk(f.folders, journal);
    const QStringList before{"2-A", "4-B", "6-C", "info.txt"};
    const QString folder = makeEntries(f.lib, QStringLiteral("F"), before);
    QStringList asked; // what the fault injector was asked about, undoing included
    // The injector applies to all of FileItems, not to one LibraryDisk. It counts renames only and
    // lets other steps pass; as the count goes on during the undoing, just one rename fails and
    // the way back succeeds.
    FileItems::setFaultInjector([&](FileItems::FileStep step, const QString &path) {
        if (step != FileItems::FileStep::Rename)
            return FileResult::success();
        asked << path;
        return asked.size() == failing ? FileResult::failure(QStringLiteral("no room")) : FileResult::success();
    });
    // A failed check returns from the test at once, so the guard is what removes the injector in
    // every case. It runs before "asked" is destroyed, to which the injector holds a reference.
    const auto noFaults = qScopeGuard([] { FileItems::setFaultInjector({}); });

    const FileResult result = disk.RenumberFilesInFolder(folder);
    QVERIFY(!result.ok);
    // The error is compared whole: after a complete undo the caller gets the message of the failed
    // step with nothing added.
    QCOMPARE(result.error, QStringLiteral("no room")); // every step done was undone
    QCOMPARE(FixtureLibrary::names(folder), before);
    // Each step is asked about by the full path of the entry it renames, and undone newest first.
    const QStringList renamed{"2-A", "4-B", "6-C"};
    const QStringList undone{"2-B", "1-A"};
    QStringList expected;
    // When step n fails, n renames were asked about and n - 1 are undone. For 2 that is "2-A",
    // "4-B" and then "1-A" on its way back; for 3 it is all three names, then "2-B" and "1-A".
    for (const QString &name : renamed.first(failing) + undone.last(failing - 1))
        expected << QDir(folder).filePath(name);
    QCOMPARE(asked, expected);
    // When the first rename fails nothing was done, so there may be no mapping at all. The loop
    // accepts that and checks whatever was delivered.
    for (const PathMapping &mapping : std::as_const(watcher.mappings)) {
        for (const QString &name : renamed)
            QCOMPARE(mapping.map(QDir(folder).filePath(name)), std::nullopt);
    }
}

void RenumberingTest::onlyNumberedNamesTakePart_data()
{
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("destination"); // empty: reorder inside the source
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("sourceAfter");
    QTest::addColumn<QStringList>("destinationAfter");

    const QStringList source{"1-A", "2-B", "2024 Tour setlist"};
    QTest::newRow("reorder beside digits without a dash")
        << source << QStringList() << "2-B" << 1 << true << QStringList{"1-B", "2-A", "2024 Tour setlist"}
        << QStringList();
    // Three entries are in the folder but only two are numbered, so place 3 does not exist. The
    // call succeeds and changes nothing.
    QTest::newRow("no place beyond the numbered names")
        << source << QStringList() << "1-A" << 3 << true << source << QStringList();
    // Unlike a place out of range, an item without a number is reported as an error, here and when
    // it is to be moved to another folder.
    QTest::newRow("unnumbered item keeps its name")
        << source << QStringList() << "2024 Tour setlist" << 1 << false << source << QStringList();
    QTest::newRow("moved beside digits without a dash")
        << source << QStringList{"1-P", "2025 Demos"} << "2-B" << 2 << true << QStringList{"1-A", "2024 Tour setlist"}
        << QStringList{"1-P", "2-B", "2025 Demos"};
    QTest::newRow("unnumbered item is not moved")
        << source << QStringList{"1-P"} << "2024 Tour setlist" << 1 << false << source << QStringList{"1-P"};
    // The gap up to the number beyond an int is closed first: the places count the items.
    QTest::newRow("moved beside a number beyond an int")
        << source << QStringList{"1-P", "2-Q", "99999999999-Backup"} << "2-B" << 2 << true
        << QStringList{"1-A", "2024 Tour setlist"} << QStringList{"1-P", "2-B", "3-Q", "4-Backup"};
    // Closing the gap makes the entry "3-Backup" before it goes to place 1, so the large number
    // never has to be reached by counting.
    QTest::newRow("reordered beside a number beyond an int")
        << QStringList{"1-A", "2-B", "99999999999-Backup"} << QStringList() << "99999999999-Backup" << 1 << true
        << QStringList{"1-Backup", "2-A", "3-B"} << QStringList();
    // This number is larger than the greatest signed 64-bit value, about 9.2 * 10^18, so it has no
    // usable order. The move stops before either folder is changed.
    QTest::newRow("number beyond 64 bits: reported, nothing moved")
        << source << QStringList{"1-P", "99999999999999999999-Huge"} << "2-B" << 2 << false << source
        << QStringList{"1-P", "99999999999999999999-Huge"};
}

void RenumberingTest::onlyNumberedNamesTakePart()
{
    QFETCH(QStringList, source);
    QFETCH(QStringList, destination);
    QFETCH(QString, item);
    QFETCH(int, position);
    QFETCH(bool, ok);
    QFETCH(QStringList, sourceAfter);
    QFETCH(QStringList, destinationAfter);

    FixtureLibrary f;
    PathRepointer journal;
    LibraryDisk disk(f.folders, journal);
    const QString sourceFolder = makeEntries(f.lib, QStringLiteral("S"), source);
    const QString destinationFolder = makeEntries(f.lib, QStringLiteral("D"), destination);
    const QString itemPath = QDir(sourceFolder).filePath(item);

    // An empty destination list picks the reorder. The folder "D" exists in that case too, and it
    // must stay empty.
    const FileResult result = destination.isEmpty()
        ? disk.ReorderFileInFolder(itemPath, position)
        : disk.MoveFileToAnotherFolder(itemPath, destinationFolder, position);
    QCOMPARE(result.ok, ok);
    // An error text is there exactly when the call failed.
    QCOMPARE(result.error.isEmpty(), ok);
    QCOMPARE(FixtureLibrary::names(sourceFolder), sourceAfter);
    QCOMPARE(FixtureLibrary::names(destinationFolder), destinationAfter);
}

void RenumberingTest::caseVariantFollowsOnlyWhenNothingMatchesExactly()
{
    FixtureLibrary f;
    // The entries on disk matter here. "2-Foo" and "2-FOO" both differ from the renamed "2-foo"
    // only in letter case, and what sets them apart is that the folder really holds a "2-Foo".
    const QString folder = makeEntries(f.lib, QStringLiteral("F"), {"2-Foo", "3-foo"});
    const auto at = [&](const char *name) { return QDir(folder).filePath(QLatin1String(name)); };
    // "2-foo" became "3-foo"; "2-Foo" is another item and stays where it is.
    PathMapping mapping;
    mapping.add(at("2-foo"), at("3-foo"));
    QCOMPARE(mapping.map(at("2-foo")), std::optional<QString>(at("3-foo")));
    QCOMPARE(mapping.map(at("2-Foo")), std::nullopt);
    // The same goes for a path inside the other item: its folder exists under exactly that
    // spelling, so the path does not follow.
    QCOMPARE(mapping.map(at("2-Foo/info.txt")), std::nullopt);
    // Nothing is spelt "2-FOO": it can only have meant the renamed one.
    QCOMPARE(mapping.map(at("2-FOO")), std::optional<QString>(at("3-foo")));
    // Two renamed items that differ only in letter case: a third spelling is neither.
    mapping.add(at("2-Foo"), at("4-Foo"));
    QCOMPARE(mapping.map(at("2-Foo")), std::optional<QString>(at("4-Foo")));
    QCOMPARE(mapping.map(at("2-FOO")), std::nullopt);
}

void RenumberingTest::mappingComposesRenames_data()
{
    QTest::addColumn<QStringList>("renames"); // "old>new", relative to /lib
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // empty: not moved

    QTest::newRow("single") << QStringList{"a>b"} << "a" << "b";
    QTest::newRow("other path") << QStringList{"a>b"} << "c" << "";
    QTest::newRow("chain") << QStringList{"a>temp-a", "temp-a>c"} << "a" << "c";
    QTest::newRow("undone") << QStringList{"a>temp-a", "temp-a>a"} << "a" << "";
    // Renames apply in the order they were added, and each path goes through them once. "5-X"
    // becomes "4-X" and is not affected by the second rename, which gives the free name to "6-X";
    // a look-up by name without regard to order would mix up the two.
    QTest::newRow("name taken over, old item") << QStringList{"5-X>4-X", "6-X>5-X"} << "5-X" << "4-X";
    QTest::newRow("name taken over, new item") << QStringList{"5-X>4-X", "6-X>5-X"} << "6-X" << "5-X";
    QTest::newRow("inside a renamed folder") << QStringList{"s/3-Song>s/2-Song"} << "s/3-Song/1-Riff"
                                             << "s/2-Song/1-Riff";
    // The second rename is written with the folder's new name, while the path asked about still
    // has the old one. It must pass through "s/2-Song/2-R" to reach "s/2-Song/1-R".
    QTest::newRow("folder then entry inside") << QStringList{"s/3-Song>s/2-Song", "s/2-Song/2-R>s/2-Song/1-R"}
                                              << "s/3-Song/2-R" << "s/2-Song/1-R";
    QTest::newRow("entry then folder") << QStringList{"s/3-Song/2-R>s/3-Song/1-R", "s/3-Song>s/2-Song"}
                                       << "s/3-Song/2-R" << "s/2-Song/1-R";
    // The entry goes to "s/3-Song/1-R", then "s/2-Song/1-R". The third rename reuses the name
    // "3-Song" for another folder and must not catch it, and the last one gives "t/2-Song/1-R".
    QTest::newRow("entry, its folder, the folder above")
        << QStringList{"s/3-Song/2-R>s/3-Song/1-R", "s/3-Song>s/2-Song", "s/4-Song>s/3-Song", "s>t"}
        << "s/3-Song/2-R" << "t/2-Song/1-R";
    QTest::newRow("letter case ignored") << QStringList{"Riffs/2-A>Riffs/1-A"} << "RIFFS/2-a" << "Riffs/1-A";
    // "s/1-AB" begins with the text "s/1-A" but is not inside it. A folder matches only when its
    // name ends there or a slash follows.
    QTest::newRow("prefix is not a folder") << QStringList{"s/1-A>s/2-A"} << "s/1-AB" << "";
}

void RenumberingTest::mappingComposesRenames()
{
    QFETCH(QStringList, renames);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    const auto at = [](const QString &relative) { return QStringLiteral("/lib/") + relative; };
    PathMapping mapping;
    for (const QString &rename : renames)
        mapping.add(at(rename.section(QLatin1Char('>'), 0, 0)), at(rename.section(QLatin1Char('>'), 1)));
    QCOMPARE(mapping.map(at(path)), expected.isEmpty() ? std::nullopt : std::optional<QString>(at(expected)));
}

void RenumberingTest::mappingTakesAnySpellingOfAPath_data()
{
    QTest::addColumn<QStringList>("renames"); // "old>new", relative to /lib
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // empty: not moved
    QTest::addColumn<QString>("original"); // where the item now at `expected` was; empty: none

    QTest::newRow("renamed item") << QStringList{"3-A>2-A", "4-B>3-B"} << "4-B" << "3-B" << "4-B";
    QTest::newRow("inside a renamed folder") << QStringList{"s/3-Song>s/2-Song"} << "s/3-Song/1-Riff"
                                             << "s/2-Song/1-Riff" << "s/3-Song/1-Riff";
    QTest::newRow("entry then folder") << QStringList{"s/3-Song/2-R>s/3-Song/1-R", "s/3-Song>s/2-Song"}
                                       << "s/3-Song/2-R" << "s/2-Song/1-R" << "s/3-Song/2-R";
    // The file goes from "s/4-Song/1-R" to "temp-R", along with its folder to "s/3-Song", on to
    // "2-R" and at last below "t". originalOf has to walk the same six renames backwards.
    QTest::newRow("entry, its folder, the folder above")
        << QStringList{"s/3-Song/2-R>s/3-Song/1-R", "s/3-Song>s/2-Song", "s/4-Song/1-R>s/4-Song/temp-R",
                       "s/4-Song>s/3-Song", "s/3-Song/temp-R>s/3-Song/2-R", "s>t"}
        << "s/4-Song/1-R/x" << "t/3-Song/2-R/x" << "s/4-Song/1-R/x";
    QTest::newRow("folder then entry") << QStringList{"s/3-Song>s/2-Song", "s/2-Song/2-R>s/2-Song/1-R"}
                                       << "s/3-Song/2-R/info.txt" << "s/2-Song/1-R/info.txt"
                                       << "s/3-Song/2-R/info.txt";
    QTest::newRow("renamed back") << QStringList{"a>temp-a", "temp-a>a"} << "a" << "" << "";
    // The answer has the spelling used in the renames, not the one asked with: "RIFFS/2-a/x" leads
    // to "Riffs/1-A/x", and the way back gives "Riffs/2-A/x".
    QTest::newRow("letter case, one spelling renamed") << QStringList{"Riffs/2-A>Riffs/1-A"} << "RIFFS/2-a/x"
                                                       << "Riffs/1-A/x" << "Riffs/2-A/x";
    // "riffs/2-A" matches neither renamed path exactly and fits both when letter case is ignored.
    // With two candidates the mapping gives no answer.
    QTest::newRow("letter case, two spellings renamed")
        << QStringList{"Riffs/2-A>Riffs/1-A", "Riffs/2-a>Riffs/3-a"} << "riffs/2-A" << "" << "";
    QTest::newRow("letter case, non-ASCII") << QStringList{"Ärger/2-Öl>Ärger/1-Öl"} << "äRGER/2-öL" << "Ärger/1-Öl"
                                            << "Ärger/2-Öl";
    QTest::newRow("a longer name is no folder above") << QStringList{"s/1-A>s/2-A"} << "s/1-AB" << "" << "";
}

// Paths come written in more than one way: every spelling of a path, in the renames or in the
// look-up, gives what its clean spelling gives.
void RenumberingTest::mappingTakesAnySpellingOfAPath()
{
    QFETCH(QStringList, renames);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(QString, original);

    const auto clean = [](const QString &relative) { return QStringLiteral("/lib/") + relative; };
    // Each slash becomes "/x/../", which leads into a folder and out again, with a "." step and a
    // slash at the end besides. For "a" the result is "/x/..//x/../lib/x/.././x/../a/", which
    // cleans to "/lib/a".
    const auto unclean = [](const QString &relative) {
        QString spelt = QStringLiteral("//lib/./") + relative;
        spelt.replace(QLatin1Char('/'), QStringLiteral("/x/../"));
        return spelt + QLatin1Char('/');
    };
    // Makes sure with Qt's own cleaning that both spellings mean one path; otherwise the
    // comparisons below would prove nothing.
    QCOMPARE(QDir::cleanPath(unclean(path)), clean(path));
    PathMapping spelledClean;
    PathMapping spelledUnclean;
    for (const QString &rename : renames) {
        const QString from = rename.section(QLatin1Char('>'), 0, 0);
        const QString to = rename.section(QLatin1Char('>'), 1);
        spelledClean.add(clean(from), clean(to));
        spelledUnclean.add(unclean(from), clean(to));
        spelledUnclean.add(clean(to), unclean(to)); // a rename to the same place changes nothing
    }
    const auto expect = [&](const QString &relative) {
        return relative.isEmpty() ? std::nullopt : std::optional<QString>(clean(relative));
    };
    // Both mappings are asked with both spellings, so an untidy path is tried in the renames, in
    // the look-up and in both at once.
    for (const PathMapping *mapping : {&spelledClean, &spelledUnclean}) {
        QCOMPARE(mapping->map(clean(path)), expect(expected));
        QCOMPARE(mapping->map(unclean(path)), expect(expected));
        if (!expected.isEmpty()) {
            QCOMPARE(mapping->originalOf(clean(expected)), expect(original));
            QCOMPARE(mapping->originalOf(unclean(expected)), expect(original));
        }
    }
}

void RenumberingTest::cleanedPathIsQtsCleaning()
{
    // Every path of up to six of these characters.
    const QString alphabet = QStringLiteral("a./\\");
    QStringList paths{QString()};
    // The range from start to end holds the paths of the length made last, and each of them is
    // extended by each of the four characters. Six rounds give 1 + 4 + 16 + 64 + 256 + 1024 + 4096
    // = 5461 paths, the empty one included.
    for (qsizetype start = 0, length = 0; length < 6; ++length) {
        const qsizetype end = paths.size();
        for (qsizetype i = start; i < end; ++i) {
            for (const QChar c : alphabet)
                paths << paths.at(i) + c;
        }
        start = end;
    }
    for (const QString &path : std::as_const(paths)) {
        // QDir::cleanPath sets the expected result, so whatever it does with a backslash on the
        // platform at hand must be matched too.
        if (cleanedPath(path) != QDir::cleanPath(path))
            QFAIL(qPrintable(QStringLiteral("\"%1\": \"%2\", not \"%3\"")
                                 .arg(path, cleanedPath(path), QDir::cleanPath(path))));
    }
}

void RenumberingTest::foldedPathFoldsEveryCodePoint()
{
    for (char16_t c = 1; c < 0x250; ++c) {
        const QString path = QStringLiteral("/x") + QChar(c) + QLatin1Char('y');
        const char32_t folded = QChar::toCaseFolded(char32_t(c));
        // The character stands between two others, so a fold that dropped it or added to it would
        // show. Both the ASCII letters and the accented ones up to U+024F are covered.
        QCOMPARE(foldedPath(path), QStringLiteral("/x") + QChar(char16_t(folded)) + QLatin1Char('y'));
    }
    // A letter outside the first plane folds in its pair of code units; one whose folded form
    // would take another number of code units is kept, so that the length stays.
    QCOMPARE(foldedPath(QStringLiteral("/\U00010400A")), QStringLiteral("/\U00010428a"));
    // The Kelvin sign U+212A folds to a plain "k", one unit for one. Full case folding would turn
    // U+00DF into "ss", two units for one, so it stays; positions in the folded path then still
    // fit the original.
    QCOMPARE(foldedPath(QStringLiteral("/\u212A\u00DF")), QStringLiteral("/k\u00DF"));
}

void RenumberingTest::operationsDeliverOnceAtTheOutermostEnd()
{
    PathRepointer journal;
    QStringList heard;
    journal.subscribe([&](const PathMapping &m) { heard << QStringLiteral("memory %1").arg(m.renames().size()); });
    // The disk subscriber is added second and still has to be called first: the stage decides the
    // order, not the time of subscribing.
    journal.subscribe([&](const PathMapping &m) { heard << QStringLiteral("disk %1").arg(m.renames().size()); },
                      PathRepointer::Stage::Disk);
    {
        // The operation lasts as long as the returned object, so it has to be kept in a variable.
        // Without one it would end at once and the renames would be delivered one by one.
        auto outer = journal.operation();
        journal.recordRename(QStringLiteral("/a"), QStringLiteral("/b"));
        {
            auto inner = journal.operation();
            journal.recordRename(QStringLiteral("/c"), QStringLiteral("/d"));
        }
        // The inner operation has ended, but the outer one is still open, so nothing may have been
        // delivered yet.
        QVERIFY(heard.isEmpty());
    }
    // Both renames arrive together, which is the 2 in each text, and each subscriber is called
    // once.
    QCOMPARE(heard, (QStringList{"disk 2", "memory 2"}));
    journal.recordRename(QStringLiteral("/e"), QStringLiteral("/f"));
    // Outside an operation a rename is delivered immediately. Both subscribers hear it, which
    // makes four entries in all.
    QCOMPARE(heard.size(), 4);
}

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class.
LUMICORD_TEST_MAIN_CORE(RenumberingTest)
#include "tst_renumbering.moc"
