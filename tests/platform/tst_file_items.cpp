/*
 * Checks listing, lookup, renaming, copying, deleting and reading of file system entries against
 * real files in temporary folders. The rules tested throughout are that no existing entry is
 * replaced, that links are handled as links and not as their targets, and that a refused operation
 * leaves the tree as it was. Many tests therefore take a snapshot of the tree with treeOf() before
 * the operation and compare it afterwards. Entries that Qt cannot make, such as pipes, hard links
 * and names that are not UTF-8, come from system calls or a test helper.
 */
#include "platform/FileItems.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumicord;

namespace {

// Every entry below `folder`, as paths relative to it, sorted; links are not entered.
QStringList treeOf(const QString &folder, const QString &prefix = QString())
{
    QStringList all;
    for (const QString &name : FileItems::entryNames(folder)) {
        all << prefix + name;
        // The recursion relies on isFolder() being false for a link to a folder; otherwise a link
        // to a parent would never end. The prefix grows with each level, so a file in "d" is
        // listed as "d/1-a" directly after "d".
        if (FileItems::isFolder(folder + QLatin1Char('/') + name))
            all << treeOf(folder + QLatin1Char('/') + name, prefix + name + QLatin1Char('/'));
    }
    return all;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which runs once per row.
// Tests that touch the disk build a new TempLibrary in the function body, so rows never see each
// other's files.
class FileItemsTest : public QObject {
    Q_OBJECT
private slots:
    void listingIsSortedAndHidesDotEntries();
    void listingOrderIsQtsComparisonIgnoringCase();
    void childByNamePrefersExactMatch();
    void childByName_data();
    void childByName();
    void renameNeverReplaces();
    void renameMovesWhenFree();
    void renameWhereNoReplaceFlagIsRefused_data();
    void renameWhereNoReplaceFlagIsRefused();
    void deleteDoesNotFollowLinks();
    void deleteRefusesNonEmptyFolder();
    void deleteTreeLeavesLinkTargets();
    void copyNeverOverwrites();
    void copyFolderKeepsLinksAsLinks();
    void namesThatAreNotUtf8AreReported();
    void undecodableNameStopsCopyAndDelete_data();
    void undecodableNameStopsCopyAndDelete();
    void copyIntoItselfIsRefused_data();
    void copyIntoItselfIsRefused();
    void failedCopyLeavesNothing();
    void deleteWithEntriesNeverEntersLinks();
    void oneEntryUnderTwoNames_data();
    void oneEntryUnderTwoNames();
    void renameToOtherSpellingOfSameEntry();
    void pathComparisonIgnoresCase_data();
    void pathComparisonIgnoresCase();
    void singlePathComponent_data();
    void singlePathComponent();
    void scanTellsEachEntryAsItsOwnLookWould();
    void scanOfLargeFolderHasEveryEntry();
    void smallFileIsReadWhole_data();
    void smallFileIsReadWhole();
    void smallFileIsNeverThroughLinkOrPipe();
};

void FileItemsTest::listingIsSortedAndHidesDotEntries()
{
    test::TempLibrary lib;
    for (const char *name : {"b.txt", "A.txt", "10-x", "2-y", ".hidden", "a.txt"})
        lib.writeFile(QString::fromLatin1(name));
    lib.makeFolder(QStringLiteral("C folder"));

    // Names are compared character by character, so "10-x" comes before "2-y". Case counts only
    // between names that are otherwise equal, which puts "A.txt" before "a.txt". Folders are not
    // grouped: "C folder" follows "b.txt".
    QCOMPARE(FileItems::entryNames(lib.root()),
             QStringList({".hidden", "10-x", "2-y", "A.txt", "a.txt", "b.txt", "C folder"}));
    QCOMPARE(FileItems::visibleEntryNames(lib.root()),
             QStringList({"10-x", "2-y", "A.txt", "a.txt", "b.txt", "C folder"}));
    // A missing folder gives the same empty list as a folder with nothing in it. A caller that has
    // to tell the two apart needs scanFolder(), which has an ok flag.
    QVERIFY(FileItems::entryNames(lib.path(QStringLiteral("missing"))).isEmpty());
}

void FileItemsTest::listingOrderIsQtsComparisonIgnoringCase()
{
    // Every name of up to three of these characters, against every other.
    const QStringList letters{"a", "B", "b", "_", "1", "\u00E9", "\u00C9"};
    QStringList names{QString()};
    // Each pass extends only the names made by the pass before, those from start to end. The end
    // is fixed first because the list grows during the loop. Starting from the empty name, the
    // passes add 7, 49 and 343 names, 400 in all, which makes 160,000 pairs below.
    for (qsizetype start = 0, length = 0; length < 3; ++length) {
        const qsizetype end = names.size();
        for (qsizetype i = start; i < end; ++i) {
            for (const QString &letter : letters)
                names << names.at(i) + letter;
        }
        start = end;
    }
    for (const QString &a : std::as_const(names)) {
        for (const QString &b : std::as_const(names)) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            // The expected order is the comparison without case, with the plain comparison as the
            // tie-break, so that different names never count as equal. "_" sorts before "B" here,
            // because "B" is compared as "b", though the plain order has "B" first. "B" and "b"
            // tie and fall back to the plain order.
            if (FileItems::beforeInListing(a, b) != (c != 0 ? c < 0 : a < b))
                QFAIL(qPrintable(QStringLiteral("\"%1\" and \"%2\"").arg(a, b)));
        }
    }
}

// Needs a file system that keeps "Song" and "song" apart. Both match either request when case is
// ignored, so returning the first such match would give the wrong file for one of them.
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
    // The result carries the spelling on disk, not the one asked for.
    QTest::newRow("other case") << "3-riffs - all" << "3-RIFFS - ALL";
    QTest::newRow("missing") << "4-RIFFS - UNUSED" << "";
    QTest::newRow("parent is no child") << ".." << "";
    // This path does exist, since the test makes the folder "x", so only the rule that a name is a
    // single component can refuse it. The same goes for ".." above.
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

