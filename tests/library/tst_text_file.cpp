/*
 * Checks how FolderItemHelpers writes a whole file, by reading the disk back afterwards. Text is
 * tried for line ends, encoding and failure, writeWholeFile for refusing anything but a plain
 * file, and writeWholeFileFollowingLinks for writing through a link on purpose. Each test works in
 * its own temporary folder, so a stray file left by a write shows up in a listing of that folder.
 */
#include "library/FolderItemHelpers.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace lumicord;

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void writesWholeText_data();
    void writesWholeText();
    void unwritableFileIsReportedNotRaised();
    void neverWritesThroughALink_data();
    void neverWritesThroughALink();
    void userFileOutsideTheLibraryFollowsItsLink();
};

void TextFileTest::writesWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty text empties the file") << "" << QByteArray();
    QTest::newRow("CR lines") << "e|--0--|\rB|--2--|\r" << QByteArray("e|--0--|\nB|--2--|\n");
    QTest::newRow("LF lines") << "a\nb\n" << QByteArray("a\nb\n");
    QTest::newRow("CR LF lines") << "a\r\nb\r\n" << QByteArray("a\nb\n");
    // CR LF counts as one line end but LF CR as two, so "d\n\re" keeps an empty line between d and
    // e.
    QTest::newRow("mixed, same line count") << "a\rb\nc\r\nd\n\re" << QByteArray("a\nb\nc\nd\n\ne");
    QTest::newRow("no line end added") << "last line" << QByteArray("last line");
    QTest::newRow("UTF-8") << QString::fromUtf8("Gitarre ♯ Ü") << QByteArray("Gitarre \xe2\x99\xaf \xc3\x9c");
}

void TextFileTest::writesWholeText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Riff Tab.txt"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // At 49 bytes this is longer than any text in the table, so a write that did not truncate
        // would leave a tail behind.
        earlier.write("an earlier, longer content that must not survive\n");
    }
    QVERIFY(FolderItemHelpers::Text(path, text));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
}

void TextFileTest::unwritableFileIsReportedNotRaised()
{
    QTemporaryDir dir;
    // The parent folder is missing on purpose: the write must fail without creating it.
    const QString path = dir.filePath(QStringLiteral("missing folder/tab.txt"));
    const FileResult result = FolderItemHelpers::Text(path, QStringLiteral("x"));
    QVERIFY(!result);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TextFileTest::neverWritesThroughALink_data()
{
    QTest::addColumn<QString>("entry"); // what stands where info.txt is written

    QTest::newRow("link to an outside file") << "link";
    // Following this link would create "made outside.conf" beside the riff folder, which is looked
    // for at the end.
    QTest::newRow("link to nothing yet") << "dangling link";
    QTest::newRow("folder") << "folder";
    // Opening a pipe for writing normally waits for a reader, so a writer that just opened it
    // would hang the test.
    QTest::newRow("pipe") << "pipe";
}

void TextFileTest::neverWritesThroughALink()
{
    QFETCH(QString, entry);
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("important.conf"));
    const QString info = dir.filePath(QStringLiteral("riff/info.txt"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("riff")));
    {
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    // A relative link is read from the folder holding it, riff, so "../important.conf" is the file
    // written above.
    if (entry == QLatin1String("link"))
        QVERIFY(QFile::link(QStringLiteral("../important.conf"), info));
    else if (entry == QLatin1String("dangling link"))
        QVERIFY(QFile::link(QStringLiteral("../made outside.conf"), info));
    else if (entry == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("riff/info.txt")));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(info).constData(), 0600), 0);

    const FileResult result = FolderItemHelpers::writeWholeFile(info, "Name\tBlues\n");
    QVERIFY(!result);
    // The message has to name the path, so the user can tell which entry was refused.
    QVERIFY2(result.error.contains(info), qPrintable(result.error));
    QFile f(outside);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("precious"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("made outside.conf"))));
    // QDir::System makes the listing include broken links and pipes, which are otherwise left out.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             (QStringList{"important.conf", "riff"}));
}

void TextFileTest::userFileOutsideTheLibraryFollowsItsLink()
{
    // A preferences file kept elsewhere through a link stays a link and gets the new content.
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("dotfiles/Lumicord Preferences"));
    const QString link = dir.filePath(QStringLiteral("Lumicord Preferences"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dotfiles")));
    QVERIFY(FolderItemHelpers::writeWholeFile(kept, "old"));
    QVERIFY(QFile::link(kept, link));

    QVERIFY(FolderItemHelpers::writeWholeFileFollowingLinks(link, "new"));
    // Replacing the link by a plain file would also make the new text readable at that path; this
    // check rules that out.
    QVERIFY(QFileInfo(link).isSymLink());
    QFile f(kept);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
}

LUMICORD_TEST_MAIN_CORE(TextFileTest)
#include "tst_text_file.moc"
