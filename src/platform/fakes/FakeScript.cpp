/*
 * Reports a request that cannot be answered twice: in the log, then as an exception with the same
 * text.
 */
#include "platform/fakes/FakeScript.h"

#include <QtGlobal>

namespace lumicord {

UnscriptedRequest::UnscriptedRequest(const QString &message)
    : std::logic_error(message.toStdString())
{
}

void failUnscripted(const QString &message)
{
    qCritical("%s", qPrintable(message));
    throw UnscriptedRequest(message);
}

} // namespace lumicord
