#include "beatkeeper/PulseOutput.h"

#include "beatkeeper/ClickClock.h"
#include "beatkeeper/ClickMixer.h"
#include "beatkeeper/ThreadPriority.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <array>
#include <utility>

namespace lumicord {

namespace {

constexpr qint64 kFrameBytes = 2 * sizeof(float);
constexpr int kChunkFrames = 1024;
// How far a grid is followed when a stream takes over: silence before the next frame never
// exceeds the stream's latency by much, while a server held up for long may leave much to skip.
constexpr qint64 kLongestSilenceMicroseconds = 1'000'000;
constexpr qint64 kLongestSkipMicroseconds = 60'000'000;

qint64 now()
{
    return SteadyClickClock().nowMicroseconds();
}

/// Locks the loop for the scope: no callback runs meanwhile.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop *loop) : mLoop(loop) { pa_threaded_mainloop_lock(mLoop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(mLoop); }
    LoopLock(const LoopLock &) = delete;
    LoopLock &operator=(const LoopLock &) = delete;

private:
    pa_threaded_mainloop *mLoop;
};

} // namespace

PulseOutput::PulseOutput(ClickMixer &mixer, int targetMilliseconds)
    : mMixer(mixer), mLadder(targetMilliseconds)
{
    mTargetMilliseconds = mLadder.targetMilliseconds();
    mLoop = pa_threaded_mainloop_new();
    if (!mLoop) {
        mState = State::Failed;
        mError = QStringLiteral("cannot start the sound server's client");
        return;
    }
    mContext = pa_context_new(pa_threaded_mainloop_get_api(mLoop), "beatkeeper");
    if (!mContext) {
        mState = State::Failed;
        mError = QStringLiteral("cannot start the sound server's client");
        return;
    }
    pa_context_set_state_callback(mContext, onContextState, this);
    // Starting a server of our own would hide that the user's has gone.
    if (pa_context_connect(mContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        fail();
        pa_context_unref(mContext); // nothing runs the loop: no callback can come
        mContext = nullptr;
        return;
    }
    if (pa_threaded_mainloop_start(mLoop) < 0) {
        mState = State::Failed;
        mError = QStringLiteral("cannot start the sound server's client");
    }
}

PulseOutput::~PulseOutput()
{
    if (mReplacing)
        mMixer.setAheadReplacer(nullptr);
    if (!mLoop)
        return;
    {
        const LoopLock lock(mLoop);
        if (mStream) {
            pa_stream_set_write_callback(mStream, nullptr, nullptr);
            pa_stream_set_underflow_callback(mStream, nullptr, nullptr);
            pa_stream_set_suspended_callback(mStream, nullptr, nullptr);
            pa_stream_set_state_callback(mStream, nullptr, nullptr);
            pa_stream_disconnect(mStream);
            pa_stream_unref(mStream);
        }
        if (mContext) {
            pa_context_set_state_callback(mContext, nullptr, nullptr);
            pa_context_disconnect(mContext);
            pa_context_unref(mContext);
        }
    }
    pa_threaded_mainloop_stop(mLoop);
    pa_threaded_mainloop_free(mLoop);
}

PulseOutput::State PulseOutput::state() const
{
    return mState.load();
}

QString PulseOutput::errorString() const
{
    if (!mLoop || !mContext)
        return mError;
    const LoopLock lock(mLoop);
    return mError;
}

void PulseOutput::attach(std::optional<qint64> dueMicroseconds)
{
    {
        const LoopLock lock(mLoop);
        mAttached = true;
        mAlignTo = dueMicroseconds;
        mMixerFramesWritten = 0;
    }
    // Never under the loop's lock: a replacement takes the mixer's lock first, then the loop's.
    mMixer.setAheadReplacer(this);
    mReplacing = true;
}

qint64 PulseOutput::detach()
{
    if (mReplacing) {
        mMixer.setAheadReplacer(nullptr); // waits for a replacement under way
        mReplacing = false;
    }
    const LoopLock lock(mLoop);
    mAttached = false;
    // A stream lost before its first attached write has not moved the grid: the alignment asked
    // for is still when the mixer's next frame is due.
    if (const std::optional<qint64> pending = std::exchange(mAlignTo, std::nullopt))
        return *pending;
    return mDueAt > 0 ? dueOfPosition() : now();
}

qint64 PulseOutput::lastProgressMicroseconds() const
{
    return mLastProgress.load();
}

qint64 PulseOutput::playingForMicroseconds() const
{
    const qint64 first = mFirstProgress.load();
    return first == 0 ? 0 : mLastProgress.load() - first;
}

bool PulseOutput::sinkStands() const
{
    return mSinkStands.load();
}

PulseOutput::Underruns PulseOutput::underruns() const
{
    return {mReportedUnderruns.load(), mLateRequests.load(), mTargetMilliseconds.load()};
}

void PulseOutput::onContextState(pa_context *context, void *self)
{
    auto *output = static_cast<PulseOutput *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        output->createStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        output->fail();
        break;
    default:
        break;
    }
}

