#pragma once

#include "beatkeeper/ClickMixer.h"
#include "beatkeeper/LatencyLadder.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <optional>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_buffer_attr;

namespace lumicord {

/// Plays the mixer through a PulseAudio playback stream with a buffer of our own choosing, so
/// that the stream's sample count is the clock of the clicks: every frame of the mixer is played
/// in order at its place in the stream, however late our thread wakes. A frame that reaches the
/// server after its place has been played is dropped there and the frames after it keep their
/// places (the stream never waits to refill), so the grid survives any hiccup.
///
/// The buffer starts small, so that the first click follows Start at once, and grows a step
/// (`LatencyLadder`) each time the server falls behind: when it reports an underrun, or when it
/// asks for more so late that less than half the buffer was left to play. Every write fills the
/// buffer up to its target, whatever the server asked for.
///
/// What the stream holds ahead of what is heard can be replaced (a Stop, a new tempo), all but
/// the little the server is about to take: the mixer goes back and the stream is written again
/// over it, so that however large the buffer, a change is heard at once.
///
/// Nothing here ever waits for the server: a stalled or vanished server leaves the stream
/// connecting or failed, never a thread stuck inside it.
class PulseOutput final : private ClickMixer::AheadReplacer {
public:
    /// The server asks for more once this much of the buffer has been played.
    static constexpr int kRequestMilliseconds = 10;
    /// What is kept of the stream's buffer, beyond the sound device's own, when what it holds is
    /// replaced: the server may take that much before the new frames reach it.
    static constexpr qint64 kKeptWhenReplacedMicroseconds = 15'000;
    /// A sink that comes back from a suspension with the stream's frames this much later than
    /// they were due has them written again, as much later in the timeline.
    static constexpr qint64 kCatchUpMicroseconds = 20'000;

    /// How often the stream fell behind, and the latency it asks for now.
    struct Underruns {
        qint64 reported = 0; // underruns the server told of
        qint64 late = 0;     // requests that came with less than half the buffer left
        int targetMilliseconds = 0;
    };

    enum class State { Connecting, Ready, Failed };

    /// Starts connecting to the user's sound server at once and returns; plays silence once ready,
    /// until attached. The buffer starts at `targetMilliseconds`, a step of the latency ladder.
    /// The mixer must outlive the output.
    explicit PulseOutput(ClickMixer &mixer, int targetMilliseconds = LatencyLadder::kStepsMilliseconds.front());
    /// Disconnects without waiting for the server.
    ~PulseOutput() override;
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    State state() const;

    /// The server's error, once failed.
    QString errorString() const;

    /// Takes over rendering the mixer. With `dueMicroseconds` (steady clock), the mixer's current
    /// frame is placed to be heard then: silence is played before it, or the frames already past
    /// are skipped, so that a grid kept by another renderer goes on where it was.
    void attach(std::optional<qint64> dueMicroseconds = std::nullopt);

    /// Stops rendering the mixer (a block being rendered is finished first) and returns when the
    /// mixer's current frame will be due, on the steady clock, had the stream gone on playing.
    qint64 detach();

    /// When the stream last took frames (of the mixer, or silence while detached); 0 before it
    /// first did.
    qint64 lastProgressMicroseconds() const;

    /// How long the stream has been taking frames: once its latency has been measured a few
    /// times, a grid can be placed on it exactly.
    qint64 playingForMicroseconds() const;

    /// How often it fell behind so far, and the latency it asks for now.
    Underruns underruns() const;

    /// The sink is suspended (by the user, or while another program holds the device): the
    /// stream takes nothing, and a new one would fare no better.
    bool sinkStands() const;

private:
    static void onContextState(pa_context *context, void *self);
    static void onStreamState(pa_stream *stream, void *self);
    static void onWrite(pa_stream *stream, size_t bytes, void *self);
    static void onUnderflow(pa_stream *stream, void *self);
    static void onSuspended(pa_stream *stream, void *self);
    static void onTimingAfterResume(pa_stream *stream, int success, void *self);

    void createStream();
    void fail();
    void write(size_t bytes);
    void replaceAhead(const std::function<void(qint64 frames)> &rewindAndReplan) override;
    qint64 replaceableFrames() const;
    void renderMixer(qint64 frames);
    bool put(const float *frames, int count);
    void catchUp();
    void noteDue();
    qint64 dueOfPosition() const;
    void noteProgress();
    std::optional<qint64> latencyMicroseconds() const;
    qint64 heardAfterMicroseconds() const;
    void applyBufferAttributes();
    void writeSilence(qint64 frames);
    void skipFrames(qint64 frames);
    void fellBehind(std::atomic<qint64> &count, bool ranDry);
    pa_buffer_attr bufferAttributes() const;

    ClickMixer &mMixer;
    pa_threaded_mainloop *mLoop = nullptr;
    pa_context *mContext = nullptr;
    pa_stream *mStream = nullptr;

    // Read without the loop's lock, so that a look from a thread of ordinary priority never holds
    // up the stream's.
    std::atomic<State> mState{State::Connecting};
    std::atomic<qint64> mLastProgress{0};
    std::atomic<qint64> mFirstProgress{0};
    std::atomic<qint64> mReportedUnderruns{0};
    std::atomic<qint64> mLateRequests{0};
    std::atomic<int> mTargetMilliseconds;
    std::atomic<bool> mSinkStands{false};
    // Guarded by the loop's lock, which every callback holds.
    QString mError;
    bool mAttached = false;
    std::optional<qint64> mAlignTo;
    // When the mixer's frame mDueFrame is to be heard, on the steady clock; 0 before it is known.
    qint64 mDueAt = 0;
    qint64 mDueFrame = 0;
    bool mPriorityRaised = false;
    LatencyLadder mLadder;
    qint64 mWrites = 0;
    qint64 mMixerFramesWritten = 0; // since attached: how far the mixer can be taken back
    qint64 mSeekFrames = 0;          // how far back the next write goes
    // The last frames written, by their place in the stream, interleaved.
    static constexpr qint64 kKeptFrames = 65536;
    std::vector<float> mKept = std::vector<float>(2 * kKeptFrames);
    qint64 mWritten = 0; // frames written to the stream, less the seeks back
    bool mSuspended = false;      // the sink stands
    bool mCatchUpPending = false; // resumed, until the stream is put right
    bool mReplacing = false;         // set while the mixer is ours to replace what it rendered
};

} // namespace lumicord
