#include "LiveSound.h"

#include "beatkeeper/ClickClock.h"
#include "beatkeeper/DrumKitSounds.h"
#include "beatkeeper/ThreadPriority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace lumicord::test {

namespace {

qint64 now()
{
    return SteadyClickClock().nowMicroseconds();
}

void sleepMilliseconds(int milliseconds)
{
    SteadyClickClock().sleepMilliseconds(milliseconds);
}

} // namespace

PrivateSoundServer::PrivateSoundServer() = default;

PrivateSoundServer::~PrivateSoundServer()
{
    kill();
}

QString PrivateSoundServer::monitorName()
{
    return QStringLiteral("lumicord_test.monitor");
}

bool PrivateSoundServer::start(QString *why)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        *why = QStringLiteral("pulseaudio is not installed");
        return false;
    }
    if (!mFolder.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    const QString runtime = mFolder.filePath(QStringLiteral("run"));
    const QString socket = mFolder.filePath(QStringLiteral("native"));
    const QString clientConfig = mFolder.filePath(QStringLiteral("client.conf"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(mFolder.filePath(QStringLiteral("home")));
    QFile config(clientConfig);
    if (!config.open(QIODevice::WriteOnly) || config.write("autospawn = no\n") < 0) {
        *why = QStringLiteral("cannot write %1").arg(clientConfig);
        return false;
    }
    config.close();

    // Everything of the server's own stays in the folder: nothing of the user's (or of another
    // test's) server is touched, and as root it runs as a per-user server all the same.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), mFolder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime + QStringLiteral("/pulse"));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), mFolder.filePath(QStringLiteral("state")));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    mServer.setProcessEnvironment(environment);
    mServer.setProcessChannelMode(QProcess::MergedChannels);
    mServer.start(program, {QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"), QStringLiteral("-n"),
                            QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                            QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error"),
                            QStringLiteral("--load=module-null-sink sink_name=lumicord_test rate=%1").arg(kLiveRate),
                            QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket)});
    if (!mServer.waitForStarted()) {
        *why = QStringLiteral("pulseaudio does not start: %1").arg(mServer.errorString());
        return false;
    }
    qputenv("PULSE_SERVER", QByteArray("unix:") + QFile::encodeName(socket));
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(clientConfig));

    // It answers once a client can record from its sink.
    const qint64 giveUp = now() + 20'000'000;
    while (now() < giveUp) {
        if (mServer.state() != QProcess::Running) {
            mServer.waitForFinished(1000);
            *why = QStringLiteral("pulseaudio ended at once: %1").arg(QString::fromLocal8Bit(mServer.readAll()).trimmed());
            return false;
        }
        if (QFile::exists(socket)) {
            MonitorRecorder probe;
            QString ignored;
            if (probe.start(&ignored)) {
                probe.stop();
                return true;
            }
        }
        mServer.waitForReadyRead(50);
    }
    *why = QStringLiteral("pulseaudio does not answer: %1").arg(QString::fromLocal8Bit(mServer.readAll()).trimmed());
    kill();
    return false;
}

void PrivateSoundServer::kill()
{
    if (mServer.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(mServer.processId()), SIGKILL);
    mServer.waitForFinished(5000);
}

void PrivateSoundServer::suspend()
{
    ::kill(pid_t(mServer.processId()), SIGSTOP);
}

void PrivateSoundServer::resume()
{
    ::kill(pid_t(mServer.processId()), SIGCONT);
}

bool PrivateSoundServer::waitForPlayer(int milliseconds)
{
    const qint64 giveUp = now() + qint64(milliseconds) * 1000;
    while (now() < giveUp) {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        if (pactl.waitForFinished(10000) && !pactl.readAllStandardOutput().trimmed().isEmpty())
            return true;
        sleepMilliseconds(50);
    }
    return false;
}

MonitorRecorder::MonitorRecorder() = default;

MonitorRecorder::~MonitorRecorder()
{
    stop();
}

bool MonitorRecorder::start(QString *why)
{
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, uint32_t(kLiveRate), 2};
    // Small pieces, so that the time each arrives says when it was played.
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = uint32_t(kLiveRate / 100 * 8);
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    int error = 0;
    const QByteArray monitor = PrivateSoundServer::monitorName().toUtf8();
    mStream = pa_simple_new(nullptr, "lumicord test", PA_STREAM_RECORD, monitor.constData(), "monitor", &sampleFormat,
                            nullptr, &attr, &error);
    if (!mStream) {
        *why = QStringLiteral("cannot record the monitor: %1").arg(QString::fromUtf8(pa_strerror(error)));
        return false;
    }
    mThread = std::thread([this] { run(); });
    return true;
}

void MonitorRecorder::run()
{
    raiseThreadPriority(3);
    std::vector<float> piece(std::size_t(kLiveRate / 100) * 2);
    for (;;) {
        int error = 0;
        auto *stream = static_cast<pa_simple *>(mStream);
        if (pa_simple_read(stream, piece.data(), piece.size() * sizeof(float), &error) < 0)
            return; // the server went away
        const pa_usec_t waiting = pa_simple_get_latency(stream, &error);
        const qint64 played = now() - qint64(waiting == pa_usec_t(-1) ? 0 : waiting);
        {
            const std::lock_guard lock(mMutex);
            for (std::size_t i = 0; i < piece.size(); i += 2)
                mSamples.push_back(piece[i]); // the left channel
            mPieces.push_back({qint64(mSamples.size()), played});
        }
        const qint64 stopAt = mStopAt.load();
        if (stopAt != 0 && (played >= stopAt || now() - stopAt > 20'000'000))
            return;
    }
}

