#pragma once

#include <QtGlobal>

#include <functional>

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
/// thread takes the next few indices as it comes to them; no more threads start than the work
/// can keep busy.
void forEachInParallelOnThreads(qsizetype count, int threads, const std::function<void(qsizetype, int)> &work);

} // namespace lumicord