    // A plain rename() would silently replace the second file here. The contents are read back
    // below because both names would still exist after a swap.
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
    // The target lies in another folder, so this is a move and not just a change of name.
    const QString target = lib.makeFolder(QStringLiteral("dest")) + QStringLiteral("/1-a");
    QVERIFY(FileItems::renameNoReplace(a, target).ok);
    QVERIFY(!FileItems::exists(a));
    QVERIFY(FileItems::exists(target));
    QVERIFY(!FileItems::renameNoReplace(a, target + QStringLiteral("2")).ok); // source gone
}

// Runs with the no-replace flag switched off, so each refusal has to come from the fallback. Rows
// marked inOneFolder go through a RenamingFolder and the others through the static function; both
// must give the same results.
void FileItemsTest::renameWhereNoReplaceFlagIsRefused_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("inOneFolder"); // by the held folder a renumbering uses
    QTest::addColumn<QString>("refusal"); // empty: renamed
    QTest::addColumn<QStringList>("after"); // the tree, each file with its content
    // Files are written as "path=content", folders and links as the bare path. A refused rename
    // must give exactly this list again, so lost or exchanged content shows up as well as a
    // missing name.
    const QStringList before = {"d", "d/1-a=first", "d/2-b=second", "d/3-c", "d/4-link", "d/5-Foo=foo"};
    const QStringList aMoved = {"d", "d/2-b=second", "d/3-c", "d/3-c/1-a=first", "d/4-link", "d/5-Foo=foo"};
    QTest::newRow("file to a free name") << "d/1-a" << "d/9-a" << false << ""
                                         << QStringList{"d", "d/2-b=second", "d/3-c", "d/4-link", "d/5-Foo=foo", "d/9-a=first"};
    QTest::newRow("file to a free name, in one folder") << "d/1-a" << "d/9-a" << true << ""
                                                        << QStringList{"d", "d/2-b=second", "d/3-c", "d/4-link", "d/5-Foo=foo", "d/9-a=first"};
    QTest::newRow("file into a folder") << "d/1-a" << "d/3-c/1-a" << false << "" << aMoved;
    QTest::newRow("file onto a file") << "d/1-a" << "d/2-b" << false << "already exists" << before;
    QTest::newRow("file onto a file, in one folder") << "d/1-a" << "d/2-b" << true << "already exists" << before;
    QTest::newRow("file onto a folder") << "d/1-a" << "d/3-c" << false << "already exists" << before;
    QTest::newRow("folder onto a file") << "d/3-c" << "d/2-b" << true << "already exists" << before;
    // The check for a free name must look at the link itself. A check that follows it finds
    // nothing there and would let the rename replace the link.
    QTest::newRow("file onto a link to nothing") << "d/1-a" << "d/4-link" << true << "already exists" << before;
    // The system's own error text has to come through here, and in the next row too, not a claim
    // that the target already exists.
    QTest::newRow("folder into itself") << "d/3-c" << "d/3-c/x" << false << "Invalid argument" << before;
    QTest::newRow("gone") << "d/7-gone" << "d/8-gone" << true << "No such file" << before;
    // The target exists, but it is the very entry being renamed. The call has to succeed and leave
    // the tree unchanged.
    QTest::newRow("other spelling of one entry") << "d/5-Foo" << "d/./5-Foo" << false << "" << before;
}

