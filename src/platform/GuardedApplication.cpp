#include "platform/GuardedApplication.h"

#include "platform/UnhandledException.h"

namespace lumicord {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
    }
    // The event counts as handled: the handler that threw has had its chance.
    return true;
}

} // namespace lumicord
