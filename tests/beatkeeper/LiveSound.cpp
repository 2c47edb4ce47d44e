/*
 * Runs the beatkeeper program against a PulseAudio server of the test's own, records what the
 * server plays and measures how evenly the clicks fall. The server comes first: preparing it sets
 * the environment variables by which the recorder, pactl and a beatkeeper started later find it. A
 * recorder then gathers samples on its own thread while the test drives the beatkeeper over a
 * socket, optionally with load processes competing for the machine. Once stopped, the recording is
 * compared with a reference click to find onsets, and from these come the interval errors and the
 * tally of missing or cut clicks.
 */
#include "LiveSound.h"

#include "beatkeeper/ClickClock.h"
#include "beatkeeper/DrumKitSounds.h"
#include "beatkeeper/LatencyLadder.h"
#include "beatkeeper/ThreadPriority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumicord::test {

namespace {

// Counts in microseconds, the unit of the time limits below: 20'000'000 is 20 seconds.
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
    // PulseAudio names a sink's monitor after the sink with ".monitor" added, so this has to match
    // the sink_name given in start().
    return QStringLiteral("lumicord_test.monitor");
}

// Sets up the folder and points this process at the socket in it. Programs started afterwards
// inherit the variables, which is how pactl and the beatkeeper reach the private server and not
// the user's.
bool PrivateSoundServer::prepare(QString *why)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
        *why = QStringLiteral("pulseaudio is not installed");
        return false;
    }
    if (!mFolder.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    const QString runtime = mFolder.filePath(QStringLiteral("run"));
    const QString clientConfig = mFolder.filePath(QStringLiteral("client.conf"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(mFolder.filePath(QStringLiteral("home")));
    // With autospawn off, a client that finds no server fails instead of starting one of its own,
    // which would hide that the private server is gone.
    QFile config(clientConfig);
    if (!config.open(QIODevice::WriteOnly) || config.write("autospawn = no\n") < 0) {
        *why = QStringLiteral("cannot write %1").arg(clientConfig);
        return false;
    }
    config.close();
    qputenv("PULSE_SERVER", QByteArray("unix:") + QFile::encodeName(mFolder.filePath(QStringLiteral("native"))));
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(clientConfig));
    return true;
}

bool PrivateSoundServer::start(QString *why)
{
    if (!prepare(why))
        return false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString runtime = mFolder.filePath(QStringLiteral("run"));
    const QString socket = mFolder.filePath(QStringLiteral("native"));

    // Everything of the server's own stays in the folder: nothing of the user's (or of another
    // test's) server is touched, and as root it runs as a per-user server all the same.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), mFolder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime + QStringLiteral("/pulse"));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), mFolder.filePath(QStringLiteral("state")));
    // prepare() has just put these two into this process's own environment, and the copy made
    // above carries them; they are meant for clients, not for the server.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.remove(QStringLiteral("PULSE_CLIENTCONFIG"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    mServer.setProcessEnvironment(environment);
    mServer.setProcessChannelMode(QProcess::MergedChannels);
    // The -n option skips the default startup script, so only the two modules named here are
    // loaded: a sink that discards its sound, and the socket. An idle time of -1 keeps the server
    // up while no client is connected.
    mServer.start(program, {QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"), QStringLiteral("-n"),
                            QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                            QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error"),
                            QStringLiteral("--load=module-null-sink sink_name=lumicord_test rate=%1").arg(kLiveRate),
                            QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket)});
    if (!mServer.waitForStarted()) {
        *why = QStringLiteral("pulseaudio does not start: %1").arg(mServer.errorString());
        return false;
    }
    // It answers once a client can record from its sink.
    const qint64 giveUp = now() + 20'000'000;
    while (now() < giveUp) {
        // A server that has exited can never answer, so its own output is reported at once instead
        // of after the full 20 seconds.
        if (mServer.state() != QProcess::Running) {
            mServer.waitForFinished(1000);
            *why = QStringLiteral("pulseaudio ended at once: %1").arg(QString::fromLocal8Bit(mServer.readAll()).trimmed());
            return false;
        }
        // The socket file can be there before the server takes clients, so a real recording is
        // tried as well. Failures are expected during startup, and their reason is dropped.
        if (QFile::exists(socket)) {
            MonitorRecorder probe;
            QString ignored;
            if (probe.start(&ignored)) {
                probe.stop();
                return true;
            }
        }
        // Paces the loop, and also lets QProcess notice that the server has exited, since no event
        // loop runs here to do so.
        mServer.waitForReadyRead(50);
    }
    *why = QStringLiteral("pulseaudio does not answer: %1").arg(QString::fromLocal8Bit(mServer.readAll()).trimmed());
    kill();
    return false;
}