// Where the file system refuses renameat2's no-replace flag, a rename still never replaces
// anything, and what it may do it does.
void FileItemsTest::renameWhereNoReplaceFlagIsRefused()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, inOneFolder);
    QFETCH(QString, refusal);
    QFETCH(QStringList, after);
    test::TempLibrary lib;
    lib.writeFile(QStringLiteral("d/1-a"), "first");
    lib.writeFile(QStringLiteral("d/2-b"), "second");
    lib.makeFolder(QStringLiteral("d/3-c"));
    QVERIFY(QFile::link(lib.path(QStringLiteral("nowhere")), lib.path(QStringLiteral("d/4-link"))));
    lib.writeFile(QStringLiteral("d/5-Foo"), "foo");
    FileItems::setNoReplaceFlagRefused(true);
    // The setting is static and outlasts this function. A failed QVERIFY returns early, so only a
    // scope guard is sure to reset it before the next row or test.
    const auto restore = qScopeGuard([] { FileItems::setNoReplaceFlagRefused(false); });

    // Opened for every row, though only the inOneFolder rows use it. Its rename still takes whole
    // paths, not names relative to the folder.
    const FileItems::RenamingFolder folder(lib.path(QStringLiteral("d/")));
    const FileResult result = inOneFolder ? folder.renameNoReplace(lib.path(from), lib.path(to))
                                          : FileItems::renameNoReplace(lib.path(from), lib.path(to));
    // Every string contains the empty string, so for rows that should succeed only the ok flag
    // decides.
    QVERIFY2(result.ok == refusal.isEmpty() && result.error.contains(refusal), qPrintable(result.error));
    QStringList tree;
    for (const QString &entry : treeOf(lib.root())) {
        QFile file(lib.path(entry));
        // Links are left out here because opening one would read its target and report that
        // content as the link's own.
        const bool plainFile = !FileItems::isFolder(lib.path(entry)) && !FileItems::isSymLink(lib.path(entry));
        tree << (plainFile && file.open(QIODevice::ReadOnly) ? entry + QLatin1Char('=') + QString::fromUtf8(file.readAll())
                                                             : entry);
    }
    QCOMPARE(tree, after);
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
    // FileItems::exists() looks at the entry itself, while QFile::exists() follows links. The
    // first therefore shows that the links are gone, and the second that their targets are still
    // there.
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
    // deleteItem() removes a single entry and never what is inside it. An empty folder goes, a
    // full one is refused, and a missing entry is an error rather than a success.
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
    // The link lies two levels down, so the rule has to hold inside the recursion and not only for
    // the item passed in.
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
    // The existing file must keep its old content. A copy that opened its destination for writing
    // before checking would already have emptied it.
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
    // Had the copy followed the link, an ordinary file with the content of outside.txt would stand
    // here.
    QVERIFY(FileItems::isSymLink(lib.path(QStringLiteral("copy/link"))));
    // A folder that already exists at the destination is refused as a whole; the two are not
    // merged.
    QVERIFY(!FileItems::copyNoOverwrite(lib.path(QStringLiteral("riff")), lib.path(QStringLiteral("copy"))).ok);
}

