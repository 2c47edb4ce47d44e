#include "library/FolderItemHelpers.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace lumicord;

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void writesWholeText_data();
    void writesWholeText();
    void unwritableFileIsReportedNotRaised();
};

void TextFileTest::writesWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty text empties the file") << "" << QByteArray();
    QTest::newRow("CR lines") << "e|--0--|\rB|--2--|\r" << QByteArray("e|--0--|\nB|--2--|\n");
    QTest::newRow("LF lines") << "a\nb\n" << QByteArray("a\nb\n");
    QTest::newRow("CR LF lines") << "a\r\nb\r\n" << QByteArray("a\nb\n");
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
    const QString path = dir.filePath(QStringLiteral("missing folder/tab.txt"));
    const FileResult result = FolderItemHelpers::Text(path, QStringLiteral("x"));
    QVERIFY(!result);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

LUMICORD_TEST_MAIN_CORE(TextFileTest)
#include "tst_text_file.moc"
