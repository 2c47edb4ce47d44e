#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace lumicord {

/// The time: a monotonic microsecond count for intervals, and the calendar date and time.
class ClockPort {
public:
    virtual ~ClockPort() = default;

    /// Returns microseconds on a clock that never goes back, counted from a start well
    /// before the program's (only differences mean something).
    virtual qint64 microseconds() const = 0;
    /// Returns the current local date and time.
    virtual QDateTime now() const = 0;
};

} // namespace lumicord