void FileItemsTest::namesThatAreNotUtf8AreReported()
{
    test::TempLibrary lib;
    lib.writeFile(QStringLiteral("1-Riff"));
    // The literal is split because a hex escape takes in every hex digit after it: the "e" of
    // "e.aif" would become part of the escape.
    const test::RawNamedEntry take(lib.root(), "2-Voix enregistr\xe9" "e.aif", false);
    const test::RawNamedEntry folder(lib.root(), "3-\xff", true);

    const FileItems::Listing listing = FileItems::listEntries(lib.root());
    QCOMPARE(listing.names, QStringList{"1-Riff"});
    // Each byte that cannot be decoded is shown as U+FFFD. Such a string is fit for a message, but
    // it no longer names the entry on disk.
    QCOMPARE(listing.undecodable, (QStringList{QStringLiteral("2-Voix enregistr\uFFFDe.aif"), QStringLiteral("3-\uFFFD")}));
    const auto found = FileItems::findUndecodableName(lib.root());
    QVERIFY(found);
    QCOMPARE(found->folder, lib.root());
}

void FileItemsTest::undecodableNameStopsCopyAndDelete_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("badFolder"); // inside "riff", where the bad name lies

    QTest::newRow("copy, name at the top") << "copy" << "";
    QTest::newRow("copy, name deeper") << "copy" << "takes/old";
    QTest::newRow("delete tree, name at the top") << "deleteTree" << "";
    QTest::newRow("delete tree, name deeper") << "deleteTree" << "takes/old";
    // Only the top level is tried, because this operation does not go deeper than the folder's own
    // entries.
    QTest::newRow("delete with entries") << "deleteItemAndEntries" << "";
}

void FileItemsTest::undecodableNameStopsCopyAndDelete()
{
    QFETCH(QString, operation);
    QFETCH(QString, badFolder);
    test::TempLibrary lib;
    // Names sort before and after the bad one, so that a walk meets good names on both sides.
    lib.writeFile(QStringLiteral("riff/1-Note.rtf"), "note");
    lib.writeFile(QStringLiteral("riff/info.txt"), "info");
    lib.makeFolder(QStringLiteral("riff/takes/old"));
    // The folder that directly holds the bad name. The error has to quote this one, which for the
    // deeper rows is "riff/takes/old" and not the folder passed to the operation.
    const QString holder = badFolder.isEmpty() ? lib.path(QStringLiteral("riff")) : lib.path("riff/" + badFolder);
    const test::RawNamedEntry take(holder, "2-Voix enregistr\xe9" "e.aif", false);
    const QString riff = lib.path(QStringLiteral("riff"));
    // Taken after the bad entry is made, but without it: the listing that treeOf() uses leaves out
    // undecodable names. That is why the last check of this test counts them separately.
    const QStringList before = treeOf(riff);
    const QString copy = lib.path(QStringLiteral("copy"));

    FileResult result;
    if (operation == QLatin1String("copy"))
        result = FileItems::copyNoOverwrite(riff, copy);
    else if (operation == QLatin1String("deleteTree"))
        result = FileItems::deleteTree(riff);
    else
        result = FileItems::deleteItemAndEntries(riff);

    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QLatin1Char('"') + holder + QLatin1Char('"')), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("2-Voix enregistr\uFFFDe.aif")), qPrintable(result.error));
    // Refused before it started: nothing made, nothing removed.
    QVERIFY(!FileItems::exists(copy));
    QCOMPARE(treeOf(riff), before);
    QCOMPARE(FileItems::listEntries(holder).undecodable.size(), 1);
}

