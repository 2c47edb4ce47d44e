/*
 * Moves the mixer between renderers so that its timeline goes on while sound streams come and go.
 * Once open() or waitForServer() has set the start, check() drives everything: it calls lose() for
 * a failed stream and keepTrying() while none plays. A new stream stays unattached until it has
 * settled; then takeOver() hands it the mixer at the time the old renderer's next frame is due. At
 * most one of mOutput and mPaced holds the mixer.
 */
#include "beatkeeper/SoundKeeper.h"

#include "beatkeeper/ClickClock.h"
#include "beatkeeper/PacedRenderer.h"

#include <algorithm>
#include <utility>

namespace lumicord {

SoundKeeper::SoundKeeper(ClickMixer &mixer, std::function<void(const QString &)> say)
    : mMixer(mixer), mSay(std::move(say))
{
}

SoundKeeper::~SoundKeeper()
{
    close();
}

SoundKeeper::Opened SoundKeeper::open()
{
    SteadyClickClock clock;
    const qint64 started = clock.nowMicroseconds();
    auto output = std::make_unique<PulseOutput>(mMixer);
    while (output->state() == PulseOutput::State::Connecting
           && clock.nowMicroseconds() - started < kOpenMicroseconds)
        clock.sleepMilliseconds(5);
    switch (output->state()) {
    case PulseOutput::State::Ready:
        output->attach();
        mOutput = std::move(output);
        mAttachedAt = clock.nowMicroseconds();
        return Opened::Playing;
    case PulseOutput::State::Failed:
        return Opened::NoServer;
    case PulseOutput::State::Connecting:
        break;
    }
    // A server that does not answer may yet: the timeline goes on meanwhile.
    const qint64 now = clock.nowMicroseconds();
    mPaced = std::make_unique<PacedRenderer>(mMixer, nullptr);
    mPaced->start();
    mSilentSince = started;
    mReported = true; // the caller says so
    // Due at once: the stream still connecting is dropped on return, so the next check() starts a
    // fresh one.
    mNextAttempt = now;
    return Opened::NotAnswering;
}

void SoundKeeper::waitForServer()
{
    const qint64 now = SteadyClickClock().nowMicroseconds();
    mPaced = std::make_unique<PacedRenderer>(mMixer, nullptr);
    mPaced->start();
    mSilentSince = now;
    mReported = true; // the caller says so
    mTellWhenPlaying = true;
    mNextAttempt = now + mRetryDelay;
}

void SoundKeeper::check(qint64 now)
{
    if (!mOutput && !mPaced)
        return; // closed, or never opened
    bool stalled = false;
    if (mOutput) {
        if (mOutput->state() == PulseOutput::State::Failed) {
            lose(now);
        } else {
            // A stream that has not yet taken a block is measured from when it was attached.
            const qint64 progress = std::max(mOutput->lastProgressMicroseconds(), mAttachedAt);
            // The allowance grows with the buffer: a target of 40 ms gives 5 * 40 * 1000 = 200,000
            // microseconds.
            const qint64 stallAfter = qint64(kStallBufferLengths) * mOutput->underruns().targetMilliseconds * 1000;
            stalled = now - progress > stallAfter && !mOutput->sinkStands();
            if (stalled) {
                // Silence counts from the last progress, not from this look, and an earlier start
                // already noted is kept.
                mSilentSince = std::min(mSilentSince.value_or(progress), progress);
            } else if (mOutput->lastProgressMicroseconds() > mAttachedAt) {
                // Playing: whatever was being tried is not needed.
                mAttempt.reset();
                // Reached only when frames were taken after the attachment: what a settling stream
                // took before was silence and does not end the outage.
                mSilentSince.reset();
                mReported = false;
                mRetryDelay = kFirstRetryMicroseconds;
                mNextAttempt = now;
                if (std::exchange(mTellWhenPlaying, false))
                    mSay(QStringLiteral("the sound server has started: the clicks play"));
            }
        }
    }
    // A stream lost just above leaves mOutput empty, so its replacement is begun or carried on in
    // the same look.
    if (!mOutput || stalled)
        keepTrying(now);
    if (mSilentSince && !mReported && now - *mSilentSince >= kReportMicroseconds) {
        mReported = true;
        mSay(QStringLiteral("the sound device does not play: the clicks go on silently until it does"));
    }
}

void SoundKeeper::lose(qint64 now)
{
    // The grid goes on from where the stream would have played it.
    const qint64 due = mOutput->detach();
    retire(mOutput);
    mPaced = std::make_unique<PacedRenderer>(mMixer, nullptr, due);
    mPaced->start();
    mSilentSince = std::min(mSilentSince.value_or(now), now);
    mNextAttempt = std::min(mNextAttempt, now);
}

void SoundKeeper::keepTrying(qint64 now)
{
    if (!mAttempt) {
        if (now < mNextAttempt)
            return;
        mAttempt = std::make_unique<PulseOutput>(mMixer, targetMilliseconds());
        mAttemptStarted = now;
    }
    // A break gives the attempt up below; a return spares it or follows its takeover. A ready
    // stream that has not played for the settling time is given up 1,000,000 + 100,000
    // microseconds after its start.
    switch (mAttempt->state()) {
    case PulseOutput::State::Ready:
        if (mAttempt->playingForMicroseconds() >= kSettleMicroseconds)
            takeOver(now);
        else if (now - mAttemptStarted >= kAttemptMicroseconds + kSettleMicroseconds)
            break; // ready but taking nothing: a server that is held up
        return;
    case PulseOutput::State::Connecting:
        if (now - mAttemptStarted < kAttemptMicroseconds)
            return;
        break;
    case PulseOutput::State::Failed:
        break;
    }
    mAttempt.reset();
    mNextAttempt = now + mRetryDelay;
    // Failed attempts are followed by pauses of 50, 100, 200, 400 and then 500 ms, until a playing
    // stream brings the first one back.
    mRetryDelay = std::min(mRetryDelay * 2, kLongestRetryMicroseconds);
}

void SoundKeeper::takeOver(qint64 now)
{
    // Only one renderer at a time: the old one lets go before the new one starts.
    qint64 due = now;
    if (mOutput) {
        due = mOutput->detach();
        retire(mOutput);
    } else if (mPaced) {
        due = mPaced->stop();
        mPaced.reset();
    }
    mAttempt->attach(due);
    mOutput = std::move(mAttempt);
    // From here check() measures a stall, and it wants progress later than this before it calls
    // the silence over.
    mAttachedAt = now;
}

void SoundKeeper::close()
{
    // All three pointers end empty, so a later check() returns at once and a second close(), as
    // from the destructor, finds nothing to do.
    mAttempt.reset();
    if (mOutput) {
        mOutput->detach();
        retire(mOutput);
    }
    if (mPaced) {
        mPaced->stop();
        mPaced.reset();
    }
}

void SoundKeeper::retire(std::unique_ptr<PulseOutput> &output)
{
    // Read before the stream is destroyed: the counts are added up, while of the latencies the
    // largest is kept for the next stream to start from.
    const PulseOutput::Underruns gone = output->underruns();
    mRetired.reported += gone.reported;
    mRetired.late += gone.late;
    mRetired.targetMilliseconds = std::max(mRetired.targetMilliseconds, gone.targetMilliseconds);
    output.reset();
}

int SoundKeeper::targetMilliseconds() const
{
    return underruns().targetMilliseconds;
}

PulseOutput::Underruns SoundKeeper::underruns() const
{
    PulseOutput::Underruns total = mRetired;
    if (mOutput) {
        const PulseOutput::Underruns current = mOutput->underruns();
        total.reported += current.reported;
        total.late += current.late;
        total.targetMilliseconds = std::max(total.targetMilliseconds, current.targetMilliseconds);
    }
    // With no stream so far the target would be 0; the ladder's first step is the least a new
    // stream is given.
    total.targetMilliseconds = std::max(total.targetMilliseconds, LatencyLadder::kStepsMilliseconds.front());
    return total;
}

} // namespace lumicord
