#pragma once

#include "metronome/MetronomeSettings.h"

#include <QByteArray>

#include <functional>

namespace lumicord {

class ClockPort;

/// Sends the seven settings of a metronome window that has just opened, once beatkeeper is
/// connected, at least 1 ms apart, each read from the window as it goes out. Its owner calls
/// step() on every turn of a 1 ms timer on the event loop until the burst is sent or given up.
class StartupBurst {
public:
    /// How long the burst waits for the connection once none is on its way, in microseconds.
    static constexpr qint64 kConnectionWaitMicroseconds = 5'000'000;
    /// The least time between two messages of the burst, in microseconds.
    static constexpr qint64 kPauseMicroseconds = 1000;

    enum class State { Waiting, Sending, Sent, GaveUp };

    /// What the burst needs of the link and the window.
    struct Hooks {
        std::function<bool()> connected;         ///< the link to beatkeeper is up
        std::function<bool()> connectionPending; ///< the link's connection attempt is still to come
        std::function<MetronomeSettings()> settings; ///< the window's controls as they are now
        std::function<void(const QByteArray &)> write; ///< sends one whole message
    };

    StartupBurst(const ClockPort &clock, Hooks hooks);

    /// Starts waiting for the connection from now.
    void start();
    /// One turn: waits, sends the next message when its time has come, or gives up; returns the
    /// state after it.
    State step();

    State state() const { return mState; }
    /// How many messages have gone out.
    int sentCount() const { return mSent; }

private:
    const ClockPort &mClock;
    Hooks mHooks;
    State mState = State::Waiting;
    qint64 mWaitFrom = 0;   ///< when the wait for the connection began, or last saw one on its way
    qint64 mLastWrite = 0;  ///< when the last message was written
    int mSent = 0;
};

} // namespace lumicord