void FileItemsTest::copyIntoItselfIsRefused_data()
{
    QTest::addColumn<QString>("destination");

    QTest::newRow("into itself") << "riff/copy";
    QTest::newRow("into a folder inside") << "riff/takes/copy";
    // The destination's text does not begin with the path of "riff", yet it leads there. Comparing
    // the paths as strings would miss this row, the next one and the one spelled with dots.
    QTest::newRow("through a link to itself") << "link to riff/copy";
    QTest::newRow("through a link to a folder inside") << "link to takes/copy";
    QTest::newRow("spelled with dots") << "other/../riff/./takes/copy";
}

void FileItemsTest::copyIntoItselfIsRefused()
{
    QFETCH(QString, destination);
    test::TempLibrary lib;
    lib.writeFile(QStringLiteral("riff/1-Note.rtf"), QByteArray(3000, 'n'));
    lib.makeFolder(QStringLiteral("riff/takes"));
    lib.makeFolder(QStringLiteral("other"));
    QVERIFY(QFile::link(lib.path(QStringLiteral("riff")), lib.path(QStringLiteral("link to riff"))));
    QVERIFY(QFile::link(lib.path(QStringLiteral("riff/takes")), lib.path(QStringLiteral("link to takes"))));
    const QString riff = lib.path(QStringLiteral("riff"));
    const QStringList before = treeOf(riff);

    // Joined by hand, so that the dots in the last row reach the copy as they are written. A copy
    // that went ahead could meet its own output while walking the source.
    const FileResult result = FileItems::copyNoOverwrite(riff, lib.root() + QLatin1Char('/') + destination);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("into itself")), qPrintable(result.error));
    QCOMPARE(treeOf(riff), before);

    // Beside itself is fine.
    QVERIFY(FileItems::copyNoOverwrite(riff, lib.path(QStringLiteral("other/copy"))).ok);
    QCOMPARE(treeOf(lib.path(QStringLiteral("other/copy"))), before);
}

void FileItemsTest::failedCopyLeavesNothing()
{
    test::TempLibrary lib;
    lib.writeFile(QStringLiteral("riff/1-Note.rtf"), "note");
    // In listing order both files in "takes" come before "pipe", so a walk in that order has
    // already copied something when it fails. Those parts have to be removed again.
    lib.writeFile(QStringLiteral("riff/takes/2-Audio.aif"), "aif");
    lib.writeFile(QStringLiteral("riff/takes/3-Movie.mov"), "mov");
    // A pipe is neither a file nor a folder and cannot be copied.
    QCOMPARE(::mkfifo(QFile::encodeName(lib.path(QStringLiteral("riff/takes/pipe"))).constData(), 0600), 0);

    const QString copy = lib.path(QStringLiteral("copy"));
    const FileResult result = FileItems::copyNoOverwrite(lib.path(QStringLiteral("riff")), copy);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("pipe")), qPrintable(result.error));
    QVERIFY(!FileItems::exists(copy));

    // A destination that was there already is never removed.
    lib.writeFile(QStringLiteral("copy/kept"), "kept");
    // Cleaning up after a failure may remove only what the same call has made. Here the
    // destination was there before, so its file must survive the refusal.
    QVERIFY(!FileItems::copyNoOverwrite(lib.path(QStringLiteral("riff")), copy).ok);
    QVERIFY(QFile::exists(lib.path(QStringLiteral("copy/kept"))));
}

