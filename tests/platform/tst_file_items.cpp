#include "platform/FileItems.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>

using namespace lumicord;

class FileItemsTest : public QObject {
    Q_OBJECT
private slots:
    void listingIsSortedAndHidesDotEntries();
    void childByNamePrefersExactMatch();
    void childByName_data();
    void childByName();
    void renameNeverReplaces();
    void renameMovesWhenFree();
    void deleteDoesNotFollowLinks();
    void deleteRefusesNonEmptyFolder();
    void deleteTreeLeavesLinkTargets();
    void copyNeverOverwrites();
    void copyFolderKeepsLinksAsLinks();
    void pathComparisonIgnoresCase_data();
    void pathComparisonIgnoresCase();
    void singlePathComponent_data();
    void singlePathComponent();
};

void FileItemsTest::listingIsSortedAndHidesDotEntries()
{
    test::TempLibrary lib;
    for (const char *name : {"b.txt", "A.txt", "10-x", "2-y", ".hidden", "a.txt"})
        lib.writeFile(QString::fromLatin1(name));
    lib.makeFolder(QStringLiteral("C folder"));

    QCOMPARE(FileItems::entryNames(lib.root()),
             QStringList({".hidden", "10-x", "2-y", "A.txt", "a.txt", "b.txt", "C folder"}));
    QCOMPARE(FileItems::visibleEntryNames(lib.root()),
             QStringList({"10-x", "2-y", "A.txt", "a.txt", "b.txt", "C folder"}));
    QVERIFY(FileItems::entryNames(lib.path(QStringLiteral("missing"))).isEmpty());
}

void FileItemsTest::childByNamePrefersExactMatch()
{
    test::TempLibrary lib;
    lib.writeFile(QStringLiteral("Song"));
    lib.writeFile(QStringLiteral("song"));
    QCOMPARE(FileItems::childByName(lib.root(), QStringLiteral("song")), lib.path(QStringLiteral("song")));
    QCOMPARE(FileItems::childByName(lib.root(), QStringLiteral("Song")), lib.path(QStringLiteral("Song")));
}

void FileItemsTest::childByName_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found"); // empty: none

    QTest::newRow("exact") << "3-RIFFS - ALL" << "3-RIFFS - ALL";
    QTest::newRow("other case") << "3-riffs - all" << "3-RIFFS - ALL";
    QTest::newRow("missing") << "4-RIFFS - UNUSED" << "";
    QTest::newRow("parent is no child") << ".." << "";
    QTest::newRow("path is no name") << "3-RIFFS - ALL/x" << "";
}

void FileItemsTest::childByName()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    test::TempLibrary lib;
    lib.makeFolder(QStringLiteral("3-RIFFS - ALL/x"));
    const auto child = FileItems::childByName(lib.root(), asked);
    if (found.isEmpty())
        QVERIFY(!child);
    else
        QCOMPARE(child.value_or(QString()), lib.path(found));
}

void FileItemsTest::renameNeverReplaces()
{
    test::TempLibrary lib;
    const QString a = lib.writeFile(QStringLiteral("1-a"), "first");
    const QString b = lib.writeFile(QStringLiteral("2-b"), "second");
    const QString folder = lib.makeFolder(QStringLiteral("3-c"));

    const FileResult onFile = FileItems::renameNoReplace(a, b);
    QVERIFY(!onFile.ok);
    QVERIFY(onFile.error.contains(QStringLiteral("already exists")));
    const FileResult onFolder = FileItems::renameNoReplace(b, folder);
    QVERIFY(!onFolder.ok);

    QFile fa(a), fb(b);
    QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    QCOMPARE(fa.readAll(), QByteArray("first"));
    QCOMPARE(fb.readAll(), QByteArray("second"));
    QVERIFY(FileItems::isFolder(folder));
}

void FileItemsTest::renameMovesWhenFree()
{
    test::TempLibrary lib;
    const QString a = lib.writeFile(QStringLiteral("1-a"), "x");
    const QString target = lib.makeFolder(QStringLiteral("dest")) + QStringLiteral("/1-a");
    QVERIFY(FileItems::renameNoReplace(a, target).ok);
    QVERIFY(!FileItems::exists(a));
    QVERIFY(FileItems::exists(target));
    QVERIFY(!FileItems::renameNoReplace(a, target + QStringLiteral("2")).ok); // source gone
}

void FileItemsTest::deleteDoesNotFollowLinks()
{
    test::TempLibrary lib;
    const QString target = lib.writeFile(QStringLiteral("target.txt"), "keep me");
    const QString targetFolder = lib.makeFolder(QStringLiteral("kept folder"));
    lib.writeFile(QStringLiteral("kept folder/inside"), "keep");
    const QString fileLink = lib.path(QStringLiteral("file link"));
    const QString folderLink = lib.path(QStringLiteral("folder link"));
    QVERIFY(QFile::link(target, fileLink));
    QVERIFY(QFile::link(targetFolder, folderLink));

    QVERIFY(FileItems::deleteItem(fileLink).ok);
    QVERIFY(FileItems::deleteItem(folderLink).ok);
    QVERIFY(!FileItems::exists(fileLink));
    QVERIFY(!FileItems::exists(folderLink));
    QVERIFY(QFile::exists(target));
    QVERIFY(QFile::exists(targetFolder + QStringLiteral("/inside")));

    // A dangling link is still an entry that can be removed.
    QVERIFY(QFile::link(lib.path(QStringLiteral("nowhere")), fileLink));
    QVERIFY(FileItems::exists(fileLink));
    QVERIFY(FileItems::deleteItem(fileLink).ok);
}

