/*
 * Serves one local peer at a time from the Qt event loop, driven by two socket notifiers and a
 * single-shot timer. Bytes pass from readPeer() through ParseData() into the message reader, and
 * each message it yields reaches the shared state through apply(). Text still lacking its
 * terminator is applied when the timer fires or the peer closes. Peers are accepted only after
 * listen() has succeeded.
 */
#include "beatkeeper/ComSocket.h"

#include "beatkeeper/AppState.h"
#include "beatkeeper/ClickClock.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <utility>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace lumicord {

namespace {

// Reads errno, so it must run before another call can overwrite it; listen() takes the text before
// it closes the descriptor.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

std::optional<uid_t> peerUserId(int socketFd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool isAllowedPeer(std::optional<uid_t> peerUid, uid_t ownUid)
{
    // An unknown user id is refused, and root gets no exception: with own id 1000, peer id 0 is
    // turned away.
    return peerUid && *peerUid == ownUid;
}

ComSocket::ComSocket(AppState &state, const ClickClock &clock, QObject *parent)
    : QObject(parent), mState(state), mClock(clock)
{
    mUnterminatedTimer.setSingleShot(true);
    mUnterminatedTimer.setInterval(kUnterminatedWaitMilliseconds);
    connect(&mUnterminatedTimer, &QTimer::timeout, this, &ComSocket::applyUnterminated);
}

ComSocket::~ComSocket()
{
    close();
}

void ComSocket::close()
{
    mUnterminatedTimer.stop();
    // Each notifier goes before its descriptor is closed, so none watches a dead number. The
    // exchanges leave null and -1 behind, which makes a second close() harmless.
    delete std::exchange(mPeerNotifier, nullptr);
    delete std::exchange(mListenNotifier, nullptr);
    if (mPeerFd >= 0)
        ::close(std::exchange(mPeerFd, -1));
    if (mListenFd < 0)
        return;
    ::close(std::exchange(mListenFd, -1));
    // Remove the socket file only while it is still the one this program made.
    struct stat st{};
    const QByteArray native = QFile::encodeName(mPath);
    if (::lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == mSocketDevice
        && st.st_ino == mSocketInode)
        ::unlink(native.constData());
}

bool ComSocket::listen(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A length equal to the array is refused too, because the zeroed address must keep one byte to
    // end the path.
    if (native.isEmpty() || std::size_t(native.size()) >= sizeof address.sun_path) {
        mError = QStringLiteral("the socket path \"%1\" is empty or too long").arg(path);
        return false;
    }
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));

    struct stat st{};
    if (::lstat(native.constData(), &st) == 0) {
        // A socket left by an earlier run gives way; anything else is not ours to remove.
        if (!S_ISSOCK(st.st_mode)) {
            mError = QStringLiteral("\"%1\" exists and is not a socket").arg(path);
            return false;
        }
        ::unlink(native.constData());
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        mError = systemError();
        return false;
    }
    // The file is made without group or other access, so that it is never open to them even briefly.
    const mode_t oldMask = ::umask(0177);
    // The mask belongs to the whole process, so it is put back right after the bind that needs it.
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::umask(oldMask);
    if (bound != 0 || ::chmod(native.constData(), 0600) != 0 || ::listen(fd, 4) != 0
        || ::lstat(native.constData(), &st) != 0) {
        mError = systemError();
        ::close(fd);
        return false;
    }
    mPath = path;
    mListenFd = fd;
    // Device and inode identify the file for close(), since the path alone could by then name
    // another one.
    mSocketDevice = st.st_dev;
    mSocketInode = st.st_ino;
    mListenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(mListenNotifier, &QSocketNotifier::activated, this, &ComSocket::acceptPeers);
    return true;
}

void ComSocket::acceptPeers()
{
    for (;;) {
        const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // Neither error says anything about the next waiting connection, so the loop goes on;
            // with none left, accept4() fails with EAGAIN and the loop ends.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        const std::optional<uid_t> peer = peerUserId(fd);
        if (!isAllowedPeer(peer, ::geteuid())) {
            ::close(fd);
            emit peerRefused(peer ? QStringLiteral("a connection from user id %1").arg(*peer)
                                  : QStringLiteral("a connection from an unknown user"));
            continue;
        }
        if (mPeerFd >= 0) {
            ::close(fd);
            emit peerRefused(QStringLiteral("a second connection while Lumicord is connected"));
            continue;
        }
        mPeerFd = fd;
        // A fresh reader keeps text left by an earlier peer from joining this one's first message.
        mReader = MetronomeMessageReader();
        mPeerNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(mPeerNotifier, &QSocketNotifier::activated, this, &ComSocket::readPeer);
        mState.setPeerConnected(true);
    }
}

void ComSocket::readPeer()
{
    char buffer[4096];
    // A bounded number of reads per wake-up, so that a flood cannot hold up the event loop.
    for (int reads = 0; reads < 16 && mPeerFd >= 0; ++reads) {
        // Sixteen reads take at most 65536 bytes; whatever remains wakes the notifier again.
        const ssize_t n = ::recv(mPeerFd, buffer, sizeof buffer, 0);
        if (n > 0) {
            ParseData(QByteArrayView(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        closePeer(); // end of stream or a broken connection
        return;
    }
}

void ComSocket::ParseData(QByteArrayView delivery)
{
    for (const MetronomeMessage &message : mReader.feed(delivery))
        apply(message);
    // Starting a running timer restarts it: pieces arriving at 0 and 40 ms are applied at 90 ms,
    // not at 50.
    if (mReader.hasUnterminated())
        mUnterminatedTimer.start();
    else
        mUnterminatedTimer.stop();
}

void ComSocket::closePeer()
{
    // The last text is applied while the state still shows the peer as connected.
    applyUnterminated();
    mPeerNotifier->setEnabled(false);
    // readPeer() runs inside this notifier's own signal, so deletion waits for the event loop.
    mPeerNotifier->deleteLater();
    mPeerNotifier = nullptr;
    ::close(mPeerFd);
    mPeerFd = -1;
    mState.setPeerConnected(false);
}

void ComSocket::applyUnterminated()
{
    // closePeer() can arrive here with the timer still running; left alone, it could fire on the
    // next peer's text.
    mUnterminatedTimer.stop();
    if (const auto message = mReader.takeUnterminated())
        apply(*message);
}

void ComSocket::apply(const MetronomeMessage &message)
{
    // Messages behind Quit in the same delivery are dropped, and the flag is never cleared.
    if (mQuitting)
        return;
    mState.apply(message, mClock.nowMicroseconds());
    if (message.key == MetronomeKey::Quit) {
        mQuitting = true;
        emit quitMessageReceived();
    }
}

} // namespace lumicord
