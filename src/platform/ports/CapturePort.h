#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include "platform/ports/ProgressPort.h"

#include <memory>

namespace lumicord {

/// One capture of camera and microphone for a take: it previews, then records into a movie file
/// until stopped. The window holds at most one (Window1State::q); dropping it without Stop still
/// closes a recording's movie as a playable file.
class MyGrabber : public QObject {
    Q_OBJECT
public:
    /// LastError after InitSound or InitVideo when the machine has no such device.
    static constexpr int NoDeviceError = -9405;

    int YLocation = 0; ///< where the preview frames are shown in the slot list

    /// Makes the buffer that holds the latest frame; false when it cannot be made.
    virtual bool InitFrameBuffer(int width, int height) = 0;
    /// Opens the capture.
    virtual void InitGrabber() = 0;
    /// Adds the default sound input; LastError is NoDeviceError when there is none.
    virtual void InitSound() = 0;
    /// Adds the default video input; LastError is NoDeviceError when there is none.
    virtual void InitVideo() = 0;
    /// Error code of the last operation; 0 when it went well.
    virtual int LastError() const = 0;
    /// Chooses the compressor of the recorded video by its four-character code ("avc1").
    virtual void VideoCompressor(const QString &code) = 0;
    /// Sets the size of the recorded video.
    virtual void SetVideoChannelSize(int left, int top, int width, int height) = 0;
    /// Readies preview and recording.
    virtual void Prepare() = 0;
    /// Starts the live preview; each new frame raises NewFrame.
    virtual void StartPreview() = 0;
    /// Stops the preview or the recording; a recording's movie file is complete afterwards.
    virtual void Stop() = 0;
    /// Recording goes to `file` (flags 1: to disk).
    virtual void SetDataOutput(const QString &file, int flags) = 0;
    /// Starts recording into the data output; frames keep raising NewFrame.
    virtual void StartRecord() = 0;
    /// Returns the latest frame; null when there is none yet.
    virtual QImage CurrentFrame() const = 0;
    /// Returns a line describing the sound input, for the audio settings.
    virtual QString AskAudioSettings() = 0;
    /// Returns a line describing the video input, for the video settings.
    virtual QString AskVideoSettings() = 0;

signals:
    /// A new frame has arrived; raised on the thread the grabber belongs to.
    void NewFrame();
    /// The capture stopped by itself (the disk is full, the device went away); `reason` says why
    /// in words. Raised on the thread the grabber belongs to; whatever was recorded is as Stop
    /// leaves it.
    void Failed(const QString &reason);
};

/// What the conversion of a take's sound to AIFF gave.
struct AiffExport {
    enum class Outcome {
        Written,           ///< the AIFF file is complete
        MovieUnreadable,   ///< the movie is missing or holds no sound that can be read
        ExporterMissing,   ///< the conversion cannot be set up on this machine
        FormatRefused,     ///< the sound format could not be set
        ConversionFailed,  ///< the conversion started and failed; no AIFF file was left
        Cancelled,         ///< the user cancelled it; no AIFF file was left
    };
    Outcome outcome = Outcome::Written;
    int code = 0;          ///< the error code of a failure
    QString detail;        ///< what went wrong, for the message
};

/// Makes captures and converts a take's sound: cameras and microphones in the program, test
/// sources in tests, fakes in tests of the window.
class CapturePort {
public:
    virtual ~CapturePort() = default;

    /// Returns a new capture, not yet set up.
    virtual std::shared_ptr<MyGrabber> newGrabber() = 0;
    /// Writes the sound of `movie` to `aiff` as 16-bit, 44,100 Hz, one channel AIFF; waits for the
    /// end. A failed conversion leaves no file at `aiff`; an existing `aiff` is never replaced.
    /// `progress` counts the bytes of sound written out of those expected (0 until known); once
    /// its `cancelled` is set the conversion stops within a fraction of a second, leaving no file.
    virtual AiffExport exportAiff(const QString &movie, const QString &aiff, BackgroundProgress &progress) = 0;
    /// True when `movie` is a whole movie file that a player can open: a take that could not be
    /// finished (the disk filled, the pipeline failed) is not.
    virtual bool movieIsComplete(const QString &movie) = 0;
    /// True when `file` opens as a movie a player can play: its container can be read and holds a
    /// sound or picture stream. Reading may take a while; it is asked away from the GUI thread,
    /// from several threads at once.
    virtual bool movieOpens(const QString &file) = 0;
};

/// The part of a capture that failed.
enum class CapturePart {
    Microphone,
    Camera,
    MovieFile, ///< writing the take's movie
    Other,
};

/// How a part of a capture failed.
enum class CaptureFailure {
    Opening,  ///< it could not be opened (missing, busy, refused)
    Running,  ///< it stopped while it ran
    DiskFull, ///< the disk ran out of space
};

/// What a capture's failure means to the user, as a sentence that names the part and gives the
/// system's own words for why: "The microphone could not be opened: Connection refused."
QString captureFailureText(CapturePart part, CaptureFailure failure, const QString &detail);

/// True when `file` begins as a QuickTime or MP4 file does, with one of the boxes such a file
/// starts with ("ftyp", "moov", "mdat", "wide", "free", "skip").
bool isQuickTimeFile(const QString &file);

/// True when `file` is a QuickTime or MP4 file whose top-level boxes fill it exactly and that
/// holds its index ("moov"); a recording cut short has none.
bool quickTimeFileIsComplete(const QString &file);

/// True when `file` is a whole AIFF file (not AIFF-C) of plain samples, as audio takes are kept:
/// its chunks fill the FORM exactly, one to eight channels of 8, 16, 24 or 32 bits at a rate of
/// 1 to 384 kHz, and a sound chunk holding every frame the file announces. Any player opens it.
bool isWholePcmAiff(const QString &file);

} // namespace lumicord
