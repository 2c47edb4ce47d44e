#include "beatkeeper/myThread.h"

#include "beatkeeper/ThreadPriority.h"

namespace lumicord {

myThread::myThread(ClickEngine &engine, QObject *parent)
    : QThread(parent), mEngine(engine)
{
    setObjectName(QStringLiteral("click loop"));
}

void myThread::run()
{
    // Below the sound's own thread, which must never wait for this one; above ordinary work, so
    // that a busy machine delays the queuing of clicks by less than the look-ahead.
    raiseThreadPriority(3);
    mEnding = mEngine.run();
}

} // namespace lumicord
