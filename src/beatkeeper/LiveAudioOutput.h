#pragma once

#include <fluidsynth/types.h>

#include <QString>

#include <memory>

namespace lumicord {

class ClickMixer;

/// Plays the mixer on the sound card through FluidSynth's audio driver, which asks for each block
/// as the card needs it.
class LiveAudioOutput {
public:
    /// An output on the first sound system that works (PulseAudio, then ALSA); null when none does.
    static std::unique_ptr<LiveAudioOutput> open(ClickMixer &mixer);

    ~LiveAudioOutput();
    LiveAudioOutput(const LiveAudioOutput &) = delete;
    LiveAudioOutput &operator=(const LiveAudioOutput &) = delete;

    /// The sound system in use, such as "pulseaudio".
    QString driverName() const { return mDriverName; }

private:
    explicit LiveAudioOutput(fluid_settings_t *settings);

    fluid_settings_t *mSettings;
    fluid_audio_driver_t *mDriver = nullptr;
    QString mDriverName;
};

} // namespace lumicord
