#pragma once

#include <fluidsynth/types.h>

#include <QString>

#include <atomic>
#include <memory>

namespace lumicord {

class ClickMixer;

/// Plays the mixer on an ALSA sound card through FluidSynth's audio driver, which asks for each
/// block as the card needs it: for machines without a sound server.
class LiveAudioOutput {
public:
    /// An output on the default ALSA device, rendering `mixer`;
    /// null when none does, or when the attempt takes longer than kOpenWaitMilliseconds (a stalled
    /// sound server never answers), which `stalled` then tells.
    static std::unique_ptr<LiveAudioOutput> open(ClickMixer &mixer, bool *stalled = nullptr);

    /// Closes the device, waiting at most kCloseWaitMilliseconds.
    ~LiveAudioOutput();
    LiveAudioOutput(const LiveAudioOutput &) = delete;
    LiveAudioOutput &operator=(const LiveAudioOutput &) = delete;

    /// How long closing waits for the device's thread: a stalled sound server never lets it end.
    static constexpr int kCloseWaitMilliseconds = 500;
    /// How long opening waits for the sound system.
    static constexpr int kOpenWaitMilliseconds = 2000;

    /// The sound system in use, "alsa".
    QString driverName() const { return mDriverName; }

    /// The usual sample rate nearest to the pace at which the device asks for frames, measured over
    /// most of a second once it has started; 0 when it does not play steadily. A device may play at
    /// a rate of its own whatever was asked of it.
    int measureSampleRate() const;

    /// Stops rendering into the mixer for good, so that another renderer may take over; false, and
    /// nothing changes, when the device is rendering a block at this very moment.
    bool detach();

    /// Detaches from the mixer and closes the device, waiting at most `milliseconds` for its
    /// thread; false when the thread did not end, in which case it is left behind, silent.
    bool close(int milliseconds);

private:
    /// What the device's thread shares with us; it outlives us when that thread is left behind.
    struct Link {
        ClickMixer *mixer = nullptr;
        std::atomic<int> state{2}; // kPlaying, kRendering or kDetached; silent until opened
    };
    static constexpr int kPlaying = 0;
    static constexpr int kRendering = 1;
    static constexpr int kDetached = 2;

    static int renderBlock(void *data, int len, int nfx, float *fx[], int nout, float *out[]);
    /// Opens at once, silent until handed over; `mixer` is only kept, never read here.
    static std::unique_ptr<LiveAudioOutput> openNow(ClickMixer *mixer, int sampleRate);

    LiveAudioOutput(fluid_settings_t *settings, Link *link);

    fluid_settings_t *mSettings;
    fluid_audio_driver_t *mDriver = nullptr;
    Link *mLink;
    QString mDriverName;
    bool mClosed = false;
};

} // namespace lumicord
