/*
 * Paces the mixer by the steady clock. start() fixes the start time before the thread exists, and
 * the loop adds up the frames rendered and sleeps until that total is due. stop() joins the
 * thread, then works out from the same two values when the next frame is due.
 */
#include "beatkeeper/PacedRenderer.h"

#include "beatkeeper/ClickClock.h"
#include "beatkeeper/ClickMixer.h"
#include "beatkeeper/ThreadPriority.h"
#include "beatkeeper/WavFileWriter.h"

#include <array>
#include <chrono>

namespace lumicord {

PacedRenderer::PacedRenderer(ClickMixer &mixer, WavFileWriter *writer, std::optional<qint64> dueMicroseconds)
    : mMixer(mixer), mWriter(writer), mFirstDue(dueMicroseconds)
{
}

PacedRenderer::~PacedRenderer()
{
    // Destroying a std::thread that is still joinable would end the program.
    stop();
}

void PacedRenderer::start()
{
    if (mThread.joinable())
        return;
    mStarted = mFirstDue.value_or(SteadyClickClock().nowMicroseconds());
    mThread = std::thread([this] { renderLoop(); });
}

qint64 PacedRenderer::stop()
{
    {
        const std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
    const std::lock_guard lock(mMutex);
    if (mStarted == 0)
        return SteadyClickClock().nowMicroseconds(); // never started
    // The join came first, so a block under way is counted: at 48000 Hz, one block of 256 frames
    // gives mStarted plus 5333 microseconds.
    return mStarted + mRendered * 1'000'000 / mMixer.sampleRate();
}

void PacedRenderer::renderLoop()
{
    using namespace std::chrono;
    raiseThreadPriority(kSoundDeviceRealTimeLevel); // it stands in for a sound device's thread
    std::array<float, kBlockFrames> left{};
    std::array<float, kBlockFrames> right{};
    const steady_clock::time_point started{microseconds(mStarted)};
    const double rate = mMixer.sampleRate();
    std::unique_lock lock(mMutex);
    while (!mStopping) {
        // Each block is rendered when its first frame is due, as a sound card would ask for it.
        lock.unlock();
        mMixer.render(left.data(), right.data(), kBlockFrames);
        if (mWriter)
            mWriter->write(left.data(), right.data(), kBlockFrames);
        lock.lock();
        mRendered += kBlockFrames;
        // Reckoned from the total, so that rounding does not add up from block to block. When this
        // time has passed already, the wait returns at once and the loop catches up.
        const auto due = started + duration_cast<steady_clock::duration>(duration<double>(double(mRendered) / rate));
        mWake.wait_until(lock, due, [this] { return mStopping; });
    }
}

} // namespace lumicord
