/*
 * Small trees of row nodes are built, their top rows are put into a LibraryRowModel, and the flat
 * rows that expanding and collapsing produce are checked. A node's children stay out of the list
 * until its row is expanded, so a case first calls InsertRowData on the top node and then
 * setExpanded with a flat row number, which shifts as rows above it open or close. The nodes hold
 * the fields, children and expansion flags; the model holds the order, depth and selection. The
 * later cases compare shown, which reads the model directly, with ViewMirror, which follows its
 * signals, so a right list announced wrongly still fails.
 */
#include "librarylist/FakeFolderItemRow2.h"
#include "librarylist/LibraryRowModel.h"

#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>

using namespace lumicord;

namespace {

// Only the name and the kind are filled in. The kind is the fourth field, after two blank ones, as
// in the row strings below such as "X;;;SongRiff".
RowNodePtr node(const QString &name, const char *kind)
{
    return FakeFolderItemRow2::fromFields({name, QString(), QString(), QLatin1String(kind)});
}

// The names of the rows shown, each indented by its level.
QStringList shown(const LibraryRowModel &list)
{
    // The indent puts the depth into the compared text: "Riff 1" under an open song reads "  Riff
    // 1", so a row at the right place but the wrong level fails too.
    QStringList rows;
    for (int row = 0; row < list.ListCount(); ++row)
        rows << QString(list.depth(row), QLatin1Char(' ')) + list.Cell(row, 0);
    return rows;
}

// A top folder with four songs; the second song holds three riffs.
RowNodePtr fourSongs()
{
    // The nodes start collapsed, so the tree has eight nodes but gives one row when put into a
    // list. With the top at row 0 and opened, "Song 2" is child 1 but row 2, which is why the
    // cases expand row 2.
    const RowNodePtr top = node(QStringLiteral("SONGS - COMPLETED"), "Folder");
    for (int i = 1; i <= 4; ++i) {
        const RowNodePtr song = node(QStringLiteral("Song %1").arg(i), "Song");
        top->AppendChild(song);
        if (i == 2) {
            for (int r = 1; r <= 3; ++r)
                song->AppendChild(node(QStringLiteral("Riff %1").arg(r), "SongRiff"));
        }
    }
    return top;
}

// What a view learns of the rows: the name cells of the rows, indented by level, kept up to date
// from the model's signals alone, as a view keeps its own idea of the rows.
class ViewMirror {
public:
    // The lambdas capture this and are connected without a context object, so the connections last
    // as long as the list does: the list must not change once the mirror is gone.
    explicit ViewMirror(LibraryRowModel &list)
        : mList(list)
    {
        // The text is read from the model while the signal is handled, so the model must already
        // hold the new rows at their final places. Going upwards from first keeps each insertion
        // at the row it was read from.
        QObject::connect(&list, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int first, int last) {
            for (int row = first; row <= last; ++row)
                mRows.insert(row, text(row));
        });
        // The last row of the range is included, hence the + 1: first 1 and last 7 take out seven
        // rows.
        QObject::connect(&list, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex &, int first, int last) {
            mRows.remove(first, last - first + 1);
        });
        // A reset names no range, so nothing already held can be kept and the rows are read again.
        QObject::connect(&list, &QAbstractItemModel::modelReset, [this] { reload(); });
        // The range counts in rows the mirror already holds. A change signalled before the
        // insertion it depends on would index past the end of mRows or rewrite the wrong row.
        QObject::connect(&list, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                             for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                                 mRows[row] = text(row);
                         });
        reload();
    }
    const QStringList &rows() const { return mRows; }

private:
    // Reads through index() and data(), as a view does, while shown() uses depth() and Cell().
    // When the two agree, the model's roles and its direct accessors agree as well.
    QString text(int row) const
    {
        const QModelIndex cell = mList.index(row, 0);
        return QString(cell.data(LibraryRowModel::DepthRole).toInt(), QLatin1Char(' ')) + cell.data().toString();
    }
    void reload()
    {
        mRows.clear();
        for (int row = 0; row < mList.rowCount(); ++row)
            mRows << text(row);
    }

    LibraryRowModel &mList;
    QStringList mRows;
};

