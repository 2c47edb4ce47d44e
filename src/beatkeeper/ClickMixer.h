#pragma once

#include "beatkeeper/ClickSink.h"
#include "beatkeeper/ClickSound.h"

#include <array>
#include <atomic>
#include <mutex>

namespace lumicord {

/// The sink the program plays through: clicks are queued for exact frames, and each block the
/// audio output asks for is mixed from the rendered click sounds, every click starting at its own
/// sample. Any one thread renders; one other thread at a time queues and takes back.
///
/// Rendering never frees memory and never waits: the sounds the renderer is done with go back to
/// the queuing side through a lock-free ring and are released there, and a block that finds the
/// queue locked leaves it for the next block.
class ClickMixer final : public ClickSink {
public:
    /// Sounds come from `sounds` (which must outlive the mixer); without them every click is silent.
    ClickMixer(int sampleRate, ClickSoundSource *sounds);
    ~ClickMixer() override;
    ClickMixer(const ClickMixer &) = delete;
    ClickMixer &operator=(const ClickMixer &) = delete;

    int sampleRate() const override { return mSampleRate; }
    qint64 renderPosition() const override { return mPosition.load(); }
    int blockFrames() const override { return mBlockFrames.load(); }
    void prepare(int pitch, int velocity) override;
    void schedule(qint64 frame, int pitch, int velocity) override;
    int retractPending() override;

    /// Renders the next `frames` frames of the timeline into the two buffers, replacing their content.
    void render(float *left, float *right, int frames);

    /// Releases the sounds the renderer has finished with; the queuing calls do this too.
    void releaseFinished();

    /// At most this many clicks ring at once; a further one ends the oldest.
    static constexpr int kMaxVoices = 64;
    /// At most this many clicks wait in the queue; more are dropped.
    static constexpr int kQueueCapacity = 256;

private:
    struct Queued {
        qint64 frame = 0;
        std::shared_ptr<const ClickSound> sound;
    };
    struct Voice {
        std::shared_ptr<const ClickSound> sound;
        std::size_t played = 0; // frames of the sound already mixed
        int delay = 0;          // frames of the current block before it starts
    };

    void startVoice(std::shared_ptr<const ClickSound> &sound, int delay);
    void retire(std::shared_ptr<const ClickSound> &sound);

    const int mSampleRate;
    ClickSoundSource *const mSounds;

    std::mutex mQueueMutex;
    std::array<Queued, kQueueCapacity> mQueue; // ring buffer, in frame order
    int mQueueHead = 0;
    int mQueueCount = 0;
    std::atomic<qint64> mPosition{0};
    std::atomic<int> mBlockFrames{0};

    // Sounds the renderer is done with, on their way back to be released: one writer (the
    // renderer), one reader (the queuing side). Between two releases the renderer can hand back
    // no more than it held then plus what was queued, so the ring never fills.
    static constexpr std::size_t kRetiredCapacity = 512;
    static_assert(kRetiredCapacity > std::size_t(2 * kMaxVoices + kQueueCapacity));
    std::array<std::shared_ptr<const ClickSound>, kRetiredCapacity> mRetired;
    std::atomic<std::size_t> mRetiredWritten{0};
    std::atomic<std::size_t> mRetiredRead{0};

    // Touched by the rendering thread only.
    std::array<Voice, kMaxVoices> mVoices;
    int mVoiceCount = 0;
    std::array<Queued, kMaxVoices> mStarting;
};

} // namespace lumicord
