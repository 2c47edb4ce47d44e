#include "metronome/MetronomeLink.h"

#include "metronome/MetronomeProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace lumicord {

namespace {

// How long beatkeeper, told to quit over the connection, may take to end by itself at exit, and
// then to end once terminated; it closes its sound device within half a second.
constexpr int kQuitWaitMilliseconds = 2000;
constexpr int kTerminateWaitMilliseconds = 3000;
constexpr int kKillWaitMilliseconds = 1000;

} // namespace

MetronomeLink::MetronomeLink(QObject *parent)
    : QObject(parent)
    , mProgram(defaultProgram())
    , mProcess(new QProcess(this))
    , mSocket(new QLocalSocket(this))
{
    const QString wav = qEnvironmentVariable(WavFileVariable);
    if (!wav.isEmpty())
        mWavFile = QFileInfo(wav).absoluteFilePath();
    // beatkeeper's own reports (no sound device, a refused connection) reach the terminal.
    mProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(mProcess, &QProcess::finished, this, &MetronomeLink::processEnded);
    connect(mProcess, &QProcess::errorOccurred, this, &MetronomeLink::processFailed);
}

MetronomeLink::~MetronomeLink()
{
    close();
}

QString MetronomeLink::defaultProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("beatkeeper"));
}

QString MetronomeLink::socketPath() const
{
    return mFolder.isEmpty() ? QString() : QDir(mFolder).filePath(QLatin1String(SocketName));
}

qint64 MetronomeLink::processId() const
{
    return isRunning() ? mProcess->processId() : 0;
}

bool MetronomeLink::isRunning() const
{
    return mProcess->state() != QProcess::NotRunning;
}

bool MetronomeLink::isConnected() const
{
    return mSocket->state() == QLocalSocket::ConnectedState;
}

bool MetronomeLink::launch()
{
    if (isRunning())
        return true;
    if (!QFileInfo(mProgram).isFile()) {
        setProblem(Problem::NotFound, mProgram);
        return false;
    }
    if (!makeFolder())
        return false;
    mSocket->abort();
    mQuitSent = false;
    mQuitDelivered = false;
    QStringList arguments{QStringLiteral("--socket"), socketPath()};
    if (!mWavFile.isEmpty())
        arguments << QStringLiteral("--wav") << mWavFile;
    setProblem(Problem::None, QString());
    mConnectionPending = true;
    mProcess->start(mProgram, arguments);
    return true;
}

void MetronomeLink::connectToPlayer()
{
    if (!mConnectionPending)
        return;
    mConnectionPending = false;
    if (isRunning())
        mSocket->connectToServer(socketPath(), QIODevice::WriteOnly);
}

void MetronomeLink::write(const QByteArray &message)
{
    if (!isConnected())
        return;
    mSocket->write(message);
    // Out at once, so that each message leaves when it is written.
    mSocket->flush();
}

void MetronomeLink::quit()
{
    mQuitDelivered = isConnected();
    write(MetronomeProtocol::message(MetronomeKey::Quit, 0));
    mQuitSent = true;
}

void MetronomeLink::close()
{
    mConnectionPending = false;
    if (isRunning()) {
        // Its end is expected from here on: it is no problem to report.
        mProcess->disconnect(this);
        if (!(mQuitDelivered && mProcess->waitForFinished(kQuitWaitMilliseconds))) {
            mProcess->terminate();
            if (!mProcess->waitForFinished(kTerminateWaitMilliseconds)) {
                mProcess->kill();
                mProcess->waitForFinished(kKillWaitMilliseconds);
            }
        }
    }
    mSocket->abort();
    removeFolder();
}

bool MetronomeLink::makeFolder()
{
    if (!mFolder.isEmpty() && QFileInfo(mFolder).isDir())
        return true;
    // A fresh folder that only this user can enter, so that nobody else reaches the socket and
    // a beatkeeper left from an earlier run never answers for this one.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        base = QDir::tempPath();
    QTemporaryDir folder(QDir(base).filePath(QStringLiteral("lumicord-XXXXXX")));
    if (!folder.isValid()) {
        setProblem(Problem::CannotStart,
                   QStringLiteral("cannot make a folder in %1: %2").arg(base, folder.errorString()));
        return false;
    }
    folder.setAutoRemove(false);
    mFolder = folder.path();
    return true;
}

void MetronomeLink::removeFolder()
{
    if (mFolder.isEmpty())
        return;
    // beatkeeper removes its socket when it ends normally; one killed leaves it behind.
    const QByteArray socket = QFile::encodeName(socketPath());
    struct stat st{};
    if (::lstat(socket.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(socket.constData());
    ::rmdir(QFile::encodeName(mFolder).constData());
    mFolder.clear();
}

void MetronomeLink::setProblem(Problem problem, const QString &detail)
{
    mProblem = problem;
    mProblemDetail = detail;
}

void MetronomeLink::processEnded(int exitCode, QProcess::ExitStatus status)
{
    mConnectionPending = false;
    if (mQuitSent)
        return;
    setProblem(Problem::Ended, status == QProcess::CrashExit ? QStringLiteral("it stopped abnormally")
                                                             : QStringLiteral("exit status %1").arg(exitCode));
}

void MetronomeLink::processFailed(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    mConnectionPending = false;
    setProblem(Problem::CannotStart, mProcess->errorString());
}

} // namespace lumicord
