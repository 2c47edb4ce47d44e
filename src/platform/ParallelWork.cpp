#include "platform/ParallelWork.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <mutex>
#include <thread>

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

namespace {

// The threads that help with batches. They are kept once started: starting a thread (its stack
// mapped, then unmapped at its end) costs more than a small batch, and a library operation runs
// one batch after another. Two batches at once (the writer's beside the window's) each get helpers.
QThreadPool &helpers()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(32);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

// What a batch's helpers share with the thread that runs it. A helper that starts after the batch
// is done finds it closed and leaves at once; the batch ends only when no helper is in it.
struct Batch {
    std::mutex mutex;
    std::condition_variable left;
    int inside = 0;
    bool closed = false;
};

} // namespace

void forEachInParallelOnThreads(qsizetype count, int threads, const std::function<void(qsizetype, int)> &work)
{
    // A few indices at a time: one shared counter touched per item would cost more than small items.
    constexpr qsizetype Step = 8;
    threads = int(std::clamp<qsizetype>((count + Step - 1) / Step, 1, std::max(threads, 1)));
    std::atomic<qsizetype> next{0};
    const auto run = [&](int thread) {
        for (qsizetype from = next.fetch_add(Step); from < count; from = next.fetch_add(Step)) {
            for (qsizetype i = from; i < std::min(from + Step, count); ++i)
                work(i, thread);
        }
    };
    if (threads == 1) {
        run(0);
        return;
    }
    const auto batch = std::make_shared<Batch>();
    for (int thread = 1; thread < threads; ++thread) {
        helpers().start([batch, &run, thread] {
            {
                const std::lock_guard lock(batch->mutex);
                if (batch->closed)
                    return;
                ++batch->inside;
            }
            run(thread);
            const std::lock_guard lock(batch->mutex);
            if (--batch->inside == 0)
                batch->left.notify_all();
        });
    }
    run(0);
    std::unique_lock lock(batch->mutex);
    batch->closed = true;
    batch->left.wait(lock, [&] { return batch->inside == 0; });
}

void forEachInMemory(qsizetype count, const std::function<void(qsizetype, std::vector<QString> &)> &work)
{
    std::vector<QString> released;
    released.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        work(i, released);
    if (!released.empty())
        runInBackground([released = std::move(released)] {});
}

void runInBackground(std::function<void()> work)
{
    helpers().start(std::move(work));
}

void releaseFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace lumicord
