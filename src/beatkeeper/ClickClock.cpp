/*
 * Reads the standard steady clock, which setting the system time never moves, and sleeps the
 * calling thread, possibly longer than asked.
 */
#include "beatkeeper/ClickClock.h"

#include <chrono>
#include <thread>

namespace lumicord {

qint64 SteadyClickClock::nowMicroseconds() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClickClock::sleepMilliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace lumicord
