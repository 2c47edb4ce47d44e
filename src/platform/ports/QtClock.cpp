#include "platform/ports/QtClock.h"

#include <chrono>

namespace lumicord {

qint64 QtClock::microseconds() const
{
    // Counted from the system's start, not the program's: code that keeps "time of the last
    // click" starting at 0 must not see a double click in the program's first moments.
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count();
}

QDateTime QtClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace lumicord