void FileItemsTest::deleteWithEntriesNeverEntersLinks()
{
    test::TempLibrary lib;
    lib.writeFile(QStringLiteral("outside/precious"), "data");
    lib.writeFile(QStringLiteral("riff/1-Note.rtf"), "note");
    lib.makeFolder(QStringLiteral("riff/empty"));
    // This file makes "full" a folder that cannot go, and with it "riff" itself, which has to stay
    // as the parent.
    lib.writeFile(QStringLiteral("riff/full/inside"), "stays");
    QVERIFY(QFile::link(lib.path(QStringLiteral("outside")), lib.path(QStringLiteral("riff/link"))));
    QVERIFY(QFile::link(lib.path(QStringLiteral("outside")), lib.path(QStringLiteral("folder link"))));

    // A folder link goes as a link; its target keeps everything.
    QVERIFY(FileItems::deleteItemAndEntries(lib.path(QStringLiteral("folder link"))).ok);
    QVERIFY(!FileItems::exists(lib.path(QStringLiteral("folder link"))));
    QVERIFY(QFile::exists(lib.path(QStringLiteral("outside/precious"))));

    // One level: files, links and empty folders go; a full folder stays and is reported.
    const FileResult result = FileItems::deleteItemAndEntries(lib.path(QStringLiteral("riff")));
    QVERIFY(!result.ok);
    // The note, the empty folder and the link are gone although the call reports failure. Unlike
    // the refusal for an undecodable name, one entry that cannot be removed does not hold back the
    // others.
    QCOMPARE(treeOf(lib.path(QStringLiteral("riff"))), (QStringList{"full", "full/inside"}));
    QVERIFY(QFile::exists(lib.path(QStringLiteral("outside/precious"))));
}

void FileItemsTest::oneEntryUnderTwoNames_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("oneEntry");

    QTest::newRow("file, two spellings") << "d/5-Foo" << "d/./5-Foo" << true;
    QTest::newRow("folder, two spellings") << "d/6-Bar" << "d/../d/6-Bar" << true;
    QTest::newRow("two files") << "d/5-Foo" << "d/7-Other" << false;
    // Hard links share device and inode, so comparing those alone would call these two names one
    // entry.
    QTest::newRow("hard links are two entries") << "d/7-Other" << "d/8-Hard link" << false;
    // The link leads to the folder it is compared with. Following it would make the two look the
    // same.
    QTest::newRow("a link is an entry of its own") << "d/6-Bar" << "d/9-Link" << false;
    // "d/5-foo" is never made, so on a file system that tells case apart one of the two names
    // leads nowhere, and the answer is no.
    QTest::newRow("missing") << "d/5-Foo" << "d/5-foo" << false;
}

void FileItemsTest::oneEntryUnderTwoNames()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, oneEntry);
    test::TempLibrary lib;
    lib.writeFile(QStringLiteral("d/5-Foo"), "foo");
    lib.makeFolder(QStringLiteral("d/6-Bar"));
    lib.writeFile(QStringLiteral("d/7-Other"), "other");
    // QFile::link() makes symbolic links only, so the hard link needs the system call.
    QCOMPARE(::link(QFile::encodeName(lib.path(QStringLiteral("d/7-Other"))).constData(),
                    QFile::encodeName(lib.path(QStringLiteral("d/8-Hard link"))).constData()),
             0);
    QVERIFY(QFile::link(lib.path(QStringLiteral("d/6-Bar")), lib.path(QStringLiteral("d/9-Link"))));
    QCOMPARE(FileItems::namesOneEntry(lib.path(a), lib.path(b)), oneEntry);
}

void FileItemsTest::renameToOtherSpellingOfSameEntry()
{
    test::TempLibrary lib;
    const QString foo = lib.writeFile(QStringLiteral("d/5-Foo"), "foo");
    // The same entry under another spelling, as "5-foo" is on a file system that ignores case:
    // the rename is no clash with another entry.
    QVERIFY(FileItems::renameNoReplace(lib.path(QStringLiteral("d/./5-Foo")), foo).ok);
    QCOMPARE(FileItems::entryNames(lib.path(QStringLiteral("d"))), QStringList{"5-Foo"});
    // A real other entry is never replaced, not even a hard link of the same file.
    const QString other = lib.path(QStringLiteral("d/6-Same file"));
    QCOMPARE(::link(QFile::encodeName(foo).constData(), QFile::encodeName(other).constData()), 0);
    // The plain rename() call reports success and does nothing when both names are hard links to
    // one file. The refusal therefore depends on telling two entries apart, not two files.
    QVERIFY(!FileItems::renameNoReplace(foo, other).ok);
    QCOMPARE(FileItems::entryNames(lib.path(QStringLiteral("d"))), (QStringList{"5-Foo", "6-Same file"}));
}

