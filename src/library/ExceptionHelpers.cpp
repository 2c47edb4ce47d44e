/*
 * Turns a message into a thrown RuntimeException, so control never returns.
 */
#include "library/ExceptionHelpers.h"

#include "platform/RuntimeException.h"

namespace lumicord::ExceptionHelpers {

void RaiseException(const QString &message)
{
    throw RuntimeException(message);
}

} // namespace lumicord::ExceptionHelpers