void PulseOutput::onStreamState(pa_stream *stream, void *self)
{
    auto *output = static_cast<PulseOutput *>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        if (output->mState == State::Connecting)
            output->mState = State::Ready;
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        output->fail();
        break;
    default:
        break;
    }
}

void PulseOutput::onWrite(pa_stream *, size_t bytes, void *self)
{
    static_cast<PulseOutput *>(self)->write(bytes);
}

void PulseOutput::onUnderflow(pa_stream *, void *self)
{
    auto *output = static_cast<PulseOutput *>(self);
    output->fellBehind(output->mReportedUnderruns, true);
}

pa_buffer_attr PulseOutput::bufferAttributes() const
{
    // The latency asked for is what the stream holds: the device's own buffer stays at one
    // request (early requests), so that a larger target all goes to covering a server whose main
    // thread answers late, while the device is fed by its real-time thread. No prebuffering: the
    // stream plays from its first frame and never stops to refill, so that its read position
    // runs with the device and each frame keeps its place.
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, uint32_t(mMixer.sampleRate()), 2};
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(mLadder.targetMilliseconds()) * 1000, &sampleFormat));
    attr.prebuf = 0;
    attr.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(kRequestMilliseconds) * 1000, &sampleFormat));
    attr.fragsize = uint32_t(-1);
    return attr;
}

void PulseOutput::createStream()
{
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, uint32_t(mMixer.sampleRate()), 2};
    mStream = pa_stream_new(mContext, "metronome clicks", &sampleFormat, nullptr);
    if (!mStream) {
        fail();
        return;
    }
    pa_stream_set_state_callback(mStream, onStreamState, this);
    pa_stream_set_write_callback(mStream, onWrite, this);
    pa_stream_set_underflow_callback(mStream, onUnderflow, this);
    pa_stream_set_suspended_callback(mStream, onSuspended, this);
    const pa_buffer_attr attr = bufferAttributes();
    const auto flags = pa_stream_flags_t(PA_STREAM_EARLY_REQUESTS | PA_STREAM_AUTO_TIMING_UPDATE
                                         | PA_STREAM_INTERPOLATE_TIMING);
    if (pa_stream_connect_playback(mStream, nullptr, &attr, flags, nullptr, nullptr) < 0)
        fail();
}

void PulseOutput::fellBehind(std::atomic<qint64> &count, bool ranDry)
{
    ++count;
    if (mLadder.fellBehind(now(), ranDry))
        applyBufferAttributes();
}

void PulseOutput::applyBufferAttributes()
{
    // The server asks for the new length at its next requests; what is queued keeps its place,
    // so no click moves (a shorter buffer is played down, not cut).
    mTargetMilliseconds = mLadder.targetMilliseconds();
    if (!mStream)
        return;
    const pa_buffer_attr attr = bufferAttributes();
    if (pa_operation *operation = pa_stream_set_buffer_attr(mStream, &attr, nullptr, nullptr))
        pa_operation_unref(operation);
}

void PulseOutput::fail()
{
    if (mState == State::Failed)
        return;
    const int error = mContext ? pa_context_errno(mContext) : PA_ERR_UNKNOWN;
    mError = QString::fromUtf8(pa_strerror(error == PA_OK ? PA_ERR_CONNECTIONTERMINATED : error));
    mState = State::Failed;
}

std::optional<qint64> PulseOutput::latencyMicroseconds() const
{
    // Negative when the server has played past what was written: the next frames written are
    // dropped until they catch up.
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(mStream, &latency, &negative) < 0)
        return std::nullopt;
    return negative ? -qint64(latency) : qint64(latency);
}

qint64 PulseOutput::heardAfterMicroseconds() const
{
    return latencyMicroseconds().value_or(qint64(mLadder.targetMilliseconds()) * 1000);
}

