#pragma once

#include "platform/ports/ClockPort.h"

namespace lumicord {

/// A clock that stands still until the test moves it.
class FakeClock final : public ClockPort {
public:
    qint64 microseconds() const override { return mMicroseconds; }
    QDateTime now() const override { return mNowAtMark.addMSecs((mMicroseconds - mMark) / 1000); }

    /// Sets the microsecond count; the date and time stay.
    void setMicroseconds(qint64 microseconds)
    {
        mNowAtMark = now();
        mMicroseconds = mMark = microseconds;
    }
    /// Sets the date and time; the microsecond count stays.
    void setNow(const QDateTime &now)
    {
        mNowAtMark = now;
        mMark = mMicroseconds;
    }
    /// Moves both the microsecond count and the date and time forward.
    void advance(qint64 microseconds) { mMicroseconds += microseconds; }

private:
    // Well past zero, as the real clock counts from the system's start.
    qint64 mMicroseconds = 1'000'000'000;
    qint64 mMark = mMicroseconds;
    QDateTime mNowAtMark{QDate(2024, 1, 15), QTime(12, 0)};
};

} // namespace lumicord
