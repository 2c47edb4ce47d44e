#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <optional>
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
    /// outlive the renderer. The mixer's current frame is due at `dueMicroseconds` on the steady
    /// clock (at once without it), so that a grid another renderer kept goes on where it was.
    PacedRenderer(ClickMixer &mixer, WavFileWriter *writer, std::optional<qint64> dueMicroseconds = std::nullopt);
    ~PacedRenderer();
    PacedRenderer(const PacedRenderer &) = delete;
    PacedRenderer &operator=(const PacedRenderer &) = delete;

    /// Starts rendering.
    void start();
    /// Stops rendering and waits for the thread; what was rendered stays written. Returns when the
    /// mixer's current frame is due on the steady clock.
    qint64 stop();

private:
    void renderLoop();

    ClickMixer &mMixer;
    WavFileWriter *const mWriter;
    const std::optional<qint64> mFirstDue;
    qint64 mRendered = 0; // frames, guarded by mMutex
    qint64 mStarted = 0;  // when the first frame was due, microseconds of the steady clock
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
};

} // namespace lumicord
