#pragma once

#include "metronome/MetronomeProtocol.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace lumicord {

class AppState;
class ClickClock;

/// beatkeeper's end of the link: a local socket that only its own user can reach, serving one
/// peer at a time, whose messages it applies to the shared state in the order they come.
class ComSocket : public QObject {
    Q_OBJECT
public:
    /// How long text without a carriage return waits for the rest before it counts as a message.
    static constexpr int kUnterminatedWaitMilliseconds = 50;

    ComSocket(AppState &state, const ClickClock &clock, QObject *parent = nullptr);
    ~ComSocket() override;

    /// Listens at `path`, replacing a socket left there by an earlier run; false, with
    /// errorString(), when it cannot. The socket file can be opened by its owner only.
    bool listen(const QString &path);

    /// Stops listening and ends the connection, removing the socket file while it is still the one
    /// listen() made; nothing more is read. The destructor does the same.
    void close();

    /// Why listen() failed.
    QString errorString() const { return mError; }

    /// Applies the messages that this delivery from the peer completes, in order; a message still
    /// without its carriage return is applied once the peer has gone quiet or closed.
    void ParseData(QByteArrayView delivery);

signals:
    /// "Quit" has arrived: the program ends at once.
    void quitMessageReceived();
    /// A connection was refused, for the reason given.
    void peerRefused(const QString &reason);

private:
    void acceptPeers();
    void readPeer();
    void closePeer();
    void applyUnterminated();
    void apply(const MetronomeMessage &message);

    AppState &mState;
    const ClickClock &mClock;
    QString mPath;
    QString mError;
    int mListenFd = -1;
    dev_t mSocketDevice = 0;
    ino_t mSocketInode = 0;
    QSocketNotifier *mListenNotifier = nullptr;
    int mPeerFd = -1;
    QSocketNotifier *mPeerNotifier = nullptr;
    MetronomeMessageReader mReader;
    QTimer mUnterminatedTimer;
    bool mQuitting = false;
};

/// The user id of the process at the other end of a connected local socket; none when unknown.
std::optional<uid_t> peerUserId(int socketFd);

/// True when a peer with this user id may talk to beatkeeper: only the user it runs as may.
bool isAllowedPeer(std::optional<uid_t> peerUid, uid_t ownUid);

} // namespace lumicord
