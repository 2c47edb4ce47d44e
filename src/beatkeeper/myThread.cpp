#include "beatkeeper/myThread.h"

namespace lumicord {

myThread::myThread(ClickEngine &engine, QObject *parent)
    : QThread(parent), mEngine(engine)
{
    setObjectName(QStringLiteral("click loop"));
}

void myThread::run()
{
    mEnding = mEngine.run();
}

} // namespace lumicord
