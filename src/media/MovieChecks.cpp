#include "media/MovieChecks.h"

#include "platform/SettledTimes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace lumicord {

MovieChecks::MovieChecks(Probe probe, QObject *parent)
    : QObject(parent)
    , mProbe(std::move(probe))
{
    // Two at a time: a riff of many takes is read without taking every core.
    mPool.setMaxThreadCount(2);
}

MovieChecks::~MovieChecks()
{
    mPool.waitForDone();
}

std::optional<MovieChecks::Identity> MovieChecks::identify(const QString &file)
{
    struct stat status {};
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size <= 0)
        return std::nullopt;
    return Identity{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino), std::int64_t(status.st_size),
                    nanosecondsOf(status.st_mtim)};
}

std::optional<bool> MovieChecks::known(const QString &file) const
{
    const std::optional<Identity> identity = identify(file);
    if (!identity)
        return false;
    const auto found = mKnown.constFind(QFileInfo(file).absoluteFilePath());
    if (found != mKnown.cend() && found->first == *identity)
        return found->second;
    return std::nullopt;
}

void MovieChecks::check(const QString &file, QObject *context, std::function<void(bool)> done)
{
    if (const std::optional<bool> answer = known(file)) {
        done(*answer);
        return;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    QList<Waiter> &waiting = mWaiting[path];
    waiting.append(Waiter{context, std::move(done)});
    if (waiting.size() == 1)
        read(path, *identify(path));
    // Otherwise the file is being read already; this answer comes with that one.
}

void MovieChecks::read(const QString &file, const Identity &identity)
{
    mPool.start([this, file, identity, probe = mProbe] {
        const bool opens = probe(file);
        QMetaObject::invokeMethod(this, [this, file, identity, opens] { answered(file, identity, opens); },
                                  Qt::QueuedConnection);
    });
}

void MovieChecks::answered(const QString &file, const Identity &identity, bool opens)
{
    const std::optional<Identity> current = identify(file);
    if (current && !(*current == identity)) {
        // The file changed while it was read: the answer is for the file as it is now.
        mKnown.remove(file);
        read(file, *current);
        return;
    }
    const bool answer = current && opens;
    // A file changed just now may still be being written: its answer is not kept.
    if (current && timeIsSettled(identity.modifiedNs))
        mKnown.insert(file, {identity, answer});
    else
        mKnown.remove(file);
    const QList<Waiter> waiters = mWaiting.take(file);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(answer);
    }
}

void MovieChecks::waitForChecks()
{
    while (!mWaiting.isEmpty()) {
        mPool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
}

} // namespace lumicord
