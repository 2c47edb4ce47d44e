#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace lumicord {

/// How many threads work on a batch of files at once: enough that the waits of each file on the
/// disk overlap, few enough not to crowd a small machine; one for each processor, 2 to 8. Every
/// batch of file work takes it from here: the alias writer's passes, and the start-up's repair and
/// reading of the library.
int fileWorkThreads();

/// Runs `work(0)` .. `work(count - 1)` on up to `threads` threads (this one among them) and returns
/// when all have run. Each index runs once; the order between indices is not kept.
void forEachInParallel(qsizetype count, int threads, const std::function<void(qsizetype)> &work);

/// The same, with the number of the thread that runs each index: `work(index, thread)`, thread 0
/// being this one and the others 1 .. threads - 1, so that each may keep state of its own. Each
/// thread takes the next few indices as it comes to them; no more threads help than the work
/// can keep busy. The helpers are threads kept from one batch to the next, for the program's life.
void forEachInParallelOnThreads(qsizetype count, int threads, const std::function<void(qsizetype, int)> &work);

/// Runs `work(index, released)` for each of `count` small items held in memory (a few
/// microseconds each) on this thread. Each item puts the texts it replaces into `released`
/// instead of freeing them; they are let go of in one go on a helper afterwards, which the
/// window need not wait for. The items are not shared out over helpers: handing ten thousand
/// of them round costs more than it saves as soon as the machine is busy (each helper must be
/// woken, and the batch waits for the last one to be given a processor), and every helper that
/// makes the items' new texts keeps their memory in an allocator arena of its own for the rest
/// of the program's run.
void forEachInMemory(qsizetype count, const std::function<void(qsizetype, std::vector<QString> &)> &work);

/// Runs `work` soon on one of those helpers, for what nobody waits for: letting go of many values
/// at once, say, which a thread that has more to do need not spend its time on.
void runInBackground(std::function<void()> work);

/// Gives what the allocator holds free, on every thread's heap, back to the system: after work
/// whose helpers made and let go of many megabytes, which the allocator would otherwise keep
/// for the program's life. Takes a few milliseconds; for a thread nobody waits on.
void releaseFreeMemory();

} // namespace lumicord
