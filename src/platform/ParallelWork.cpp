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
    forEachInParallelOnThreads(count, threads, [&work](qsizetype index, int) { work(index); });
}

void forEachInParallelOnThreads(qsizetype count, int threads, const std::function<void(qsizetype, int)> &work)
{
    // A few indices at a time: one shared counter touched per item would cost more than small items.
    constexpr qsizetype Batch = 8;
    threads = int(std::clamp<qsizetype>((count + Batch - 1) / Batch, 1, std::max(threads, 1)));
    std::atomic<qsizetype> next{0};
    const auto run = [&](int thread) {
        for (qsizetype from = next.fetch_add(Batch); from < count; from = next.fetch_add(Batch)) {
            for (qsizetype i = from; i < std::min(from + Batch, count); ++i)
                work(i, thread);
        }
    };
    std::vector<std::thread> others;
    for (int thread = 1; thread < threads; ++thread)
        others.emplace_back(run, thread);
    run(0);
    for (std::thread &thread : others)
        thread.join();
}

} // namespace lumicord
