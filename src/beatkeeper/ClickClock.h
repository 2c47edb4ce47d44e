#pragma once

#include <QtGlobal>

namespace lumicord {

/// The click loop's sense of time: a monotonic microsecond clock and sleeping. The program uses
/// the system's steady clock; tests and the benchmark drive a simulated one.
class ClickClock {
public:
    virtual ~ClickClock() = default;

    /// Microseconds on a monotonic clock; safe to call from any thread.
    virtual qint64 nowMicroseconds() const = 0;

    /// Sleeps the calling thread for about this many milliseconds.
    virtual void sleepMilliseconds(int milliseconds) = 0;
};

/// The system's steady clock.
class SteadyClickClock final : public ClickClock {
public:
    /// Microseconds since an arbitrary fixed point of the steady clock.
    qint64 nowMicroseconds() const override;
    void sleepMilliseconds(int milliseconds) override;
};

} // namespace lumicord
