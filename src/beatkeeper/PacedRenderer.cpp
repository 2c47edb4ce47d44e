#include "beatkeeper/PacedRenderer.h"

#include "beatkeeper/ClickMixer.h"
#include "beatkeeper/WavFileWriter.h"

#include <array>
#include <chrono>

namespace lumicord {

PacedRenderer::PacedRenderer(ClickMixer &mixer, WavFileWriter *writer)
    : mMixer(mixer), mWriter(writer)
{
}

PacedRenderer::~PacedRenderer()
{
    stop();
}

void PacedRenderer::start()
{
    if (!mThread.joinable())
        mThread = std::thread([this] { renderLoop(); });
}

void PacedRenderer::stop()
{
    {
        const std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void PacedRenderer::renderLoop()
{
    using namespace std::chrono;
    std::array<float, kBlockFrames> left{};
    std::array<float, kBlockFrames> right{};
    const auto started = steady_clock::now();
    const double rate = mMixer.sampleRate();
    qint64 frames = 0;
    std::unique_lock lock(mMutex);
    while (!mStopping) {
        // Each block is rendered when its first frame is due, as a sound card would ask for it.
        lock.unlock();
        mMixer.render(left.data(), right.data(), kBlockFrames);
        if (mWriter)
            mWriter->write(left.data(), right.data(), kBlockFrames);
        frames += kBlockFrames;
        lock.lock();
        const auto due = started + duration_cast<steady_clock::duration>(duration<double>(frames / rate));
        mWake.wait_until(lock, due, [this] { return mStopping; });
    }
}

} // namespace lumicord
