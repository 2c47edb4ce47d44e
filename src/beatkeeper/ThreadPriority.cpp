#include "beatkeeper/ThreadPriority.h"

#include <algorithm>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lumicord {

namespace {

constexpr int kNicest = -11; // what sound servers give their own threads

pid_t threadId()
{
    return pid_t(::syscall(SYS_gettid));
}

bool tryRealTime(int level)
{
    if (level < 1)
        return false;
    sched_param param{};
    param.sched_priority = level;
    return ::pthread_setschedparam(::pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0;
}

} // namespace

ThreadPriority raiseThreadPriority(int realTimeLevel)
{
    // Allowed outright with CAP_SYS_NICE; otherwise only up to the process's limit.
    if (tryRealTime(realTimeLevel))
        return ThreadPriority::RealTime;
    rlimit limit{};
    if (::getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && tryRealTime(std::min(realTimeLevel, int(limit.rlim_cur))))
        return ThreadPriority::RealTime;

    // A nice value applies to the one thread named by its id. RLIMIT_NICE of n allows 20 - n.
    int floor = kNicest;
    if (::getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        floor = std::max(kNicest, 20 - int(limit.rlim_cur));
    const pid_t self = threadId();
    const int current = ::getpriority(PRIO_PROCESS, id_t(self));
    for (const int nice : {kNicest, floor}) {
        if (nice < current && ::setpriority(PRIO_PROCESS, id_t(self), nice) == 0)
            return ThreadPriority::Nice;
    }
    return ThreadPriority::Unchanged;
}

} // namespace lumicord
