#include "metronome/StartupBurst.h"

#include "platform/ports/ClockPort.h"

namespace lumicord {

StartupBurst::StartupBurst(const ClockPort &clock, Hooks hooks)
    : mClock(clock)
    , mHooks(std::move(hooks))
{
}

void StartupBurst::start()
{
    mState = State::Waiting;
    mSent = 0;
    mWaitFrom = mClock.microseconds();
}

StartupBurst::State StartupBurst::step()
{
    const qint64 now = mClock.microseconds();
    if (mState == State::Waiting) {
        if (!mHooks.connected()) {
            // beatkeeper may have been started with this window: its connection is tried a few
            // seconds after its start, and the wait counts only once that attempt has been made.
            if (mHooks.connectionPending())
                mWaitFrom = now;
            else if (now - mWaitFrom > kConnectionWaitMicroseconds)
                mState = State::GaveUp;
            return mState;
        }
        mState = State::Sending;
    } else if (mState != State::Sending || now - mLastWrite < kPauseMicroseconds) {
        return mState;
    }
    mHooks.write(startupMessage(mSent, mHooks.settings()));
    ++mSent;
    mLastWrite = mClock.microseconds();
    if (mSent == kStartupMessageCount)
        mState = State::Sent;
    return mState;
}

} // namespace lumicord
