#pragma once

// What a test of beatkeeper on a real sound server needs: a PulseAudio server of its own with a
// null sink, a recorder of that sink's monitor, beatkeeper itself driven over its socket, busy
// cores, and the clicks found in a recording by cross-correlation with the rendered click.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lumicord::test {

constexpr int kLiveRate = 44100;

/// A PulseAudio server in a private folder (its own runtime folder, home and socket), with one
/// null sink and nothing else; clients of this process and its children reach it through
/// PULSE_SERVER once it has started.
class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    /// Starts the server and waits until it answers; false, with the reason, when it cannot.
    bool start(QString *why);
    /// Ends the server at once (SIGKILL), as a crash would.
    void kill();
    /// Holds the whole server (SIGSTOP) or lets it go on (SIGCONT).
    void suspend();
    void resume();

    /// Waits until a client plays a stream on the server; false when none comes in `milliseconds`.
    static bool waitForPlayer(int milliseconds);

    /// The monitor source of the null sink.
    static QString monitorName();

private:
    QTemporaryDir mFolder;
    QProcess mServer;
};

/// Records the null sink's monitor on a thread of its own (raised in priority like beatkeeper's,
/// so that a busy machine delays it no more), one channel, noting when each piece was recorded.
class MonitorRecorder {
public:
    MonitorRecorder();
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder &) = delete;
    MonitorRecorder &operator=(const MonitorRecorder &) = delete;

    /// Connects and starts recording; false, with the reason, when the server does not take it.
    bool start(QString *why);
    /// Stops once everything played until now is recorded, and returns it (also when the server
    /// went away meanwhile).
    std::vector<float> stop();

    /// When the recorded frame was played, microseconds of the steady clock, as told by when the
    /// piece that holds it arrived here less what was still waiting; 0 when it has not.
    qint64 playedAt(qint64 frame) const;

private:
    void run();

    struct Piece {
        qint64 endFrame;
        qint64 played; // when its last frame was played
    };
    void *mStream = nullptr; // pa_simple
    std::thread mThread;
    std::atomic<qint64> mStopAt{0};
    mutable std::mutex mMutex;
    std::vector<float> mSamples;
    std::vector<Piece> mPieces;
};

/// A thread spinning on every core, at ordinary priority, while it lives.
class BusyCores {
public:
    BusyCores();
    ~BusyCores();
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;

private:
    std::atomic<bool> mStopping{false};
    std::vector<std::thread> mThreads;
};

/// beatkeeper started for the live output, connected, its stderr kept.
class LiveBeatkeeper {
public:
    LiveBeatkeeper();
    ~LiveBeatkeeper();
    LiveBeatkeeper(const LiveBeatkeeper &) = delete;
    LiveBeatkeeper &operator=(const LiveBeatkeeper &) = delete;

    /// Starts it and connects; false, with the reason, when it does not listen.
    bool start(QString *why);
    /// Sends messages, such as "BeatsPerMinute,120\r".
    bool send(const QByteArray &messages);
    /// Waits, sending a heartbeat every second as Lumicord does.
    void waitMilliseconds(int milliseconds);
    /// Sends "Quit" and waits for it to end; what it wrote on stderr.
    QByteArray quit();

private:
    QTemporaryDir mFolder;
    QProcess mProcess;
    int mSocket = -1;
    qint64 mLastHeartbeat = 0;
};

/// The rendered click that the live tests play: the default note at one velocity for every click.
std::vector<float> referenceClick(int velocity, QString *why);

/// Where the clicks begin in `recording`: the peaks of its cross-correlation with the start of
/// `click`, at least half of the click's own, at least `minimumGap` frames apart.
std::vector<qint64> findClicks(const std::vector<float> &recording, const std::vector<float> &click,
                               qint64 minimumGap);

/// How far the intervals between `onsets` are from `ideal` frames: median and largest, in frames.
struct IntervalError {
    double median = 0;
    double worst = 0;
};
IntervalError intervalError(const std::vector<qint64> &onsets, double ideal);

} // namespace lumicord::test
