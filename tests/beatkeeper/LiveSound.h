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
/// PULSE_SERVER once it is prepared or started.
class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    /// Points the clients of this process and its children at the server before it starts.
    bool prepare(QString *why);
    /// Starts the server and waits until it answers; false, with the reason, when it cannot.
    bool start(QString *why);
    /// Ends the server at once (SIGKILL), as a crash would.
    void kill();
    /// Holds the whole server (SIGSTOP) or lets it go on (SIGCONT).
    void suspend();
    void resume();

    /// Adds a null sink of that name, beside the one every client plays to.
    static bool addSink(const QString &name);

    /// Suspends the null sink (as `pactl suspend-sink` does) or lets it play again.
    static bool suspendSink(bool suspended);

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
    /// Records `monitor`, the null sink's monitor when none is given.
    explicit MonitorRecorder(QString monitor = QString());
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
    QString mMonitor;
    void *mStream = nullptr; // pa_simple
    std::thread mThread;
    std::atomic<qint64> mStopAt{0};
    mutable std::mutex mMutex;
    std::vector<float> mSamples;
    std::vector<Piece> mPieces;
};

/// The load of a busy machine, while it lives: per core, processes spinning on arithmetic and
/// processes copying large buffers back and forth (the memory traffic a build or a browser makes,
/// which shows faults that pure arithmetic does not), all at ordinary priority. The processes end
/// with it, and also when this process ends in any other way (a failed test, a timeout's kill).
class MachineLoad {
public:
    /// The processes run at `niceness`: on a machine shared with others, a load that yields.
    MachineLoad(int busyPerCore, int copiersPerCore, int niceness = 0);
    ~MachineLoad();
    MachineLoad(const MachineLoad &) = delete;
    MachineLoad &operator=(const MachineLoad &) = delete;

    /// What the load is, for a report: "2 busy processes and 1 memory copier on each of 8 cores".
    QString describe() const;

    /// The machine's load average over the last minute.
    static double loadAverage();

private:
    int mBusyPerCore;
    int mCopiersPerCore;
    std::vector<int> mProcesses;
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
    /// Waits, with heartbeats, until it has said `text` on stderr; false when it has not in
    /// `milliseconds`.
    bool waitForSaying(const QByteArray &text, int milliseconds);
    /// Sends "Quit" and waits for it to end; what it wrote on stderr.
    QByteArray quit();

private:
    QTemporaryDir mFolder;
    QProcess mProcess;
    int mSocket = -1;
    qint64 mLastHeartbeat = 0;
    QByteArray mSaid; // its stderr, read so far
};

/// The rendered click that the live tests play: the default note at one velocity for every click.
std::vector<float> referenceClick(int velocity, QString *why);

/// Where the clicks begin in `recording`: the peaks of its cross-correlation with the start of
/// `click`, at least half of the click's own, at least `minimumGap` frames apart.
std::vector<qint64> findClicks(const std::vector<float> &recording, const std::vector<float> &click,
                               qint64 minimumGap);

/// What became of the clicks due between the first and the last click found, slot by slot on
/// the grid that passes through the first: a slot holds a click found there, a damaged one (a
/// sound whose peak is under a quarter of the clicks' median peak, or one the search did not
/// take for a click) or nothing.
struct ClickTally {
    qint64 due = 0; // clicks due, from the first found to the last
    qint64 missing = 0;
    qint64 cut = 0;
    double lowestPeak = 0; // of the quietest slot, against the median peak
};
ClickTally tallyClicks(const std::vector<float> &recording, const std::vector<qint64> &onsets, double interval,
                       const std::vector<float> &click);

/// The latency beatkeeper logged last ("underruns: ... latency 150 ms"); its first step when it
/// logged none.
int loggedLatencyMilliseconds(const QByteArray &said);
/// What beatkeeper said to the user: its stderr without the lines of its log.
QByteArray withoutLog(const QByteArray &said);

/// How far the intervals between `onsets` are from `ideal` frames: median and largest, in frames.
struct IntervalError {
    double median = 0;
    double worst = 0;
};
IntervalError intervalError(const std::vector<qint64> &onsets, double ideal);

} // namespace lumicord::test
