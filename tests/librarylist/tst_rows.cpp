#include "librarylist/FakeFolderItemRow2.h"
#include "librarylist/LibraryRowModel.h"

#include "TestMain.h"

#include <QSignalSpy>

using namespace lumicord;

namespace {

RowNodePtr node(const QString &name, const char *kind)
{
    return FakeFolderItemRow2::fromFields({name, QString(), QString(), QLatin1String(kind)});
}

// The names of the rows shown, each indented by its level.
QStringList shown(const LibraryRowModel &list)
{
    QStringList rows;
    for (int row = 0; row < list.ListCount(); ++row)
        rows << QString(list.depth(row), QLatin1Char(' ')) + list.Cell(row, 0);
    return rows;
}

// A top folder with four songs; the second song holds three riffs.
RowNodePtr fourSongs()
{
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

} // namespace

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
};

void RowsTest::rowStringRoundTrip_data()
{
    QTest::addColumn<QString>("rowString");
    QTest::addColumn<QString>("kind");

    QTest::newRow("folder") << QStringLiteral("RIFFS - ALL;;My1SSUZGUyAtIEFMTA==;Folder") + QString(18, QLatin1Char(';'))
                            << "Folder";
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
    QVERIFY(row->GetRowData() != ListRow2().GetRowData());

    // Parts after the 22nd are ignored; missing parts are empty.
    const RowNodePtr longer = FakeFolderItemRow2::fromString(rowString + QStringLiteral(";extra;more"));
    QCOMPARE(longer->rowString(), rowString);
    const RowNodePtr shorter = FakeFolderItemRow2::fromString(QStringLiteral("Name;;ref;Song"));
    QCOMPARE(shorter->GetRowData().size(), 22);
    QCOMPARE(shorter->field(RowField::Keywords), QString());
}

void RowsTest::semicolonInValueNeverShiftsFields()
{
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
    QCOMPARE(row->isFolder(), folder);
}

void RowsTest::countChildren()
{
    LibraryRowModel list;
    const RowNodePtr top = fourSongs();
    QCOMPARE(top->CountChildren(), 1);
    top->InsertRowData(list);
    list.setExpanded(0, true);
    QCOMPARE(top->CountChildren(), 5); // four collapsed songs
    list.setExpanded(2, true);
    QCOMPARE(top->CountChildren(), 8);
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

    song->InsertChild(node(QStringLiteral("x"), "SongRiff"), -1);
    QCOMPARE(names(), (QStringList{"1", "2", "3"}));
    const RowNodePtr last = node(QStringLiteral("last"), "SongRiff");
    song->InsertChild(last, 99);
    QCOMPARE(names(), (QStringList{"1", "2", "3", "last"}));
    QCOMPARE(last->parentRow(), song);
    song->InsertChild(node(QStringLiteral("second"), "SongRiff"), 1);
    QCOMPARE(names(), (QStringList{"1", "second", "2", "3", "last"}));

    song->DeleteChildRow(node(QStringLiteral("2"), "SongRiff").get()); // equal, but not the same object
    QCOMPARE(names().size(), 5);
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
    const RowNodePtr song = FakeFolderItemRow2::fromString(
        QStringLiteral("Tune;2024-01-02;ref;Song;;Rock") + QString(16, QLatin1Char(';')));
    const RowNodePtr riff = node(QStringLiteral("Lick"), "SongRiff");
    const RowNodePtr folder = node(QStringLiteral("RIFFS - ALL"), "Folder");
    for (const RowNodePtr &row : {song, riff, folder})
        row->InsertRowData(list);

    QCOMPARE(list.ListCount(), 3);
    QCOMPARE(list.RowPicture(0), QStringLiteral("SongIconImage"));
    QCOMPARE(list.RowPicture(1), QStringLiteral("CloudIconImage"));
    QCOMPARE(list.RowPicture(2), QStringLiteral("FolderImage"));
    QVERIFY(list.isFolderRow(0) && !list.isFolderRow(1) && list.isFolderRow(2));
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
    QVERIFY(list.Expanded(2));
    QVERIFY(!list.Expanded(1));
}

void RowsTest::optionKeyCollapseForgetsExpansion()
{
    LibraryRowModel list;
    bool optionDown = false;
    list.setOptionKeyQuery([&] { return optionDown; });
    const RowNodePtr top = fourSongs();
    top->InsertRowData(list);
    list.setExpanded(0, true);
    list.setExpanded(2, true);

    optionDown = true;
    list.setExpanded(0, false);
    QCOMPARE(list.ListCount(), 1);
    QVERIFY(!top->children().at(1)->isExpanded());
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
    QCOMPARE(list.ListCount(), 8);
    QVERIFY(top->globalExpand());
    for (const ListRowPtr &song : top->children())
        QVERIFY(song->isExpanded());
}

void RowsTest::emptySongExpands()
{
    LibraryRowModel list;
    const RowNodePtr song = node(QStringLiteral("Empty"), "Song");
    song->InsertRowData(list);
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
    list.setListIndex(3); // Song 3
    QCOMPARE(changes, 1);
    list.setExpanded(2, true); // rows inserted above the selection move it, no change event
    QCOMPARE(list.ListIndex(), 6);
    QCOMPARE(list.Cell(list.ListIndex(), 0), QStringLiteral("Song 3"));
    QCOMPARE(changes, 1);
    list.setExpanded(0, false); // the selected row goes
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(changes, 2);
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
    QCOMPARE(shown(list), (QStringList{"X", "Y"}));

    // Rows added afterwards go to the end, and the next expansion inserts where it should.
    list.AddRow(QStringLiteral("Z"));
    list.setExpandHandler([&](int) { list.AddRow(QStringLiteral("inner")); });
    list.setExpanded(0, true);
    QCOMPARE(shown(list), (QStringList{"X", " inner", "Y", "Z"}));
}

LUMICORD_TEST_MAIN_CORE(RowsTest)
#include "tst_rows.moc"
