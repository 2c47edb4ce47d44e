#include "beatkeeper/ClickMixer.h"

#include <algorithm>
#include <utility>

namespace lumicord {

ClickMixer::ClickMixer(int sampleRate, ClickSoundSource *sounds)
    : mSampleRate(sampleRate), mSounds(sounds)
{
}

ClickMixer::~ClickMixer()
{
    releaseFinished();
}

void ClickMixer::prepare(int pitch, int velocity)
{
    releaseFinished();
    if (mSounds)
        mSounds->sound(pitch, velocity);
}

void ClickMixer::schedule(qint64 frame, int pitch, int velocity)
{
    releaseFinished();
    // The sound is fetched (rendered if need be) before the lock: the render thread never waits for it.
    std::shared_ptr<const ClickSound> sound = mSounds ? mSounds->sound(pitch, velocity) : nullptr;
    const std::lock_guard lock(mQueueMutex);
    if (mQueueCount == kQueueCapacity)
        return; // `sound` is released after the lock
    mQueue[std::size_t((mQueueHead + mQueueCount) % kQueueCapacity)] = {frame, std::move(sound)};
    ++mQueueCount;
}

int ClickMixer::retractPending()
{
    releaseFinished();
    // The sounds are moved out under the lock and released after it, so that the renderer, which
    // only tries the lock, is kept from the queue as briefly as possible.
    std::array<std::shared_ptr<const ClickSound>, kQueueCapacity> taken;
    int count = 0;
    {
        const std::lock_guard lock(mQueueMutex);
        count = mQueueCount;
        for (int i = 0; i < mQueueCount; ++i)
            taken[std::size_t(i)] = std::move(mQueue[std::size_t((mQueueHead + i) % kQueueCapacity)].sound);
        mQueueCount = 0;
    }
    return count;
}

void ClickMixer::releaseFinished()
{
    std::size_t read = mRetiredRead.load(std::memory_order_relaxed);
    const std::size_t written = mRetiredWritten.load(std::memory_order_acquire);
    while (read != written) {
        std::shared_ptr<const ClickSound> done = std::move(mRetired[read % kRetiredCapacity]);
        ++read;
        mRetiredRead.store(read, std::memory_order_release);
    }
}

void ClickMixer::retire(std::shared_ptr<const ClickSound> &sound)
{
    if (!sound)
        return;
    const std::size_t written = mRetiredWritten.load(std::memory_order_relaxed);
    if (written - mRetiredRead.load(std::memory_order_acquire) == kRetiredCapacity) {
        sound.reset(); // cannot happen: the ring is larger than everything the renderer can hold
        return;
    }
    mRetired[written % kRetiredCapacity] = std::move(sound);
    mRetiredWritten.store(written + 1, std::memory_order_release);
}

void ClickMixer::render(float *left, float *right, int frames)
{
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    if (frames <= 0)
        return;
    mBlockFrames.store(frames);

    // Take every click that starts in this block, and move the position on in the same step, so
    // that a click is either taken back or rendered, never both. While the queuing side holds the
    // lock the queue is left alone: its clicks start in the next block, at once.
    int starting = 0;
    const qint64 blockStart = mPosition.load();
    const qint64 blockEnd = blockStart + frames;
    {
        std::unique_lock lock(mQueueMutex, std::try_to_lock);
        if (lock.owns_lock()) {
            while (mQueueCount > 0) {
                Queued &next = mQueue[std::size_t(mQueueHead)];
                if (next.frame >= blockEnd)
                    break;
                if (starting < kMaxVoices)
                    mStarting[std::size_t(starting++)] = std::move(next);
                else
                    retire(next.sound);
                mQueueHead = (mQueueHead + 1) % kQueueCapacity;
                --mQueueCount;
            }
        }
        mPosition.store(blockEnd);
    }
    for (int i = 0; i < starting; ++i) {
        Queued &click = mStarting[std::size_t(i)];
        // A click queued too late for its frame starts at once.
        const int delay = int(std::max<qint64>(0, click.frame - blockStart));
        if (click.sound && click.sound->frames() > 0)
            startVoice(click.sound, delay);
        retire(click.sound);
    }

    int kept = 0;
    for (int v = 0; v < mVoiceCount; ++v) {
        Voice &voice = mVoices[std::size_t(v)];
        const ClickSound &sound = *voice.sound;
        const std::size_t count =
            std::min(std::size_t(frames - voice.delay), sound.frames() - voice.played);
        const float *l = sound.left.data() + voice.played;
        const float *r = sound.right.data() + voice.played;
        for (std::size_t i = 0; i < count; ++i) {
            left[std::size_t(voice.delay) + i] += l[i];
            right[std::size_t(voice.delay) + i] += r[i];
        }
        voice.played += count;
        voice.delay = 0;
        if (voice.played < sound.frames()) {
            // The slots before `kept` hold no sound any more: moving into them frees nothing.
            if (kept != v)
                mVoices[std::size_t(kept)] = std::move(voice);
            ++kept;
        } else {
            retire(voice.sound);
        }
    }
    mVoiceCount = kept;
}

void ClickMixer::startVoice(std::shared_ptr<const ClickSound> &sound, int delay)
{
    if (mVoiceCount == kMaxVoices) {
        retire(mVoices.front().sound);
        std::move(mVoices.begin() + 1, mVoices.end(), mVoices.begin());
        --mVoiceCount;
    }
    mVoices[std::size_t(mVoiceCount++)] = {std::move(sound), 0, delay};
}

} // namespace lumicord
