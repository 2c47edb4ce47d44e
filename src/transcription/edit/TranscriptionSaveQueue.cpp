/*
 * Writes transcription files on a thread of its own so that editing need not wait for the disk. A
 * save copies the slot's values on the caller's thread and queues them under the target path; the
 * worker takes entries from the front and writes them with the lock released. One mutex guards the
 * queue, the busy and stopping flags and the results. A newer save of a file still waiting
 * replaces the older content, so quick edits cost few writes.
 */
#include "transcription/edit/TranscriptionSaveQueue.h"

#include "library/FolderItemHelpers.h"
#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "platform/FileItems.h"
#include "transcription/model/TranscriptionFile.h"
#include "transcription/model/TranscriptionObject.h"

#include <QDir>
#include <QFileInfo>

namespace lumicord {

namespace {

// What the file stores of a slot: its settings and its elements' values, without the pictures,
// which only the event loop's thread touches.
std::shared_ptr<const RiffSlot> storedCopy(const RiffSlot &slot)
{
    // The copy shares no element with the live slot, so the worker can read it while editing goes
    // on. A new value that the file is to store must be copied here too, or the worker writes its
    // default. Null elements are left out.
    auto copy = std::make_shared<RiffSlot>();
    copy->Type = slot.Type;
    copy->TranscriptionLineCount = slot.TranscriptionLineCount;
    copy->TranscriptionClef = slot.TranscriptionClef;
    copy->TranscriptionKey = slot.TranscriptionKey;
    copy->TranscriptionTimeSignatureUpper = slot.TranscriptionTimeSignatureUpper;
    copy->TranscriptionTimeSignatureLower = slot.TranscriptionTimeSignatureLower;
    copy->TranscriptionBarSetting = slot.TranscriptionBarSetting;
    copy->TranscriptionBeamSetting = slot.TranscriptionBeamSetting;
    copy->TranscriptionBeatSplitSetting = slot.TranscriptionBeatSplitSetting;
    copy->TranscriptionItem.reserve(slot.TranscriptionItem.size());
    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (!element)
            continue;
        auto e = std::make_shared<TranscriptionObject>();
        e->objectType = element->objectType;
        e->Row = element->Row;
        e->Column = element->Column;
        e->IsSharp = element->IsSharp;
        e->IsFlat = element->IsFlat;
        e->IsNatural = element->IsNatural;
        e->IsTiedToPrevious = element->IsTiedToPrevious;
        e->IsAccented = element->IsAccented;
        e->IsDotted = element->IsDotted;
        e->Bend = element->Bend;
        e->SlideIn = element->SlideIn;
        e->PickDirection = element->PickDirection;
        e->hasFermata = element->hasFermata;
        e->vibratoType = element->vibratoType;
        e->isStaccato = element->isStaccato;
        copy->TranscriptionItem.append(std::move(e));
    }
    return copy;
}

} // namespace

// The thread may enter run before the constructor ends, so the members it uses must be declared
// before mThread.
TranscriptionSaveQueue::TranscriptionSaveQueue()
    : mThread([this] { run(); })
{
}

TranscriptionSaveQueue::~TranscriptionSaveQueue()
{
    {
        // Stopping does not drop waiting writes: run leaves only once the queue is empty, so the
        // join can last as long as they take.
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
}

bool TranscriptionSaveQueue::save(const SongRiff &riff, RiffSlot &slot, const FileItems::EntryIdentity &folderItem)
{
    const QString folder = riff.SongRiffFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || slot.transcriptionFileUnreadable)
        return false;
    // The file's name comes from the slot's position in the riff, so a slot not found there cannot
    // be saved.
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
    Write write{file, storedCopy(slot), folderItem};
    slot.SlotFile = file;
    {
        std::lock_guard lock(mMutex);
        bool replaced = false;
        // With one write running and three more saves of the same file, only the last of the three
        // is written afterwards. The running one has left the queue and is not matched; a replaced
        // entry keeps its place.
        for (Write &waiting : mPending) {
            if (waiting.file == file) {
                waiting.slot = std::move(write.slot);
                waiting.folder = write.folder;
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
    // An empty queue is not enough: the entry being written has already been taken out, and only
    // mBusy tells of it.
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
        // Released during the write so that save does not block on the disk; mBusy was set under
        // the lock, so a waiter cannot slip through in between.
        lock.unlock();
        const FileResult result =
            FolderItemHelpers::writeWholeFileInFolder(write.folder, write.file, transcriptionXml(*write.slot));
        lock.lock();
        mBusy = false;
        // Failed writes count too, and a later success does not clear the last error.
        ++mWritten;
        if (!result)
            mLastError = result.error;
        if (mPending.empty())
            mIdle.notify_all();
    }
}

} // namespace lumicord
