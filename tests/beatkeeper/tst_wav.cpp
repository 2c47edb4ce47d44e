// The clicks rendered into a WAV file: the file appears only when it is whole.

#include "beatkeeper/WavFileWriter.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <vector>

using namespace lumicord;

class WavFileWriterTest : public QObject {
    Q_OBJECT
private slots:
    void wholeFileHasItsSizesInTheHeader();
    void fullDiskLeavesNoFile();
};

// Left and right get different values, so swapped channels would be noticed.
void WavFileWriterTest::wholeFileHasItsSizesInTheHeader()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clicks.wav"));
    WavFileWriter wav(path, 48000);
    QVERIFY(wav.open());
    const std::vector<float> left(1000, 0.5f), right(1000, -2.0f);
    wav.write(left.data(), right.data(), 1000);
    QVERIFY(!QFile::exists(path)); // not before it is whole
    QVERIFY(wav.finish());

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A 44-byte header, then 4 bytes a frame: two channels of 16 bits. The numbers in the header
    // are little-endian, with the rate at byte 24 and the size of the samples at byte 40.
    QCOMPARE(bytes.size(), 44 + 1000 * 4);
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), 4000u);
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 24), 48000u);
    // Full scale is 32767, so 0.5 gives 16383.5, rounded up to 16384.
    QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + 44), qint16(16384));
    QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + 46), qint16(-32767)); // clipped
}

void WavFileWriterTest::fullDiskLeavesNoFile()
{
    QTemporaryDir root;
    const QByteArray mountPoint = QFile::encodeName(root.path());
    // Mounting needs privileges that an ordinary user lacks, so the test is then skipped.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(QStringLiteral("A small disk cannot be mounted here (%1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    // Declared after `root` and before `wav`, so the writer is destroyed first, then the disk is
    // unmounted, and last the folder is removed.
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });

    const QString path = root.filePath(QStringLiteral("clicks.wav"));
    WavFileWriter wav(path, 44100);
    QVERIFY(wav.open());
    const std::vector<float> samples(4410, 0.25f);
    for (int i = 0; i < 20; ++i) // 350 KB into 64 KB
        wav.write(samples.data(), samples.data(), int(samples.size()));
    // Failed writes are not checked in the loop; `finish` has to report them.
    QVERIFY(!wav.finish());
    QVERIFY2(wav.errorString().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(wav.errorString()));
    // Hidden entries are listed too, so a leftover temporary file would also fail the test.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(WavFileWriterTest)
#include "tst_wav.moc"
