#pragma once

#include "platform/ports/CapturePort.h"

namespace lumicord {

/// Where captures take their pictures and sound from.
enum class CaptureSources {
    Devices, ///< the machine's camera (v4l2) and microphone (PulseAudio, else the default)
    Test,    ///< GStreamer's live test picture and tone, for machines without devices
};

/// Returns the sources chosen for this run: Test when the environment variable
/// LUMICORD_CAPTURE_SOURCES is "test", Devices otherwise.
CaptureSources captureSourcesFromEnvironment();

/// Captures and AIFF conversion on GStreamer: 640 x 480 at 30 frames a second, H.264 (OpenH264)
/// and 16-bit 44.1 kHz mono PCM in a QuickTime movie; AIFF written with libsndfile.
class GstCapture final : public CapturePort {
public:
    explicit GstCapture(CaptureSources sources);

    std::shared_ptr<MyGrabber> newGrabber() override;
    AiffExport exportAiff(const QString &movie, const QString &aiff, BackgroundProgress &progress) override;
    bool movieIsComplete(const QString &movie) override;
    bool movieOpens(const QString &file) override;

    /// Returns the GStreamer elements a capture with these sources needs that this machine lacks.
    static QStringList missingElements(CaptureSources sources, bool video);

private:
    CaptureSources mSources;
};

} // namespace lumicord
