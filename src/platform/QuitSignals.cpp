#include "platform/QuitSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lumicord {

namespace {

// The pipe's write end, for the handler; -1 while no instance listens.
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

void onQuitSignal(int signalNumber)
{
    // Only async-signal-safe work here, and the interrupted code's errno left as it was. The
    // write end never blocks: when the pipe is full a quit is already waiting to be read.
    const int savedErrno = errno;
    const int fd = writeEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Lumicord: no pipe for the quit signals: %s", strerror(errno));
        return;
    }
    int expected = -1;
    if (!writeEnd.compare_exchange_strong(expected, fds[1])) {
        qWarning("Lumicord: the quit signals are already handled");
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    mReadEnd = fds[0];
    mNotifier = new QSocketNotifier(mReadEnd, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &QuitSignals::drain);

    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &action, &mPrevious[i]);
}

QuitSignals::~QuitSignals()
{
    if (!mNotifier)
        return;
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &mPrevious[i], nullptr);
    delete mNotifier;
    ::close(writeEnd.exchange(-1));
    ::close(mReadEnd);
}

void QuitSignals::setListening(bool listening)
{
    if (mNotifier)
        mNotifier->setEnabled(listening);
}

void QuitSignals::drain()
{
    // Many signals in a row ask for one quit.
    int latest = 0;
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = ::read(mReadEnd, bytes, sizeof bytes);
        if (n > 0) {
            latest = bytes[n - 1];
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (latest != 0)
        emit received(latest);
}

} // namespace lumicord
