/*
 * Drives `ComSocket` over real Unix sockets, with the test playing the other program. A `Fixture`
 * holds the listening socket and the `AppState` it changes, and a `Peer` connects to it and sends
 * raw bytes. Both ends live in one thread, so the server side moves on only while the event loop
 * runs. That is why results are awaited with `QTRY_` macros or `qWait` after sending.
 */
#include "beatkeeper/AppState.h"
#include "beatkeeper/ClickClock.h"
#include "beatkeeper/ComSocket.h"

#include "TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumicord;

namespace {

sockaddr_un addressOf(const QString &path)
{
    // Zeroed first, so that the path, copied without its terminator, is still followed by a zero
    // byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    return address;
}

/// Lumicord's side of the link, as a plain blocking socket.
class Peer {
public:
    explicit Peer(const QString &path) : mFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const sockaddr_un address = addressOf(path);
        // For a Unix socket this succeeds as soon as the system has queued the connection, before
        // the server accepts it. Tests that need the server to know the peer wait for
        // `peerConnected()` as well.
        mConnected = ::connect(mFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~Peer() { close(); }

    bool connected() const { return mConnected; }
    /// False when the other end has already closed the connection.
    bool send(const QByteArray &bytes) const
    {
        // `MSG_NOSIGNAL` turns a closed connection into an error result. Without it, SIGPIPE would
        // end the whole test program.
        return ::send(mFd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    /// True once the other end has closed the connection (checked without waiting).
    bool closedByServer() const
    {
        char byte;
        // A result of 0 is an orderly end. ECONNRESET is what Linux reports when the server closed
        // with bytes from this side still unread. An open but silent connection gives EAGAIN,
        // hence false.
        const ssize_t n = ::recv(mFd, &byte, 1, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }
    void close()
    {
        // The descriptor is replaced by -1, so the destructor does nothing after an explicit
        // `close()` and cannot close a number that has since been reused.
        if (mFd >= 0)
            ::close(std::exchange(mFd, -1));
    }

private:
    int mFd;
    bool mConnected = false;
};

/// The socket under test, in a private folder of its own.
struct Fixture {
    Fixture()
    {
        state.Initialize(AppState::defaultSettings());
    }
    QString path() const { return folder.filePath(QStringLiteral("beatkeeper.socket")); }

    // The order matters: members are destroyed from last to first, so the socket goes before the
    // state and clock it was built with, and the folder holding its file goes last.
    QTemporaryDir folder;
    SteadyClickClock clock;
    AppState state;
    ComSocket socket{state, clock};
};

} // namespace

class ComSocketTest : public QObject {
    Q_OBJECT
private slots:
    void socketFileIsPrivate();
    void replacesSocketOfEarlierRun();
    void leavesOtherFilesAlone();
    void messagesSplitAcrossReads();
    void unterminatedMessageWhenPeerCloses();
    void unterminatedMessageWhenPeerGoesQuiet();
    void nothingAfterQuit();
    void onePeerAtATime();
    void peerCheck_data();
    void peerCheck();
    void refusesAnotherUser();
};

void ComSocketTest::socketFileIsPrivate()
{
    Fixture f;
    QVERIFY2(f.socket.listen(f.path()), qPrintable(f.socket.errorString()));
    struct stat st{};
    // `lstat` looks at the entry itself, so a symbolic link to a socket would not pass.
    QCOMPARE(::lstat(QFile::encodeName(f.path()).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QCOMPARE(st.st_uid, ::geteuid());
}

void ComSocketTest::replacesSocketOfEarlierRun()
{
    Fixture f;
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = addressOf(f.path());
        // Binding creates the socket file. While it exists, another bind to the same path fails,
        // so `listen` has to clear it away first.
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd); // the file stays, as after a crash
    }
    QVERIFY2(f.socket.listen(f.path()), qPrintable(f.socket.errorString()));
    Peer peer(f.path());
    QVERIFY(peer.connected());
    QTRY_VERIFY(f.state.peerConnected());
}

void ComSocketTest::leavesOtherFilesAlone()
{
    Fixture f;
    QFile file(f.path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("user data");
    file.close();
    // Only a leftover socket may be replaced. Here `listen` must fail, say why, and leave the
    // content as it was.
    QVERIFY(!f.socket.listen(f.path()));
    QVERIFY(f.socket.errorString().contains(QLatin1String("not a socket")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("user data"));
}

void ComSocketTest::messagesSplitAcrossReads()
{
    Fixture f;
    QVERIFY(f.socket.listen(f.path()));
    Peer peer(f.path());
    QVERIFY(peer.connected());
    QTRY_VERIFY(f.state.peerConnected());
    QVERIFY(peer.send("Pit"));
    // Running the event loop between sends lets the server read each piece by itself. Sent back to
    // back, the pieces could arrive joined and the split would go untested.
    QTest::qWait(20);
    QVERIFY(peer.send("ch,40\rSta"));
    QTest::qWait(20);
    QVERIFY(peer.send("rt,0\r"));
    // `Start` is the last message, so once it has taken effect the pitch sent before it has been
    // applied too.
    QTRY_VERIFY(f.state.metronomeRunning());
    QCOMPARE(f.state.settings().Pitch, 40);
    peer.close();
    QTRY_VERIFY(!f.state.peerConnected());
}

void ComSocketTest::unterminatedMessageWhenPeerCloses()
{
    Fixture f;
    QSignalSpy quit(&f.socket, &ComSocket::quitMessageReceived);
    QVERIFY(f.socket.listen(f.path()));
    Peer peer(f.path());
    QVERIFY(peer.send("Stop,0\rQuit,0"));
    // The close may come before the server has even accepted the connection. The bytes sent are
    // still delivered, and the end of the connection completes `Quit,0`.
    peer.close();
    QTRY_COMPARE(quit.count(), 1);
    QVERIFY(f.state.QuitMessageReceived());
}

void ComSocketTest::unterminatedMessageWhenPeerGoesQuiet()
{
    Fixture f;
    QVERIFY(f.socket.listen(f.path()));
    Peer peer(f.path());
    QVERIFY(peer.send("Start,0"));
    // No carriage return and no close follow, so the message can only be taken because the peer
    // stays silent. The check after it shows that the connection survives this.
    QTRY_VERIFY(f.state.metronomeRunning());
    QVERIFY(!peer.closedByServer());
}

void ComSocketTest::nothingAfterQuit()
{
    Fixture f;
    QSignalSpy quit(&f.socket, &ComSocket::quitMessageReceived);
    QVERIFY(f.socket.listen(f.path()));
    Peer peer(f.path());
    // Sent in one piece, so the messages after the first `Quit` are probably already in hand when
    // it is handled.
    QVERIFY(peer.send("Quit,0\rStart,0\rQuit,0\r"));
    QTRY_COMPARE(quit.count(), 1);
    // Leaves time for a wrong second signal or a start to show up before checking that there was
    // none.
    QTest::qWait(20);
    QCOMPARE(quit.count(), 1);
    QVERIFY(!f.state.metronomeRunning());
}

void ComSocketTest::onePeerAtATime()
{
    Fixture f;
    QSignalSpy refused(&f.socket, &ComSocket::peerRefused);
    QVERIFY(f.socket.listen(f.path()));
    Peer first(f.path());
    QTRY_VERIFY(f.state.peerConnected());

    Peer second(f.path());
    QVERIFY(second.connected()); // the system accepts it; beatkeeper then closes it
    second.send("Start,0\r"); // may find the connection closed already
    QTRY_COMPARE(refused.count(), 1);
    QTRY_VERIFY(second.closedByServer());
    QTest::qWait(20);
    QVERIFY(!f.state.metronomeRunning());

    QVERIFY(first.send("Heartbeat,0\r"));
    first.close();
    // The place is free only once the server has noticed the close. A third peer that came earlier
    // could be refused like the second.
    QTRY_VERIFY(!f.state.peerConnected());
    Peer third(f.path());
    QVERIFY(third.send("Start,0\r"));
    QTRY_VERIFY(f.state.metronomeRunning());
    QVERIFY(f.state.peerConnected());
}

void ComSocketTest::peerCheck_data()
{
    QTest::addColumn<int>("peer"); // -1: unknown
    QTest::addColumn<int>("own");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("same user") << 1000 << 1000 << true;
    QTest::newRow("root and the user both") << 0 << 0 << true;
    QTest::newRow("another user") << 1001 << 1000 << false;
    // No exception for root: the ids must be equal, and an unknown one is refused as well.
    QTest::newRow("root is another user too") << 0 << 1000 << false;
    QTest::newRow("user unknown") << -1 << 1000 << false;
}

void ComSocketTest::peerCheck()
{
    QFETCH(int, peer);
    QFETCH(int, own);
    QFETCH(bool, allowed);
    // The table writes an unknown user as -1, which becomes an empty optional here.
    const std::optional<uid_t> peerUid = peer < 0 ? std::nullopt : std::optional(uid_t(peer));
    QCOMPARE(isAllowedPeer(peerUid, uid_t(own)), allowed);
}

void ComSocketTest::refusesAnotherUser()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to connect as another user");
    constexpr uid_t kNobody = 65534;
    Fixture f;
    QSignalSpy refused(&f.socket, &ComSocket::peerRefused);
    QVERIFY(f.socket.listen(f.path()));
    // Open the way for the other user here, so that the refusal is beatkeeper's own check.
    QVERIFY(::chmod(QFile::encodeName(f.folder.path()).constData(), 0711) == 0);
    QVERIFY(::chmod(QFile::encodeName(f.path()).constData(), 0666) == 0);

    // Worked out before the fork because `addressOf` uses Qt, which the child must not touch.
    const sockaddr_un address = addressOf(f.path());
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Only system calls here: the child of a threaded process must not touch Qt.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            ::_exit(4);
        const char message[] = "Start,0\rQuit,0\r";
        [[maybe_unused]] const ssize_t sent = ::send(fd, message, sizeof message - 1, MSG_NOSIGNAL);
        char byte;
        const ssize_t n = ::read(fd, &byte, 1);
        ::_exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 5); // 0: beatkeeper closed it
    }
    int status = 0;
    // Waits by polling with the event loop running. A blocking `waitpid` would hang: the child
    // waits for the server to close its connection, and the server runs in this thread.
    if (!QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        QFAIL("the connection of the other user was kept open");
    }
    QVERIFY(WIFEXITED(status));
    // Tells the cases apart: 3 means the child could not change user, 4 that it could not connect,
    // 5 that its connection was not closed.
    QCOMPARE(WEXITSTATUS(status), 0);
    QTRY_COMPARE(refused.count(), 1);
    QCOMPARE(refused.first().first().toString(), QStringLiteral("a connection from user id 65534"));
    QVERIFY(!f.state.metronomeRunning());
    QVERIFY(!f.state.QuitMessageReceived());
    QVERIFY(!f.state.peerConnected());
}

LUMICORD_TEST_MAIN_CORE(ComSocketTest)
#include "tst_socket.moc"