void PulseOutput::write(size_t bytes)
{
    if (!mPriorityRaised) {
        mPriorityRaised = true;
        raiseThreadPriority(kSoundDeviceRealTimeLevel);
    }
    if (mState == State::Failed)
        return;
    if (mLadder.calmed(now()))
        applyBufferAttributes();
    qint64 frames = qint64(bytes) / kFrameBytes;
    // A request answered with less than half the buffer left to play (or none: the server has
    // played past what was written) shows a server that answers late: the buffer grows a step.
    // The first requests of a new stream fill an empty buffer and tell nothing; nor does a
    // suspended sink, which plays nothing while the stream's clock runs on.
    constexpr int kFirstRequestsToPassOver = 5;
    if (++mWrites > kFirstRequestsToPassOver && pa_stream_is_suspended(mStream) != 1) {
        const qint64 left = heardAfterMicroseconds();
        if (left < qint64(mLadder.targetMilliseconds()) * 1000 / 2)
            fellBehind(mLateRequests, left <= 0);
        // Whatever was asked for, the buffer is filled up to its target at once: the server
        // takes what comes ahead of its requests, and the next late answer finds it full. A
        // buffer that ran dry counts as empty: what the server has passed meanwhile is dropped
        // there, and a long hold is caught up with at the server's own pace, so that the mixer
        // never runs further ahead than the clicks are queued.
        const qint64 target = qint64(mLadder.targetMilliseconds()) * 1000;
        const qint64 missing = target - std::max<qint64>(left, 0);
        frames = std::max(frames, missing * mMixer.sampleRate() / 1'000'000);
    }
    if (!mAttached) {
        writeSilence(frames); // keeps the stream running, ready to be attached
        noteProgress();
        return;
    }
    if (mAlignTo) {
        const qint64 heard = now() + heardAfterMicroseconds();
        const qint64 offset = std::clamp(*mAlignTo - heard, -kLongestSkipMicroseconds, kLongestSilenceMicroseconds);
        const qint64 offsetFrames = offset * mMixer.sampleRate() / 1'000'000;
        mAlignTo.reset();
        if (offsetFrames > 0)
            writeSilence(offsetFrames);
        else
            skipFrames(-offsetFrames);
    }

    renderMixer(frames);
    noteProgress();
    // A suspended sink's stream says nothing true of when its frames will be heard: the grid is
    // kept by when they were due before it stood.
    if (pa_stream_is_suspended(mStream) != 1 && !mSuspended && !mCatchUpPending)
        noteDue();
}

void PulseOutput::noteDue()
{
    mDueAt = now() + heardAfterMicroseconds();
    mDueFrame = mMixer.renderPosition();
}

qint64 PulseOutput::dueOfPosition() const
{
    return mDueAt + (mMixer.renderPosition() - mDueFrame) * 1'000'000 / mMixer.sampleRate();
}

void PulseOutput::replaceAhead(const std::function<void(qint64 frames)> &rewindAndReplan)
{
    const LoopLock lock(mLoop); // no write callback renders meanwhile
    const qint64 frames = replaceableFrames();
    rewindAndReplan(frames);
    if (frames > 0) {
        // Written over what the stream held, from the same place on.
        mMixerFramesWritten -= frames;
        mSeekFrames += frames;
        renderMixer(frames);
    }
}

qint64 PulseOutput::replaceableFrames() const
{
    if (!mAttached || mAlignTo || !mStream || mState != State::Ready || pa_stream_is_suspended(mStream) == 1)
        return 0;
    const std::optional<qint64> latency = latencyMicroseconds();
    const pa_timing_info *timing = pa_stream_get_timing_info(mStream);
    if (!latency || !timing)
        return 0;
    // The device's own buffer is the server's; of the stream's, what the server may take before
    // the new frames arrive is kept.
    const qint64 replaceable = *latency - qint64(timing->sink_usec) - kKeptWhenReplacedMicroseconds;
    if (replaceable <= 0)
        return 0;
    const qint64 mixerCanGoBack = qint64(mMixer.sampleRate()) * ClickMixer::kRewindMilliseconds / 1000;
    return std::min({replaceable * mMixer.sampleRate() / 1'000'000, mMixerFramesWritten, mixerCanGoBack});
}

void PulseOutput::renderMixer(qint64 frames)
{
    std::array<float, kChunkFrames> left{};
    std::array<float, kChunkFrames> right{};
    std::array<float, 2 * kChunkFrames> both{};
    while (frames > 0) {
        const int n = int(std::min<qint64>(frames, kChunkFrames));
        mMixer.render(left.data(), right.data(), n);
        for (int i = 0; i < n; ++i) {
            both[std::size_t(2 * i)] = left[std::size_t(i)];
            both[std::size_t(2 * i + 1)] = right[std::size_t(i)];
        }
        if (!put(both.data(), n))
            return;
        mMixerFramesWritten += n;
        frames -= n;
    }
}

void PulseOutput::noteProgress()
{
    const qint64 t = now();
    if (mFirstProgress.load() == 0)
        mFirstProgress.store(t);
    mLastProgress.store(t);
}

