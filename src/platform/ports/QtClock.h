#pragma once

#include "platform/ports/ClockPort.h"

namespace lumicord {

/// The system's monotonic clock and local time.
class QtClock final : public ClockPort {
public:
    qint64 microseconds() const override;
    QDateTime now() const override;
};

} // namespace lumicord
