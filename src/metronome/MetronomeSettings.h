#pragma once

// What the metronome window sets and the messages that carry it: the tempo range, the bar
// lengths and click sounds offered, and the seven settings sent when the window opens.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lumicord {

/// The tempo range the window offers, in beats per minute.
inline constexpr int kMinimumTempo = 40;
inline constexpr int kMaximumTempo = 260;

/// A click sound of the window's sound menu and its General MIDI percussion note.
struct ClickSoundChoice {
    const char *name;
    int pitch;
};

/// The twelve click sounds, in the menu's order; the first is chosen when the window opens.
inline constexpr std::array<ClickSoundChoice, 12> kClickSounds{{
    {"Click", 85},
    {"Sticks", 37},
    {"Woodblock", 76},
    {"Kick", 35},
    {"Snare", 38},
    {"HiHat", 42},
    {"Ride", 59},
    {"Cowbell", 56},
    {"Tambourine", 54},
    {"Brushes", 69},
    {"Triangle", 81},
    {"Bell", 68},
}};

/// The note of the sound at `index` in the sound menu; none outside the menu.
std::optional<int> clickSoundPitch(int index);

/// The time signatures of the window's menu, in its order; the first is chosen at first.
QStringList timeSignatures();

/// The beats of a bar a time signature gives: its text up to the first "/" read as a number
/// ("12/8" gives 12).
int beatsPerMeasure(const QString &timeSignature);

/// Everything the window sends when it opens, as its controls hold it.
struct MetronomeSettings {
    int tempo = 80;
    int pitch = 85;
    int oneBeatVolume = 127;
    int beatVolume = 65;
    int halfBeatVolume = 26;
    QString timeSignature = QStringLiteral("4/4");
    bool clickOnHalfBeats = true;
};

/// How many messages the opening burst sends.
inline constexpr int kStartupMessageCount = 7;

/// The message of the opening burst at `index` (0 to 6): tempo, pitch, the three volumes, the
/// bar length and the half beats, in that order.
QByteArray startupMessage(int index, const MetronomeSettings &settings);

/// "ClickOnHalfBeats,Yes" or "ClickOnHalfBeats,No" and its carriage return.
QByteArray halfBeatsMessage(bool on);

} // namespace lumicord