void FileItemsTest::pathComparisonIgnoresCase_data()
{
    // The rows use paths that need not exist, because the answer rests on their text alone. A
    // trailing slash is ignored, but a path that merely begins with the other one is different.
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
    // Only the whole names "." and ".." are special; dots within a name are allowed.
    QTest::newRow("dots inside") << "a..b" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    // System calls end a path at the first nul character, so this name would reach them as just
    // "a".
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false;
}

void FileItemsTest::singlePathComponent()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QCOMPARE(FileItems::isSinglePathComponent(name), ok);
}

// The slots defined after this line run like the others, because they are declared in the class
// above.
LUMICORD_TEST_MAIN_CORE(FileItemsTest)
#include "tst_file_items.moc"

void FileItemsTest::scanTellsEachEntryAsItsOwnLookWould()
{
    test::TempLibrary lib;
    lib.makeFolder(QStringLiteral("2-Folder"));
    lib.writeFile(QStringLiteral("1-file"));
    lib.writeFile(QStringLiteral(".hidden"));
    QVERIFY(QFile::link(lib.path(QStringLiteral("2-Folder")), lib.path(QStringLiteral("3-link to folder"))));
    QVERIFY(QFile::link(lib.path(QStringLiteral("gone")), lib.path(QStringLiteral("4-dangling"))));
    QCOMPARE(::mkfifo(QFile::encodeName(lib.path(QStringLiteral("5-pipe"))).constData(), 0600), 0);
    // Built as bytes, since a QString cannot carry this name through encoding unchanged. The two
    // invalid bytes belong to one name, so it counts once among the undecodable names.
    const QByteArray bad = QFile::encodeName(lib.root()) + "/7-\xff\xfe";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);

    const FileItems::FolderScan scan = FileItems::scanFolder(lib.root());
    QVERIFY(scan.ok);
    QStringList names;
    for (const FileItems::ScannedEntry &entry : scan.entries) {
        names << entry.name;
        struct stat st;
        // lstat() does not follow links, so the link to a folder and the dangling one are both
        // expected as Link. The pipe is neither folder, file nor link and falls through to Other.
        QCOMPARE(::lstat(QFile::encodeName(lib.path(entry.name)).constData(), &st), 0);
        QCOMPARE(entry.inode, quint64(st.st_ino));
        // The device is stored once for the whole scan and must hold for every entry; together
        // with the inode it identifies an entry.
        QCOMPARE(scan.device, quint64(st.st_dev));
        const FileItems::EntryKind expected = S_ISDIR(st.st_mode) ? FileItems::EntryKind::Folder
            : S_ISREG(st.st_mode)                                  ? FileItems::EntryKind::File
            : S_ISLNK(st.st_mode)                                  ? FileItems::EntryKind::Link
                                                                   : FileItems::EntryKind::Other;
        QCOMPARE(entry.kind, expected);
    }
    // Sorted as every other listing, hidden entries too; a name that is not UTF-8 is reported apart.
    QCOMPARE(names, FileItems::entryNames(lib.root()));
    QCOMPARE(scan.undecodable, FileItems::listEntries(lib.root()).undecodable);
    QCOMPARE(scan.undecodable.size(), 1);
    // The lookup in a scan ignores case, as the one on disk does, and gives the stored spelling.
    QCOMPARE(scan.childByName(QStringLiteral("2-folder"))->name, QStringLiteral("2-Folder"));
    QVERIFY(!scan.childByName(QStringLiteral("9-none")));

    // A missing folder and a path that is no folder both fail openly, where entryNames() returns
    // an empty list for the missing one.
    QVERIFY(!FileItems::scanFolder(lib.path(QStringLiteral("missing"))).ok);
    QVERIFY(!FileItems::scanFolder(lib.path(QStringLiteral("1-file"))).ok);
}

