/*
 * Turns a list of texts or single messages into the state the click thread reads. Both routes
 * clamp velocities and pitch, while tempo and beats per bar are stored unclamped, so their reader
 * must cope with zero. Settings change under the mutex; start, stop, heartbeat and quit touch only
 * atomics.
 */
#include "beatkeeper/AppState.h"

#include <QMutexLocker>

#include <algorithm>

namespace lumicord {

namespace {

// Velocities and note numbers are MIDI values: anything outside 0 to 127 is taken as the nearest end.
qint32 midiValue(qint32 value)
{
    return std::clamp(value, 0, 127);
}

qint32 number(const QString &text)
{
    return MetronomeProtocol::leadingNumber(text.toLatin1());
}

} // namespace

QStringList AppState::defaultSettings()
{
    // 60 beats a minute with half beats on makes ClickEngine click every half second, 8 ticks to
    // the bar of 4.
    return {QStringLiteral("60"), QStringLiteral("127"), QStringLiteral("65"), QStringLiteral("27"),
            QStringLiteral("4"), QStringLiteral("Yes"), QStringLiteral("85")};
}

bool AppState::Initialize(const QStringList &items)
{
    // Checked before any item is read; items past the seventh are ignored.
    if (items.size() < 7)
        return false;
    MetronomeSettings s;
    s.BeatsPerMinute = number(items[0]);
    s.OneBeatVolume = midiValue(number(items[1]));
    s.BeatVolume = midiValue(number(items[2]));
    s.HalfBeatVolume = midiValue(number(items[3]));
    s.BeatsPerMeasure = number(items[4]);
    s.clickOnHalfBeats = MetronomeProtocol::isYes(items[5].toLatin1());
    s.Pitch = midiValue(number(items[6]));
    // Taken only once all seven values are parsed, so settings() sees the old list or the new one,
    // never a mixture.
    const QMutexLocker lock(&mMutex);
    mSettings = s;
    return true;
}

void AppState::apply(const MetronomeMessage &message, qint64 nowMicroseconds)
{
    const auto set = [this](auto member, auto value) {
        const QMutexLocker lock(&mMutex);
        mSettings.*member = value;
    };
    switch (message.key) {
    case MetronomeKey::BeatsPerMinute:
        set(&MetronomeSettings::BeatsPerMinute, message.number());
        break;
    case MetronomeKey::OneBeatVolume:
        set(&MetronomeSettings::OneBeatVolume, midiValue(message.number()));
        break;
    case MetronomeKey::BeatVolume:
        set(&MetronomeSettings::BeatVolume, midiValue(message.number()));
        break;
    case MetronomeKey::HalfBeatVolume:
        set(&MetronomeSettings::HalfBeatVolume, midiValue(message.number()));
        break;
    case MetronomeKey::BeatsPerMeasure:
        set(&MetronomeSettings::BeatsPerMeasure, message.number());
        break;
    case MetronomeKey::ClickOnHalfBeats:
        set(&MetronomeSettings::clickOnHalfBeats, message.isYes());
        break;
    case MetronomeKey::Pitch:
        set(&MetronomeSettings::Pitch, midiValue(message.number()));
        break;
    case MetronomeKey::Stop:
        mStopCount.fetch_add(1);
        mRunning.store(false);
        break;
    case MetronomeKey::Heartbeat:
        // The reading must come from the clock ClickEngine uses, since it subtracts this time from
        // its own.
        mLastHeartBeatTime.store(nowMicroseconds);
        break;
    case MetronomeKey::Start:
        // The heartbeat time is left alone here; ClickEngine::playRun renews it as the run begins.
        mRunning.store(true);
        break;
    case MetronomeKey::Quit:
        mQuit.store(true);
        break;
    }
}

MetronomeSettings AppState::settings() const
{
    const QMutexLocker lock(&mMutex);
    return mSettings;
}

} // namespace lumicord