// Songs (Song 1: R1a R1b; Song 2: R2a R2b R2c; Group: Inner: Deep, Other: O1; Song 3 empty),
// then Riffs (Ra, Rb): folders three levels deep, so a subtree holds open and closed folders.
QList<RowNodePtr> nestedTree()
{
    // Returns the child so that calls can nest: add(add(group, "Inner"), "Deep") puts Deep under
    // Inner, not under Group.
    const auto add = [](const RowNodePtr &parent, const QString &name, const char *kind) {
        const RowNodePtr child = node(name, kind);
        parent->AppendChild(child);
        return child;
    };
    const RowNodePtr songs = node(QStringLiteral("Songs"), "Folder");
    const RowNodePtr song1 = add(songs, QStringLiteral("Song 1"), "Song");
    add(song1, QStringLiteral("R1a"), "SongRiff");
    add(song1, QStringLiteral("R1b"), "SongRiff");
    const RowNodePtr song2 = add(songs, QStringLiteral("Song 2"), "Song");
    for (const char *riff : {"R2a", "R2b", "R2c"})
        add(song2, QLatin1String(riff), "SongRiff");
    const RowNodePtr group = add(songs, QStringLiteral("Group"), "Folder");
    add(add(group, QStringLiteral("Inner"), "Folder"), QStringLiteral("Deep"), "SongRiff");
    add(add(group, QStringLiteral("Other"), "Song"), QStringLiteral("O1"), "SongRiff");
    add(songs, QStringLiteral("Song 3"), "Song");
    const RowNodePtr riffs = node(QStringLiteral("Riffs"), "Folder");
    add(riffs, QStringLiteral("Ra"), "SongRiff");
    add(riffs, QStringLiteral("Rb"), "SongRiff");
    return {songs, riffs};
}

} // namespace

// Qt Test runs each private slot as a case, and a slot whose name ends in _data fills the table
// that its namesake reads with QFETCH, once per table row. The class has no fields: every case
// builds its own rows, so the cases do not depend on their order.
class RowsTest : public QObject {
    Q_OBJECT
private slots:
    void rowStringRoundTrip_data();
    void rowStringRoundTrip();
    void semicolonInValueNeverShiftsFields();
    void folderRowsByKind_data();
    void folderRowsByKind();
    void countChildren();
    void insertAndDeleteChildren();
    void insertRowData();
    void expandAndCollapseRememberExpansion();
    void optionKeyCollapseForgetsExpansion();
    void optionKeyExpandOpensSubtree();
    void emptySongExpands();
    void expandHandlerThatRebuildsTheRows_data();
    void expandHandlerThatRebuildsTheRows();
    void selectionFollowsRows();
    void batchedRowsReachViewsInOrder_data();
    void batchedRowsReachViewsInOrder();
    void rowsOfAnExpansionAreSeenAtOnce();
};

void RowsTest::rowStringRoundTrip_data()
{
    QTest::addColumn<QString>("rowString");
    QTest::addColumn<QString>("kind");

    // A row string has 22 fields, thus 21 semicolons: three stand before "Folder" and 18 follow
    // it. The linked file has a fifth field, so it needs only 17 more.
    QTest::newRow("folder") << QStringLiteral("RIFFS - ALL;;My1SSUZGUyAtIEFMTA==;Folder") + QString(18, QLatin1Char(';'))
                            << "Folder";
    // All 22 fields are filled here. The comma in the last one must survive, since only semicolons
    // divide fields.
    QTest::newRow("riff") << "Blues;2024-01-02;ref;SongRiff;3;Rock;E;Minor;Dorian;Up;Fast;Hard;Rough;Legato;Standard;"
                             "None;Short;Loud;Eighths;Dark;Warm;tag one, tag two"
                          << "SongRiff";
    QTest::newRow("linked file") << QStringLiteral("Score.pdf;2024-01-02;ref;LinkedFile;0") + QString(17, QLatin1Char(';'))
                                 << "LinkedFile";
}

void RowsTest::rowStringRoundTrip()
{
    QFETCH(QString, rowString);
    QFETCH(QString, kind);

    const RowNodePtr row = FakeFolderItemRow2::fromString(rowString);
    QCOMPARE(row->GetRowData().size(), 22);
    QCOMPARE(row->GetRowData().join(QLatin1Char(';')), rowString);
    QCOMPARE(row->rowString(), rowString);
    QCOMPARE(row->kind(), kind);
    // A row made by default has other fields, so the comparisons above cannot pass on a row that
    // took nothing from the string.
    QVERIFY(row->GetRowData() != ListRow2().GetRowData());

    // Parts after the 22nd are ignored; missing parts are empty.
    const RowNodePtr longer = FakeFolderItemRow2::fromString(rowString + QStringLiteral(";extra;more"));
    QCOMPARE(longer->rowString(), rowString);
    const RowNodePtr shorter = FakeFolderItemRow2::fromString(QStringLiteral("Name;;ref;Song"));
    // Four parts are given, yet the row has the full 22 fields, so reading a late field such as
    // Keywords gives an empty string.
    QCOMPARE(shorter->GetRowData().size(), 22);
    QCOMPARE(shorter->field(RowField::Keywords), QString());
}

