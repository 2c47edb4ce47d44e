/*
 * Checks how the library list is cut down to a search result and later brought back. A library is
 * written to disk, read into a LibraryList and pruned to some of its riffs, and the visible rows
 * are compared as indented text. Leaving a search takes three steps in a fixed order: save the
 * expansion while the result list is still there, rebuild the list, then restore the expansion.
 * The tests cover both the pruned rows and that sequence.
 */
#include "LibraryFixture.h"
#include "../librarylist/ListTrees.h"

#include "search/SearchListPruning.h"

#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace lumicord;
using test::FixtureLibrary;

namespace {

// Turns the visible rows into text: one blank per level of depth, the name, and "+" when the row
// is open. Children of a closed row do not appear, so one comparison checks order, nesting and
// expansion.
QStringList shown(const LibraryRowModel &rows)
{
    QStringList names;
    for (int r = 0; r < rows.ListCount(); ++r)
        names << QString(rows.depth(r), QLatin1Char(' ')) + rows.Cell(r, 0) + (rows.Expanded(r) ? "+" : "");
    return names;
}

// Finds the first visible row with this text, or gives -1. With two rows named Blues it is always
// the upper one, and a row inside a closed folder is not found.
int rowOf(const LibraryRowModel &rows, const QString &text)
{
    for (int r = 0; r < rows.ListCount(); ++r) {
        if (rows.Cell(r, 0) == text)
            return r;
    }
    return -1;
}

// Two riffs named Blues, a Jazz riff, a song using both Blues riffs and holding a linked file.
struct SearchedLibrary {
    // The folders and links have to exist before the list is populated at the end, because that
    // build is what reads them. The linked file lies in a directory of its own, outside the
    // library.
    SearchedLibrary()
        : list(f.folders, database, journal)
    {
        blues1 = f.riff(1, QStringLiteral("Blues"));
        blues2 = f.riff(2, QStringLiteral("Blues"));
        f.riff(3, QStringLiteral("Jazz"));
        const QString song = f.song(false, 1, QStringLiteral("Tune"));
        f.alias(blues1, song, 1);
        f.alias(blues2, song, 2);
        score = QDir(outside.path()).filePath(QStringLiteral("Score.pdf"));
        QFile file(score);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(score));
        f.link(score, song, 3);
        list.PopulateLibraryListbox();
    }
    LibraryRowModel &rows() { return list.LibraryListbox(); }
    // The row must be visible already, so open a folder before the song inside it.
    void expand(const QString &text) { rows().setExpanded(rowOf(rows(), text), true); }
    // Picks records by full folder path, which tells the two riffs named Blues apart. The result
    // follows the database order, not the order of the folders passed in.
    QList<SongRiffPtr> riffsIn(const QStringList &folders)
    {
        QList<SongRiffPtr> result;
        for (const SongRiffPtr &r : database.riffs()) {
            if (folders.contains(r->SongRiffFolder))
                result << r;
        }
        return result;
    }

    FixtureLibrary f;
    QTemporaryDir outside;
    QString blues1, blues2, score;
    PathRepointer journal;
    SongRiffDatabase database;
    // Declared last because it is constructed from f.folders, database and journal; members are
    // built in declaration order and destroyed in reverse.
    LibraryList list;
};

} // namespace

class PruningTest : public QObject {
    Q_OBJECT
private slots:
    void rowsByNameSongsByFolder()
    {
        SearchedLibrary l;
        l.expand(QStringLiteral("SONGS - IN PROGRESS"));
        l.expand(QStringLiteral("Tune"));
        l.expand(QStringLiteral("RIFFS - ALL"));
        QCOMPARE(shown(l.rows()), (QStringList{"SONGS - COMPLETED", "SONGS - IN PROGRESS+", " Tune+", "  Blues", "  Blues",
                                               "  Score.pdf", "RIFFS - ALL+", " Blues", " Blues", " Jazz", "RIFFS - UNUSED"}));

        pruneLibraryListToResult(l.list, l.riffsIn({l.blues1}));

        // Both Blues rows stay under the riff folder (rows go by name); the song keeps only the
        // row of the matching riff (rows go by folder) and never the linked file.
        QCOMPARE(shown(l.rows()), (QStringList{"SONGS - COMPLETED", "SONGS - IN PROGRESS+", " Tune+", "  Blues",
                                               "RIFFS - ALL+", " Blues", " Blues", "RIFFS - UNUSED"}));
        const RowNodePtr tune = std::static_pointer_cast<FakeFolderItemRow2>(
            l.rows().CellTag(rowOf(l.rows(), QStringLiteral("Tune"))));
        QCOMPARE(tune->children().size(), 1);
        // Both aliases show the same name, so only the resolved path proves that the right one was
        // kept.
        QCOMPARE(l.list.resolvedItemOf(*std::static_pointer_cast<FakeFolderItemRow2>(tune->children().first())),
                 std::optional<QString>(l.blues1));
    }

