#pragma once

#include "beatkeeper/ClickSink.h"
#include "beatkeeper/ClickSound.h"

#include <array>
#include <functional>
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
    void retakeAhead(const std::function<void(int taken)> &replan) override;

    /// An output that can replace frames it was given but has not played yet.
    class AheadReplacer {
    public:
        virtual ~AheadReplacer() = default;
        /// Keeps every other rendering of the mixer out, calls `rewindAndReplan` with how many of
        /// the frames it holds can still be replaced, and renders that many frames again in their
        /// place.
        virtual void replaceAhead(const std::function<void(qint64 frames)> &rewindAndReplan) = 0;
    };
    /// The output that renders the mixer and can replace what it holds, or none. Returns once no
    /// replacement runs through the one set before.
    void setAheadReplacer(AheadReplacer *replacer);

    /// How far back the mixer can go over what it rendered: more than any output holds.
    static constexpr int kRewindMilliseconds = 1000;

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
        qint64 start = 0;       // the frame it started at
    };

    void startVoice(std::shared_ptr<const ClickSound> &sound, qint64 start, int delay);
    void endVoice(Voice &voice);
    void forgetEnded(qint64 position);
    int rewind(qint64 frames);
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
    static_assert(kRetiredCapacity > std::size_t(3 * kMaxVoices + kQueueCapacity));
    std::array<std::shared_ptr<const ClickSound>, kRetiredCapacity> mRetired;
    std::atomic<std::size_t> mRetiredWritten{0};
    std::atomic<std::size_t> mRetiredRead{0};

    // Touched by the rendering thread only.
    std::array<Voice, kMaxVoices> mVoices;
    int mVoiceCount = 0;
    std::array<Queued, kMaxVoices> mStarting;
    // Voices that ended within the last kRewindMilliseconds, oldest first: going back over them
    // sounds them again.
    std::array<Voice, kMaxVoices> mEnded;
    int mEndedCount = 0;

    std::mutex mReplacerMutex; // held while a replacement runs, and while the output changes
    AheadReplacer *mReplacer = nullptr;
};

} // namespace lumicord
