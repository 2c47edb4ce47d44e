// beatkeeper: the metronome player. Lumicord starts it with the path of a private local socket.

#include "beatkeeper/AppState.h"
#include "beatkeeper/ClickClock.h"
#include "beatkeeper/ClickEngine.h"
#include "beatkeeper/ClickMixer.h"
#include "beatkeeper/ComSocket.h"
#include "beatkeeper/DrumKitSounds.h"
#include "beatkeeper/LiveAudioOutput.h"
#include "beatkeeper/PacedRenderer.h"
#include "beatkeeper/WavFileWriter.h"
#include "beatkeeper/myThread.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace lumicord;

namespace {

constexpr int kSampleRate = 44100;

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

bool installTerminationHandlers()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

void say(const QString &text)
{
    std::fprintf(stderr, "beatkeeper: %s\n", qPrintable(text));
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
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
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
    QString soundError;
    const std::unique_ptr<DrumKitSounds> sounds =
        DrumKitSounds::load(DrumKitSounds::defaultSoundFontPath(), kSampleRate, &soundError);
    ClickMixer mixer(kSampleRate, sounds.get());
    std::unique_ptr<WavFileWriter> wav;
    std::unique_ptr<LiveAudioOutput> live;
    if (parser.isSet(wavOption)) {
        wav = std::make_unique<WavFileWriter>(parser.value(wavOption), kSampleRate);
        if (!wav->open()) {
            say(QStringLiteral("cannot write %1: %2").arg(parser.value(wavOption), wav->errorString()));
            return 1;
        }
    } else if (sounds) {
        live = LiveAudioOutput::open(mixer);
        if (!live)
            say(QStringLiteral("no sound device: the clicks play silently"));
    }
    if (!sounds)
        say(QStringLiteral("%1: the clicks play silently").arg(soundError));
    // Without a sound card the timeline still advances in real time, into the file or nowhere.
    std::unique_ptr<PacedRenderer> paced;
    if (!live) {
        paced = std::make_unique<PacedRenderer>(mixer, wav.get());
        paced->start();
    }

    state.setLastHeartBeatTime(clock.nowMicroseconds());
    ClickEngine engine(state, clock, mixer);
    myThread theThread(engine);
    // The click loop ends when a watchdog fires: the program ends with it.
    QObject::connect(&theThread, &QThread::finished, &app, &QCoreApplication::quit);
    theThread.start(QThread::TimeCriticalPriority);

    app.exec();

    state.setQuitMessageReceived(); // ends the click loop at its next turn
    theThread.wait();
    live.reset();
    if (paced)
        paced->stop();
    if (wav && !wav->finish())
        say(QStringLiteral("cannot write %1: %2").arg(parser.value(wavOption), wav->errorString()));
    return 0;
}