    void emptyResultKeepsFoldersAndSongs()
    {
        SearchedLibrary l;
        l.expand(QStringLiteral("SONGS - IN PROGRESS"));
        pruneLibraryListToResult(l.list, {});
        QCOMPARE(shown(l.rows()),
                 (QStringList{"SONGS - COMPLETED", "SONGS - IN PROGRESS+", " Tune", "RIFFS - ALL", "RIFFS - UNUSED"}));
        // A collapsed song was reduced too: opening it shows nothing.
        l.expand(QStringLiteral("Tune"));
        // Five rows before and after opening: the song's children were removed although they were
        // not visible during pruning.
        QCOMPARE(l.rows().ListCount(), 5);
    }

    void cutNodesGoWithTheNextBuild()
    {
        SearchedLibrary l;
        l.expand(QStringLiteral("RIFFS - ALL"));
        // A weak pointer, so that the test itself does not keep the cut node alive and expired()
        // shows whether the list has let go of it.
        const std::weak_ptr<FakeFolderItemRow2> jazz = l.rows().CellTag(rowOf(l.rows(), QStringLiteral("Jazz")));
        pruneLibraryListToResult(l.list, l.riffsIn({l.blues1}));
        QCOMPARE(rowOf(l.rows(), QStringLiteral("Jazz")), -1);
        l.list.PopulateLibraryListbox();
        QVERIFY(jazz.expired());
    }

    void restoreOpensWhatWasOpenInOneInsertionPerFolder()
    {
        // Songs One (A) completed, Two (A, B) and Three (B) in progress.
        FixtureLibrary f;
        const QString a = f.riff(1, QStringLiteral("A"));
        const QString b = f.riff(2, QStringLiteral("B"));
        const QString one = f.song(true, 1, QStringLiteral("One"));
        const QString two = f.song(false, 1, QStringLiteral("Two"));
        const QString three = f.song(false, 2, QStringLiteral("Three"));
        f.alias(a, one, 1);
        f.alias(a, two, 1);
        f.alias(b, two, 2);
        f.alias(b, three, 1);
        PathRepointer journal;
        SongRiffDatabase database;
        LibraryList list(f.folders, database, journal);
        list.PopulateLibraryListbox();
        LibraryRowModel &rows = list.LibraryListbox();
        // Each folder comes before its songs, since rowOf cannot find a song whose folder is still
        // closed.
        for (const char *row : {"SONGS - COMPLETED", "One", "SONGS - IN PROGRESS", "Two", "Three"})
            rows.setExpanded(rowOf(rows, QLatin1String(row)), true);
        // All riffs are in the result, so nothing disappears and only the expansion is under test.
        pruneLibraryListToResult(list, database.riffs());
        // In the result list the user closes a song, and a top folder whose song stays open hidden.
        rows.setExpanded(rowOf(rows, QStringLiteral("Three")), false);
        rows.setExpanded(rowOf(rows, QStringLiteral("SONGS - COMPLETED")), false);

        // Has to happen before the rebuild, which replaces the rows whose state is being read.
        const SavedExpansion saved = saveExpansion(list);
        list.PopulateLibraryListbox();
        // Created after the rebuild, so it counts only the insertions made by the restore.
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        restoreExpansion(list, saved);
        QCOMPARE(shown(rows), (QStringList{"SONGS - COMPLETED", "SONGS - IN PROGRESS+", " Two+", "  A", "  B", " Three",
                                           "RIFFS - ALL", "RIFFS - UNUSED"}));
        QCOMPARE(inserted.size(), 1); // the open folder with its open song
        // A song that was not shown keeps the state the build gave it.
        rows.setExpanded(rowOf(rows, QStringLiteral("SONGS - COMPLETED")), true);
        // One was open when its folder was closed. Hidden rows are not saved, so it comes back
        // closed.
        QCOMPARE(shown(rows).mid(0, 2), (QStringList{"SONGS - COMPLETED+", " One"}));
    }

    void leavingRestoresTheListAndItsExpansion()
    {
        SearchedLibrary l;
        l.expand(QStringLiteral("SONGS - IN PROGRESS"));
        l.expand(QStringLiteral("RIFFS - ALL"));
        pruneLibraryListToResult(l.list, l.riffsIn({l.blues1}));
        // In the result list the user opens the song and closes the riff folder.
        l.expand(QStringLiteral("Tune"));
        l.rows().setExpanded(rowOf(l.rows(), QStringLiteral("RIFFS - ALL")), false);

        const SavedExpansion saved = saveExpansion(l.list);
        l.list.PopulateLibraryListbox();
        restoreExpansion(l.list, saved);

        // The rebuilt list must equal one built afresh from the same folders, with Jazz and the
        // linked file back in place.
        QCOMPARE(test::treeOf(l.rows()), test::rebuiltTree(l.f.folders));
        QCOMPARE(shown(l.rows()), (QStringList{"SONGS - COMPLETED", "SONGS - IN PROGRESS+", " Tune+", "  Blues",
                                               "  Blues", "  Score.pdf", "RIFFS - ALL", "RIFFS - UNUSED"}));
    }
};

LUMICORD_TEST_MAIN_CORE(PruningTest)
#include "tst_pruning.moc"
