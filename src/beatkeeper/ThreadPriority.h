#pragma once

namespace lumicord {

/// The real-time level of a thread that feeds the sound device: above the click thread, below the
/// sound server's own threads.
inline constexpr int kSoundDeviceRealTimeLevel = 4;

/// How much the calling thread's priority was raised.
enum class ThreadPriority { Unchanged, Nice, RealTime };

/// Raises the calling thread above ordinary work, so that a busy machine does not hold up the
/// sound: real-time round-robin scheduling at `realTimeLevel` (or the highest the process's
/// RLIMIT_RTPRIO allows) where the process may have it, otherwise the lowest nice value its
/// RLIMIT_NICE allows down to -11, otherwise nothing. Threads forked from it start ordinary again.
ThreadPriority raiseThreadPriority(int realTimeLevel);

} // namespace lumicord
