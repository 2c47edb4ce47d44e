#pragma once

// A main window on fake ports whose metronome link starts a stand-in for beatkeeper, while the
// test itself serves the socket and keeps every byte it receives.

#include "metronome/MetronomeController.h"
#include "metronome/MetronomeLink.h"
#include "metronome/MetronomeWindow.h"
#include "library/PathRepointer.h"
#include "library/SongRiffDatabase.h"
#include "platform/fakes/FakePorts.h"
#include "platform/ports/QtClock.h"
#include "shell/CanvasToggleButton.h"
#include "shell/PictureStore.h"
#include "shell/ToolbarPictures.h"
#include "shell/Window1.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

namespace lumicord::test {

/// The program that stands in for beatkeeper.
inline QString standInPlayer()
{
    return QStringLiteral(STAND_IN_PLAYER);
}

/// Plays beatkeeper's part of the socket: takes the one connection, keeps what arrives and, like
/// beatkeeper, ends the player's process on "Quit".
class FakePlayerSocket {
public:
    explicit FakePlayerSocket(MetronomeLink &link)
        : mLink(link)
    {
        QObject::connect(&mServer, &QLocalServer::newConnection, &mServer, [this] {
            mPeer = mServer.nextPendingConnection();
            QObject::connect(mPeer, &QLocalSocket::readyRead, &mServer, [this] { read(); });
        });
    }

    bool listen() { return mServer.listen(mLink.socketPath()); }
    bool connected() const { return mPeer != nullptr; }

    /// Every byte received.
    QByteArray received() const { return mReceived; }
    /// The bytes received without the heartbeats, which come every second.
    QByteArray messages() const { return QByteArray(mReceived).replace("Heartbeat,0\r", ""); }
    /// Ends the connection, as a player that went away does.
    void dropConnection()
    {
        if (mPeer)
            mPeer->abort();
    }
    /// Forgets what was received so far.
    void clear() { mReceived.clear(); }

private:
    void read()
    {
        mReceived += mPeer->readAll();
        if (mReceived.contains("Quit,0\r") && mLink.processId() != 0)
            ::kill(pid_t(mLink.processId()), SIGTERM);
    }

    MetronomeLink &mLink;
    QLocalServer mServer;
    QLocalSocket *mPeer = nullptr;
    QByteArray mReceived;
};

struct MetronomeFixture {
    /// A window on fake ports; with `realClock` its clock is the system's, for runs against the
    /// real beatkeeper.
    explicit MetronomeFixture(bool realClock = false)
    {
        if (realClock)
            fakes.ports.clock = std::make_unique<QtClock>();
        addToolbarPictures(pictures);
        window = std::make_unique<Window1>(Window1Services{fakes.ports, database, repointer, pictures});
        link().setProgram(standInPlayer());
        player = std::make_unique<FakePlayerSocket>(link());
    }

    Window1 &w() { return *window; }
    MetronomeController &metronome() { return window->metronome(); }
    MetronomeLink &link() { return metronome().metronomeSocket(); }
    MetronomeWindow *metronomeWindow() { return w().state().theMetronomeWindow; }
    CanvasToggleButton &button() { return *w().controls().MetronomeButton; }

    /// Starts the stand-in, serves its socket and connects at once instead of a few seconds later.
    bool startConnected()
    {
        metronome().SetupMetronome();
        if (!player->listen())
            return false;
        w().controls().metronomeInitializationTimer->stop();
        metronome().metronomeInitializationTimer_Action();
        return QTest::qWaitFor([&] { return link().isConnected() && player->connected(); }, 10000);
    }

    /// Clicks the toolbar's metronome button, long enough after any earlier click.
    void clickMetronomeButton()
    {
        if (!realClock())
            fakes.clock.advance(1'000'000);
        const QPoint at = button().rect().center();
        QTest::mousePress(&button(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(&button(), Qt::LeftButton, {}, at);
    }

    /// Lets the fake clock run until the opening burst of the metronome window is out.
    bool waitForBurst()
    {
        return QTest::qWaitFor([&] {
            if (!realClock())
                fakes.clock.advance(1000);
            return metronomeWindow() && metronomeWindow()->Initialized == 1;
        }, 10000);
    }

    bool realClock() const { return dynamic_cast<QtClock *>(fakes.ports.clock.get()) != nullptr; }

    FakePorts fakes = makeFakePorts();
    SongRiffDatabase database;
    PathRepointer repointer;
    PictureStore pictures;
    std::unique_ptr<Window1> window;
    std::unique_ptr<FakePlayerSocket> player;
};

} // namespace lumicord::test
