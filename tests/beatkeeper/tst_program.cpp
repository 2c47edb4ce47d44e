#include "beatkeeper/ClickOnsets.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lumicord;

namespace {

// Every wait on beatkeeper ends as soon as what it waits for happens; the limit is long because a
// build with sanitizers starts, loads its sounds and quits many times slower than a normal one.
constexpr int kProgramWaitMs = 60000;

QString programPath()
{
    return qEnvironmentVariable("LUMICORD_BIN_DIR") + QStringLiteral("/beatkeeper");
}

/// Connects to beatkeeper's socket, trying again while the program starts up; -1 when it never listens.
int connectWhenListening(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    int fd = -1;
    const bool connected = QTest::qWaitFor([&] {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return true;
        ::close(std::exchange(fd, -1));
        return false;
    }, kProgramWaitMs);
    return connected ? fd : -1;
}

bool sendAll(int fd, const QByteArray &bytes)
{
    return ::send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<float> left;
    std::vector<float> right;
};

// Reads the plain 44-byte-header WAV files beatkeeper writes; rate 0 when the file is not one.
Wav readWav(const QString &path)
{
    QFile file(path);
    Wav wav;
    if (!file.open(QIODevice::ReadOnly))
        return wav;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt "
        || bytes.mid(36, 4) != "data"
        || qFromLittleEndian<quint32>(bytes.constData() + 40) != quint32(bytes.size() - 44)
        || qFromLittleEndian<quint32>(bytes.constData() + 4) != quint32(bytes.size() - 8))
        return wav;
    wav.channels = qFromLittleEndian<quint16>(bytes.constData() + 22);
    wav.rate = int(qFromLittleEndian<quint32>(bytes.constData() + 24));
    wav.bits = qFromLittleEndian<quint16>(bytes.constData() + 34);
    for (qsizetype at = 44; at + 4 <= bytes.size(); at += 4) {
        wav.left.push_back(float(qFromLittleEndian<qint16>(bytes.constData() + at)) / 32767.0f);
        wav.right.push_back(float(qFromLittleEndian<qint16>(bytes.constData() + at + 2)) / 32767.0f);
    }
    return wav;
}

// The size of the largest file that process `pid` holds open in `folder`: a file being written
// there may have no name yet. -1 when it holds none.
qint64 bytesWrittenInto(pid_t pid, const QString &folder)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    qint64 largest = -1;
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray path = QFile::encodeName(fds + QLatin1Char('/') + fd);
        char target[4096];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        struct stat file{};
        if (length > 0 && QByteArray(target, length).startsWith(QFile::encodeName(folder) + '/')
            && ::stat(path.constData(), &file) == 0)
            largest = std::max<qint64>(largest, qint64(file.st_size));
    }
    return largest;
}

} // namespace

class BeatkeeperProgramTest : public QObject {
    Q_OBJECT
private slots:
    void exitsCleanlyOnSignal_data();
    void exitsCleanlyOnSignal();
    void needsASocketPath();
    void playsOnTheGridStopsAndQuits();
    void quitWithoutCarriageReturnAsTheConnectionCloses();
    void aFailedRenderEndsInFailure_data();
    void aFailedRenderEndsInFailure();
};

void BeatkeeperProgramTest::exitsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void BeatkeeperProgramTest::exitsCleanlyOnSignal()
{
    QFETCH(int, signal);
    QTemporaryDir folder;
    QProcess p;
    const QString socket = folder.filePath(QStringLiteral("socket"));
    p.start(programPath(), {QStringLiteral("--socket"), socket});
    QVERIFY(p.waitForStarted());
    // Its handlers are in place before it makes its socket; a signal sooner would end it the
    // system's way, as any program, however loaded the machine.
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(socket); }, kProgramWaitMs));
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(kProgramWaitMs));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("socket"))));
}

void BeatkeeperProgramTest::needsASocketPath()
{
    QProcess p;
    p.start(programPath(), {});
    QVERIFY(p.waitForFinished(kProgramWaitMs));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("--socket PATH is required"));
}

