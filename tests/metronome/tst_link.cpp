/*
 * Starts a player process through the metronome's link and checks the process from outside: its
 * arguments, its private folder, the heartbeat, the quit message and what is left on disk. Three
 * of the tests run the fixture's own player, one runs the real beatkeeper and one names a program
 * that does not exist. SetupMetronome launches the process, a single-shot timer connects to it
 * later, and closing the main window is refused at first and ends in quitRequested. Tests that
 * check for leftovers hold the fixture by pointer, copy the process ID and paths out of the link,
 * destroy the fixture and only then look.
 */
#include "MetronomeFixture.h"

#include "library/Preferences.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace lumicord;
using test::MetronomeFixture;

namespace {

// The arguments the stand-in was started with, once it has written them down.
QStringList standInArguments(const QString &file)
{
    // Failures come back as marker strings rather than an empty list, so the caller's QCOMPARE
    // prints what went wrong next to the expected arguments.
    QStringList arguments;
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(file); }, 10000))
        return {QStringLiteral("<never started>")};
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    // One argument stands on each line. Skipping empty parts drops the piece after a final
    // newline, so "a\nb\n" gives two entries, not three.
    arguments = QString::fromLocal8Bit(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // With the file gone, a later call has to wait for a new start and cannot read these arguments
    // again.
    QFile::remove(file);
    return arguments;
}

bool processRuns(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process exists. The test for a positive
    // ID matters because kill with 0 addresses the caller's own process group and would succeed
    // for a link that has no process. A child that has exited but has not been reaped still counts
    // as running, so a false result also shows that it was reaped.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class LinkTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so preferences stored by
    // one do not carry over to the next.
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void startsThePlayerWithAPrivateSocket_data();
    void startsThePlayerWithAPrivateSocket();
    void heartbeatsThenQuitsAndLeavesNothingBehind();
    void endsAPlayerThatNeverHeardQuit();
    void missingPlayerIsToldOnceAndTheRestWorks();
    void endedPlayerIsToldAndStartedAgain();
};

// An empty "wav" means that no WAV file is asked for, and the arguments must then hold no "--wav"
// at all.
void LinkTest::startsThePlayerWithAPrivateSocket_data()
{
    QTest::addColumn<bool>("runtimeFolder");
    QTest::addColumn<QString>("wav");
    QTest::newRow("runtime folder, sound card") << true << QString();
    QTest::newRow("runtime folder, WAV file") << true << QStringLiteral("clicks.wav");
    QTest::newRow("no runtime folder") << false << QString();
}

void LinkTest::startsThePlayerWithAPrivateSocket()
{
    QFETCH(bool, runtimeFolder);
    QFETCH(QString, wav);
    // Kept because the environment belongs to the whole process: the row without a runtime folder
    // removes the variable, and later rows need it back.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtimeFolder)
        qunsetenv("XDG_RUNTIME_DIR");
    QTemporaryDir scratch;
    const QString argumentsFile = scratch.filePath(QStringLiteral("arguments"));
    // The player inherits its environment when it is launched, so this has to be set before
    // SetupMetronome.
    qputenv("STAND_IN_PLAYER_ARGUMENTS", QFile::encodeName(argumentsFile));
    const QString wavPath = wav.isEmpty() ? QString() : scratch.filePath(wav);
    if (!wav.isEmpty())
        qputenv(MetronomeLink::WavFileVariable, QFile::encodeName(wavPath));
    auto f = std::make_unique<MetronomeFixture>();
    // The variable is set only while the fixture is built. The "--wav" argument expected below
    // therefore depends on the path being picked up during construction, not at launch.
    qunsetenv(MetronomeLink::WavFileVariable);

    f->metronome().SetupMetronome();
    // Put back only after construction and launch, so that the folder is chosen under the row's
    // own setting.
    qputenv("XDG_RUNTIME_DIR", runtime);
    const QString folder = f->link().folder();
    QStringList expected{QStringLiteral("--socket"), QDir(folder).filePath(QStringLiteral("beatkeeper.socket"))};
    if (!wav.isEmpty())
        expected << QStringLiteral("--wav") << wavPath;
    QCOMPARE(standInArguments(argumentsFile), expected);
    qunsetenv("STAND_IN_PLAYER_ARGUMENTS");

    // A fresh folder that only this user may enter, in the runtime folder or the temporary one.
    const QString base = runtimeFolder ? QString::fromLocal8Bit(runtime) : QDir::tempPath();
    QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(base).absoluteFilePath());
    QVERIFY(QFileInfo(folder).fileName().startsWith(QStringLiteral("lumicord-")));
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask 07777 takes in the set-ID and sticky bits as well as the nine permission bits, so
    // the mode must be exactly 0700; 0755 or 01700 would fail.
    QCOMPARE(st.st_mode & 07777, mode_t(0700));

    // The connection is tried once, five seconds on.
    const QTimer *connect = f->w().controls().metronomeInitializationTimer;
    QVERIFY(connect->isActive());
    QVERIFY(connect->isSingleShot());
    QCOMPARE(connect->interval(), 5000);
    QVERIFY(f->link().connectionPending());

    // The ID is read while the link still exists. Seeing the process run first gives the later
    // check its meaning: it was there, and destroying the fixture ended it.
    const qint64 pid = f->link().processId();
    QVERIFY(processRuns(pid));
    f.reset();
    QVERIFY(!processRuns(pid));
    QVERIFY(!QFileInfo::exists(folder));
}

