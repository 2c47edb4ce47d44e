/*
 * Checks what the page shows of a linked file: its size as text, a folder's total size, a small
 * preview and the name, size and kind lines. The files are made in temporary folders, so byte
 * counts and picture sizes are known exactly.
 */
#include "riffpage/LinkedFileInfo.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace lumicord;

class LinkedFileTest : public QObject {
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void folderSize();
    void preview();
};

void LinkedFileTest::sizes_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << quint64(0) << "0 Bytes";
    // A unit starts only above its threshold, so exactly 1024 stays in bytes and 1048576 in KB.
    QTest::newRow("exactly one KB is bytes") << quint64(1024) << "1024 Bytes";
    QTest::newRow("one and a half KB") << quint64(1536) << "1.5 KB";
    QTest::newRow("exactly one MB is KB") << quint64(1048576) << "1024 KB";
    QTest::newRow("five million") << quint64(5000000) << "4.77 MB";
    QTest::newRow("exactly one GB is MB") << quint64(1073741824) << "1024 MB";
    QTest::newRow("three billion") << quint64(3000000000) << "2.79 GB";
    // 2047 / 1024 is 1.999, which rounds to 2.00 at two decimals; trailing zeros are dropped, as
    // in 1.5 KB.
    QTest::newRow("rounds to a whole") << quint64(2047) << "2 KB";
}

void LinkedFileTest::sizes()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FileSizeString(bytes), text);
}

void LinkedFileTest::folderSize()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    // The folders must exist before the writes, as QFile creates none.
    QDir(dir.path()).mkpath(QStringLiteral("a/b"));
    const auto write = [](const QString &path, int bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    };
    write(dir.filePath(QStringLiteral("one")), 100);
    write(dir.filePath(QStringLiteral("a/b/two")), 50);
    write(outside.filePath(QStringLiteral("big")), 10000);
    // A link to a folder outside is not followed.
    QVERIFY(QFile::link(outside.path(), dir.filePath(QStringLiteral("a/elsewhere"))));
    // 100 + 50, with the nested file counted; following the link would add 10000.
    QCOMPARE(folderContentSize(dir.path()), std::uint64_t(150));
}

void LinkedFileTest::preview()
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.png"));
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(big));
    const QImage preview = linkedFilePreview(big);
    // The longer side shrinks to 128 and the other keeps the proportion: 200 * 128 / 400 = 64.
    QCOMPARE(preview.size(), QSize(128, 64));
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("hello");
    // Closing flushes the five bytes to disk; before that, the size read below could be short.
    text.close();
    QVERIFY(linkedFilePreview(text.fileName()).isNull());
    const LinkedFileDetails details = linkedFileDetails(text.fileName());
    QCOMPARE(details.name, QStringLiteral("notes.txt"));
    QCOMPARE(details.size, QStringLiteral("5 Bytes"));
    QVERIFY(!details.kind.isEmpty());
}

LUMICORD_TEST_MAIN_GUI(LinkedFileTest)
#include "tst_linked_file.moc"
