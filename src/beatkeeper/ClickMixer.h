#pragma once

#include "beatkeeper/ClickSink.h"
#include "beatkeeper/ClickSound.h"

#include <array>
#include <atomic>
#include <mutex>

namespace lumicord {

/// The sink the program plays through: clicks are queued for exact frames, and each block the
/// audio output asks for is mixed from the rendered click sounds, every click starting at its own
/// sample. Any one thread renders; any other thread queues and takes back.
class ClickMixer final : public ClickSink {
public:
    /// Sounds come from `sounds` (which must outlive the mixer); without them every click is silent.
    ClickMixer(int sampleRate, ClickSoundSource *sounds);

    int sampleRate() const override { return mSampleRate; }
    qint64 renderPosition() const override { return mPosition.load(); }
    void prepare(int pitch, int velocity) override;
    void schedule(qint64 frame, int pitch, int velocity) override;
    int retractPending() override;

    /// Renders the next `frames` frames of the timeline into the two buffers, replacing their content.
    void render(float *left, float *right, int frames);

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

    void startVoice(std::shared_ptr<const ClickSound> sound, int delay);

    const int mSampleRate;
    ClickSoundSource *const mSounds;

    std::mutex mQueueMutex;
    std::array<Queued, kQueueCapacity> mQueue; // ring buffer, in frame order
    int mQueueHead = 0;
    int mQueueCount = 0;
    std::atomic<qint64> mPosition{0};

    // Touched by the rendering thread only.
    std::array<Voice, kMaxVoices> mVoices;
    int mVoiceCount = 0;
    std::array<Queued, kMaxVoices> mStarting;
};

} // namespace lumicord
