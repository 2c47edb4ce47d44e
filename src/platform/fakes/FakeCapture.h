#pragma once

#include "platform/fakes/FakeScript.h"
#include "platform/ports/CapturePort.h"

#include <QMutex>
#include <QStringList>

namespace lumicord {

/// A capture that writes down what it is asked and makes small stand-in files: its recording
/// writes the data output's file at StartRecord and marks it finished at Stop.
class FakeGrabber final : public MyGrabber {
public:
    explicit FakeGrabber(QStringList &calls, bool noSound, bool noVideo, bool noFrameBuffer);
    ~FakeGrabber() override;

    bool InitFrameBuffer(int width, int height) override;
    void InitGrabber() override;
    void InitSound() override;
    void InitVideo() override;
    int LastError() const override { return mLastError; }
    void VideoCompressor(const QString &code) override;
    void SetVideoChannelSize(int left, int top, int width, int height) override;
    void Prepare() override;
    void StartPreview() override;
    void Stop() override;
    void SetDataOutput(const QString &file, int flags) override;
    void StartRecord() override;
    QImage CurrentFrame() const override { return mFrame; }
    QString AskAudioSettings() override;
    QString AskVideoSettings() override;

    /// Gives the grabber a frame and raises NewFrame, as a camera would.
    void deliverFrame(const QImage &frame);
    /// Stops the capture by itself, as a full disk would: the movie stays cut short.
    void fail(const QString &reason);

private:
    QStringList &mCalls;
    bool mNoSound;
    bool mNoVideo;
    bool mNoFrameBuffer;
    int mLastError = 0;
    bool mRecording = false;
    QString mOutput;
    QImage mFrame;
};

/// Captures and conversions that are only written down.
class FakeCapture final : public CapturePort, public JournalingFake {
public:
    std::shared_ptr<MyGrabber> newGrabber() override;
    AiffExport exportAiff(const QString &movie, const QString &aiff, BackgroundProgress &progress) override;
    bool movieIsComplete(const QString &movie) override;
    /// As movieIsComplete, so a file in `incompleteMovies` (or missing or empty) does not open.
    bool movieOpens(const QString &file) override;
    /// The files movieOpens was asked about, in order (it is asked on worker threads).
    QStringList moviesRead() const;

    /// Every call made of the grabbers, "InitSound", "SetDataOutput /path", "released" ...
    QStringList calls;
    /// The grabbers made, newest last; they may be gone.
    QList<std::weak_ptr<MyGrabber>> grabbers;
    bool noSoundDevice = false;
    bool noVideoDevice = false;
    bool noFrameBuffer = false;
    /// The outcome the next conversions give; Written writes a small file at the AIFF's place.
    AiffExport nextExport;
    /// Every conversion asked, as "movie -> aiff".
    QStringList exports;
    /// Movies cut short: movieIsComplete is false for them (and for a missing or empty file).
    QStringList incompleteMovies;

private:
    mutable QMutex mReadLock;
    QStringList mMoviesRead;
};

} // namespace lumicord
