#pragma once

#include "platform/FileItems.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace lumicord {

struct LibraryFolders;

/// One alias file to be given new content: `contents`, or what `prepare` returns when it is set
/// (called by the writer when the alias's new content is written; none leaves the alias as it is).
struct AliasWrite {
    QString path;
    QByteArray contents{};
    std::function<std::optional<QByteArray>()> prepare{};
};

/// Where an alias batch has got to, for a test that stops it part way.
enum class AliasBatchStep { TemporaryWritten, Replaced };

/// Called by a batch after each step of each alias (index in the batch); for tests.
using AliasBatchHook = std::function<void(qsizetype index, AliasBatchStep step)>;

/// Writes a batch of alias files: each new content goes into a hidden temporary file beside its
/// alias; once all are on disk (one sync), each takes its alias's name in one step (a reader sees
/// the old alias or the new one, never a part, and the old file is never written into), and a
/// second sync puts the new names on disk, so that the whole batch is durable when this returns.
/// Folders are worked on side by side, the aliases of one folder in batch order. Only plain files
/// are replaced: a link or anything else at an alias's path is left alone and reported; an alias
/// gone meanwhile is not made again. The first failure (in batch order) is returned; the rest of
/// the batch still runs. `hook` is called after each step and `handled` once for each alias,
/// replaced or left as it is; one call at a time. Once `stopped` returns true no further alias is
/// written or replaced: those not replaced yet keep their old records whole, and no temporary file
/// stays.
FileResult writeAliasBatch(const QList<AliasWrite> &batch, const AliasBatchHook &hook = {},
                           const std::function<void()> &handled = {}, const std::function<bool()> &stopped = {});

/// True for the name of a temporary file an alias batch writes.
bool isAliasTemporaryName(const QString &name);

/// Removes the temporary files an alias batch that was cut short (the program killed) left in
/// "4-RIFFS - UNUSED" and in the song folders; returns how many it removed.
int removeLeftoverAliasTemporaries(const LibraryFolders &folders);
/// The same for one folder an alias batch writes in, `names` its entries; returns how many it removed.
int removeAliasTemporaries(const QString &holder, const QStringList &names);

/// The library's one serial writer: alias batches are written in the background, in the order
/// they were handed over, so that an operation can return once its renames are done. Until its
/// batch is written every alias still resolves (by device and inode).
///
/// Code that writes to the library next waits for it (waitUntilIdle), so later writes queue behind
/// the batch in order; the program waits for it before it quits.
class LibraryWriter {
public:
    LibraryWriter();
    /// Waits for every batch handed over, then ends the thread.
    ~LibraryWriter();
    LibraryWriter(const LibraryWriter &) = delete;
    LibraryWriter &operator=(const LibraryWriter &) = delete;

    /// Hands a batch over to be written after those before it; an empty batch is ignored.
    void enqueue(QList<AliasWrite> batch);
    /// Hands over work that finds its batch itself, in the writer's thread, after the batches and
    /// work before it; the batch it returns is then written.
    void enqueueJob(std::function<QList<AliasWrite>()> job);
    /// Returns once every batch handed over is written.
    void waitUntilIdle();
    /// Drops the batches waiting and stops the one being written after the alias at hand (the
    /// user cancelled the wait for it): every alias holds its old record or its new one, whole,
    /// and one not rewritten still leads to its riff by device and inode. Returns at once.
    void cancel();
    /// True when nothing is waiting or being written.
    bool isIdle() const;
    /// The aliases dealt with (written or left as they were) and the aliases handed over since the
    /// writer was last idle.
    std::pair<qint64, qint64> progress() const;
    /// The first failure of the batches written since last asked; success when none failed.
    FileResult takeFailure();
    /// Sets the hook every batch calls after each step; for tests.
    void setHook(AliasBatchHook hook);

private:
    void run();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::function<QList<AliasWrite>()>> mQueue;
    bool mWriting = false;
    bool mStopping = false;
    std::atomic<bool> mCancelling{false};
    qint64 mDone = 0;
    qint64 mTotal = 0;
    FileResult mFailure;
    AliasBatchHook mHook;
    std::thread mThread;
};

} // namespace lumicord
