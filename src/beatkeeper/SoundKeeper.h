#pragma once

#include "beatkeeper/PulseOutput.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lumicord {

class ClickMixer;
class PacedRenderer;

/// Keeps the clicks playing on the sound server. A stream whose position stops advancing for
/// several buffer lengths, or that the server drops (a restart), is replaced by a new one, tried
/// again and again with a growing pause; meanwhile the old stream stays attached in case it
/// comes back (a server that was only held up), or, once gone, a silent paced renderer keeps the
/// timeline moving, so that the clicks return on their grid. Only when no stream has played for
/// kReportMicroseconds is the user told, once.
class SoundKeeper {
public:
    /// No progress for five buffer lengths is a stall (the server takes a larger buffer in
    /// larger pieces).
    static constexpr int kStallBufferLengths = 5;
    /// A new stream gets this long to connect before it is given up.
    static constexpr qint64 kAttemptMicroseconds = 1'000'000;
    /// The pause after the first failed attempt; it doubles up to the longest.
    static constexpr qint64 kFirstRetryMicroseconds = 50'000;
    static constexpr qint64 kLongestRetryMicroseconds = 500'000;
    /// Silence this long is reported.
    static constexpr qint64 kReportMicroseconds = 5'000'000;
    /// A new stream plays silence this long before it takes over, so that its latency is known.
    static constexpr qint64 kSettleMicroseconds = 100'000;
    /// How long the first stream gets to connect before the program goes on without it.
    static constexpr qint64 kOpenMicroseconds = 2'000'000;

    /// Keeps `mixer` playing; `say` tells the user.
    SoundKeeper(ClickMixer &mixer, std::function<void(const QString &)> say);
    ~SoundKeeper();
    SoundKeeper(const SoundKeeper &) = delete;
    SoundKeeper &operator=(const SoundKeeper &) = delete;

    enum class Opened { Playing, NoServer, NotAnswering };

    /// Connects the first stream, waiting at most kOpenMicroseconds. Without a server nothing is
    /// kept; with one that does not answer, the timeline goes on silently and connecting goes on.
    Opened open();

    /// After open() found no server and nothing else plays: the timeline goes on silently, and a
    /// server is looked for, with pauses growing to kLongestRetryMicroseconds, until one starts
    /// (the user's login, or a restart, may bring it late). The clicks then play on their grid,
    /// and the user is told so once.
    void waitForServer();

    /// Looks at the sound once, at `nowMicroseconds` of the steady clock; called every few tens of
    /// milliseconds.
    void check(qint64 nowMicroseconds);

    /// Stops every stream and renderer; the mixer is left alone from then on.
    void close();

    /// How often the streams fell behind since beatkeeper started, and the latency asked for now:
    /// a new stream starts where the one before had got to, since the machine is as busy as before.
    PulseOutput::Underruns underruns() const;

private:
    void lose(qint64 nowMicroseconds);
    void keepTrying(qint64 nowMicroseconds);
    void takeOver(qint64 nowMicroseconds);
    void retire(std::unique_ptr<PulseOutput> &output);
    int targetMilliseconds() const;

    ClickMixer &mMixer;
    std::function<void(const QString &)> mSay;
    std::unique_ptr<PulseOutput> mOutput;     // attached to the mixer
    std::unique_ptr<PacedRenderer> mPaced;    // keeps time while no stream is attached
    std::unique_ptr<PulseOutput> mAttempt;    // a new stream, connecting
    qint64 mAttachedAt = 0;
    qint64 mAttemptStarted = 0;
    qint64 mNextAttempt = 0;
    qint64 mRetryDelay = kFirstRetryMicroseconds;
    std::optional<qint64> mSilentSince;
    bool mReported = false;
    bool mTellWhenPlaying = false; // the user was told that no server was there
    PulseOutput::Underruns mRetired; // of the streams gone
};

} // namespace lumicord
