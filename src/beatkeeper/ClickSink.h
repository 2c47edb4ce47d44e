#pragma once

#include <QtGlobal>

#include <functional>

namespace lumicord {

/// Where the click loop sends its clicks: a timeline of sample frames that is rendered in blocks.
/// A click is queued ahead of time for an exact frame; clicks not rendered yet can be taken back.
class ClickSink {
public:
    virtual ~ClickSink() = default;

    /// Frames per second of the timeline.
    virtual int sampleRate() const = 0;

    /// The first frame not rendered yet: the earliest frame at which a click can still sound on time.
    virtual qint64 renderPosition() const = 0;

    /// Frames of the latest block rendered (0 before the first): how far the position moves at once.
    virtual int blockFrames() const = 0;

    /// Readies the sound of a click, so that scheduling it later costs nothing.
    virtual void prepare(int pitch, int velocity) = 0;

    /// Queues a click that sounds at `frame` (at once when that frame is already rendered) and
    /// rings its natural length. Clicks are queued in the order of their frames.
    virtual void schedule(qint64 frame, int pitch, int velocity) = 0;

    /// Takes back every queued click that has not started to render; returns how many, which are
    /// always the latest ones queued.
    virtual int retractPending() = 0;

    /// Takes back the queued clicks and also what was rendered but is not heard yet, as far as
    /// the output can still replace it: the render position moves back there, and the clicks that
    /// started from there on are taken back with the queued ones. `replan` is told how many were
    /// taken back (always the latest ones) and queues what replaces them, before the output goes
    /// on with the new frames. A sink that cannot replace what it rendered takes back only the
    /// queued clicks.
    virtual void retakeAhead(const std::function<void(int taken)> &replan) { replan(retractPending()); }
};

} // namespace lumicord