void RowsTest::semicolonInValueNeverShiftsFields()
{
    // A semicolon kept inside a value would be read back as a divider. One in the name would move
    // the kind from the fourth field to the fifth, so setField must take it out before the fields
    // are joined: "one;two" is held as "one two".
    const RowNodePtr row = node(QStringLiteral("A"), "SongRiff");
    row->setField(RowField::Keywords, QStringLiteral("one;two"));
    row->setField(RowField::Name, QStringLiteral("Blues; slow"));
    QCOMPARE(row->field(RowField::Keywords), QStringLiteral("one two"));
    const RowNodePtr copy = FakeFolderItemRow2::fromString(row->GetRowData().join(QLatin1Char(';')));
    QCOMPARE(copy->GetRowData(), row->GetRowData());
    QCOMPARE(copy->kind(), QStringLiteral("SongRiff"));
}

void RowsTest::folderRowsByKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("folder");
    QTest::newRow("Folder") << "Folder" << true;
    // The kind is compared without regard to case, and a song counts as a folder because it can
    // hold riffs.
    QTest::newRow("song in lower case") << "song" << true;
    QTest::newRow("SongRiff") << "SongRiff" << false;
    QTest::newRow("LinkedFile") << "LinkedFile" << false;
}

void RowsTest::folderRowsByKind()
{
    QFETCH(QString, kind);
    QFETCH(bool, folder);
    const RowNodePtr row = FakeFolderItemRow2::fromString(QStringLiteral("X;;;") + kind);
    QCOMPARE(row->isFolder(), folder);
    // Once a folder, always a folder.
    row->SetFromString(QStringLiteral("X;;;SongRiff"));
    // For the first two table rows the kind is now SongRiff and isFolder is still true, so it
    // cannot be worked out afresh from the current kind.
    QCOMPARE(row->isFolder(), folder);
}

void RowsTest::countChildren()
{
    LibraryRowModel list;
    const RowNodePtr top = fourSongs();
    // The count includes the node itself and goes down only through expanded nodes: 1 while
    // collapsed, 1 + 4 with the songs in sight, and 5 + 3 once Song 2 is open.
    QCOMPARE(top->CountChildren(), 1);
    top->InsertRowData(list);
    list.setExpanded(0, true);
    QCOMPARE(top->CountChildren(), 5); // four collapsed songs
    list.setExpanded(2, true);
    QCOMPARE(top->CountChildren(), 8);
    // Counted from Song 2 itself: 1 + 3 riffs. Song 1 has no children and counts as 1.
    QCOMPARE(top->children().at(1)->CountChildren(), 4);
    QCOMPARE(top->children().at(0)->CountChildren(), 1);
}

void RowsTest::insertAndDeleteChildren()
{
    const RowNodePtr song = node(QStringLiteral("Song"), "Song");
    for (int i = 1; i <= 3; ++i)
        song->AppendChild(node(QString::number(i), "SongRiff"));
    const auto names = [&] {
        QStringList list;
        for (const ListRowPtr &child : song->children())
            list << child->GetRowData().first();
        return list;
    };

    // A negative index inserts nothing, whereas an index past the end, such as 99 below, appends.
    song->InsertChild(node(QStringLiteral("x"), "SongRiff"), -1);
    QCOMPARE(names(), (QStringList{"1", "2", "3"}));
    const RowNodePtr last = node(QStringLiteral("last"), "SongRiff");
    song->InsertChild(last, 99);
    QCOMPARE(names(), (QStringList{"1", "2", "3", "last"}));
    QCOMPARE(last->parentRow(), song);
    // The index is the place the new child takes: the old child 1 and those after it move down by
    // one.
    song->InsertChild(node(QStringLiteral("second"), "SongRiff"), 1);
    QCOMPARE(names(), (QStringList{"1", "second", "2", "3", "last"}));

    song->DeleteChildRow(node(QStringLiteral("2"), "SongRiff").get()); // equal, but not the same object
    QCOMPARE(names().size(), 5);
    // The child is found by the address of the object, so this pointer removes it where the equal
    // copy above removed nothing.
    song->DeleteChildRow(last.get());
    QCOMPARE(names(), (QStringList{"1", "second", "2", "3"}));
    QCOMPARE(last->parentRow(), song); // the removed node keeps its parent link

    const RowNodePtr top = node(QStringLiteral("Top"), "Folder");
    top->AppendChild(song);
    top->DeleteChildRow(song.get());
    QVERIFY(top->children().isEmpty());
    QVERIFY(song->children().isEmpty()); // a folder child is emptied as it goes
}

