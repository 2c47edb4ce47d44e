// beatkeeper: the metronome player. Lumicord starts it with the path of a private local socket.

#include "beatkeeper/AppState.h"
#include "beatkeeper/ClickClock.h"
#include "beatkeeper/ClickEngine.h"
#include "beatkeeper/ClickMixer.h"
#include "beatkeeper/ComSocket.h"
#include "beatkeeper/DrumKitSounds.h"
#include "beatkeeper/LiveAudioOutput.h"
#include "beatkeeper/PacedRenderer.h"
#include "beatkeeper/RenderWatch.h"
#include "beatkeeper/SoundKeeper.h"
#include "beatkeeper/WavFileWriter.h"
#include "beatkeeper/myThread.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace lumicord;

namespace {

// The rate asked of the sound device; one that plays at a rate of its own is followed.
constexpr int kSampleRate = 44100;
// How often the sound device's progress is looked at.
constexpr int kWatchMilliseconds = 50;

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    // Only async-signal-safe work here: the event loop does the rest. The write never blocks (a
    // full pipe already holds a wake-up), and errno is left as the interrupted code had it.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool setTerminationAction(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

bool installTerminationHandlers()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return false;
    return setTerminationAction(onTerminationSignal);
}

void say(const QString &text)
{
    std::fprintf(stderr, "beatkeeper: %s\n", qPrintable(text));
}