void PulseOutput::writeSilence(qint64 frames)
{
    const std::array<float, 2 * kChunkFrames> silence{};
    while (frames > 0) {
        const int n = int(std::min<qint64>(frames, kChunkFrames));
        if (!put(silence.data(), n))
            return;
        frames -= n;
    }
}

bool PulseOutput::put(const float *frames, int count)
{
    // After the mixer went back, the first piece goes back as far from where the last write
    // ended, over what is there: the mixer's frames and the stream's stay one.
    if (pa_stream_write(mStream, frames, size_t(count) * kFrameBytes, nullptr, -mSeekFrames * kFrameBytes,
                        PA_SEEK_RELATIVE)
        < 0)
        return false;
    mWritten -= mSeekFrames;
    mSeekFrames = 0;
    // What was written is kept a while, so that it can be written again elsewhere.
    for (int i = 0; i < count; ++i, ++mWritten) {
        const std::size_t at = std::size_t(mWritten % kKeptFrames) * 2;
        mKept[at] = frames[2 * i];
        mKept[at + 1] = frames[2 * i + 1];
    }
    return true;
}

void PulseOutput::onSuspended(pa_stream *stream, void *self)
{
    // A sink that was suspended goes on from where it stopped: what the stream holds comes too
    // late by as long as it stood. Once the server has said where it is, the stream is put right.
    auto *output = static_cast<PulseOutput *>(self);
    if (pa_stream_is_suspended(stream) == 1) {
        output->mSuspended = true;
        output->mSinkStands = true;
        return;
    }
    output->mSinkStands = false;
    output->noteProgress(); // it stood for a reason of its own, and goes on from now
    if (!std::exchange(output->mSuspended, false))
        return;
    output->mCatchUpPending = true;
    if (pa_operation *operation = pa_stream_update_timing_info(stream, onTimingAfterResume, self))
        pa_operation_unref(operation);
}

void PulseOutput::onTimingAfterResume(pa_stream *, int, void *self)
{
    // Without fresh timing the latency is a guess, but the best there is.
    static_cast<PulseOutput *>(self)->catchUp();
}

void PulseOutput::catchUp()
{
    mCatchUpPending = false;
    if (!mAttached || mAlignTo || mState != State::Ready || mDueAt == 0)
        return;
    const std::optional<qint64> latency = latencyMicroseconds();
    const pa_timing_info *timing = pa_stream_get_timing_info(mStream);
    if (!latency || !timing)
        return;
    // How much later than they were due the stream's frames will now be heard.
    const qint64 late = now() + *latency - dueOfPosition();
    if (late < kCatchUpMicroseconds) {
        noteDue();
        return;
    }
    // Of what the stream holds, all but what the server is about to take is written again, as
    // much later in the mixer's timeline as the stream stood: the clicks due meanwhile are
    // passed over, and those after them sound on their grid.
    const qint64 rate = mMixer.sampleRate();
    const qint64 held = std::clamp<qint64>(
        (*latency - qint64(timing->sink_usec) - kKeptWhenReplacedMicroseconds) * rate / 1'000'000, 0,
        std::min<qint64>(mMixerFramesWritten, kKeptFrames));
    const qint64 lateFrames = late * rate / 1'000'000;
    mSeekFrames += held;
    mMixerFramesWritten -= held;
    if (lateFrames < held) {
        // What the stream held after its first `lateFrames` frames comes first now.
        const qint64 again = held - lateFrames;
        std::vector<float> earlier(std::size_t(2 * again));
        const qint64 from = mWritten - again;
        for (qint64 i = 0; i < again; ++i) {
            const std::size_t at = std::size_t((from + i) % kKeptFrames) * 2;
            earlier[std::size_t(2 * i)] = mKept[at];
            earlier[std::size_t(2 * i + 1)] = mKept[at + 1];
        }
        for (qint64 done = 0; done < again; done += kChunkFrames) {
            const int n = int(std::min<qint64>(kChunkFrames, again - done));
            if (!put(earlier.data() + 2 * done, n))
                return;
            mMixerFramesWritten += n;
        }
        renderMixer(lateFrames);
    } else {
        skipFrames(lateFrames - held);
        renderMixer(held);
    }
    noteDue();
}

void PulseOutput::skipFrames(qint64 frames)
{
    std::array<float, kChunkFrames> left{};
    std::array<float, kChunkFrames> right{};
    while (frames > 0) {
        const int n = int(std::min<qint64>(frames, kChunkFrames));
        mMixer.render(left.data(), right.data(), n);
        frames -= n;
    }
}

} // namespace lumicord