void RowsTest::insertRowData()
{
    LibraryRowModel list;
    // "Rock" is the sixth field, so it has to appear in column 5. Five semicolons before it and 16
    // after make up the 21.
    const RowNodePtr song = FakeFolderItemRow2::fromString(
        QStringLiteral("Tune;2024-01-02;ref;Song;;Rock") + QString(16, QLatin1Char(';')));
    const RowNodePtr riff = node(QStringLiteral("Lick"), "SongRiff");
    const RowNodePtr folder = node(QStringLiteral("RIFFS - ALL"), "Folder");
    for (const RowNodePtr &row : {song, riff, folder})
        row->InsertRowData(list);

    QCOMPARE(list.ListCount(), 3);
    QCOMPARE(list.RowPicture(0), QStringLiteral("SongIconImage"));
    // This riff has nothing but a name and a kind; the picture checked is the one for a riff with
    // its other fields blank.
    QCOMPARE(list.RowPicture(1), QStringLiteral("CloudIconImage"));
    QCOMPARE(list.RowPicture(2), QStringLiteral("FolderImage"));
    QVERIFY(list.isFolderRow(0) && !list.isFolderRow(1) && list.isFolderRow(2));
    // The row keeps the very node it was made from, which is the way back from a flat row to the
    // tree.
    QCOMPARE(list.CellTag(0), song);
    for (int column = 0; column < 22; ++column)
        QCOMPARE(list.Cell(0, column), song->field(column));
    QCOMPARE(list.data(list.index(0, 5)).toString(), QStringLiteral("Rock"));
    QCOMPARE(list.columnCount(), 22);
}

void RowsTest::expandAndCollapseRememberExpansion()
{
    LibraryRowModel list;
    const RowNodePtr top = fourSongs();
    top->InsertRowData(list);
    list.setExpanded(0, true);
    list.setExpanded(2, true);
    const QStringList open{"SONGS - COMPLETED", " Song 1", " Song 2", "  Riff 1", "  Riff 2", "  Riff 3", " Song 3",
                           " Song 4"};
    QCOMPARE(shown(list), open);

    // Created after the rows were opened, so it counts the collapse alone. The arguments of the
    // signal are parent, first and last, which is why at(1) and at(2) are read below.
    QSignalSpy removed(&list, &QAbstractItemModel::rowsAboutToBeRemoved);
    list.setExpanded(0, false);
    QCOMPARE(shown(list), QStringList{"SONGS - COMPLETED"});
    // The seven rows below go as one range, so a view lays the list out once.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(removed.at(0).at(2).toInt(), 7);
    QVERIFY(!top->isExpanded());
    QVERIFY(top->children().at(1)->isExpanded()); // remembered while hidden

    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    list.setExpanded(0, true);
    QCOMPARE(shown(list), open);
    // The songs and the open song's riffs come as one insertion too.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(inserted.at(0).at(2).toInt(), 7);
    // Row 2 is Song 2 again, open without a call of its own, and Song 1 above it is still closed:
    // restoring follows each node's own flag.
    QVERIFY(list.Expanded(2));
    QVERIFY(!list.Expanded(1));
}

void RowsTest::optionKeyCollapseForgetsExpansion()
{
    LibraryRowModel list;
    bool optionDown = false;
    // The model asks for the key through this function, and the lambda reads the local by
    // reference, so setting optionDown presses or releases the key for the next call.
    list.setOptionKeyQuery([&] { return optionDown; });
    const RowNodePtr top = fourSongs();
    top->InsertRowData(list);
    list.setExpanded(0, true);
    list.setExpanded(2, true);

    optionDown = true;
    list.setExpanded(0, false);
    QCOMPARE(list.ListCount(), 1);
    // A plain collapse would have left this flag set; with the key down it is cleared through the
    // subtree.
    QVERIFY(!top->children().at(1)->isExpanded());
    // Released before the row is opened again: with the key still down the whole subtree would
    // open, and the five rows expected below would be eight.
    optionDown = false;
    list.setExpanded(0, true);
    QCOMPARE(shown(list), (QStringList{"SONGS - COMPLETED", " Song 1", " Song 2", " Song 3", " Song 4"}));
}

