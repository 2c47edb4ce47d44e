#include "beatkeeper/ClickMixer.h"

#include <algorithm>
#include <utility>

namespace lumicord {

ClickMixer::ClickMixer(int sampleRate, ClickSoundSource *sounds)
    : mSampleRate(sampleRate), mSounds(sounds)
{
}

void ClickMixer::prepare(int pitch, int velocity)
{
    if (mSounds)
        mSounds->sound(pitch, velocity);
}

void ClickMixer::schedule(qint64 frame, int pitch, int velocity)
{
    // The sound is fetched (rendered if need be) before the lock: the render thread never waits for it.
    std::shared_ptr<const ClickSound> sound = mSounds ? mSounds->sound(pitch, velocity) : nullptr;
    const std::lock_guard lock(mQueueMutex);
    if (mQueueCount == kQueueCapacity)
        return;
    mQueue[std::size_t((mQueueHead + mQueueCount) % kQueueCapacity)] = {frame, std::move(sound)};
    ++mQueueCount;
}

int ClickMixer::retractPending()
{
    const std::lock_guard lock(mQueueMutex);
    const int taken = mQueueCount;
    for (int i = 0; i < mQueueCount; ++i)
        mQueue[std::size_t((mQueueHead + i) % kQueueCapacity)].sound.reset();
    mQueueCount = 0;
    return taken;
}

void ClickMixer::render(float *left, float *right, int frames)
{
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    if (frames <= 0)
        return;

    // Take every click that starts in this block, and move the position on in the same step, so
    // that a click is either taken back or rendered, never both.
    int starting = 0;
    qint64 blockStart = 0;
    {
        const std::lock_guard lock(mQueueMutex);
        blockStart = mPosition.load();
        const qint64 blockEnd = blockStart + frames;
        while (mQueueCount > 0) {
            Queued &next = mQueue[std::size_t(mQueueHead)];
            if (next.frame >= blockEnd)
                break;
            if (starting < kMaxVoices)
                mStarting[std::size_t(starting++)] = std::move(next);
            else
                next.sound.reset();
            mQueueHead = (mQueueHead + 1) % kQueueCapacity;
            --mQueueCount;
        }
        mPosition.store(blockEnd);
    }
    for (int i = 0; i < starting; ++i) {
        Queued &click = mStarting[std::size_t(i)];
        // A click queued too late for its frame starts at once.
        const int delay = int(std::max<qint64>(0, click.frame - blockStart));
        if (click.sound && click.sound->frames() > 0)
            startVoice(std::move(click.sound), delay);
        click.sound.reset();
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
            if (kept != v)
                mVoices[std::size_t(kept)] = std::move(voice);
            ++kept;
        }
    }
    for (int v = kept; v < mVoiceCount; ++v)
        mVoices[std::size_t(v)].sound.reset();
    mVoiceCount = kept;
}

void ClickMixer::startVoice(std::shared_ptr<const ClickSound> sound, int delay)
{
    if (mVoiceCount == kMaxVoices) {
        std::move(mVoices.begin() + 1, mVoices.end(), mVoices.begin());
        --mVoiceCount;
    }
    mVoices[std::size_t(mVoiceCount++)] = {std::move(sound), 0, delay};
}

} // namespace lumicord
