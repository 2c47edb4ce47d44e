#pragma once

#include "metronome/MetronomeProtocol.h"

#include <QMutex>
#include <QStringList>

#include <atomic>

namespace lumicord {

/// The metronome settings, under the names the messages set.
struct MetronomeSettings {
    qint32 BeatsPerMeasure = 0;
    qint32 BeatsPerMinute = 0;
    qint32 BeatVolume = 0;
    bool clickOnHalfBeats = false;
    qint32 HalfBeatVolume = 0;
    qint32 OneBeatVolume = 0;
    qint32 Pitch = 0;

    bool operator==(const MetronomeSettings &) const = default;
};

/// beatkeeper's shared state: written by the socket handler on the main thread, read by the click
/// thread. The settings are one snapshot under a lock; each flag and time is an atomic.
class AppState {
public:
    /// The settings every run of the program starts from, in the order Initialize reads them.
    static QStringList defaultSettings();

    /// Applies a settings list (tempo, one-beat, beat and half-beat velocity, beats per bar, half
    /// beats, pitch); returns false and changes nothing when it has fewer than seven items.
    bool Initialize(const QStringList &items);

    /// Applies one received message; `nowMicroseconds` is the clock reading stored by a heartbeat.
    void apply(const MetronomeMessage &message, qint64 nowMicroseconds);

    /// A copy of the current settings, taken as a whole.
    MetronomeSettings settings() const;

    /// True while a run of clicks is wanted.
    bool metronomeRunning() const { return mRunning.load(); }
    void setMetronomeRunning(bool running) { mRunning.store(running); }

    /// How many times "Stop" has arrived: a run that sees it change has been stopped, even when
    /// "Start" came right after.
    quint64 stopCount() const { return mStopCount.load(); }

    /// Clock reading of the last heartbeat (also set when start-up ends and when a run begins).
    qint64 LastHeartBeatTime() const { return mLastHeartBeatTime.load(); }
    void setLastHeartBeatTime(qint64 microseconds) { mLastHeartBeatTime.store(microseconds); }

    /// True once "Quit" has arrived, or the program is ending for another reason.
    bool QuitMessageReceived() const { return mQuit.load(); }
    void setQuitMessageReceived() { mQuit.store(true); }

    /// True while Lumicord is connected to the socket.
    bool peerConnected() const { return mPeerConnected.load(); }
    void setPeerConnected(bool connected) { mPeerConnected.store(connected); }

private:
    mutable QMutex mMutex;
    MetronomeSettings mSettings;
    std::atomic<bool> mRunning{false};
    std::atomic<quint64> mStopCount{0};
    std::atomic<qint64> mLastHeartBeatTime{0};
    std::atomic<bool> mQuit{false};
    std::atomic<bool> mPeerConnected{false};
};

} // namespace lumicord