void FileItemsTest::scanOfLargeFolderHasEveryEntry()
{
    // More entries than one read of the folder returns.
    test::TempLibrary lib;
    QStringList made;
    // Each name has at least 53 characters, so the names alone come to more than 79,000 bytes.
    for (int i = 1; i <= 1500; ++i) {
        made << QStringLiteral("%1-a riff with a long name to fill the listing quickly").arg(i);
        lib.makeFolder(made.last());
    }
    // The folders are made in number order, but the listing compares characters: "10-a..." comes
    // before "2-a...". Sorting with the listing's own rule makes the exact comparison possible,
    // which would also show an entry lost or repeated between two reads.
    std::sort(made.begin(), made.end(), FileItems::beforeInListing);
    QStringList names;
    for (const FileItems::ScannedEntry &entry : FileItems::scanFolder(lib.root()).entries)
        names << entry.name;
    QCOMPARE(names, made);
}

void FileItemsTest::smallFileIsReadWhole_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("read");
    QTest::newRow("empty") << 0 << qint64(100) << true;
    QTest::newRow("small") << 300 << qint64(1000) << true;
    // The limit is inclusive: 1000 bytes are read under a limit of 1000. At 1001 the result is
    // nothing at all, not the first 1000 bytes.
    QTest::newRow("at the limit") << 1000 << qint64(1000) << true;
    QTest::newRow("over the limit") << 1001 << qint64(1000) << false;
    // The file ends exactly where a read ends, so no short read marks the end; the reader has to
    // find it with a further one.
    QTest::newRow("one read exactly") << 16 * 1024 << qint64(1 << 20) << true;
    QTest::newRow("several reads") << 100 * 1000 + 7 << qint64(1 << 20) << true;
}

void FileItemsTest::smallFileIsReadWhole()
{
    QFETCH(int, size);
    QFETCH(qint64, limit);
    QFETCH(bool, read);
    test::TempLibrary lib;
    QByteArray bytes(size, Qt::Uninitialized);
    // The pattern repeats every 26 bytes and 16,384 is not a multiple of 26, so a block of that
    // size that is repeated or out of place changes the content.
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    const QString file = lib.writeFile(QStringLiteral("file"), bytes);
    const auto got = FileItems::readSmallFile(file, limit);
    // An empty file still gives a value, an empty one. No value means that the file was refused or
    // could not be read.
    QCOMPARE(got.has_value(), read);
    if (read)
        QCOMPARE(*got, bytes);
}

void FileItemsTest::smallFileIsNeverThroughLinkOrPipe()
{
    test::TempLibrary lib;
    const QString file = lib.writeFile(QStringLiteral("file"), "text");
    QVERIFY(QFile::link(file, lib.path(QStringLiteral("link"))));
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that waited would hang the test. The "x" below stands in for a missing result, so the check
    // passes only for a read that succeeded and was empty.
    QCOMPARE(::mkfifo(QFile::encodeName(lib.path(QStringLiteral("pipe"))).constData(), 0600), 0);
    // The target is small and readable, so it can only be the link itself that is refused.
    QVERIFY(!FileItems::readSmallFile(lib.path(QStringLiteral("link")), 100));
    // No writer: the read ends at once with nothing in it.
    QVERIFY(FileItems::readSmallFile(lib.path(QStringLiteral("pipe")), 100).value_or("x").isEmpty());
    QVERIFY(!FileItems::readSmallFile(lib.root(), 100));
    QVERIFY(!FileItems::readSmallFile(lib.path(QStringLiteral("missing")), 100));
}
