/*
 * Stands in for camera and sound capture by logging calls and writing tiny files. FakeCapture
 * makes the grabbers and lends them its call list, so the steps of all of them land in one
 * sequence, ending with what their destructors add. Movies and AIFF files really exist on disk,
 * which lets the completeness and export checks look at the file system, while the test's flags
 * and lists decide the failures.
 */
#include "platform/fakes/FakeCapture.h"

#include <QFile>
#include <QFileInfo>

namespace lumicord {

// The call list is held by reference and the destructor still appends to it, so it must outlive
// the grabber.
FakeGrabber::FakeGrabber(QStringList &calls, bool noSound, bool noVideo, bool noFrameBuffer)
    : mCalls(calls)
    , mNoSound(noSound)
    , mNoVideo(noVideo)
    , mNoFrameBuffer(noFrameBuffer)
{
}

FakeGrabber::~FakeGrabber()
{
    // Like the real capture, a recording dropped without Stop is still closed as a whole file.
    if (mRecording)
        mCalls << QStringLiteral("finished on release");
    mCalls << QStringLiteral("released");
}

bool FakeGrabber::InitFrameBuffer(int width, int height)
{
    mCalls << QStringLiteral("InitFrameBuffer %1 %2").arg(width).arg(height);
    return !mNoFrameBuffer;
}

void FakeGrabber::InitGrabber()
{
    mCalls << QStringLiteral("InitGrabber");
    mLastError = 0;
}

void FakeGrabber::InitSound()
{
    mCalls << QStringLiteral("InitSound");
    // Each Init step overwrites the last error: after a failed InitSound, a good InitVideo sets it
    // back to 0, so a caller has to ask between the steps.
    mLastError = mNoSound ? NoDeviceError : 0;
}

void FakeGrabber::InitVideo()
{
    mCalls << QStringLiteral("InitVideo");
    mLastError = mNoVideo ? NoDeviceError : 0;
}

void FakeGrabber::VideoCompressor(const QString &code)
{
    mCalls << QStringLiteral("VideoCompressor ") + code;
}

void FakeGrabber::SetVideoChannelSize(int left, int top, int width, int height)
{
    mCalls << QStringLiteral("SetVideoChannelSize %1 %2 %3 %4").arg(left).arg(top).arg(width).arg(height);
}

void FakeGrabber::Prepare()
{
    mCalls << QStringLiteral("Prepare");
}

void FakeGrabber::StartPreview()
{
    mCalls << QStringLiteral("StartPreview");
}

void FakeGrabber::Stop()
{
    mCalls << QStringLiteral("Stop");
    mRecording = false;
}

void FakeGrabber::SetDataOutput(const QString &file, int flags)
{
    mCalls << QStringLiteral("SetDataOutput %1 %2").arg(file).arg(flags);
    mOutput = file;
}

void FakeGrabber::StartRecord()
{
    mCalls << QStringLiteral("StartRecord");
    QFile file(mOutput);
    // Without an output, or when the file cannot be opened, no recording begins, and the
    // destructor then logs no finish.
    if (!mOutput.isEmpty() && file.open(QIODevice::WriteOnly)) {
        file.write("fake movie");
        mRecording = true;
    }
}

QString FakeGrabber::AskAudioSettings()
{
    mCalls << QStringLiteral("AskAudioSettings");
    return QStringLiteral("fake sound input");
}

QString FakeGrabber::AskVideoSettings()
{
    mCalls << QStringLiteral("AskVideoSettings");
    return QStringLiteral("fake video input");
}

void FakeGrabber::deliverFrame(const QImage &frame)
{
    // Stored before the signal, so that a slot calling CurrentFrame gets the new frame.
    mFrame = frame;
    emit NewFrame();
}

void FakeGrabber::fail(const QString &reason)
{
    mCalls << QStringLiteral("failed: ") + reason;
    // Cleared so that the release does not log a finish. The file keeps its bytes, so
    // movieIsComplete still accepts it unless the test lists it in incompleteMovies.
    mRecording = false;
    emit Failed(reason);
}

std::shared_ptr<MyGrabber> FakeCapture::newGrabber()
{
    calls << QStringLiteral("new grabber");
    note(QStringLiteral("capture: new grabber"));
    // The flags are copied here; changing them later affects the next grabber, not this one.
    auto grabber = std::make_shared<FakeGrabber>(calls, noSoundDevice, noVideoDevice, noFrameBuffer);
    // The list holds weak pointers, so a grabber is released as soon as its user lets go of it.
    grabbers.append(grabber);
    return grabber;
}

bool FakeCapture::movieIsComplete(const QString &movie)
{
    return QFileInfo(movie).isFile() && QFileInfo(movie).size() > 0 && !incompleteMovies.contains(movie);
}

bool FakeCapture::movieOpens(const QString &file)
{
    {
        QMutexLocker lock(&mReadLock);
        mMoviesRead << file;
    }
    return movieIsComplete(file);
}

QStringList FakeCapture::moviesRead() const
{
    QMutexLocker lock(&mReadLock);
    return mMoviesRead;
}

AiffExport FakeCapture::exportAiff(const QString &movie, const QString &aiff, BackgroundProgress &progress)
{
    exports << movie + QStringLiteral(" -> ") + aiff;
    note(QStringLiteral("capture: export ") + aiff);
    // A missing movie is reported ahead of a cancel, and both ahead of the scripted outcome.
    if (!QFile::exists(movie))
        return {AiffExport::Outcome::MovieUnreadable, -1, QStringLiteral("no movie")};
    if (progress.cancelled)
        return {AiffExport::Outcome::Cancelled, 0, QString()};
    if (nextExport.outcome == AiffExport::Outcome::Written) {
        QFile file(aiff);
        // NewOnly refuses to open an existing file, so one already at that place keeps its
        // content.
        if (file.open(QIODevice::NewOnly))
            file.write("FORM fake aiff");
    }
    return nextExport;
}

} // namespace lumicord