void FileItemsTest::deleteRefusesNonEmptyFolder()
{
    test::TempLibrary lib;
    const QString folder = lib.makeFolder(QStringLiteral("full"));
    lib.writeFile(QStringLiteral("full/file"));
    QVERIFY(!FileItems::deleteItem(folder).ok);
    QVERIFY(QFile::exists(folder + QStringLiteral("/file")));
    QVERIFY(!FileItems::deleteItem(lib.path(QStringLiteral("missing"))).ok);
    QVERIFY(FileItems::deleteItem(lib.makeFolder(QStringLiteral("empty"))).ok);
}

void FileItemsTest::deleteTreeLeavesLinkTargets()
{
    test::TempLibrary lib;
    const QString outside = lib.makeFolder(QStringLiteral("outside"));
    lib.writeFile(QStringLiteral("outside/precious"), "data");
    lib.writeFile(QStringLiteral("riff/1-Note.rtf"), "note");
    lib.makeFolder(QStringLiteral("riff/sub"));
    QVERIFY(QFile::link(outside, lib.path(QStringLiteral("riff/sub/link"))));

    QVERIFY(FileItems::deleteTree(lib.path(QStringLiteral("riff"))).ok);
    QVERIFY(!FileItems::exists(lib.path(QStringLiteral("riff"))));
    QVERIFY(QFile::exists(lib.path(QStringLiteral("outside/precious"))));
}

void FileItemsTest::copyNeverOverwrites()
{
    test::TempLibrary lib;
    const QString a = lib.writeFile(QStringLiteral("a"), "new");
    const QString b = lib.writeFile(QStringLiteral("b"), "old");
    QVERIFY(!FileItems::copyNoOverwrite(a, b).ok);
    QFile fb(b);
    QVERIFY(fb.open(QIODevice::ReadOnly));
    QCOMPARE(fb.readAll(), QByteArray("old"));

    const QString c = lib.path(QStringLiteral("c"));
    QVERIFY(FileItems::copyNoOverwrite(a, c).ok);
    QFile fc(c);
    QVERIFY(fc.open(QIODevice::ReadOnly));
    QCOMPARE(fc.readAll(), QByteArray("new"));
}

void FileItemsTest::copyFolderKeepsLinksAsLinks()
{
    test::TempLibrary lib;
    lib.writeFile(QStringLiteral("riff/1-Note.rtf"), "note");
    lib.writeFile(QStringLiteral("riff/deeper/2-Audio.aif"), "aif");
    const QString outside = lib.writeFile(QStringLiteral("outside.txt"), "outside");
    QVERIFY(QFile::link(outside, lib.path(QStringLiteral("riff/link"))));

    QVERIFY(FileItems::copyNoOverwrite(lib.path(QStringLiteral("riff")), lib.path(QStringLiteral("copy"))).ok);
    QCOMPARE(FileItems::entryNames(lib.path(QStringLiteral("copy"))),
             QStringList({"1-Note.rtf", "deeper", "link"}));
    QVERIFY(QFile::exists(lib.path(QStringLiteral("copy/deeper/2-Audio.aif"))));
    QVERIFY(FileItems::isSymLink(lib.path(QStringLiteral("copy/link"))));
    QVERIFY(!FileItems::copyNoOverwrite(lib.path(QStringLiteral("riff")), lib.path(QStringLiteral("copy"))).ok);
}

void FileItemsTest::pathComparisonIgnoresCase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("equal") << "/x/1-Riff" << "/x/1-Riff" << true;
    QTest::newRow("case") << "/x/1-Riff" << "/X/1-rIFF" << true;
    QTest::newRow("trailing slash") << "/x/1-Riff/" << "/x/1-Riff" << true;
    QTest::newRow("different") << "/x/1-Riff" << "/x/2-Riff" << false;
    QTest::newRow("prefix") << "/x/1-Riff" << "/x/1-Riff 2" << false;
}

void FileItemsTest::pathComparisonIgnoresCase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(FileItems::samePath(a, b), same);
}

void FileItemsTest::singlePathComponent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");

    QTest::newRow("plain") << "My Riff" << true;
    QTest::newRow("dots inside") << "a..b" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false;
}

void FileItemsTest::singlePathComponent()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QCOMPARE(FileItems::isSinglePathComponent(name), ok);
}

LUMICORD_TEST_MAIN_CORE(FileItemsTest)
#include "tst_file_items.moc"
