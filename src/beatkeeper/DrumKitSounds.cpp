#include "beatkeeper/DrumKitSounds.h"

#include <fluidsynth.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace lumicord {

namespace {

constexpr int kDrumChannel = 9; // MIDI channel 10
constexpr int kDrumBank = 128;
constexpr int kBlockFrames = 64;
// Below this level (about -100 dBFS) a ring is over: it is less than a step of 16-bit audio.
constexpr float kSilence = 1e-5f;
// A ring is over once it has stayed below the silence level this long.
constexpr double kQuietSeconds = 0.1;
// A note that has not sounded by then has no sound in the kit.
constexpr double kOnsetWaitSeconds = 0.5;
constexpr double kFadeSeconds = 0.01;

void discardLog(int, const char *, void *) {}

} // namespace

void silenceFluidSynthLog()
{
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, discardLog, nullptr);
}

QString DrumKitSounds::defaultSoundFontPath()
{
    return QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
}

std::unique_ptr<DrumKitSounds> DrumKitSounds::load(const QString &path, int sampleRate, QString *error)
{
    if (!QFile::exists(path)) {
        *error = QStringLiteral("the SoundFont %1 is missing").arg(path);
        return nullptr;
    }
    fluid_settings_t *settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    // The click is dry: no reverb or chorus tail lengthens it.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // Only the drum kit's samples are read, not the whole SoundFont.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t *synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        *error = QStringLiteral("the synthesizer cannot start");
        return nullptr;
    }
    std::unique_ptr<DrumKitSounds> kit(new DrumKitSounds(settings, synth, sampleRate));
    const int font = fluid_synth_sfload(synth, QFile::encodeName(path).constData(), 1);
    if (font == FLUID_FAILED
        || fluid_synth_program_select(synth, kDrumChannel, font, kDrumBank, 0) != FLUID_OK) {
        *error = QStringLiteral("the SoundFont %1 cannot be read").arg(path);
        return nullptr;
    }
    return kit;
}

DrumKitSounds::DrumKitSounds(fluid_settings_t *settings, fluid_synth_t *synth, int sampleRate)
    : mSettings(settings), mSynth(synth), mSampleRate(sampleRate)
{
}

DrumKitSounds::~DrumKitSounds()
{
    delete_fluid_synth(mSynth);
    delete_fluid_settings(mSettings);
}

std::shared_ptr<const ClickSound> DrumKitSounds::sound(int pitch, int velocity)
{
    ++mUses;
    for (CacheEntry &entry : mCache) {
        if (entry.pitch == pitch && entry.velocity == velocity) {
            entry.lastUse = mUses;
            return entry.sound;
        }
    }
    CacheEntry entry{pitch, velocity, render(pitch, velocity), mUses};
    if (mCache.size() < kCacheSize) {
        mCache.push_back(std::move(entry));
        return mCache.back().sound;
    }
    auto oldest = std::min_element(mCache.begin(), mCache.end(), [](const auto &a, const auto &b) {
        return a.lastUse < b.lastUse;
    });
    *oldest = std::move(entry);
    return oldest->sound;
}

std::shared_ptr<const ClickSound> DrumKitSounds::render(int pitch, int velocity)
{
    if (pitch < 0 || pitch > 127 || velocity <= 0 || velocity > 127)
        return nullptr;

    const auto longest = std::size_t(kLongestRingSeconds * mSampleRate) / kBlockFrames * kBlockFrames;
    const auto quietFrames = std::size_t(kQuietSeconds * mSampleRate);
    const auto onsetWait = std::size_t(kOnsetWaitSeconds * mSampleRate);
    auto sound = std::make_shared<ClickSound>();
    sound->left.resize(longest);
    sound->right.resize(longest);

    // Every sound starts on a fresh block of the synthesizer, so the same note always renders the same.
    fluid_synth_all_sounds_off(mSynth, kDrumChannel);
    fluid_synth_noteon(mSynth, kDrumChannel, pitch, velocity);
    std::size_t rendered = 0;
    std::optional<std::size_t> lastLoud;
    while (rendered < longest) {
        fluid_synth_write_float(mSynth, kBlockFrames, sound->left.data(), int(rendered), 1,
                                sound->right.data(), int(rendered), 1);
        for (std::size_t i = rendered; i < rendered + kBlockFrames; ++i) {
            if (std::fabs(sound->left[i]) > kSilence || std::fabs(sound->right[i]) > kSilence)
                lastLoud = i;
        }
        rendered += kBlockFrames;
        if (fluid_synth_get_active_voice_count(mSynth) == 0)
            break;
        if (lastLoud ? rendered - *lastLoud > quietFrames : rendered > onsetWait)
            break;
    }
    fluid_synth_all_sounds_off(mSynth, kDrumChannel);
    if (!lastLoud)
        return nullptr;

    // From the first sample that is not zero to the last one above the silence level.
    std::size_t first = 0;
    while (sound->left[first] == 0.0f && sound->right[first] == 0.0f)
        ++first;
    const std::size_t end = *lastLoud + 1;
    sound->left.erase(sound->left.begin() + std::ptrdiff_t(end), sound->left.end());
    sound->right.erase(sound->right.begin() + std::ptrdiff_t(end), sound->right.end());
    sound->left.erase(sound->left.begin(), sound->left.begin() + std::ptrdiff_t(first));
    sound->right.erase(sound->right.begin(), sound->right.begin() + std::ptrdiff_t(first));

    if (rendered >= longest) {
        // Still ringing at the longest length: fade out rather than stop with a crack.
        const std::size_t fade = std::min(sound->frames(), std::size_t(kFadeSeconds * mSampleRate));
        const std::size_t fadeStart = sound->frames() - fade;
        for (std::size_t i = 0; i < fade; ++i) {
            const float gain = float(fade - i) / float(fade);
            sound->left[fadeStart + i] *= gain;
            sound->right[fadeStart + i] *= gain;
        }
    }
    sound->left.shrink_to_fit();
    sound->right.shrink_to_fit();
    return sound;
}

} // namespace lumicord
