#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace lumicord {

class ClickMixer;
class WavFileWriter;

/// Renders the mixer in real time on a thread of its own, block by block as the clock advances,
/// in place of a sound card: into a WAV file, or nowhere when there is no sound device.
class PacedRenderer {
public:
    /// Frames rendered at once; small, so that clicks queued shortly ahead still land on time.
    static constexpr int kBlockFrames = 256;

    /// Renders `mixer` into `writer`, or discards what it renders when `writer` is null; both must
    /// outlive the renderer.
    PacedRenderer(ClickMixer &mixer, WavFileWriter *writer);
    ~PacedRenderer();
    PacedRenderer(const PacedRenderer &) = delete;
    PacedRenderer &operator=(const PacedRenderer &) = delete;

    /// Starts rendering.
    void start();
    /// Stops rendering and waits for the thread; what was rendered stays written.
    void stop();

private:
    void renderLoop();

    ClickMixer &mMixer;
    WavFileWriter *const mWriter;
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
};

} // namespace lumicord