/// Logs, once, how often the sound server fell behind since the last time and the latency the
/// stream asks for now. It is not meant for the user: nothing was lost that the larger buffer
/// does not now cover, and a sound that stops is said separately.
void logUnderruns(const PulseOutput::Underruns &now, PulseOutput::Underruns &logged)
{
    const qint64 reported = now.reported - logged.reported;
    const qint64 late = now.late - logged.late;
    if (reported + late > 0)
        std::fprintf(stderr,
                     "beatkeeper: underruns: %lld in this run (%lld told by the sound server, %lld late requests); "
                     "latency %d ms\n",
                     static_cast<long long>(reported + late), static_cast<long long>(reported),
                     static_cast<long long>(late), now.targetMilliseconds);
    logged = now;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("beatkeeper"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays Lumicord's metronome clicks."));
    parser.addHelpOption();
    const QCommandLineOption socketOption(QStringLiteral("socket"),
                                          QStringLiteral("Path of the local socket to listen on."),
                                          QStringLiteral("PATH"));
    const QCommandLineOption wavOption(
        QStringLiteral("wav"),
        QStringLiteral("Render the clicks into this WAV file, in real time, instead of the sound card."),
        QStringLiteral("FILE"));
    parser.addOption(socketOption);
    parser.addOption(wavOption);
    parser.process(app);
    if (!parser.isSet(socketOption)) {
        say(QStringLiteral("--socket PATH is required"));
        return 2;
    }

    if (!installTerminationHandlers()) {
        say(QStringLiteral("cannot install signal handlers"));
        return 1;
    }
    QSocketNotifier terminationNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&terminationNotifier, &QSocketNotifier::activated, &app, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });

    SteadyClickClock clock;
    AppState state;
    if (!state.Initialize(AppState::defaultSettings()))
        return 0;

    // Listen first, so that Lumicord can connect while the sound is being set up. Without a
    // socket no heartbeat comes, and the idle watchdog ends the program.
    ComSocket mySocket(state, clock);
    QObject::connect(&mySocket, &ComSocket::peerRefused, &app,
                     [](const QString &reason) { say(QStringLiteral("refused ") + reason); });
    QObject::connect(&mySocket, &ComSocket::quitMessageReceived, &app, &QCoreApplication::quit);
    const QString socketPath = parser.value(socketOption);
    if (!mySocket.listen(socketPath))
        say(QStringLiteral("cannot listen at %1: %2").arg(socketPath, mySocket.errorString()));

    silenceFluidSynthLog();
    int sampleRate = kSampleRate;
    QString soundError;
    std::unique_ptr<DrumKitSounds> sounds =
        DrumKitSounds::load(DrumKitSounds::defaultSoundFontPath(), sampleRate, &soundError);
    auto mixer = std::make_unique<ClickMixer>(sampleRate, sounds.get());
    std::unique_ptr<WavFileWriter> wav;
    std::unique_ptr<LiveAudioOutput> live;
    std::unique_ptr<SoundKeeper> keeper;
    if (parser.isSet(wavOption)) {
        wav = std::make_unique<WavFileWriter>(parser.value(wavOption), sampleRate);
        if (!wav->open()) {
            say(QStringLiteral("cannot write %1: %2").arg(parser.value(wavOption), wav->errorString()));
            return 1;
        }
    } else if (sounds) {
        // The user's sound server first: its stream is the clicks' clock, and it is opened again
        // whenever it stops.
        keeper = std::make_unique<SoundKeeper>(*mixer, say);
        const SoundKeeper::Opened opened = keeper->open();
        if (opened == SoundKeeper::Opened::NotAnswering)
            say(QStringLiteral("the sound device does not answer: the clicks play silently until it does"));
        if (opened == SoundKeeper::Opened::NoServer) {
            keeper.reset();
            bool stalled = false;
            live = LiveAudioOutput::open(*mixer, &stalled);
            // A device that plays at a rate of its own would play every click fast or slow, and
            // the grid with them: the sounds and the grid are made again at the rate it really plays.
            const int deviceRate = live ? live->measureSampleRate() : 0;
            if (deviceRate != 0 && deviceRate != sampleRate) {
                live.reset();
                sampleRate = deviceRate;
                sounds = DrumKitSounds::load(DrumKitSounds::defaultSoundFontPath(), sampleRate, &soundError);
                mixer = std::make_unique<ClickMixer>(sampleRate, sounds.get());
                if (sounds)
                    live = LiveAudioOutput::open(*mixer, &stalled);
            }
            if (sounds && !live && stalled)
                say(QStringLiteral("the sound device does not answer: the clicks play silently"));
            // No server yet, and no card of our own: one may start later (early in a login, or
            // while it restarts), and is looked for until it does.
            if (sounds && !live && !stalled) {
                say(QStringLiteral("no sound device: the clicks play silently until a sound server starts"));
                keeper = std::make_unique<SoundKeeper>(*mixer, say);
                keeper->waitForServer();
            }
        }
    }
    if (!sounds)
        say(QStringLiteral("%1: the clicks play silently").arg(soundError));
    // Without a sound card the timeline still advances in real time, into the file or nowhere.
    std::unique_ptr<PacedRenderer> paced;
    if (!live && !keeper) {
        paced = std::make_unique<PacedRenderer>(*mixer, wav.get());
        paced->start();
    }

    // A sound device that stops asking for sound (its server stalled or gone) would hold the
    // clicks for good: the server's stream is opened again, or a device of our own is given up
    // for the paced renderer, silently, so that the grid and the watchdogs go on.
    RenderWatch watch;
    QTimer watchTimer;
    PulseOutput::Underruns underrunsLogged;
    bool wasRunning = false;
    if (keeper) {
        QObject::connect(&watchTimer, &QTimer::timeout, &app, [&] {
            keeper->check(clock.nowMicroseconds());
            const bool running = state.metronomeRunning();
            if (wasRunning && !running)
                logUnderruns(keeper->underruns(), underrunsLogged);
            wasRunning = running;
        });
        watchTimer.start(kWatchMilliseconds);
    } else if (live) {
        QObject::connect(&watchTimer, &QTimer::timeout, &app, [&] {
            if (!watch.stalled(mixer->renderPosition(), clock.nowMicroseconds()))
                return;
            if (!live->detach()) {
                watch = RenderWatch(); // it is rendering right now: not stalled after all
                return;
            }
            watchTimer.stop();
            say(QStringLiteral("the sound device stopped playing: the clicks go on silently"));
            paced = std::make_unique<PacedRenderer>(*mixer, nullptr);
            paced->start();
        });
        watchTimer.start(kWatchMilliseconds);
    }

    state.setLastHeartBeatTime(clock.nowMicroseconds());
    // The clicks are queued far enough ahead that a stream whose buffer has grown to the largest
    // latency, and then run dry, finds them all queued when it asks for the whole buffer at once.
    ClickEngine::Timing timing;
    timing.lookaheadMilliseconds += LatencyLadder::largestMilliseconds();
    ClickEngine engine(state, clock, *mixer, timing);
    myThread theThread(engine);
    // The click loop ends when a watchdog fires: the program ends with it.
    QObject::connect(&theThread, &QThread::finished, &app, &QCoreApplication::quit);
    theThread.start(QThread::TimeCriticalPriority);

    app.exec();

    // From here on a termination signal ends the program at once: the loop that read the signal
    // pipe has ended.
    setTerminationAction(SIG_DFL);
    watchTimer.stop();
    mySocket.close(); // the socket goes first, whatever the sound device does
    state.setQuitMessageReceived(); // ends the click loop at its next turn
    theThread.wait();
    if (keeper) {
        keeper->close();
        logUnderruns(keeper->underruns(), underrunsLogged);
    }
    if (live && !live->close(LiveAudioOutput::kCloseWaitMilliseconds)) {
        // The device's thread is stuck in a stalled sound server: nothing of ours waits on it.
        say(QStringLiteral("the sound device does not answer: leaving without closing it"));
        std::fflush(stderr);
        ::_exit(0);
    }
    live.reset();
    if (paced)
        paced->stop();
    // A render that failed (a full disk, a folder gone) leaves no file, and ends in failure.
    if (wav && !wav->finish()) {
        say(QStringLiteral("cannot write %1: %2").arg(parser.value(wavOption), wav->errorString()));
        return 1;
    }
    return 0;
}