// Uses SIGKILL because it also ends a server frozen by suspend(), where a gentler signal would
// stay pending until the process is resumed. Does nothing when no server runs, so the destructor
// may call it after an explicit kill.
void PrivateSoundServer::kill()
{
    if (mServer.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(mServer.processId()), SIGKILL);
    mServer.waitForFinished(5000);
}

// SIGSTOP freezes the server with its sockets still open, so its clients meet silence rather than
// a closed connection. resume() lets it carry on from where it stood.
void PrivateSoundServer::suspend()
{
    ::kill(pid_t(mServer.processId()), SIGSTOP);
}

void PrivateSoundServer::resume()
{
    ::kill(pid_t(mServer.processId()), SIGCONT);
}

// Loads a further null sink at the same rate as the first. To record it, give MonitorRecorder the
// sink's name with ".monitor" added.
bool PrivateSoundServer::addSink(const QString &name)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                          QStringLiteral("sink_name=%1").arg(name), QStringLiteral("rate=%1").arg(kLiveRate)});
    return pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

// Suspends only the sink, unlike suspend(): the server itself goes on answering its clients.
bool PrivateSoundServer::suspendSink(bool suspended)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("suspend-sink"), QStringLiteral("lumicord_test"),
                                          suspended ? QStringLiteral("1") : QStringLiteral("0")});
    return pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

// The short listing has one line for each stream playing into a sink, so any output at all means
// that a player has connected. The limit is checked between polls, so a slow pactl can stretch the
// wait beyond it.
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

MonitorRecorder::MonitorRecorder(QString monitor)
    : mMonitor(monitor.isEmpty() ? PrivateSoundServer::monitorName() : std::move(monitor))
{
}

MonitorRecorder::~MonitorRecorder()
{
    stop();
}

// Opens the stream before the thread starts, so a failure is reported here and run() always finds
// a valid stream. A null server name makes the library use the one from the environment.
bool MonitorRecorder::start(QString *why)
{
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, uint32_t(kLiveRate), 2};
    // Small pieces, so that the time each arrives says when it was played.
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    // One frame is two channels of four-byte floats, 8 bytes, so a fragment holds a hundredth of a
    // second.
    attr.fragsize = uint32_t(kLiveRate / 100 * 8);
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    int error = 0;
    const QByteArray monitor = mMonitor.toUtf8();
    mStream = pa_simple_new(nullptr, "lumicord test", PA_STREAM_RECORD, monitor.constData(), "monitor", &sampleFormat,
                            nullptr, &attr, &error);
    if (!mStream) {
        *why = QStringLiteral("cannot record the monitor: %1").arg(QString::fromUtf8(pa_strerror(error)));
        return false;
    }
    mThread = std::thread([this] { run(); });
    return true;
}