void RowsTest::optionKeyExpandOpensSubtree()
{
    LibraryRowModel list;
    list.setOptionKeyQuery([] { return true; });
    const RowNodePtr top = fourSongs();
    top->InsertRowData(list);
    list.setExpanded(0, true);
    // One call gives 1 top + 4 songs + 3 riffs.
    QCOMPARE(list.ListCount(), 8);
    QVERIFY(top->globalExpand());
    // The songs without riffs are marked as expanded too, though they add no rows, so the row
    // count alone would not show it.
    for (const ListRowPtr &song : top->children())
        QVERIFY(song->isExpanded());
}

void RowsTest::emptySongExpands()
{
    LibraryRowModel list;
    const RowNodePtr song = node(QStringLiteral("Empty"), "Song");
    song->InsertRowData(list);
    // With no children the expansion is only a flag on the node: it has to change both ways while
    // the list stays at one row.
    list.setExpanded(0, true);
    QCOMPARE(list.ListCount(), 1);
    QVERIFY(song->isExpanded());
    list.setExpanded(0, false);
    QCOMPARE(list.ListCount(), 1);
    QVERIFY(!song->isExpanded());
}

void RowsTest::selectionFollowsRows()
{
    LibraryRowModel list;
    int changes = 0;
    list.setChangeHandler([&] { ++changes; });
    const RowNodePtr top = fourSongs();
    top->InsertRowData(list);
    list.setExpanded(0, true);
    // Setting the index from code calls the change handler, just as a lost selection does further
    // down.
    list.setListIndex(3); // Song 3
    QCOMPARE(changes, 1);
    list.setExpanded(2, true); // rows inserted above the selection move it, no change event
    // Three riffs went in above Song 3, so its index goes from 3 to 6. The same row is still
    // selected, hence no event.
    QCOMPARE(list.ListIndex(), 6);
    QCOMPARE(list.Cell(list.ListIndex(), 0), QStringLiteral("Song 3"));
    QCOMPARE(changes, 1);
    list.setExpanded(0, false); // the selected row goes
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(changes, 2);
    // A row out of range selects nothing. The index was -1 already, so the handler is not called
    // again.
    list.setListIndex(42);
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(changes, 2);
}

void RowsTest::expandHandlerThatRebuildsTheRows_data()
{
    QTest::addColumn<bool>("nested");

    QTest::newRow("rebuilt by the row expanded") << false;
    QTest::newRow("rebuilt by a row expanded inside it") << true;
}

void RowsTest::expandHandlerThatRebuildsTheRows()
{
    QFETCH(bool, nested);
    LibraryRowModel list;
    list.AddFolder(QStringLiteral("A"));
    list.AddFolder(QStringLiteral("B"));
    // The handler runs inside setExpanded. In the nested case A adds A1 just below itself and
    // expands it, which calls the handler again with A1's row; the name is no longer "A", so that
    // inner call rebuilds. Both calls then return to rows that are gone, and neither may touch the
    // new ones.
    list.setExpandHandler([&](int row) {
        if (nested && list.Cell(row, 0) == QLatin1String("A")) {
            list.AddFolder(QStringLiteral("A1"));
            list.setExpanded(row + 1, true);
            return;
        }
        // As a list build does: every row goes, new ones come.
        list.DeleteAllRows();
        list.AddFolder(QStringLiteral("X"));
        list.AddFolder(QStringLiteral("Y"));
    });
    list.setExpanded(0, true);
    // No indent is expected: X and Y are added while an expansion is under way, yet after
    // DeleteAllRows they are top rows and not children of A.
    QCOMPARE(shown(list), (QStringList{"X", "Y"}));

    // Rows added afterwards go to the end, and the next expansion inserts where it should.
    list.AddRow(QStringLiteral("Z"));
    list.setExpandHandler([&](int) { list.AddRow(QStringLiteral("inner")); });
    list.setExpanded(0, true);
    // "inner" goes in at row 1, one level below X, and not after Z. An insertion place left over
    // from the interrupted expansion would show in this order.
    QCOMPARE(shown(list), (QStringList{"X", " inner", "Y", "Z"}));
}

