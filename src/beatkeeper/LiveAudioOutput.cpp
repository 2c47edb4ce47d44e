#include "beatkeeper/LiveAudioOutput.h"

#include "beatkeeper/ClickMixer.h"
#include "beatkeeper/RenderWatch.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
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

void silence(int len, int nout, float *out[])
{
    for (int i = 0; i < nout; ++i)
        std::fill(out[i], out[i] + len, 0.0f);
}

} // namespace

int LiveAudioOutput::renderBlock(void *data, int len, int, float *[], int nout, float *out[])
{
    auto *link = static_cast<Link *>(data);
    int expected = kPlaying;
    if (!link->state.compare_exchange_strong(expected, kRendering)) {
        silence(len, nout, out); // detached: the mixer belongs to another renderer now
        return FLUID_OK;
    }
    ClickMixer *mixer = link->mixer;
    if (nout >= 2) {
        mixer->render(out[0], out[1], len);
        silence(len, nout - 2, out + 2);
    } else if (nout == 1) {
        // A single output buffer takes the left channel; the click sounds are centred.
        std::array<float, 4096> discard{};
        for (int done = 0; done < len;) {
            const int n = std::min(len - done, int(discard.size()));
            mixer->render(out[0] + done, discard.data(), n);
            done += n;
        }
    }
    link->state.store(kPlaying);
    return FLUID_OK;
}

std::unique_ptr<LiveAudioOutput> LiveAudioOutput::open(ClickMixer &mixer, bool *stalled)
{
    if (stalled)
        *stalled = false;
    // Connecting to a stalled sound server never returns: the attempt runs on a thread of its
    // own and is left behind when it takes too long. Its output stays silent until it is handed
    // over here, so that it never renders the mixer beside another renderer.
    struct Attempt {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool abandoned = false;
        std::unique_ptr<LiveAudioOutput> output;
    };
    auto attempt = std::make_shared<Attempt>();
    const QuietStandardError quiet;
    std::thread opener([attempt, mixer = &mixer, rate = mixer.sampleRate()] {
        std::unique_ptr<LiveAudioOutput> output = openNow(mixer, rate);
        std::unique_lock lock(attempt->mutex);
        if (attempt->abandoned) {
            lock.unlock();
            return; // `output` closes, still silent
        }
        attempt->output = std::move(output);
        attempt->done = true;
        attempt->finished.notify_all();
    });
    std::unique_lock lock(attempt->mutex);
    if (!attempt->finished.wait_for(lock, std::chrono::milliseconds(kOpenWaitMilliseconds),
                                    [&] { return attempt->done; })) {
        attempt->abandoned = true;
        lock.unlock();
        opener.detach();
        if (stalled)
            *stalled = true;
        return nullptr;
    }
    std::unique_ptr<LiveAudioOutput> output = std::move(attempt->output);
    lock.unlock();
    opener.join();
    if (output)
        output->mLink->state.store(kPlaying);
    return output;
}

std::unique_ptr<LiveAudioOutput> LiveAudioOutput::openNow(ClickMixer *mixer, int sampleRate)
{
    for (const char *driver : {"alsa"}) {
        fluid_settings_t *settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
        fluid_settings_setstr(settings, "audio.driver", driver);
        auto *link = new Link;
        link->mixer = mixer;
        std::unique_ptr<LiveAudioOutput> output(new LiveAudioOutput(settings, link));
        output->mDriver = new_fluid_audio_driver2(settings, renderBlock, link);
        if (output->mDriver) {
            output->mDriverName = QString::fromLatin1(driver);
            return output;
        }
    }
    return nullptr;
}

LiveAudioOutput::LiveAudioOutput(fluid_settings_t *settings, Link *link)
    : mSettings(settings), mLink(link)
{
}

LiveAudioOutput::~LiveAudioOutput()
{
    close(kCloseWaitMilliseconds);
}

int LiveAudioOutput::measureSampleRate() const
{
    using namespace std::chrono;
    const ClickMixer &mixer = *mLink->mixer;
    const auto giveUp = steady_clock::now() + seconds(3);
    const qint64 first = mixer.renderPosition();
    while (mixer.renderPosition() == first) {
        if (steady_clock::now() > giveUp)
            return 0;
        std::this_thread::sleep_for(milliseconds(2));
    }
    // The first blocks fill the device's buffer faster than it plays: they are left out. Two
    // stretches must agree, so that a device that falls behind now and then is not taken for
    // one of another rate.
    std::this_thread::sleep_for(milliseconds(150));
    int rates[2] = {};
    for (int &rate : rates) {
        const qint64 fromFrame = mixer.renderPosition();
        const auto from = steady_clock::now();
        std::this_thread::sleep_for(milliseconds(300));
        const qint64 toFrame = mixer.renderPosition();
        const auto to = steady_clock::now();
        rate = nominalSampleRate(toFrame - fromFrame, duration_cast<microseconds>(to - from).count());
    }
    return rates[0] == rates[1] ? rates[0] : 0;
}

bool LiveAudioOutput::detach()
{
    int expected = kPlaying;
    return mLink->state.compare_exchange_strong(expected, kDetached) || expected == kDetached;
}

bool LiveAudioOutput::close(int milliseconds)
{
    if (mClosed)
        return true;
    mClosed = true;
    // A block being rendered ends soon: rendering never waits.
    while (!detach())
        std::this_thread::yield();

    // Ending the driver joins its thread, which a stalled sound server can hold for ever: it is
    // done on a thread of its own, and left behind when it takes too long.
    struct Done {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    std::thread closer([driver = mDriver, settings = mSettings, done] {
        if (driver)
            delete_fluid_audio_driver(driver);
        delete_fluid_settings(settings);
        const std::lock_guard lock(done->mutex);
        done->done = true;
        done->finished.notify_all();
    });
    std::unique_lock lock(done->mutex);
    if (!done->finished.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return done->done; })) {
        lock.unlock();
        closer.detach(); // the device's thread may still call in: the link stays, detached
        return false;
    }
    lock.unlock();
    closer.join();
    delete mLink;
    return true;
}

} // namespace lumicord