// Reads one hundredth of a second at a time, stamps it with the time its last frame was played,
// and goes on until stop() has set a time and the sound has reached it.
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
        // The latency is how long ago the sound just read was played, so it is taken off the
        // present time. When it cannot be told, the time of arrival stands in.
        const qint64 played = now() - qint64(waiting == pa_usec_t(-1) ? 0 : waiting);
        {
            // The test's thread reads both lists through stop() and playedAt(), so samples and
            // their stamp are added under one lock.
            const std::lock_guard lock(mMutex);
            for (std::size_t i = 0; i < piece.size(); i += 2)
                mSamples.push_back(piece[i]); // the left channel
            // The size after appending is the frame just past this piece, which playedAt() relies
            // on to search by end frame.
            mPieces.push_back({qint64(mSamples.size()), played});
        }
        const qint64 stopAt = mStopAt.load();
        // Sound played before the stop request may still be on its way, so reading continues until
        // a piece played at or after that moment arrives. The 20 seconds bound this when the
        // stamps never catch up.
        if (stopAt != 0 && (played >= stopAt || now() - stopAt > 20'000'000))
            return;
    }
}

// Asks the thread to finish and joins it before freeing the stream, which the thread reads from
// until its end. A second call, such as the destructor's, finds nothing to join or free and just
// returns the samples again.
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

// Finds the first piece ending after the frame and counts back from that piece's stamp: a frame
// kLiveRate frames before the end was played 1'000'000 microseconds earlier. A frame equal to a
// piece's end belongs to the next piece. Returns 0 for a frame beyond the recording.
qint64 MonitorRecorder::playedAt(qint64 frame) const
{
    const std::lock_guard lock(mMutex);
    const auto piece = std::upper_bound(mPieces.begin(), mPieces.end(), frame,
                                        [](qint64 f, const Piece &p) { return f < p.endFrame; });
    if (piece == mPieces.end())
        return 0;
    return piece->played - (piece->endFrame - frame) * 1'000'000 / kLiveRate;
}

namespace {

// What a load process does until it is killed. Only system calls and plain loops here: the
// process was forked from one with threads, where a lock (of malloc, say) may be held for ever.
[[noreturn]] void spin()
{
    // Being volatile, the value must be read and written on every round, so the loop cannot be
    // optimised away.
    volatile double x = 1.0;
    for (;;)
        x = x * 1.0000001 + 1e-9;
}

[[noreturn]] void copyForEver()
{
    // Far larger than any cache: every copy goes to memory and back.
    constexpr std::size_t kBytes = 32u << 20;
    // Memory comes straight from mmap, as malloc might wait for a lock that no thread in this
    // process will ever release.
    void *from = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    void *to = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (from == MAP_FAILED || to == MAP_FAILED)
        spin();
    // Writing gives the source real pages of its own; untouched anonymous memory would all be read
    // from one shared page of zeros.
    std::memset(from, 1, kBytes);
    for (;;) {
        std::memcpy(to, from, kBytes);
        std::memcpy(from, to, kBytes);
    }
}

} // namespace

// Forks the load for every core at once. With one busy process and two copiers per core, four
// cores give 12 children, and in each group of three the first spins and the other two copy. With
// both counts zero the loop body never runs, so the remainder below never divides by zero.
MachineLoad::MachineLoad(int busyPerCore, int copiersPerCore, int niceness)
    : mBusyPerCore(busyPerCore), mCopiersPerCore(copiersPerCore)
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const pid_t parent = ::getpid();
    for (int i = 0; i < cores * (busyPerCore + copiersPerCore); ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Ends with this process, however it ends; and at once when it has already ended.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(0);
            if (niceness != 0) {
                [[maybe_unused]] const int ignored = ::nice(niceness);
            }
            if (i % (busyPerCore + copiersPerCore) < busyPerCore)
                spin();
            // Neither this nor spin() returns, so a child never reaches the parent's code below or
            // goes on to fork children of its own.
            copyForEver();
        }
        if (child > 0)
            mProcesses.push_back(child);
    }
}

// All children are signalled before any is waited for, so the load stops together. The waits then
// clear the ended processes from the process table.
MachineLoad::~MachineLoad()
{
    for (const int pid : mProcesses)
        ::kill(pid, SIGKILL);
    for (const int pid : mProcesses)
        ::waitpid(pid, nullptr, 0);
}