void RowsTest::batchedRowsReachViewsInOrder_data()
{
    // Steps: "+Name" expands the row named Name, "-Name" collapses it; "*" and "~" do the same
    // with the Option key down.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("selected"); // selected before the steps
    QTest::addColumn<QStringList>("shownAfter");
    QTest::addColumn<QString>("selectedAfter"); // empty: the selected row went

    // Rb is 13 rows below Songs at the end but only 3 below while Songs is closed, so the last two
    // steps move the selection from 13 to 3 and back. Other was never opened, so O1 stays hidden.
    QTest::newRow("nested open songs inside open folders, rows below")
        << QStringList{"+Riffs", "+Songs", "+Song 2", "+Group", "+Inner", "-Songs", "+Songs"} << "Rb"
        << QStringList{"Songs", " Song 1", " Song 2", "  R2a", "  R2b", "  R2c", " Group", "  Inner", "   Deep",
                       "  Other", " Song 3", "Riffs", " Ra", " Rb"}
        << "Rb";
    // Group has two children, but closing it must take three rows: Inner, Deep and Other.
    QTest::newRow("collapse of a node whose children are partly expanded")
        << QStringList{"+Songs", "+Song 1", "+Group", "+Inner", "+Riffs", "-Group"} << "Ra"
        << QStringList{"Songs", " Song 1", "  R1a", "  R1b", " Song 2", " Group", " Song 3", "Riffs", " Ra", " Rb"}
        << "Ra";
    // Other is closed before Group is, and Inner is not, so opening Group again brings back Deep
    // without O1.
    QTest::newRow("expand restores the grandchildren's state")
        << QStringList{"+Songs", "+Group", "+Inner", "+Other", "-Songs", "+Songs", "-Other", "-Group", "+Group"} << "Songs"
        << QStringList{"Songs", " Song 1", " Song 2", " Group", "  Inner", "   Deep", "  Other", " Song 3", "Riffs"}
        << "Songs";
    QTest::newRow("the selected row goes with its parent's subtree")
        << QStringList{"+Songs", "+Group", "+Inner", "-Group"} << "Deep"
        << QStringList{"Songs", " Song 1", " Song 2", " Group", " Song 3", "Riffs"} << "";
    // "*Songs" opens all levels and "~Songs" clears their flags, so the plain "+Songs" shows the
    // four children alone.
    QTest::newRow("Option key: the whole subtree opens, then forgets")
        << QStringList{"+Riffs", "*Songs", "~Songs", "+Songs"} << "Ra"
        << QStringList{"Songs", " Song 1", " Song 2", " Group", " Song 3", "Riffs", " Ra", " Rb"} << "Ra";
    // Only Group's subtree opens with the key down: Inner and Other both show their riff, while
    // Song 1 and Song 2 stay closed.
    QTest::newRow("Option key down on a nested row")
        << QStringList{"+Songs", "*Group", "+Riffs"} << "Song 3"
        << QStringList{"Songs", " Song 1", " Song 2", " Group", "  Inner", "   Deep", "  Other", "   O1", " Song 3",
                       "Riffs", " Ra", " Rb"}
        << "Song 3";
}

void RowsTest::batchedRowsReachViewsInOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, selected);
    QFETCH(QStringList, shownAfter);
    QFETCH(QString, selectedAfter);

    LibraryRowModel list;
    bool optionDown = false;
    list.setOptionKeyQuery([&] { return optionDown; });
    // Qt's tester checks the model's indexes, counts and signals at each change and reports a
    // breach as a test failure. It and the mirror are made while the list is empty, so they follow
    // the top rows coming in as well.
    const QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ViewMirror view(list);
    for (const RowNodePtr &top : nestedTree())
        top->InsertRowData(list);
    // The view's own selection follows the rows through the signals, the list's through its index.
    QItemSelectionModel selection(&list);
    // Finds only rows now in the list, so a name inside a closed folder gives -1. The names in the
    // tree are all different, which makes a name enough to find a row.
    const auto rowNamed = [&](const QString &name) {
        for (int row = 0; row < list.ListCount(); ++row) {
            if (list.Cell(row, 0) == name)
                return row;
        }
        return -1;
    };
    // Selects the row in both selections, or in neither when it is not shown, and tells which.
    const auto select = [&](const QString &name) {
        const int row = rowNamed(name);
        if (row < 0)
            return false;
        list.setListIndex(row);
        selection.select(list.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    };
    // The row to select may still be hidden: Rb appears only after "+Riffs". The loop tries again
    // after each step until it succeeds once and never selects again, so from then on the model
    // alone moves or drops the selection.
    bool selectedYet = select(selected);
    for (const QString &step : std::as_const(steps)) {
        const QString name = step.mid(1);
        const int row = rowNamed(name);
        QVERIFY2(row >= 0, qPrintable(step));
        // "*" passes both this test and the one for expanding; "~" passes only this one, so it
        // collapses with the key down.
        optionDown = step.startsWith(QLatin1Char('*')) || step.startsWith(QLatin1Char('~'));
        list.setExpanded(row, step.startsWith(QLatin1Char('+')) || step.startsWith(QLatin1Char('*')));
        optionDown = false;
        // Compared after every step, as a wrong signal could be hidden by a later collapse that
        // removes the rows concerned.
        QCOMPARE(view.rows(), shown(list));
        if (!selectedYet)
            selectedYet = select(selected);
    }
    QVERIFY(selectedYet);
    QCOMPARE(shown(list), shownAfter);
    // When the selected row went, the index is -1 and Cell has to give an empty string for it,
    // matching the empty entry in the table.
    QCOMPARE(list.Cell(list.ListIndex(), 0), selectedAfter);
    const QModelIndexList viewSelected = selection.selectedRows();
    QCOMPARE(viewSelected.isEmpty() ? QString() : list.Cell(viewSelected.first().row(), 0), selectedAfter);
}

void RowsTest::rowsOfAnExpansionAreSeenAtOnce()
{
    // An expand handler sees the rows it adds at once, though views hear of them when it ends.
    LibraryRowModel list;
    const QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ViewMirror view(list);
    list.AddFolder(QStringLiteral("A"));
    list.AddFolder(QStringLiteral("B"));
    QStringList seen;
    list.setExpandHandler([&](int row) {
        list.AddRow(QStringLiteral("a1"));
        // LastIndex is the row added last, not the bottom of the list, where B stands. The first
        // entry "3a11" is 3 rows, the name a1 and depth 1; the next, "4a2date", is 4 rows, a2 at
        // row 2 and the date set on row 1.
        seen << QString::number(list.ListCount()) + list.Cell(list.LastIndex(), 0) + QString::number(list.depth(row + 1));
        list.setCell(list.LastIndex(), 1, QStringLiteral("date"));
        list.AddRow(QStringLiteral("a2"));
        seen << QString::number(list.ListCount()) + list.Cell(row + 2, 0) + list.Cell(row + 1, 1);
        // The mirror still has A and B alone, because the insertion has not been signalled yet.
        seen << QString::number(view.rows().size());
    });
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    list.setExpanded(0, true);
    QCOMPARE(seen, (QStringList{"3a11", "4a2date", "2"}));
    // Both rows come as one insertion. The date was set before it was signalled, so the views find
    // it in the new row.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(view.rows(), (QStringList{"A", " a1", " a2", "B"}));
    QCOMPARE(list.data(list.index(1, 1)).toString(), QStringLiteral("date"));

    // A change to a row the views know of, made meanwhile, reaches them after the rows before it.
    list.setExpanded(0, false); // rows without nodes: the default collapse removes nothing
    list.RemoveRows(1, 2);
    QCOMPARE(view.rows(), (QStringList{"A", "B"}));
    list.setExpandHandler([&](int row) {
        list.AddRow(QStringLiteral("x"));
        // The list is now A, x, B, so B is row 2, while the views still have it at row 1. The
        // insertion of x must therefore be signalled before this change. Then y must still go in
        // at row 2, after x and above B2.
        list.setCell(row + 2, 0, QStringLiteral("B2")); // B, below the new row
        list.AddRow(QStringLiteral("y"));
    });
    list.setExpanded(0, true);
    QCOMPARE(view.rows(), (QStringList{"A", " x", " y", "B2"}));
    QCOMPARE(view.rows(), shown(list));
}

// The class with Q_OBJECT is defined in this source file, so the output of Qt's moc has to be
// included after it.
LUMICORD_TEST_MAIN_CORE(RowsTest)
#include "tst_rows.moc"
