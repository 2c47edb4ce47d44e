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

void ClickMixer::setAheadReplacer(AheadReplacer *replacer)
{
    const std::lock_guard lock(mReplacerMutex);
    mReplacer = replacer;
}

void ClickMixer::retakeAhead(const std::function<void(int taken)> &replan)
{
    const std::lock_guard lock(mReplacerMutex);
    if (!mReplacer) {
        replan(retractPending());
        return;
    }
    // The output keeps its own rendering out meanwhile: here the mixer is rendered by this thread.
    mReplacer->replaceAhead([&](qint64 frames) {
        const int queued = retractPending();
        replan(queued + rewind(frames));
    });
}

int ClickMixer::rewind(qint64 frames)
{
    frames = std::clamp<qint64>(frames, 0, qint64(mSampleRate) * kRewindMilliseconds / 1000);
    if (frames == 0)
        return 0;
    const qint64 to = mPosition.load() - frames;
    // A click that started from `to` on is taken back; one that rang at `to` rings on from there,
    // also when it has ended since.
    int taken = 0;
    std::array<Voice, 2 * kMaxVoices> ringing;
    int ringingCount = 0;
    auto sortOut = [&](Voice &voice) {
        if (voice.start >= to) {
            retire(voice.sound);
            ++taken;
            return true;
        }
        if (voice.start + qint64(voice.played) > to) {
            ringing[std::size_t(ringingCount++)] = std::move(voice);
            return true;
        }
        return false;
    };
    int endedKept = 0;
    for (int i = 0; i < mEndedCount; ++i) {
        Voice &voice = mEnded[std::size_t(i)];
        if (sortOut(voice))
            continue;
        if (endedKept != i)
            mEnded[std::size_t(endedKept)] = std::move(voice);
        ++endedKept;
    }
    mEndedCount = endedKept;
    for (int v = 0; v < mVoiceCount; ++v)
        sortOut(mVoices[std::size_t(v)]);
    mVoiceCount = 0;
    std::sort(ringing.begin(), ringing.begin() + ringingCount,
              [](const Voice &a, const Voice &b) { return a.start < b.start; });
    for (int i = 0; i < ringingCount; ++i) {
        Voice &voice = ringing[std::size_t(i)];
        startVoice(voice.sound, voice.start, 0);
        mVoices[std::size_t(mVoiceCount - 1)].played = std::size_t(to - voice.start);
    }
    mPosition.store(to);
    return taken;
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
    forgetEnded(blockStart);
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
            startVoice(click.sound, blockStart + delay, delay);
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
            endVoice(voice);
        }
    }
    mVoiceCount = kept;
}

void ClickMixer::startVoice(std::shared_ptr<const ClickSound> &sound, qint64 start, int delay)
{
    if (mVoiceCount == kMaxVoices) {
        endVoice(mVoices.front());
        std::move(mVoices.begin() + 1, mVoices.end(), mVoices.begin());
        --mVoiceCount;
    }
    mVoices[std::size_t(mVoiceCount++)] = {std::move(sound), 0, delay, start};
}

void ClickMixer::endVoice(Voice &voice)
{
    if (mEndedCount == kMaxVoices) {
        retire(mEnded.front().sound);
        std::move(mEnded.begin() + 1, mEnded.end(), mEnded.begin());
        --mEndedCount;
    }
    mEnded[std::size_t(mEndedCount++)] = std::move(voice);
}

void ClickMixer::forgetEnded(qint64 position)
{
    // Ended voices are kept in the order they ended.
    const qint64 before = position - qint64(mSampleRate) * kRewindMilliseconds / 1000;
    int gone = 0;
    while (gone < mEndedCount
           && mEnded[std::size_t(gone)].start + qint64(mEnded[std::size_t(gone)].played) < before)
        retire(mEnded[std::size_t(gone++)].sound);
    if (gone > 0) {
        std::move(mEnded.begin() + gone, mEnded.begin() + mEndedCount, mEnded.begin());
        mEndedCount -= gone;
    }
}

} // namespace lumicord