void BeatkeeperProgramTest::playsOnTheGridStopsAndQuits()
{
    QTemporaryDir folder;
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    const QString wavPath = folder.filePath(QStringLiteral("clicks.wav"));
    QProcess p;
    p.start(programPath(), {QStringLiteral("--socket"), socketPath, QStringLiteral("--wav"), wavPath});
    QVERIFY(p.waitForStarted());
    const int fd = connectWhenListening(socketPath);
    QVERIFY(fd >= 0);

    // One velocity for every click, so that every click shows its start at the same sample.
    QVERIFY(sendAll(fd, "OneBeatVolume,100\rBeatVolume,100\rHalfBeatVolume,100\rBeatsPerMinute,240\r"));
    // beatkeeper serves its socket once its sounds are loaded, which takes a while on a busy
    // machine; a second connection, refused, shows that it does, so that the run lasts as long
    // as this test waits.
    const int second = connectWhenListening(socketPath);
    QVERIFY(second >= 0);
    QByteArray refusal;
    QTRY_VERIFY_WITH_TIMEOUT((refusal += p.readAllStandardError()).contains("refused"), kProgramWaitMs);
    ::close(second);
    QVERIFY(sendAll(fd, "Start,0\r"));
    QTest::qWait(700);
    QVERIFY(sendAll(fd, "Stop,0\r"));
    QTest::qWait(500);
    QVERIFY(sendAll(fd, "Quit,0\r"));
    QVERIFY(p.waitForFinished(kProgramWaitMs));
    ::close(fd);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardError(), QByteArray());
    QVERIFY(!QFile::exists(socketPath));

    const Wav wav = readWav(wavPath);
    QCOMPARE(wav.rate, 44100);
    QCOMPARE(wav.channels, 2);
    QCOMPARE(wav.bits, 16);
    ClickOnsets onsets(0.0f, 256);
    onsets.feed(wav.left.data(), wav.right.data(), qint64(wav.left.size()));
    const std::vector<qint64> &at = onsets.onsets();
    QVERIFY2(at.size() >= 3, qPrintable(QStringLiteral("%1 clicks").arg(at.size())));
    // 240 beats a minute with half beats: a click every 5512.5 frames, each on its own sample.
    for (std::size_t i = 1; i < at.size(); ++i) {
        const qint64 exact = qint64(std::llround(double(i) * 5512.5));
        QVERIFY2(std::abs(at[i] - at[0] - exact) <= 1,
                 qPrintable(QStringLiteral("click %1 at %2, first at %3").arg(i).arg(at[i]).arg(at[0])));
    }
    // Nothing after "Stop": the file goes on for half a second after it without a click.
    QVERIFY2(qint64(wav.left.size()) - at.back() > 44100 / 4,
             qPrintable(QStringLiteral("last click %1 of %2 frames").arg(at.back()).arg(wav.left.size())));
}

void BeatkeeperProgramTest::quitWithoutCarriageReturnAsTheConnectionCloses()
{
    QTemporaryDir folder;
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    QProcess p;
    p.start(programPath(), {QStringLiteral("--socket"), socketPath});
    QVERIFY(p.waitForStarted());
    const int fd = connectWhenListening(socketPath);
    QVERIFY(fd >= 0);
    QVERIFY(sendAll(fd, "Heartbeat,0\rQuit,0"));
    ::close(fd);
    QVERIFY(p.waitForFinished(kProgramWaitMs));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

void BeatkeeperProgramTest::aFailedRenderEndsInFailure_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << QStringLiteral("full") << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("read-only folder") << QStringLiteral("read-only") << QString::fromLocal8Bit(std::strerror(EROFS));
    QTest::newRow("folder gone while rendering") << QStringLiteral("gone") << QString();
}

void BeatkeeperProgramTest::aFailedRenderEndsInFailure()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QByteArray mountPoint = QFile::encodeName(out);
    bool mounted = false;
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(mountPoint.constData(), MNT_DETACH);
    });
    if (fault != QLatin1String("gone")) {
        // A small disk of its own: nearly full, or read-only.
        const unsigned long flags = fault == QLatin1String("read-only") ? MS_RDONLY : 0;
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", flags, "size=2m") != 0)
            QSKIP(qPrintable(QStringLiteral("A small disk cannot be mounted here (%1)")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        mounted = true;
    }
    QStringList left; // what the folder holds before beatkeeper writes
    if (fault == QLatin1String("full")) {
        // Some sound still fits (less than the first piece written at once), then the disk is full.
        QFile filler(QDir(out).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        QVERIFY(filler.write(QByteArray(2 * 1024 * 1024 - 8 * 1024, 'x')) > 0);
        filler.close();
        left << QStringLiteral("filler");
    }

    const auto diskFull = [&] {
        struct statvfs disk{};
        return ::statvfs(mountPoint.constData(), &disk) == 0 && disk.f_bavail == 0;
    };

    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    QProcess p;
    p.start(programPath(), {QStringLiteral("--socket"), socketPath, QStringLiteral("--wav"),
                            QDir(out).filePath(QStringLiteral("clicks.wav"))});
    QVERIFY(p.waitForStarted());
    if (fault != QLatin1String("read-only")) { // that one ends at once: nothing can be written
        const int fd = connectWhenListening(socketPath);
        QVERIFY(fd >= 0);
        QVERIFY(sendAll(fd, "BeatsPerMinute,240\rStart,0\r"));
        // However slowly a busy machine renders: the disk fills with the first piece written
        // at once, which is larger than the room, so a write has failed; a folder goes once sound
        // has been written into it.
        if (fault == QLatin1String("full"))
            QVERIFY(QTest::qWaitFor(diskFull, kProgramWaitMs));
        if (fault == QLatin1String("gone")) {
            QVERIFY(QTest::qWaitFor([&] { return bytesWrittenInto(pid_t(p.processId()), out) > 44; }, kProgramWaitMs));
            QVERIFY(QDir(out).removeRecursively());
        }
        QVERIFY(sendAll(fd, "Stop,0\rQuit,0\r"));
        ::close(fd);
    }
    QVERIFY(p.waitForFinished(kProgramWaitMs));
    const QByteArray said = p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(said.startsWith("beatkeeper: cannot write ") && said.count('\n') == 1, said.constData());
    QVERIFY2(said.contains(reason.toLocal8Bit()), said.constData());
    if (fault == QLatin1String("gone"))
        QVERIFY(!QFileInfo::exists(out)); // nothing made again in its place
    else
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), left);
}

LUMICORD_TEST_MAIN_CORE(BeatkeeperProgramTest)
#include "tst_program.moc"
