#include "platform/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace lumicord {

int fileWorkThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::clamp(cores, 2u, 8u));
}

void forEachInParallel(qsizetype count, int threads, const std::function<void(qsizetype)> &work)
{
    std::atomic<qsizetype> next{0};
    const auto run = [&] {
        for (qsizetype k; (k = next++) < count;)
            work(k);
    };
    std::vector<std::thread> helpers;
    const qsizetype wanted = std::min<qsizetype>(count, threads);
    for (qsizetype t = 1; t < wanted; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace lumicord
