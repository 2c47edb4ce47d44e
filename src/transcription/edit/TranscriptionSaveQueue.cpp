#include "transcription/edit/TranscriptionSaveQueue.h"

#include "library/FolderItemHelpers.h"
#include "library/SongRiff.h"
#include "platform/FileItems.h"
#include "transcription/model/TranscriptionFile.h"

#include <QDir>
#include <QFileInfo>

namespace lumicord {

TranscriptionSaveQueue::TranscriptionSaveQueue()
    : mThread([this] { run(); })
{
}

TranscriptionSaveQueue::~TranscriptionSaveQueue()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
}

bool TranscriptionSaveQueue::save(const SongRiff &riff, RiffSlot &slot)
{
    const QString folder = riff.SongRiffFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || slot.transcriptionFileUnreadable)
        return false;
    qsizetype index = -1;
    for (qsizetype i = 0; i < riff.Slot.size(); ++i) {
        if (riff.Slot.at(i).get() == &slot) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return false;
    const QString name = transcriptionFileName(int(index));
    const QString file = FileItems::childByName(folder, name).value_or(QDir(folder).filePath(name));
    Write write{file, transcriptionXml(slot)};
    slot.SlotFile = file;
    {
        std::lock_guard lock(mMutex);
        bool replaced = false;
        for (Write &waiting : mPending) {
            if (waiting.file == file) {
                waiting.bytes = std::move(write.bytes);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            mPending.push_back(std::move(write));
    }
    mWake.notify_one();
    return true;
}

void TranscriptionSaveQueue::waitUntilWritten()
{
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mPending.empty() && !mBusy; });
}

int TranscriptionSaveQueue::writtenCount() const
{
    std::lock_guard lock(mMutex);
    return mWritten;
}

QString TranscriptionSaveQueue::lastError() const
{
    std::lock_guard lock(mMutex);
    return mLastError;
}

void TranscriptionSaveQueue::run()
{
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || !mPending.empty(); });
        if (mPending.empty()) {
            if (mStopping)
                return;
            continue;
        }
        Write write = std::move(mPending.front());
        mPending.pop_front();
        mBusy = true;
        lock.unlock();
        const FileResult result = FolderItemHelpers::writeWholeFile(write.file, write.bytes);
        lock.lock();
        mBusy = false;
        ++mWritten;
        if (!result)
            mLastError = result.error;
        if (mPending.empty())
            mIdle.notify_all();
    }
}

} // namespace lumicord
