#pragma once

#include "platform/FileItems.h"

#include <QByteArray>
#include <QString>

#include <memory>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace lumicord {

struct RiffSlot;
struct SongRiff;

/// Writes transcription files away from the event loop, so that an edit is painted without waiting
/// for the disk. The slot's settings and elements are copied at once (without their pictures); the
/// document is made from the copy and written on the queue's thread, in the order the saves were
/// asked for, each file whole through writeWholeFile. A write still waiting
/// when a newer one for the same file comes is replaced by it, so the file always ends with the
/// latest content.
class TranscriptionSaveQueue {
public:
    TranscriptionSaveQueue();
    /// Finishes every write asked for before it returns.
    ~TranscriptionSaveQueue();

    /// Queues the slot's file "<index + 1>-Transcription.tab" in the riff's folder and makes it the
    /// slot's SlotFile, as TranscriptionToXML does. Returns false, writing nothing, when the riff
    /// has no folder, the slot is not one of the riff's, or its file could not be read when opened.
    /// The file is written only while the folder that holds it is the item `folder` names, so that
    /// an edit never lands in another folder put at the riff's path.
    bool save(const SongRiff &riff, RiffSlot &slot, const FileItems::EntryIdentity &folder);

    /// Waits until every write asked for so far is done.
    void waitUntilWritten();

    /// The number of files written since the queue was made.
    int writtenCount() const;
    /// Why the latest write that failed did; empty when none has.
    QString lastError() const;

private:
    struct Write {
        QString file;
        std::shared_ptr<const RiffSlot> slot; ///< what is stored of the slot when the save was asked
        FileItems::EntryIdentity folder;      ///< the riff's folder it must be written into
    };
    void run();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<Write> mPending;
    bool mBusy = false;
    bool mStopping = false;
    int mWritten = 0;
    QString mLastError;
    std::thread mThread;
};

} // namespace lumicord