void LinkTest::heartbeatsThenQuitsAndLeavesNothingBehind()
{
    auto f = std::make_unique<MetronomeFixture>();
    QVERIFY(f->startConnected());
    Window1 &w = f->w();
    // Nothing is sent at start but the heartbeat, every second.
    QTRY_COMPARE_WITH_TIMEOUT(f->player->received().left(12), QByteArray("Heartbeat,0\r"), 10000);
    // Empty although a heartbeat has just been seen in received(): messages() leaves heartbeats
    // out, which lets tests compare commands without regard to how many seconds have passed.
    QCOMPARE(f->player->messages(), QByteArray());
    QCOMPARE(w.controls().metronomeHeartBeatTimer->interval(), 1000);
    QVERIFY(!w.controls().metronomeHeartBeatTimer->isSingleShot());

    const QString socket = f->link().socketPath();
    const QString folder = f->link().folder();
    const qint64 pid = f->link().processId();
    // The spy has to be in place before close(). That call returns false because the window puts
    // its closing off until the player has been told, and the signal comes later from the event
    // loop.
    QSignalSpy quit(&w, &Window1::quitRequested);
    QVERIFY(!w.close());
    QTRY_COMPARE_WITH_TIMEOUT(f->player->messages(), QByteArray("Quit,0\r"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
    f.reset();
    QVERIFY(!processRuns(pid));
    QVERIFY(!QFileInfo::exists(socket));
    QVERIFY(!QFileInfo::exists(folder));
}

void LinkTest::endsAPlayerThatNeverHeardQuit()
{
    // The link never came up, so "Quit" reaches nobody: beatkeeper is ended all the same, in
    // good order, so that it completes its WAV file and removes its socket.
    QTemporaryDir scratch;
    const QString wav = scratch.filePath(QStringLiteral("clicks.wav"));
    auto f = std::make_unique<MetronomeFixture>();
    f->link().setProgram(qEnvironmentVariable("LUMICORD_BIN_DIR") + QStringLiteral("/beatkeeper"));
    f->link().setWavFile(wav);
    f->metronome().SetupMetronome();
    // Stops the link's one connection attempt. Were it to fire, "Quit" could be delivered and the
    // other way of ending the player would go untested.
    f->w().controls().metronomeInitializationTimer->stop();
    // beatkeeper serves its socket once it is set up: a second connection is then refused.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(f->link().socketPath()), 30000);
    // The first socket takes the one connection beatkeeper serves. The second connects at the
    // system level and is then dropped, which shows that beatkeeper has reached its event loop and
    // can be ended in good order.
    QLocalSocket served, refused;
    served.connectToServer(f->link().socketPath());
    QVERIFY(served.waitForConnected(10000));
    refused.connectToServer(f->link().socketPath());
    QVERIFY(refused.waitForConnected(10000));
    QTRY_COMPARE_WITH_TIMEOUT(refused.state(), QLocalSocket::UnconnectedState, 60000);
    const qint64 pid = f->link().processId();
    const QString folder = f->link().folder();
    QSignalSpy quit(&f->w(), &Window1::quitRequested);
    QVERIFY(!f->w().close());
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
    QVERIFY(!f->link().isConnected());
    f.reset();
    QVERIFY(!processRuns(pid));
    QVERIFY(!QFileInfo::exists(folder));
    // 44 bytes is the header alone, so a larger file shows that sound data was written too.
    QVERIFY(QFileInfo(wav).size() > 44);
}

void LinkTest::missingPlayerIsToldOnceAndTheRestWorks()
{
    MetronomeFixture f;
    // Has to come before SetupMetronome, which is what tries to launch the program.
    f.link().setProgram(QStringLiteral("/nonexistent/beatkeeper"));
    f.metronome().SetupMetronome();
    QVERIFY(!f.w().controls().metronomeInitializationTimer->isActive());
    QVERIFY(!f.link().isRunning());
    // A failed launch stays silent until the user asks for the metronome; the click below brings
    // the one message.
    QVERIFY(f.fakes.messageDialog.requests().isEmpty());

    f.clickMetronomeButton();
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    const MessageDialogRequest told = f.fakes.messageDialog.requests().first();
    QCOMPARE(told.message, QStringLiteral("The metronome cannot play: its player, beatkeeper, was not found."));
    QVERIFY(told.explanation.contains(QStringLiteral("/nonexistent/beatkeeper")));
    // The window opens all the same; its controls send into the void and Start does nothing.
    QVERIFY(f.metronomeWindow() && f.metronomeWindow()->isVisible());
    QVERIFY(f.button().Value);
    f.metronomeWindow()->controls().Slider2->setValue(100);
    f.metronomeWindow()->SButton_Action();
    QVERIFY(!f.metronomeWindow()->MetronomeRunning);

    // Closing and opening again tries again, and says nothing more.
    f.clickMetronomeButton();
    // The window stays up for a while after the click that closes it, so both the button and the
    // window are waited for before opening again.
    QTRY_VERIFY_WITH_TIMEOUT(!f.button().Value && !f.metronomeWindow()->isVisible(), 10000);
    f.clickMetronomeButton();
    QVERIFY(f.metronomeWindow()->isVisible());
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);

    QSignalSpy quit(&f.w(), &Window1::quitRequested);
    QVERIFY(!f.w().close());
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
}

void LinkTest::endedPlayerIsToldAndStartedAgain()
{
    MetronomeFixture f;
    QVERIFY(f.startConnected());
    const qint64 first = f.link().processId();
    // SIGKILL leaves the process no chance to say goodbye. The fixture's player object holds the
    // other end of the socket, so the connection has to be dropped separately for the link to see
    // both losses.
    QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
    f.player->dropConnection();
    QTRY_VERIFY_WITH_TIMEOUT(!f.link().isRunning() && !f.link().isConnected(), 10000);
    QCOMPARE(f.link().problem(), MetronomeLink::Problem::Ended);
    // Writing to the link that went down is harmless.
    f.metronome().metronomeHeartBeatTimer_Action();

    f.clickMetronomeButton();
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    QVERIFY(f.fakes.messageDialog.requests().first().message.startsWith(
        QStringLiteral("The metronome's player, beatkeeper, had stopped")));
    // The click starts the player anew in the background. The wait also covers the time in which
    // the link has no valid process ID, which processRuns reports as not running.
    QTRY_VERIFY_WITH_TIMEOUT(processRuns(f.link().processId()), 10000);
    QVERIFY(f.link().processId() != first);
    QVERIFY(f.w().controls().metronomeInitializationTimer->isActive());
    QVERIFY(f.link().connectionPending());
    QVERIFY(f.metronomeWindow()->isVisible());
    // The successful restart clears the earlier Ended, so the same loss is not reported again for
    // the new process.
    QCOMPARE(f.link().problem(), MetronomeLink::Problem::None);
}

LUMICORD_TEST_MAIN_WIDGETS(LinkTest)
#include "tst_link.moc"