QString MachineLoad::describe() const
{
    QStringList parts;
    if (mBusyPerCore > 0)
        parts << (mBusyPerCore == 1 ? QStringLiteral("a busy process") : QStringLiteral("%1 busy processes").arg(mBusyPerCore));
    if (mCopiersPerCore > 0)
        parts << (mCopiersPerCore == 1 ? QStringLiteral("a memory copier")
                                       : QStringLiteral("%1 memory copiers").arg(mCopiersPerCore));
    if (parts.isEmpty())
        return QStringLiteral("no load of ours");
    return QStringLiteral("%1 on each of %2 cores").arg(parts.join(QStringLiteral(" and "))).arg(std::thread::hardware_concurrency());
}

// Takes the first field, the average over the last minute, or 0 when the file cannot be read.
double MachineLoad::loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readLine().split(' ').value(0).toDouble() : 0;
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

// Starts the program, then keeps trying to connect, because its socket appears only some time
// after the process does. The first heartbeat follows the connection at once, and
// waitMilliseconds() counts the next from there.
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
        // Each attempt takes a new socket, as the state of one whose connect failed is not
        // something to rely on.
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

// Succeeds only when the whole message was taken. MSG_NOSIGNAL turns a closed connection into a
// false result, where SIGPIPE would end the test process.
bool LiveBeatkeeper::send(const QByteArray &messages)
{
    return ::send(mSocket, messages.constData(), std::size_t(messages.size()), MSG_NOSIGNAL) == messages.size();
}

// Waits in slices of at most 100 milliseconds so that a heartbeat goes out about once a second
// during a long wait. The lower bound of 1 matters at the end: 300 microseconds left would round
// down to a sleep of 0 and a busy loop.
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

// Searches all that has been collected so far, not just the newest piece, so a text split between
// two reads is found, and so is one said before the call. What is collected stays in mSaid for
// quit().
bool LiveBeatkeeper::waitForSaying(const QByteArray &text, int milliseconds)
{
    const qint64 giveUp = now() + qint64(milliseconds) * 1000;
    mProcess.setReadChannel(QProcess::StandardError);
    while (now() < giveUp) {
        mSaid += mProcess.readAllStandardError();
        if (mSaid.contains(text))
            return true;
        waitMilliseconds(0);
        mProcess.waitForReadyRead(20);
    }
    return false;
}

// Returns everything the program wrote to its error output, both what waitForSaying() has already
// taken and what came after. A program still running after 30 seconds is left for the destructor
// to kill.
QByteArray LiveBeatkeeper::quit()
{
    send("Quit,0\r");
    mProcess.waitForFinished(30000);
    return mSaid + mProcess.readAllStandardError();
}

// Renders the click at the recording's rate and returns its left channel, the one MonitorRecorder
// keeps, so the two can be compared sample by sample. The result is empty when the sound cannot be
// had.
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

// Slides the start of the click along the recording and takes the places where they match best.
// With a gap of 1000, a first match at frame 5000 and the best at 5003, the onset is 5003 and the
// search resumes at 6003. The gap has to be positive, as it moves the search on.
std::vector<qint64> findClicks(const std::vector<float> &recording, const std::vector<float> &click,
                               qint64 minimumGap)
{
    // The click's first few milliseconds are what sets it apart from its own ringing and from
    // the tail of the click before.
    const std::size_t length = std::min<std::size_t>(256, click.size());
    std::vector<qint64> onsets;
    if (length == 0 || recording.size() < length)
        return onsets;
    // This is what the click scores against an exact copy of itself. Half of it is the threshold,
    // so a click played at half its volume is about the quietest still found.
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
        // The first place above the threshold usually lies on the slope before the true match, so
        // the highest value within one gap is taken instead.
        const std::size_t peak = std::size_t(std::max_element(correlation.begin() + std::ptrdiff_t(k),
                                                              correlation.begin() + std::ptrdiff_t(end))
                                             - correlation.begin());
        onsets.push_back(qint64(peak));
        k = peak + std::size_t(minimumGap);
    }
    return onsets;
}