std::vector<float> MonitorRecorder::stop()
{
    mStopAt.store(now());
    if (mThread.joinable())
        mThread.join();
    if (mStream) {
        pa_simple_free(static_cast<pa_simple *>(mStream));
        mStream = nullptr;
    }
    const std::lock_guard lock(mMutex);
    return mSamples;
}

qint64 MonitorRecorder::playedAt(qint64 frame) const
{
    const std::lock_guard lock(mMutex);
    const auto piece = std::upper_bound(mPieces.begin(), mPieces.end(), frame,
                                        [](qint64 f, const Piece &p) { return f < p.endFrame; });
    if (piece == mPieces.end())
        return 0;
    return piece->played - (piece->endFrame - frame) * 1'000'000 / kLiveRate;
}

BusyCores::BusyCores()
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
        mThreads.emplace_back([this] {
            volatile double x = 1.0;
            while (!mStopping.load(std::memory_order_relaxed))
                x = x * 1.0000001 + 1e-9;
        });
    }
}

BusyCores::~BusyCores()
{
    mStopping.store(true);
    for (std::thread &thread : mThreads)
        thread.join();
}

LiveBeatkeeper::LiveBeatkeeper() = default;

LiveBeatkeeper::~LiveBeatkeeper()
{
    if (mSocket >= 0)
        ::close(mSocket);
    if (mProcess.state() != QProcess::NotRunning) {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
}

bool LiveBeatkeeper::start(QString *why)
{
    const QString socketPath = mFolder.filePath(QStringLiteral("socket"));
    // Tests are told where the programs are; a benchmark finds them beside its own folder.
    QString folder = qEnvironmentVariable("LUMICORD_BIN_DIR");
    if (folder.isEmpty())
        folder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).dir().filePath(QStringLiteral("../bin"));
    mProcess.start(folder + QStringLiteral("/beatkeeper"),
                   {QStringLiteral("--socket"), socketPath});
    if (!mProcess.waitForStarted()) {
        *why = QStringLiteral("beatkeeper does not start: %1").arg(mProcess.errorString());
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    const qint64 giveUp = now() + 60'000'000;
    while (now() < giveUp && mProcess.state() == QProcess::Running) {
        mSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(mSocket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            mLastHeartbeat = now();
            return send("Heartbeat,0\r");
        }
        ::close(mSocket);
        mSocket = -1;
        sleepMilliseconds(20);
    }
    *why = QStringLiteral("beatkeeper does not listen: %1").arg(QString::fromLocal8Bit(mProcess.readAllStandardError()));
    return false;
}

bool LiveBeatkeeper::send(const QByteArray &messages)
{
    return ::send(mSocket, messages.constData(), std::size_t(messages.size()), MSG_NOSIGNAL) == messages.size();
}

void LiveBeatkeeper::waitMilliseconds(int milliseconds)
{
    const qint64 end = now() + qint64(milliseconds) * 1000;
    while (now() < end) {
        if (now() - mLastHeartbeat >= 1'000'000) {
            send("Heartbeat,0\r");
            mLastHeartbeat = now();
        }
        sleepMilliseconds(int(std::clamp<qint64>((end - now()) / 1000, 1, 100)));
    }
}

QByteArray LiveBeatkeeper::quit()
{
    send("Quit,0\r");
    mProcess.waitForFinished(30000);
    return mProcess.readAllStandardError();
}

std::vector<float> referenceClick(int velocity, QString *why)
{
    silenceFluidSynthLog();
    const auto kit = DrumKitSounds::load(DrumKitSounds::defaultSoundFontPath(), kLiveRate, why);
    if (!kit)
        return {};
    const auto sound = kit->sound(85, velocity);
    if (!sound) {
        *why = QStringLiteral("the click makes no sound");
        return {};
    }
    return sound->left;
}

std::vector<qint64> findClicks(const std::vector<float> &recording, const std::vector<float> &click,
                               qint64 minimumGap)
{
    // The click's first few milliseconds are what sets it apart from its own ringing and from
    // the tail of the click before.
    const std::size_t length = std::min<std::size_t>(256, click.size());
    std::vector<qint64> onsets;
    if (length == 0 || recording.size() < length)
        return onsets;
    double own = 0;
    for (std::size_t i = 0; i < length; ++i)
        own += double(click[i]) * click[i];
    const std::size_t last = recording.size() - length;
    std::vector<float> correlation(last + 1);
    for (std::size_t k = 0; k <= last; ++k) {
        float sum = 0;
        for (std::size_t i = 0; i < length; ++i)
            sum += recording[k + i] * click[i];
        correlation[k] = sum;
    }
    const float threshold = float(own / 2);
    for (std::size_t k = 0; k <= last;) {
        if (correlation[k] < threshold) {
            ++k;
            continue;
        }
        const std::size_t end = std::min(last + 1, k + std::size_t(minimumGap));
        const std::size_t peak = std::size_t(std::max_element(correlation.begin() + std::ptrdiff_t(k),
                                                              correlation.begin() + std::ptrdiff_t(end))
                                             - correlation.begin());
        onsets.push_back(qint64(peak));
        k = peak + std::size_t(minimumGap);
    }
    return onsets;
}

IntervalError intervalError(const std::vector<qint64> &onsets, double ideal)
{
    IntervalError error;
    std::vector<double> errors;
    for (std::size_t i = 1; i < onsets.size(); ++i)
        errors.push_back(std::fabs(double(onsets[i] - onsets[i - 1]) - ideal));
    if (errors.empty())
        return error;
    std::sort(errors.begin(), errors.end());
    error.median = errors[errors.size() / 2];
    error.worst = errors.back();
    return error;
}

} // namespace lumicord::test
