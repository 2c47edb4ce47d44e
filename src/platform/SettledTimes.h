#pragma once

#include <cstdint>
#include <time.h>

namespace lumicord {

/// A file time in nanoseconds.
inline std::int64_t nanosecondsOf(const timespec &t)
{
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

/// True when a file's modification time lies far enough back that a change still to come cannot
/// share it (within one tick of the file system's clock): only then may what was read of the file
/// be remembered by that time.
inline bool timeIsSettled(std::int64_t modifiedNs)
{
    constexpr std::int64_t UnsettledNs = 2'000'000'000;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanosecondsOf(now) - modifiedNs >= UnsettledNs;
}

} // namespace lumicord