// Compares each distance between neighbouring onsets with the ideal one. Onsets 0, 1000, 2010 and
// 2990 with an ideal of 1000 give errors of 0, 10 and 20, so the median is 10 and the worst 20.
// Fewer than two onsets leave the result at its defaults.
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

// Lays an even grid of slots from the first onset to the last and judges each by its onset and
// loudness. Onsets 0, 1000 and 3000 with an interval of 1000 make four clicks due, and the slot at
// 2000 has none. Clicks lost before the first onset or after the last are not counted.
ClickTally tallyClicks(const std::vector<float> &recording, const std::vector<qint64> &onsets, double interval,
                       const std::vector<float> &click)
{
    ClickTally tally;
    if (onsets.size() < 2 || click.empty())
        return tally;
    // The peak is looked for from a little before the slot to a little after where the click
    // has its own.
    std::size_t clickPeak = 0;
    for (std::size_t i = 0; i < click.size(); ++i)
        clickPeak = std::fabs(click[i]) > std::fabs(click[clickPeak]) ? i : clickPeak;
    const qint64 before = 44;
    const qint64 after = qint64(clickPeak) + 64;
    auto peakAt = [&](qint64 slot) {
        float peak = 0;
        const qint64 from = std::max<qint64>(0, slot - before);
        const qint64 to = std::min<qint64>(qint64(recording.size()), slot + after);
        for (qint64 i = from; i < to; ++i)
            peak = std::max(peak, std::fabs(recording[std::size_t(i)]));
        return double(peak);
    };
    std::vector<double> peaks;
    for (const qint64 onset : onsets)
        peaks.push_back(peakAt(onset));
    std::vector<double> sorted = peaks;
    std::sort(sorted.begin(), sorted.end());
    // Peaks are judged against the median, so that a few damaged clicks hardly shift the measure.
    const double median = sorted[sorted.size() / 2];
    tally.lowestPeak = 1;

    const qint64 origin = onsets.front();
    const qint64 due = std::llround(double(onsets.back() - origin) / interval) + 1;
    std::size_t next = 0;
    for (qint64 k = 0; k < due; ++k) {
        const qint64 slot = origin + std::llround(double(k) * interval);
        // Slots only move forward, so onsets more than half an interval behind the present one can
        // be passed for good.
        while (next < onsets.size() && onsets[next] < slot - qint64(interval / 2))
            ++next;
        const bool found = next < onsets.size() && std::llabs(onsets[next] - slot) <= qint64(interval / 2);
        const double peak = found ? peaks[next] : peakAt(slot);
        tally.lowestPeak = std::min(tally.lowestPeak, median > 0 ? peak / median : 0);
        // A click counts as whole when it has an onset and at least a quarter of the usual peak.
        // One found but quieter, or not found though something sounded in its slot, counts as cut.
        if (found && peak >= median / 4)
            continue;
        // Not found and all but silent: nothing of the click reached the recording.
        if (!found && peak < median / 100)
            ++tally.missing;
        else
            ++tally.cut;
    }
    tally.due = due;
    return tally;
}

// Later lines replace earlier ones, so the result is the latency logged last. A line such as
// "beatkeeper: underruns: 2, latency 40 ms" gives 40; with no such line it is the ladder's first
// step.
int loggedLatencyMilliseconds(const QByteArray &said)
{
    int latency = LatencyLadder::kStepsMilliseconds.front();
    for (const QByteArray &line : said.split('\n')) {
        const qsizetype at = line.indexOf("latency ");
        if (line.startsWith("beatkeeper: underruns:") && at >= 0)
            latency = line.mid(at + 8).split(' ').value(0).toInt();
    }
    return latency;
}

// Drops the underrun lines and empty ones, leaving whatever else the program said. Each kept line
// ends in a newline, even when the last one had none.
QByteArray withoutLog(const QByteArray &said)
{
    QByteArray kept;
    for (const QByteArray &line : said.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("beatkeeper: underruns:"))
            kept += line + '\n';
    }
    return kept;
}

} // namespace lumicord::test
