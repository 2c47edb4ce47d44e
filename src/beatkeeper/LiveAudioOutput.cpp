#include "beatkeeper/LiveAudioOutput.h"

#include "beatkeeper/ClickMixer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace lumicord {

namespace {

/// Keeps the sound libraries from printing their own complaints while the drivers are tried one
/// after the other: a missing sound system is normal, and beatkeeper says so once in its own words.
class QuietStandardError {
public:
    QuietStandardError() : mSaved(::dup(STDERR_FILENO))
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (mSaved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietStandardError()
    {
        if (mSaved >= 0) {
            ::dup2(mSaved, STDERR_FILENO);
            ::close(mSaved);
        }
    }
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
    const int mSaved;
};

int renderBlock(void *data, int len, int, float *[], int nout, float *out[])
{
    auto *mixer = static_cast<ClickMixer *>(data);
    if (nout >= 2) {
        mixer->render(out[0], out[1], len);
    } else if (nout == 1) {
        // A single output buffer takes the left channel; the click sounds are centred.
        std::array<float, 4096> discard{};
        for (int done = 0; done < len;) {
            const int n = std::min(len - done, int(discard.size()));
            mixer->render(out[0] + done, discard.data(), n);
            done += n;
        }
    }
    return FLUID_OK;
}

} // namespace

std::unique_ptr<LiveAudioOutput> LiveAudioOutput::open(ClickMixer &mixer)
{
    const QuietStandardError quiet;
    for (const char *driver : {"pulseaudio", "alsa"}) {
        fluid_settings_t *settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", mixer.sampleRate());
        fluid_settings_setstr(settings, "audio.driver", driver);
        std::unique_ptr<LiveAudioOutput> output(new LiveAudioOutput(settings));
        output->mDriver = new_fluid_audio_driver2(settings, renderBlock, &mixer);
        if (output->mDriver) {
            output->mDriverName = QString::fromLatin1(driver);
            return output;
        }
    }
    return nullptr;
}

LiveAudioOutput::LiveAudioOutput(fluid_settings_t *settings)
    : mSettings(settings)
{
}

LiveAudioOutput::~LiveAudioOutput()
{
    if (mDriver)
        delete_fluid_audio_driver(mDriver);
    delete_fluid_settings(mSettings);
}

} // namespace lumicord
