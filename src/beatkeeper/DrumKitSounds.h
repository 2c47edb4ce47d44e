#pragma once

#include "beatkeeper/ClickSound.h"

#include <fluidsynth/types.h>

#include <QString>

#include <memory>
#include <vector>

namespace lumicord {

/// Click sounds from the General MIDI drum kit of a SoundFont, played by FluidSynth on MIDI
/// channel 10 and rendered once per note number and velocity. A click is struck and left to ring
/// its natural length: no note-off cuts it short. Not thread-safe: one thread asks for sounds.
class DrumKitSounds final : public ClickSoundSource {
public:
    /// The General MIDI SoundFont beatkeeper plays from.
    static QString defaultSoundFontPath();

    /// The drum kit of the SoundFont at `path`, rendering at `sampleRate`; null, with the reason
    /// in `error`, when the SoundFont cannot be loaded.
    static std::unique_ptr<DrumKitSounds> load(const QString &path, int sampleRate, QString *error);

    ~DrumKitSounds() override;
    DrumKitSounds(const DrumKitSounds &) = delete;
    DrumKitSounds &operator=(const DrumKitSounds &) = delete;

    std::shared_ptr<const ClickSound> sound(int pitch, int velocity) override;

    /// The longest a click may ring, in seconds; a sound still ringing then is faded out.
    static constexpr double kLongestRingSeconds = 4.0;
    /// How many rendered sounds are kept.
    static constexpr std::size_t kCacheSize = 16;

private:
    DrumKitSounds(fluid_settings_t *settings, fluid_synth_t *synth, int sampleRate);
    std::shared_ptr<const ClickSound> render(int pitch, int velocity);

    struct CacheEntry {
        int pitch = 0;
        int velocity = 0;
        std::shared_ptr<const ClickSound> sound;
        quint64 lastUse = 0;
    };

    fluid_settings_t *mSettings;
    fluid_synth_t *mSynth;
    const int mSampleRate;
    std::vector<CacheEntry> mCache;
    quint64 mUses = 0;
};

/// Keeps FluidSynth's own log quiet: beatkeeper says in its own words what went wrong.
void silenceFluidSynthLog();

} // namespace lumicord
