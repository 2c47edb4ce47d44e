#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

class QLocalSocket;

namespace lumicord {

/// Lumicord's end of the link to beatkeeper, the metronome player: it starts beatkeeper from
/// beside the program with the path of a private socket, connects to that socket and writes
/// whole messages to it; it never reads. When it goes it makes sure beatkeeper has ended and
/// removes the socket and its folder.
class MetronomeLink : public QObject {
    Q_OBJECT
public:
    /// Why beatkeeper is not running.
    enum class Problem {
        None,        ///< running, or never started
        NotFound,    ///< no program at program()
        CannotStart, ///< the folder or the process could not be made
        Ended,       ///< it ended without being told to quit
    };

    /// The environment variable naming a WAV file that beatkeeper is to render the clicks into
    /// instead of playing them (for machines without sound).
    static constexpr const char *WavFileVariable = "LUMICORD_METRONOME_WAV";
    /// The name of the socket in the link's private folder.
    static constexpr const char *SocketName = "beatkeeper.socket";

    explicit MetronomeLink(QObject *parent = nullptr);
    /// Ends beatkeeper if it still runs and removes the socket and the folder (see close()).
    ~MetronomeLink() override;

    /// beatkeeper beside the running program.
    static QString defaultProgram();
    /// The program started by launch(); defaultProgram() unless set.
    QString program() const { return mProgram; }
    void setProgram(const QString &path) { mProgram = path; }
    /// The WAV file handed to beatkeeper with --wav; empty (the sound card) unless the
    /// environment or the caller names one.
    QString wavFile() const { return mWavFile; }
    void setWavFile(const QString &path) { mWavFile = path; }

    /// Starts beatkeeper unless it runs: makes the private folder on first use and starts the
    /// program with "--socket PATH" (and "--wav FILE"). Returns false, with problem() set, when
    /// nothing could be started; a start that fails later shows in problem() too.
    bool launch();
    /// The one connection attempt of this launch. Its outcome shows in isConnected().
    void connectToPlayer();
    /// Writes one whole message when connected; nothing otherwise.
    void write(const QByteArray &message);
    /// Tells beatkeeper to quit ("Quit,0"), connected or not; its end is then no problem.
    void quit();
    /// Makes sure beatkeeper has ended: when it was told to quit over the connection it has a
    /// moment to end by itself, then it is terminated. Removes the socket and the folder.
    void close();

    bool isRunning() const;
    bool isConnected() const;
    /// True from a launch until its connection attempt has been made.
    bool connectionPending() const { return mConnectionPending; }

    Problem problem() const { return mProblem; }
    /// What went wrong, in words for the user (a path, a system error, an exit status).
    QString problemDetail() const { return mProblemDetail; }

    /// The private folder; empty before the first launch.
    QString folder() const { return mFolder; }
    /// The socket beatkeeper listens on; empty before the first launch.
    QString socketPath() const;
    /// beatkeeper's process id; 0 when it is not running.
    qint64 processId() const;

private:
    bool makeFolder();
    void removeFolder();
    void setProblem(Problem problem, const QString &detail);
    void processEnded(int exitCode, QProcess::ExitStatus status);
    void processFailed(QProcess::ProcessError error);

    QString mProgram;
    QString mWavFile;
    QString mFolder;
    QProcess *mProcess = nullptr;
    QLocalSocket *mSocket = nullptr;
    bool mConnectionPending = false;
    bool mQuitSent = false;
    bool mQuitDelivered = false;
    Problem mProblem = Problem::None;
    QString mProblemDetail;
};

} // namespace lumicord
